// After the item rows: pairing symbols, the VAT-rounding rows, the total-rounding row, the
// register entry of a deposit invoice, the header totals recomputed from the rows, and the open
// item's running balance with the invoice's paid state.
#include "accounting/foundation/rounding_rows.h"
#include "accounting/posting/pairing_symbols.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/posting_view.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

std::vector<Row> document_rows(InvoiceWrite& write) {
  if (write.differs.in_cursors) return write.rows().all().all();  // its cursor holds its rows alone
  return write.table(fi_radky::table.name).find(fi_radky::ID_FAK, write.header_id).all();
}

Text kind_of(const Row& row) { return text::trim(row[fi_radky::druh_radku]); }

bool one_of(const Text& kind, std::initializer_list<std::string_view> kinds) {
  for (std::string_view k : kinds)
    if (kind == k) return true;
  return false;
}

void fill_pairing(InvoiceWrite& write) {
  PostingView view(write);
  if (write.differs.pairing == PairingRules::internal_document)
    return fill_internal_pairing(view.books(), view.document());
  fill_invoice_pairing(view.books(), view.document(),
                       {.dod_faktura = text::trim(write.in()._dod_faktura.value_or(Text{})),
                        .parov_sym = text::trim(write.in()._parov_sym.value_or(Text{})),
                        .id_aplikace = write.application()});
}

// The row whose rate the total rounding takes: the document's basic rate first.
std::optional<Row> vat_source(InvoiceWrite& write, const std::vector<Row>& rows) {
  const auto& host = write.context.goTC.ats_dph;
  const SharedDocumentInputs& in = write.in();
  // Without the fallbacks only the basic rate met and the host's reduced rate are tried.
  const std::vector<Decimal> rates =
      write.differs.rounding_rate_fallbacks
          ? std::vector<Decimal>{in._skutprocdph, in._skutprocsndph, host[1], host[2], {}}
          : std::vector<Decimal>{in._skutprocdph, host[2]};
  for (const Decimal& rate : rates)
    for (const Row& row : rows)
      if (row[fi_radky::dph_proc] == rate) return row;
  return std::nullopt;
}

// What the total rounding row takes from the rows: the greatest plant, centre and job order
// among the rows that are neither cost rows nor deposits, and the totals of all but cost rows.
struct RoundingBase {
  Text plant, centre, order;
  Decimal total, currency_total;
};

RoundingBase rounding_base(const std::vector<Row>& rows) {
  RoundingBase base;
  for (const Row& row : rows) {
    const Text kind = kind_of(row);
    if (!one_of(kind, {row_kind::cost, row_kind::deposit, "E"})) {
      base.plant = std::max(base.plant, text::trim(row[fi_radky::zavod]));
      base.centre = std::max(base.centre, text::trim(row[fi_radky::stredisko]));
      base.order = std::max(base.order, text::trim(row[fi_radky::zakazka]));
    }
    if (kind == row_kind::cost) continue;
    base.total += row[fi_radky::cast_kc];
    base.currency_total += row[fi_radky::cast_cm];
  }
  return base;
}

// Where the total rounding is booked: its account, its counter account and its row kind.
struct RoundingAccount {
  Text account, counter;
  Text kind = Text(row_kind::total_rounding);
};

// An internal invoice rounds on the account of its first material row, else of its first row
// with an account, else of its first row; and on that row's internal order when it has one.
void take_internal_invoice_account(RoundingAccount& to, const std::vector<Row>& rows) {
  std::optional<Row> source;
  for (const Row& row : rows)
    if (row[fi_radky::druh_rad] == 2 && kind_of(row) != row_kind::cost) {
      source = row;
      break;
    }
  if (!source || text::trim((*source)[fi_radky::ucet_pol]).empty()) {
    source.reset();
    for (const Row& row : rows)
      if (!text::trim(row[fi_radky::ucet_pol]).empty()) {
        source = row;
        break;
      }
  }
  if (!source && !rows.empty()) source = rows.front();
  if (!source) return;
  to.account = text::trim((*source)[fi_radky::ucet_pol]);
  if (kind_of(*source) == row_kind::internal_order && !text::trim((*source)[fi_radky::ucet_pom]).empty()) {
    to.counter = text::trim((*source)[fi_radky::ucet_pom]);
    to.kind = Text(row_kind::internal_order);
  }
}

