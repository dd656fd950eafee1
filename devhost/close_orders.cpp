#include "devhost/close_orders.h"

#include <fmt/format.h>

#include <optional>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/foundation/folders.h"
#include "devhost/numbering.h"
#include "devhost/sample_company.h"
#include "host/context.h"
#include "host/table_homes.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// A refusal of one order, printed with its code.
struct Refused {
  Int code;
  std::string text;
};

inline constexpr Int order_missing = 1;
inline constexpr Int order_locked = 2;
inline constexpr Int order_closed = 3;
inline constexpr Int no_billing_document = 4;

// How an order is billed: by an invoice, or by a cash receipt when it is paid in cash.
enum class Billing { invoice, cash, none };
Billing billing_of(const Row& order) {
  if (order[aozak::uct_objekt] == 2 || text::trim(order[aozak::atypz]) == "H") return Billing::cash;
  return order[aozak::uct_objekt] == 1 ? Billing::invoice : Billing::none;
}

// The order's VAT rate of a line's VAT type: 1 basic, 2 reduced, 5 second reduced, else exempt.
Decimal rate_of(const Row& order, Int vat_type) {
  switch (vat_type) {
    case 1:
      return order[aozak::asazdph1];
    case 2:
      return order[aozak::asazdph2];
    case 5:
      return order[aozak::asazdph5];
    default:
      return Decimal{};
  }
}

// The bill of an order: its labour positions and its parts issues as invoice lines.
std::vector<InvoiceLine> bill_lines(DataSession& session, const TechnicalContext& tc, const Row& order) {
  const Text number = order[aozak::czak];
  std::vector<InvoiceLine> lines;
  Table& positions = session.open(table_path(tc, aopozice::table), {.alias = "dh_aopozice"});
  for (const Row& p : positions.find(aopozice::CZAK, number))
    lines.push_back({.kind = LineKind::item,
                     .name = p[aopozice::btext1],
                     .unit = p[aopozice::bmj],
                     .quantity = p[aopozice::bskut],
                     .unit_price = p[aopozice::bhodc],
                     .vat_rate = rate_of(order, p[aopozice::typdph]),
                     .job_order = number,
                     .kind_code = item_kind::labour,
                     .mechanic = p[aopozice::bcmech1],
                     .kod_poloz = p[aopozice::bpol]});
  session.close("dh_aopozice");
  Table& movements = session.open(table_path(tc, skarty::table), {.alias = "dh_skarty"});
  for (const Row& m : movements.find(skarty::CZAK_A, number))
    lines.push_back({.kind = LineKind::item,
                     .name = m[skarty::snazev],
                     .unit = m[skarty::sjedno],
                     .quantity = -m[skarty::spocet],    // an issue is stored negative
                     .unit_price = m[skarty::skcenac],  // the sale price after discount
                     .vat_rate = rate_of(order, m[skarty::typdph]),
                     .job_order = number,
                     .kind_code = item_kind::stock_material,
                     .mechanic = m[skarty::bmech],
                     .purchase_price = m[skarty::scena],
                     .issue_slip = m[skarty::cvyd],
                     .warehouse = m[skarty::sklad_id],
                     .kod_poloz = m[skarty::sjkpov]});
  session.close("dh_skarty");
  return lines;
}

// The header inputs and the stated totals of the bill: each class's base is the sum of its
// lines, its VAT computed once from that base.
void fill_invoice(Context& context, pohledavka& invoice, const Row& order, std::vector<InvoiceLine> lines) {
  InvoiceInputs& in = invoice.state.in;
  const Date today = context.goTC.dwkdate;
  in._dan_udaj = "D";
  in._dat_pr_od = in._dat_zd_pl = today;
  in._dat_splat = today.plus_days(14);
  in._cislo_fak = sample_series::invoices;
  in._id_aplikace = 106;
  in._id_operace = 0;
  in._id_organ = order[aozak::f_id] > 0 ? order[aozak::f_id] : order[aozak::z_id];
  in._id_vozu = order[aozak::v_id];
  in._zp_platby = "P";
  in._zakazka = order[aozak::czak];
  in._stredisko = order[aozak::stredisko];
  in._druh_vyp_dph = 0;
  invoice.writer._uzi_id = order[aozak::uzi_id_zal] > 0 ? order[aozak::uzi_id_zal] : 1;
  Decimal basic, reduced, exempt;
  const Decimal basic_rate = order[aozak::asazdph1];
  for (const InvoiceLine& line : lines) {
    const Decimal amount = (*line.quantity * *line.unit_price).money();
    if (line.vat_rate->is_zero())
      exempt += amount;
    else if (*line.vat_rate == basic_rate)
      basic += amount;
    else
      reduced += amount;
  }
  auto vat = [&](const Decimal& base, const Decimal& rate) {
    return invoice.state.common.oDPH.dph(base, rate, vat_method::from_net, vat_rounding::arithmetic, 2).money();
  };
  in._dph_zak_z = basic;
  in._dph_zak_d = vat(basic, basic_rate);
  in._dph_sni_z = reduced;
  in._dph_sni_d = vat(reduced, order[aozak::asazdph2]);
  in._dph_bez_z = exempt;
  in._cast_cel = basic + *in._dph_zak_d + reduced + *in._dph_sni_d + exempt;
  invoice.state._polozky = std::move(lines);
}

