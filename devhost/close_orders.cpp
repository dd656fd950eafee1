#include "devhost/close_orders.h"

#include <fmt/format.h>

#include <optional>

#include "accounting/documents/pohledavka.h"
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
inline constexpr Int not_an_invoice = 4;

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
                     .quantity = -m[skarty::spocet],  // an issue is stored negative
                     .unit_price = m[skarty::socenac],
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

// Bills one locked order; the order row is marked when the numbers are confirmed.
void bill(Context& context, SeriesNumbering& numbering, Table& orders, Row order, std::ostream& out) {
  pohledavka invoice(context);
  fill_invoice(context, invoice, order, bill_lines(*context.data, context.goTC, order));
  const Date invoiced = *invoice.state.in._dat_pr_od;
  Connections& connections = context.data->connections();
  // Numbers used up by a duplicate are confirmed before the writer's transaction; only the
  // confirmation inside it stores the marking, so both are stored together or not at all.
  numbering.store_on_confirmation([&](const std::string& number) {
    if (connections.level() == 0) return true;
    orders.set(order, aozak::adatfa, invoiced);
    orders.set(order, aozak::adoklad, number);
    return orders.commit(CommitMode::force);
  });
  const bool stored = invoice.zapispohledavku();
  numbering.store_on_confirmation({});
  const DocumentResult& result = invoice.result();
  if (!stored) {
    orders.revert();
    throw Refused{result.kodchyby, result.popischyby};
  }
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
  if ((*order)[aozak::uct_objekt] != 1)
    throw Refused{not_an_invoice, "Zakázku " + number + " lze uzavřít jen fakturou."};
  bill(context, numbering, orders, *order, out);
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