void write_total_rounding(InvoiceWrite& write) {
  const std::vector<Row> rows = document_rows(write);
  InvoiceInputs& in = write.in();
  const RoundingBase base = rounding_base(rows);
  const bool keeps_rounding = write.extra._druh_za_fa.value_or(2) == 1;
  const Decimal dc =
      write.foreign && keeps_rounding ? write.extra._cast_kc_z.value_or(Decimal{}) - base.currency_total : Decimal{};
  const Decimal d = write.foreign && !keeps_rounding ? Decimal{} : in._cast_cel.value_or(Decimal{}) - base.total;
  if (d.is_zero() && dc.is_zero()) return;

  const Row& settings = write.settings();
  RoundingAccount booked{.account = text::trim(settings[uc_nast::ob_zaok_pol])};
  if (write.differs.internal_invoice_rounding && write.header()[fi_hlav::typ_fak] == "I")
    take_internal_invoice_account(booked, rows);
  const std::optional<Row> source = vat_source(write, rows);
  Table& table = write.rows();
  Row row = table.append();
  auto set = [&](const auto& field, const auto& value) { table.set(row, field, value); };
  set(fi_radky::id_fak, write.header_id);
  set(fi_radky::cis_fak, write.number);
  set(fi_radky::dat_ucto, in._dat_ucto.value_or(Date{}));
  set(fi_radky::subsystem, Text(ledger_subsystem::issued_invoices));
  set(fi_radky::druh_fak, write.header()[fi_hlav::druh_fak]);
  set(fi_radky::cis_radku, reserved_row::rounding);
  set(fi_radky::druh_radku, booked.kind);
  set(fi_radky::pol_text, Text("zaokrouhlení částky"));
  set(fi_radky::zavod, base.plant);
  set(fi_radky::stredisko, base.centre);
  set(fi_radky::zakazka, base.order);
  set(fi_radky::ucet_pol, booked.account);
  set(fi_radky::ucet_pom, booked.counter);
  if (write.differs.rounding_row_vehicle) set(fi_radky::v_id, in._id_vozu.value_or(0));
  const bool with_vat = settings[uc_nast::ob_zaok_dan] == 2 && write.header()[fi_hlav::dan_udaj] == "D";
  const Int rounding = write.differs.host_rounds_rows ? write.context.goTC.idph_zaok
                                                      : in._zp_zaok_dph.value_or(write.context.goTC.idph_zaok);
  Decimal v;
  if (with_vat && source)
    v = write.invoice.common.oDPH.dph(d, (*source)[fi_radky::dph_proc], vat_method::coefficient, rounding, 0).money();
  set(fi_radky::cast_dph, v);
  set(fi_radky::cast_b_d, d - v);
  set(fi_radky::cast_kc, d);
  set(fi_radky::dph_proc, Decimal{});
  if (!v.is_zero()) {
    set(fi_radky::dph_proc, (*source)[fi_radky::dph_proc]);
    set(fi_radky::ucet_dph, (*source)[fi_radky::ucet_dph]);
    set(fi_radky::dph_kod, (*source)[fi_radky::dph_kod]);
  }
  if (write.foreign && !dc.is_zero()) set(fi_radky::cast_cm, dc);
}

// The internal document's VAT rounding row of one class: the class holds its rows of exactly
// `rate`, and a stated VAT that differs from their summed VAT gets one row with the difference.
// Its VAT code is the greatest `code_field` among the list-202 rows of the application and
// operation, with that code's account from list 13; both empty when no account is found.
void write_internal_vat_row(InvoiceWrite& write, const Decimal& rate, const Decimal& stated,
                            const Field<Text>& code_field) {
  Decimal vat;
  Text plant, centre, order;
  for (const Row& row : document_rows(write)) {
    if (row[fi_radky::dph_proc] != rate) continue;
    vat += row[fi_radky::cast_dph];
    if (kind_of(row) != row_kind::item) continue;
    plant = std::max(plant, text::trim(row[fi_radky::zavod]));
    centre = std::max(centre, text::trim(row[fi_radky::stredisko]));
    order = std::max(order, text::trim(row[fi_radky::zakazka]));
  }
  const Decimal difference = stated - vat;
  if (difference.is_zero()) return;
  const auto [code, account] = internal_class_vat_code(write, code_field);
  Table& table = write.rows();
  Row row = table.append();
  auto set = [&](const auto& field, const auto& value) { table.set(row, field, value); };
  set(fi_radky::id_fak, write.header_id);
  set(fi_radky::cis_fak, write.number);
  set(fi_radky::dat_ucto, write.in()._dat_ucto.value_or(Date{}));
  set(fi_radky::subsystem, Text(ledger_subsystem::issued_invoices));
  set(fi_radky::druh_fak, write.header()[fi_hlav::druh_fak]);
  set(fi_radky::cis_radku, reserved_row::rounding);
  set(fi_radky::druh_radku, Text(row_kind::vat_rounding));
  // The rate stands as a whole number, whatever its decimals.
  set(fi_radky::pol_text, "zaokrouhlení DPH " + rate.rounded(0, Rounding::half_away_from_zero).to_string(0) + "%");
  set(fi_radky::dph_proc, rate);
  set(fi_radky::zavod, plant);
  set(fi_radky::stredisko, centre);
  set(fi_radky::zakazka, order);
  set(fi_radky::ucet_pol, Text{});
  set(fi_radky::cast_b_d, Decimal{});
  set(fi_radky::cast_dph, difference);
  set(fi_radky::cast_kc, difference);
  set(fi_radky::dph_kod, code);
  set(fi_radky::ucet_dph, account);
}