// The bill's lines as the lines of a cash receipt: each line's whole amount, rounded to the
// heller, its quantity in its object, and the purchase total of a part.
std::vector<CashLine> cash_lines(const std::vector<InvoiceLine>& bill) {
  std::vector<CashLine> lines;
  for (const InvoiceLine& line : bill) {
    const Decimal quantity = line.quantity.value_or(Decimal{});
    CashLine cash{.name = line.name,
                  .amount = (quantity * line.unit_price.value_or(Decimal{})).money(),
                  .vat_rate = line.vat_rate,
                  .plant = Text("1"),
                  .job_order = line.job_order,
                  .kind_code = line.kind_code,
                  .mechanic = line.mechanic,
                  .issue_slip = line.issue_slip,
                  .object = LineObject{.polozka_mnozstvi = quantity, .polozka_jednotka = line.unit},
                  .costing_order = line.job_order,
                  .warehouse = line.warehouse,
                  .kod_poloz = line.kod_poloz};
    if (line.purchase_price) cash.purchase_total = (quantity * *line.purchase_price).money();
    lines.push_back(std::move(cash));
  }
  return lines;
}

// The receipt of an order paid in cash: the bill's stated totals as on the invoice, the amount
// paid rounded to whole crowns, as a cash desk takes it.
void fill_cash(Context& context, pokladna& cash, const Row& order, const std::vector<InvoiceLine>& bill) {
  pohledavka priced(context);  // the bill's stated totals, worked out as for an invoice
  fill_invoice(context, priced, order, bill);
  const InvoiceInputs& totals = priced.state.in;
  CashInputs& in = cash.state.in;
  in._datum = context.goTC.dwkdate;
  in._druh_platby = "P";
  in._typ_dok = "F";
  in._dan_udaj = "D";
  in._druh_vyp_dph = 0;
  in._id_aplikace = 106;
  in._id_operace = 0;
  in._pokladna_cis = "211000";
  in._id_cisrady = sample_series::cash;
  in._id_organ = totals._id_organ;
  in._id_vozu = totals._id_vozu;
  in._zakazka = totals._zakazka;
  in._stredisko = totals._stredisko;
  in._ucel = "Zakázka " + text::trim(order[aozak::czak]);
  in._dph_zak_z = totals._dph_zak_z;
  in._dph_zak_d = totals._dph_zak_d;
  in._dph_sni_z = totals._dph_sni_z;
  in._dph_sni_d = totals._dph_sni_d;
  in._dph_bez_z = totals._dph_bez_z;
  in._zaok = 2;  // to whole crowns
  in._cast_cel = totals._cast_cel->rounded(0);
  cash.state._polozky = cash_lines(bill);
}

// What the writer stored, or its refusal.
template <class Document>
const DocumentResult& written(Document& document, bool stored, Table& orders) {
  const DocumentResult& result = document.result();
  if (!stored) {
    orders.revert();
    throw Refused{result.kodchyby, result.popischyby};
  }
  return result;
}

// The stored invoice as an e-invoice in the installation's folder "isdoc", once the writer has
// returned: a host sends it to the customer. A failed export is printed; the invoice stays.
void export_e_invoice(Context& context, pohledavka& invoice, std::ostream& out) {
  ExportInputs& exports = invoice.writer.exports;
  exports._isdoc_path = context.goTC.cfn_root + "isdoc/";
  invoice.state.in._isdoc_logo = false;
  const Int id = invoice.result().noveID;
  try {
    if (export_xmlisdoc523(context, invoice.state, exports, id) && !exports._isdoc_file.empty()) {
      out << fmt::format("  ISDOC: {}\n", real_suite_path(context, exports._isdoc_file));
      return;
    }
    out << fmt::format("  ISDOC kód {}: {}\n", invoice.result().kodchyby, invoice.result().popischyby);
  } catch (const Error& error) {
    out << fmt::format("  ISDOC: {}\n", error.what());
  }
}