// The internal document rounds the VAT of every VAT mode and currency: the host's reduced rate
// (only when it differs from the basic one, even when it is 0) and the document's basic rate.
// It knows no second reduced class.
void write_internal_vat_rounding(InvoiceWrite& write) {
  const auto& host = write.context.goTC.ats_dph;
  const InvoiceInputs& in = write.in();
  if (host[2] != host[1]) write_internal_vat_row(write, host[2], in._dph_sni_d.value_or(Decimal{}), ci_polo::hod5);
  write_internal_vat_row(write, in._skutprocdph, in._dph_zak_d.value_or(Decimal{}), ci_polo::hod4);
}

// The internal document's totals: base and VAT of every row but cost, deposit and excluded
// rows; its stated total and paid state stay as they are.
void recompute_internal_header(InvoiceWrite& write, Table& headers, Row& header) {
  Decimal base, vat;
  for (const Row& row : document_rows(write)) {
    if (one_of(kind_of(row), {row_kind::cost, row_kind::deposit, row_kind::excluded_from_gross})) continue;
    base += row[fi_radky::cast_b_d];
    vat += row[fi_radky::cast_dph];
  }
  headers.set(header, fi_hlav::cast_cel, base);
  headers.set(header, fi_hlav::cast_dane, vat);
}

// The header totals from the rows; a missing stated total becomes the rows' total.
void recompute_header(InvoiceWrite& write) {
  Decimal base, vat, gross;
  for (const Row& row : document_rows(write)) {
    const Text kind = kind_of(row);
    if (one_of(kind, {row_kind::cost, row_kind::excluded_from_gross, row_kind::internal_order})) continue;
    gross += row[fi_radky::cast_b_d] + row[fi_radky::cast_dph];
    if (kind == row_kind::deposit) continue;
    base += row[fi_radky::cast_b_d];
    vat += row[fi_radky::cast_dph];
  }
  InvoiceInputs& in = write.in();
  Table& headers = write.headers();
  Row header = write.header();
  if (!write.differs.open_item) {  // its totals count internal-order rows
    recompute_internal_header(write, headers, header);
    return;
  }
  if (in._cast_cel.value_or(Decimal{}).is_zero()) in._cast_cel = gross;
  headers.set(header, fi_hlav::cast_cel, base);
  headers.set(header, fi_hlav::cast_dane, vat);
  headers.set(header, fi_hlav::cast_sum, base + vat);
  if (header[fi_hlav::cast_sum] == header[fi_hlav::uhrazeno]) headers.set(header, fi_hlav::sparovano, "U");
}

}  // namespace

void close_rows(InvoiceWrite& write) {
  fill_pairing(write);
  if (!write.differs.vat_rounding_by_class) {
    write_internal_vat_rounding(write);
    write_total_rounding(write);
    recompute_header(write);
    return;
  }
  const Int mode = write.in()._druh_vyp_dph.value_or(0);
  const bool rounds = !(write.foreign && mode == 1) && mode != -2;
  if (rounds) {
    const auto& host = write.context.goTC.ats_dph;
    if (host[2] != host[1] && !host[2].is_zero()) _zapis_zaok_dphsni(write.context, write.invoice, write.header());
    _zapis_zaok_dphzak(write.context, write.invoice, write.header());
    write_total_rounding(write);
  }
  enter_deposit_invoice(write);
  recompute_header(write);
  settle_open_item(write);
}

}  // namespace dilna