// Runs one writer with the order marked as billed when its numbers are confirmed. Numbers used
// up by a duplicate are confirmed before the writer's transaction; only the confirmation inside
// it stores the marking, so both are stored together or not at all.
template <class Write>
bool marking_order(Context& context, SeriesNumbering& numbering, Table& orders, Row order, const Date& billed,
                   Write&& write) {
  Connections& connections = context.data->connections();
  numbering.store_on_confirmation([&](const std::string& number) {
    if (connections.level() == 0) return true;
    orders.set(order, aozak::adatfa, billed);
    orders.set(order, aozak::adoklad, number);
    return orders.commit(CommitMode::force);
  });
  struct Reset {
    SeriesNumbering& numbering;
    ~Reset() { numbering.store_on_confirmation({}); }
  } reset{numbering};
  return write();
}

// Bills one locked order paid in cash: the cash receipt of its bill.
void bill_in_cash(Context& context, SeriesNumbering& numbering, Table& orders, Row order, std::ostream& out) {
  pokladna cash(context);
  fill_cash(context, cash, order, bill_lines(*context.data, context.goTC, order));
  const bool stored =
      marking_order(context, numbering, orders, order, *cash.state.in._datum, [&] { return cash.zapisdoklad(); });
  const DocumentResult& result = written(cash, stored, orders);
  out << fmt::format("{}: pokladní doklad {} na {} Kč\n", text::trim(order[aozak::czak]), *result.number_text(),
                     cash.state.in._cast_cel->money().to_string(2));
  if (result.kodchyby != 0) out << fmt::format("  kód {}: {}\n", result.kodchyby, result.popischyby);
}

// Bills one locked order by an invoice; the order row is marked when the numbers are confirmed.
void bill(Context& context, SeriesNumbering& numbering, Table& orders, Row order, std::ostream& out) {
  pohledavka invoice(context);
  fill_invoice(context, invoice, order, bill_lines(*context.data, context.goTC, order));
  const bool stored = marking_order(context, numbering, orders, order, *invoice.state.in._dat_pr_od,
                                    [&] { return invoice.zapispohledavku(); });
  const DocumentResult& result = written(invoice, stored, orders);
  out << fmt::format("{}: faktura {} na {} Kč\n", text::trim(order[aozak::czak]), *result.number_text(),
                     invoice.state.in._cast_cel->money().to_string(2));
  if (result.kodchyby != 0) out << fmt::format("  kód {}: {}\n", result.kodchyby, result.popischyby);
  export_e_invoice(context, invoice, out);
}

void close_one(Context& context, SeriesNumbering& numbering, Table& orders, const std::string& number,
               std::ostream& out) {
  std::optional<Row> order = orders.first(aozak::CZAK, number);
  if (!order) throw Refused{order_missing, "Zakázka " + number + " neexistuje."};
  if (!orders.lock(*order)) throw Refused{order_locked, "Zakázka " + number + " je otevřena na jiné stanici."};
  struct Unlock {
    Table& table;
    Row row;
    ~Unlock() { table.unlock(row); }
  } unlock{orders, *order};
  order = orders.first(aozak::CZAK, number);  // read again under the lock
  if (!(*order)[aozak::adatfa].empty())
    throw Refused{order_closed,
                  "Zakázka " + number + " je již vyfakturována dokladem " + text::trim((*order)[aozak::adoklad]) + "."};
  switch (billing_of(*order)) {
    case Billing::invoice:
      return bill(context, numbering, orders, *order, out);
    case Billing::cash:
      return bill_in_cash(context, numbering, orders, *order, out);
    case Billing::none:
      throw Refused{no_billing_document, "Zakázku " + number + " nelze uzavřít: není určen doklad."};
  }
}

}  // namespace

int close_orders(Context& context, SeriesNumbering& numbering, const std::vector<std::string>& orders,
                 std::ostream& out) {
  DataSession& session = *context.data;
  Table& table = session.open(table_path(context.goTC, aozak::table),
                              {.alias = "dh_aozak", .buffering = Buffering::table_optimistic});
  int exit_code = 0;
  for (const std::string& number : orders) {
    try {
      close_one(context, numbering, table, number, out);
    } catch (const Refused& refused) {
      out << fmt::format("{}: kód {}: {}\n", number, refused.code, refused.text);
      exit_code = 1;
    }
  }
  session.close("dh_aozak");
  return exit_code;
}

}  // namespace dilna::devhost
