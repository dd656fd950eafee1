// Cancellation and credit note: a stored invoice is reversed by a new document that negates it.
// A cancellation settles the two against each other at once and is never posted; a credit note
// is an open document of the negated amount, posted like any invoice. Both give back the deposits
// the invoice applied, take a final number and store everything in one transaction.
#include <fmt/format.h>

#include "accounting/exports/xml/export_failures.h"
#include "accounting/foundation/class_names.h"
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/posting/unposting.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/card_address.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/numbering_calls.h"
#include "accounting/writers/renumbering.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

namespace cancellation_code {
inline constexpr Int not_found = 2;
inline constexpr Int posted_earlier = 3;
inline constexpr Int already_reversed = 4;
inline constexpr Int paid_or_forbidden = 5;
inline constexpr Int month_closed = 7;
inline constexpr Int no_rows = 96;         // an invoice without rows has nothing to reverse
inline constexpr Int reversals_lost = 95;  // the register's reversal rows are not found again
}  // namespace cancellation_code

// What one reversal works with.
struct Reversal {
  InvoiceWrite& write;
  bool credit_note = false;
  Row source;             // the invoice reversed
  std::vector<Row> rows;  // its rows, as stored
  Date day;               // D: the document date
  Date month;             // M: the first day of its accounting month
  Row header;             // the new document
  Int series = 0;
  Text deposit_account;
  bool reversed_applications = false;  // the register got reversal rows of the new document

  Table& table(std::string_view alias) { return write.table(alias); }
  Text source_number() const { return text::trim(source[fi_hlav::cis_fak]); }
};

// The protocol's tags of a reversal: one per refusal of the source invoice, and the final line.
namespace protocol_tag {
inline constexpr std::string_view not_found = "sf1";
inline constexpr std::string_view already_reversed = "sf2";
inline constexpr std::string_view paid_or_forbidden = "sf3";
inline constexpr std::string_view posted_earlier = "sf4";
inline constexpr std::string_view deposit_applied = "sf5";
inline constexpr std::string_view final_line = "sf6";
}  // namespace protocol_tag

// A protocol line of a reversal: the call's flags around the number it was given; the final line
// adds the result.
void write_protocol(InvoiceWrite& write, std::string_view tag, std::optional<bool> result = std::nullopt) {
  const WriteArguments& call = write.args;
  std::string fields = protocol_flag(call.oprava) + protocol_number(call.cis_opr_fa ? &*call.cis_opr_fa : nullptr) +
                       protocol_flag(call.storno) + protocol_flag(call.dobropis);
  if (result) fields += protocol_flag(*result);
  append_protocol_line(write.context, write.invoice, tag, fields);
}

bool refuse_reversal(Reversal& r, Int code, std::string_view tag, std::string_view key_or_text, bool key = true) {
  const Text text = key ? r.write.text("NUV4") + r.source_number() + r.write.text(key_or_text) : Text(key_or_text);
  write_protocol(r.write, tag);
  return refuse(r.write, code, text);
}

Date document_day(InvoiceWrite& write) {
  const Context& context = write.context;
  if (write.application() == application::new_cars && !context.goTC.dwkdate.empty()) return context.goTC.dwkdate;
  const Date local = context.clock.local_now().date();
  const Date server = context.goTC.ServerNow().date();
  if (!server.empty() && std::abs(server.year() - local.year()) <= 1) return server;
  return local;
}

// The account of a deposit invoice whose own register row is gone: that of the register's first
// row of issued invoices, else of its first row at all. The register is walked only as far as
// its first such row.
Text fallback_deposit_account(Reversal& r) {
  std::optional<Text> first;
  for (const Row& row : r.table(fi_zaloh::table.name).all()) {
    if (text::trim(row[fi_zaloh::subsystem_zal]) == ledger_subsystem::issued_invoices)
      return text::trim(row[fi_zaloh::ucet]);
    if (!first) first = text::trim(row[fi_zaloh::ucet]);
  }
  return first.value_or(Text{});
}

// Under strict checks: a source already reversed (5), paid, or any invoice where the settings
// say every invoice counts as paid.
bool check_reversible(Reversal& r) {
  if (!r.write.invoice.common.kontrol) return true;
  if (r.source[fi_hlav::storno_dr] > 0)
    return refuse_reversal(r, cancellation_code::already_reversed, protocol_tag::already_reversed, "NUV7");
  const Row settings = settings_row(r.table(uc_nast::table.name));
  if ((!r.credit_note && text::trim(r.source[fi_hlav::sparovano]) != "N") ||
      setting_switch_is(settings, settings_switch::every_invoice_paid, "A"))
    return refuse_reversal(r, cancellation_code::paid_or_forbidden, protocol_tag::paid_or_forbidden, "NUV8");
  return true;
}

// The source's month (for a cancellation) and the new document's month must lie after the last
// closed month. A closed month writes no protocol line.
bool check_open_months(Reversal& r) {
  InvoiceWrite& write = r.write;
  const Date closed =
      last_closed_month(r.table(stav_sys::table.name), ledger_subsystem::issued_invoices).value_or(Date{});
  if (closed.empty()) return true;
  if ((r.credit_note || r.source[fi_hlav::dat_ucto].first_of_month() > closed) && r.month > closed) return true;
  return refuse_write_naming(write.context, write.invoice, cancellation_code::month_closed,
                             write.text("NUV4") + r.source_number() + " je zaúčtována v uzavřeném období",
                             r.source[fi_hlav::id_fak], r.source_number());
}

// A cancellation of this month's invoice takes back its journal instead of reversing it; a VAT
// period closed meanwhile refuses.
bool unpost_this_months_source(Reversal& r) {
  InvoiceWrite& write = r.write;
  const Date this_month = write.context.clock.local_now().date().first_of_month();
  if (r.credit_note || r.source[fi_hlav::dat_ucto] < this_month) return true;
  LedgerTables ledger{r.table(uc_hlav::table.name), r.table(uc_radky::table.name)};
  write.result().kodchyby = 0;
  const UnpostingOutcome out = unpost(write.context, ledger, r.table(fi_hlav::table.name), r.source);
  if (out.code != result_code::closed_vat_period) return true;
  return refuse_write_naming(write.context, write.invoice, result_code::closed_vat_period,
                             " účetní doklad " + r.source_number() + " je v uzavřeném období DPH ",
                             r.source[fi_hlav::id_fak], r.source_number());
}

// A deposit invoice: its register row gives the deposit account, else the register's fallback;
// under strict checks a deposit already applied cannot be cancelled.
bool check_deposit_entry(Reversal& r) {
  if (text::trim(r.source[fi_hlav::typ_fak]) != "Z") return true;
  std::optional<Row> entry;
  for (const Row& row : r.table(fi_zaloh::table.name).find(fi_zaloh::ID_ZAL, r.source[fi_hlav::id_fak]))
    if (text::trim(row[fi_zaloh::subsystem_zal]) == ledger_subsystem::issued_invoices) {
      entry = row;
      break;
    }
  r.deposit_account = entry ? text::trim((*entry)[fi_zaloh::ucet]) : fallback_deposit_account(r);
  const bool strict = r.write.invoice.common.kontrol;
  if (entry && strict && !r.credit_note && !(*entry)[fi_zaloh::zapocteno].is_zero())
    return refuse_reversal(r, cancellation_code::paid_or_forbidden, protocol_tag::deposit_applied,
                           r.write.text("NUV4") + r.source_number() + " je již uplatněna, nelze stornovat ", false);
  return true;
}

bool check_source(Reversal& r) {
  if (!check_reversible(r) || !check_open_months(r) || !unpost_this_months_source(r)) return false;
  if (r.write.invoice.common.kontrol && !r.credit_note && r.source[fi_hlav::zauctovano])
    return refuse_reversal(r, cancellation_code::posted_earlier, protocol_tag::posted_earlier, "NUV6");
  return check_deposit_entry(r);
}

// The source invoice marked, and a cancelled one's open item replaced by one settled row.
void mark_source(Reversal& r) {
  Table& headers = r.table(fi_hlav::table.name);
  Row& s = r.source;
  const Decimal gross = s[fi_hlav::cast_cel] + s[fi_hlav::cast_dane];
  if (r.credit_note) {
    headers.set(s, fi_hlav::storno_dr, fi_hlav::fully_credited);
    return;
  }
  headers.set(s, fi_hlav::storno_dr, fi_hlav::cancelled);
  headers.set(s, fi_hlav::sparovano, "S");
  headers.set(s, fi_hlav::uhrazeno, gross);
  headers.set(s, fi_hlav::dat_uhrady, r.day);
  headers.set(s, fi_hlav::platba, Text(ledger_subsystem::issued_invoices));
  Table& items = r.table(fi_parov::table.name);
  for (Row row : items.find(fi_parov::XID_1, s[fi_hlav::id_fak]).all())
    if (text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices) items.remove(row);
  const bool by_symbol = settings_row(r.table(uc_nast::table.name))[uc_nast::vy_var_sym] == 2;
  Row settled = items.append();
  items.set(settled, fi_parov::ucet, s[fi_hlav::ucet]);
  items.set(settled, fi_parov::strana, "M");
  items.set(settled, fi_parov::id_doklad_1, s[fi_hlav::id_fak]);
  items.set(settled, fi_parov::subsystem_1, Text(ledger_subsystem::issued_invoices));
  items.set(settled, fi_parov::datum_1, s[fi_hlav::dat_pr_od]);
  items.set(settled, fi_parov::doklad_1, r.source_number());
  items.set(settled, fi_parov::castka, gross);
  items.set(settled, fi_parov::splaceno, gross);
  items.set(settled, fi_parov::castkacm, s[fi_hlav::cast_kc_z]);
  items.set(settled, fi_parov::splacenocm, s[fi_hlav::cast_kc_z]);
  items.set(settled, fi_parov::subsystem_2, Text(ledger_subsystem::issued_invoices));
  items.set(settled, fi_parov::varib_sym, by_symbol ? text::trim(s[fi_hlav::varib_sym]) : r.source_number());
  items.set(settled, fi_parov::datum_2,
            text::trim(s[fi_hlav::dan_udaj]) == "D" ? s[fi_hlav::dat_zd_pl] : s[fi_hlav::dat_pr_od]);
}

Int numbering_series(Reversal& r) {
  const Int given = r.write.in()._cislo_fak.value_or(0);
  if (given != 0) return given;
  std::optional<Row> kind =
      code_list_row(r.table(ci_polo::table.name), code_list::receivable_kinds, text::trim(r.source[fi_hlav::druh_fak]));
  if (!kind) {
    for (const Row& row : code_list_rows(r.table(ci_polo::table.name), code_list::receivable_kinds)) {
      kind = row;
      break;
    }
  }
  return kind ? Decimal::parse(text::trim((*kind)[ci_polo::hod2])).value_or(Decimal{}).to_int() : 0;
}

Date new_tax_date(Reversal& r) {
  const std::optional<Date>& given = r.write.in()._dat_zd_pl;
  if (text::trim(r.source[fi_hlav::dan_udaj]) != "N")
    return given && !given->empty() && given->year() >= 2000 ? *given : r.day;
  const Date stored = r.source[fi_hlav::dat_zd_pl];
  return !stored.empty() && stored.month() != r.day.month() ? r.day : stored;
}

// The source's fields that the new header takes over as they stand; its amounts come negated,
// and every other field keeps the value of a new row.
constexpr const FieldInfo* copied_header_fields[] = {
    &fi_hlav::druh_fak,   &fi_hlav::id_organ,   &fi_hlav::id_organk, &fi_hlav::objednavka, &fi_hlav::konst_sym,
    &fi_hlav::cis_u_plat, &fi_hlav::smer_k_ban, &fi_hlav::banka,     &fi_hlav::zp_platby,  &fi_hlav::zp_doprav,
    &fi_hlav::dan_udaj,   &fi_hlav::mena,       &fi_hlav::kurz,      &fi_hlav::jednotka,   &fi_hlav::ucet,
    &fi_hlav::proc_penal, &fi_hlav::poc_priloh, &fi_hlav::vin_kod,   &fi_hlav::spz_kod,    &fi_hlav::zakazka,
    &fi_hlav::leasing,    &fi_hlav::zavod,      &fi_hlav::stredisko, &fi_hlav::typ_fak,    &fi_hlav::dph_vyp,
    &fi_hlav::externi,    &fi_hlav::zaok,       &fi_hlav::ucet_pred, &fi_hlav::druh_za_fa, &fi_hlav::poznamka,
    &fi_hlav::cast_cel,   &fi_hlav::cast_dane,  &fi_hlav::cast_sum,  &fi_hlav::cast_kc_z,  &fi_hlav::dph_zak_z,
    &fi_hlav::dph_zak_d,  &fi_hlav::dph_sni_z,  &fi_hlav::dph_sni_d, &fi_hlav::dph_bez_z,  &fi_hlav::dph_zvl_z,
    &fi_hlav::dph_zvl_d};

// The copied fields, the amounts negated, and the temporary number in the number fields.
void copy_source_header(Reversal& r) {
  InvoiceWrite& write = r.write;
  Table& headers = r.table(fi_hlav::table.name);
  const Row& s = r.source;
  r.header = headers.append();
  Row& h = r.header;
  for (const FieldInfo* f : copied_header_fields)
    if (headers.has(*f)) headers.set_value(h, f->name, s.value(f->name));
  write.header_recno = h.recno();
  write.header_id = h[fi_hlav::id_fak];
  write.number = temporary_invoice_number(write.header_id);
  for (const Field<Decimal>* f : {&fi_hlav::cast_cel, &fi_hlav::cast_dane, &fi_hlav::cast_sum, &fi_hlav::cast_kc_z,
                                  &fi_hlav::dph_zak_z, &fi_hlav::dph_zak_d, &fi_hlav::dph_sni_z, &fi_hlav::dph_sni_d,
                                  &fi_hlav::dph_bez_z, &fi_hlav::dph_zvl_z, &fi_hlav::dph_zvl_d})
    if (headers.has(*f)) headers.set(h, *f, -s[*f]);
  headers.set(h, fi_hlav::subsystem, Text(ledger_subsystem::issued_invoices));
  headers.set(h, fi_hlav::cis_fak, write.number);
  headers.set(h, fi_hlav::evc_fak, write.number);
  headers.set(h, fi_hlav::varib_sym, write.number);
}

// The new document's dates, its memos (the caller's, else the texts, else the source's) and
// its link to the source.
void write_new_dates_and_memos(Reversal& r) {
  InvoiceInputs& in = r.write.in();
  Table& headers = r.table(fi_hlav::table.name);
  Row& h = r.header;
  headers.set(h, fi_hlav::dat_ucto, r.month);
  headers.set(h, fi_hlav::dat_dane, r.month);
  headers.set(h, fi_hlav::dat_pr_od, r.day);
  headers.set(h, fi_hlav::dat_splat, r.day);
  headers.set(h, fi_hlav::dat_zd_pl, new_tax_date(r));
  auto memo = [&](std::optional<Text>& property, const std::optional<Text>& text, const Field<Text>& field) {
    if (property.value_or(Text{}).empty() && !text.value_or(Text{}).empty()) property = text;
    headers.set(h, field, property.value_or(Text{}).empty() ? r.source[field] : *property);
  };
  memo(in._memo_1, in._fak_text1, fi_hlav::memo_1);
  memo(in._memo_2, in._fak_text2, fi_hlav::memo_2);
  memo(in._memo_3, in._fak_text3, fi_hlav::memo_3);
  headers.set(h, fi_hlav::sparovano, "N");
  headers.set(h, fi_hlav::uhrazeno, Decimal{});
  headers.set(h, fi_hlav::storno_id, r.source[fi_hlav::id_fak]);
  headers.set(h, fi_hlav::uzi_dat, r.write.context.clock.local_now());
  headers.set(h, fi_hlav::id_rady, r.series);
}

// A cancellation is settled at once by itself; a credit note stays open and takes over the
// source's card payment record.
void write_reversal_kind(Reversal& r, const std::optional<Row>& card) {
  InvoiceWrite& write = r.write;
  Table& headers = r.table(fi_hlav::table.name);
  const Row& s = r.source;
  Row& h = r.header;
  const Text reference = r.source_number() + write.text("NUV11") + s[fi_hlav::dat_pr_od].dmy() + ".";
  if (!r.credit_note) {
    headers.set(h, fi_hlav::storno_text, write.text("NUV10") + reference);
    headers.set(h, fi_hlav::storno_dr, fi_hlav::cancelled);
    headers.set(h, fi_hlav::sparovano, "S");
    headers.set(h, fi_hlav::uhrazeno, -(s[fi_hlav::cast_cel] + s[fi_hlav::cast_dane]));
    headers.set(h, fi_hlav::dat_uhrady, r.day);
    headers.set(h, fi_hlav::platba, Text(ledger_subsystem::issued_invoices));
    return;
  }
  headers.set(h, fi_hlav::storno_text, write.text("NUV12") + reference);
  if (!card) return;
  Table& cards = r.table(fi_karty::table.name);
  Row row = cards.append(*card);
  cards.set(row, fi_karty::id_fak, write.header_id);
  cards.set(row, fi_karty::cis_rad_plat, Int{0});
  cards.set(row, fi_karty::doklad, write.number);
  cards.set(row, fi_karty::subsystem, Text(ledger_subsystem::issued_invoices));
}

void write_new_header(Reversal& r, const std::optional<Row>& card) {
  copy_source_header(r);
  write_new_dates_and_memos(r);
  write_reversal_kind(r, card);
  // The final recipient is the source invoice's, when the caller asks for one at all.
  InvoiceWrite& write = r.write;
  const InvoiceInputs& in = write.in();
  write_card_addresses(r.table(fi_hlav::table.name), r.header, write.context.goTC.customers, write.context.data,
                       r.source[fi_hlav::id_organ], in._k_id.value_or(0),
                       in._id_organk.value_or(0) > 0 ? r.source[fi_hlav::id_organk] : Int{0}, in._kk_id.value_or(0));
}

// The source row's fields that a new row takes over as they stand (its amounts come negated);
// every other field, the task id and the discount among them, keeps the value of a new row.
constexpr const FieldInfo* copied_row_fields[] = {
    &fi_radky::cis_radku, &fi_radky::druh_radku, &fi_radky::pol_cislo, &fi_radky::pol_text,     &fi_radky::tj,
    &fi_radky::dph_proc,  &fi_radky::zavod,      &fi_radky::stredisko, &fi_radky::zakazka,      &fi_radky::ucet_pol,
    &fi_radky::ucet_dph,  &fi_radky::ucet_pom,   &fi_radky::dph_kod,   &fi_radky::parov_sym,    &fi_radky::parov_dat,
    &fi_radky::id_apl,    &fi_radky::druh_rad,   &fi_radky::sklad,     &fi_radky::id_poloz_skl, &fi_radky::mnozstvi,
    &fi_radky::kalkul_vz};

void write_new_rows(Reversal& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  Table& rows = r.table(fi_radky::table.name);
  Decimal gross;
  for (const Row& row : r.rows) {
    const Text kind = text::trim(row[fi_radky::druh_radku]);
    if (kind != row_kind::cost && kind != row_kind::excluded_from_gross && kind != row_kind::internal_order)
      gross += row[fi_radky::cast_b_d] + row[fi_radky::cast_dph];
    if (in._id_vozu.value_or(0) == 0) in._id_vozu = row[fi_radky::v_id];
  }
  in._cast_cel = -gross;
  if (write.extra._kalk_rus) {
    // The first source row's order, whatever an earlier call of the object left.
    in._kalkul_vz_old.clear();
    for (Row row : rows.find(fi_radky::ID_FAK, r.source[fi_hlav::id_fak]).all()) {
      if (!text::trim(row[fi_radky::kalkul_vz]).empty() && in._kalkul_vz_old.empty())
        in._kalkul_vz_old = text::trim(row[fi_radky::kalkul_vz]);
      rows.set(row, fi_radky::kalkul_vz, Text{});
    }
  }
  for (const Row& source : r.rows) {
    Row row = rows.append();
    for (const FieldInfo* f : copied_row_fields)
      if (rows.has(*f)) rows.set_value(row, f->name, source.value(f->name));
    rows.set(row, fi_radky::id_fak, write.header_id);
    rows.set(row, fi_radky::cis_fak, write.number);
    rows.set(row, fi_radky::dat_ucto, r.month);
    rows.set(row, fi_radky::druh_fak, r.header[fi_hlav::druh_fak]);
    rows.set(row, fi_radky::subsystem, Text(ledger_subsystem::issued_invoices));
    for (const Field<Decimal>* f :
         {&fi_radky::cena_jed, &fi_radky::cast_b_d, &fi_radky::cast_kc, &fi_radky::cast_dph, &fi_radky::cast_cm})
      rows.set(row, *f, -source[*f]);
    if (write.extra._kalk_rus) rows.set(row, fi_radky::kalkul_vz, Text{});
    rows.set(row, fi_radky::v_id, in._id_vozu.value_or(0));
  }
}

void write_new_open_item(Reversal& r) {
  Table& items = r.table(fi_parov::table.name);
  const Row& h = r.header;
  Row item = items.append();
  items.set(item, fi_parov::ucet, text::trim(h[fi_hlav::ucet]));
  items.set(item, fi_parov::strana, "M");
  items.set(item, fi_parov::id_doklad_1, r.write.header_id);
  items.set(item, fi_parov::subsystem_1, Text(ledger_subsystem::issued_invoices));
  items.set(item, fi_parov::datum_1, r.day);
  items.set(item, fi_parov::doklad_1, r.write.number);
  items.set(item, fi_parov::varib_sym, r.write.number);
  const Decimal gross = h[fi_hlav::cast_cel] + h[fi_hlav::cast_dane];
  items.set(item, fi_parov::castka, gross);
  items.set(item, fi_parov::castkacm, h[fi_hlav::cast_kc_z]);
  if (!r.credit_note) {
    items.set(item, fi_parov::splaceno, gross);
    items.set(item, fi_parov::splacenocm, h[fi_hlav::cast_kc_z]);
    items.set(item, fi_parov::subsystem_2, Text(ledger_subsystem::issued_invoices));
    const Date tax = h[fi_hlav::dat_zd_pl];
    items.set(item, fi_parov::datum_2, text::trim(h[fi_hlav::dan_udaj]) == "D" && !tax.empty() ? tax : r.day);
  }
  DocumentResult& result = r.write.result();
  result.radekchyby = 0;
  result.noveID = r.write.header_id;
  result.noveCislo = r.write.number;
}

// A reversal row settles part of the credit note's open item: the deposit paid that much of it.
void settle_with_reversal(Reversal& r, const Row& reversal) {
  Table& items = r.table(fi_parov::table.name);
  std::optional<Row> open;
  for (const Row& row : items.find(fi_parov::XID_1, r.write.header_id))
    if (text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices &&
        row[fi_parov::splaceno].is_zero()) {
      open = row;
      break;
    }
  if (!open) return;
  const Text deposit = text::trim(reversal[fi_zaloh::cis_zal]);
  const std::vector<Row> rows = r.table(fi_radky::table.name).find(fi_radky::ID_FAK, r.write.header_id).all();
  Decimal a, ac;
  auto largest = [&](auto&& wanted) {
    bool any = false;
    for (const Row& row : rows)
      if (wanted(row)) {
        a = any ? std::max(a, row[fi_radky::cast_kc]) : row[fi_radky::cast_kc];
        ac = any ? std::max(ac, row[fi_radky::cast_cm]) : row[fi_radky::cast_cm];
        any = true;
      }
  };
  auto is_deposit = [](const Row& row) { return text::trim(row[fi_radky::druh_radku]) == row_kind::deposit; };
  largest([&](const Row& row) { return is_deposit(row) && text::trim(row[fi_radky::parov_sym]) == deposit; });
  if (a.is_zero()) largest([&](const Row& row) { return text::trim(row[fi_radky::parov_sym]) == deposit; });
  if (a.is_zero())
    largest([&](const Row& row) {
      return is_deposit(row) && row[fi_radky::cast_b_d].abs() == reversal[fi_zaloh::zapocteno].abs();
    });
  if (a.is_zero()) largest(is_deposit);
  a = a.is_zero() ? reversal[fi_zaloh::zapocteno] : -a;
  ac = ac.is_zero() ? reversal[fi_zaloh::zapocteno_cm] : -ac;

  const Row before = *open;
  items.set(*open, fi_parov::splaceno, a);
  items.set(*open, fi_parov::splacenocm, ac);
  items.set(*open, fi_parov::datum_2, before[fi_parov::datum_1]);
  items.set(*open, fi_parov::subsystem_2, reversal[fi_zaloh::subsystem_zal]);
  items.set(*open, fi_parov::id_doklad_2, reversal[fi_zaloh::id_zal]);
  items.set(*open, fi_parov::doklad_2, reversal[fi_zaloh::cis_zal]);
  Row rest = items.append(before);
  items.set(rest, fi_parov::castka, before[fi_parov::castka] - a);
  items.set(rest, fi_parov::castkacm, before[fi_parov::castkacm] - ac);
  items.set(rest, fi_parov::datum_2, before[fi_parov::datum_1].plus_days(1));
  Table& headers = r.table(fi_hlav::table.name);
  const Decimal paid = r.header[fi_hlav::uhrazeno] + a;
  headers.set(r.header, fi_hlav::uhrazeno, paid);
  const bool whole =
      r.header[fi_hlav::cast_sum] == paid || r.header[fi_hlav::cast_cel] + r.header[fi_hlav::cast_dane] == paid;
  headers.set(r.header, fi_hlav::sparovano, whole ? "U" : "C");
}

// The deposits the invoice applied are free again: a reversal and a freed amount for each of its
// applications. Only an issued invoice's own applications count, never a cash document's.
void give_back_deposits(Reversal& r) {
  InvoiceWrite& write = r.write;
  Table& reg = r.table(fi_zaloh::table.name);
  const DateTime now = write.context.clock.local_now();
  const Int user = write.extra._uzi_id.value_or(0);
  if (text::trim(write.in()._typ_fak.value_or(Text{})) == "Z") {
    Row entry = reg.append();
    reg.set(entry, fi_zaloh::ucet, r.deposit_account);
    reg.set(entry, fi_zaloh::strana, "D");
    reg.set(entry, fi_zaloh::id_zal, write.header_id);
    reg.set(entry, fi_zaloh::cis_zal, write.number);
    reg.set(entry, fi_zaloh::varib_zal, write.number);
    reg.set(entry, fi_zaloh::subsystem_zal, Text(ledger_subsystem::issued_invoices));
    reg.set(entry, fi_zaloh::datum_zal, r.day);
    reg.set(entry, fi_zaloh::castka, r.header[fi_hlav::cast_cel]);
    reg.set(entry, fi_zaloh::castka_cm, r.header[fi_hlav::cast_kc_z]);
    reg.set(entry, fi_zaloh::uzi_dat, now);
    reg.set(entry, fi_zaloh::uzi_id, user);
    return;
  }
  for (const Row& applied : reg.find(fi_zaloh::XID_FAK, r.source[fi_hlav::id_fak]).all()) {
    if (text::trim(applied[fi_zaloh::subsystem_fak]) != ledger_subsystem::issued_invoices ||
        reg.stored(applied) == std::nullopt)
      continue;
    Row reversal = reg.append(applied);
    r.reversed_applications = true;
    reg.set(reversal, fi_zaloh::castka, Decimal{});
    reg.set(reversal, fi_zaloh::castka_cm, Decimal{});
    reg.set(reversal, fi_zaloh::zapocteno, -applied[fi_zaloh::zapocteno]);
    reg.set(reversal, fi_zaloh::zapocteno_cm, -applied[fi_zaloh::zapocteno_cm]);
    reg.set(reversal, fi_zaloh::id_fak, write.header_id);
    reg.set(reversal, fi_zaloh::cis_fak, write.number);
    reg.set(reversal, fi_zaloh::id_radku_fa, Int{-1});
    reg.set(reversal, fi_zaloh::subsystem_fak, Text(ledger_subsystem::issued_invoices));
    reg.set(reversal, fi_zaloh::datum_fak, r.day);
    reg.set(reversal, fi_zaloh::uzi_dat, now);
    reg.set(reversal, fi_zaloh::uzi_id, user);
    Row freed = reg.append(applied);
    reg.set(freed, fi_zaloh::castka, applied[fi_zaloh::zapocteno]);
    reg.set(freed, fi_zaloh::castka_cm, applied[fi_zaloh::zapocteno_cm]);
    reg.set(freed, fi_zaloh::zapocteno, Decimal{});
    reg.set(freed, fi_zaloh::zapocteno_cm, Decimal{});
    reg.set(freed, fi_zaloh::id_fak, Int{0});
    reg.set(freed, fi_zaloh::cis_fak, Text{});
    reg.set(freed, fi_zaloh::id_radku_fa, Int{0});
    reg.set(freed, fi_zaloh::subsystem_fak, Text{});
    reg.set(freed, fi_zaloh::datum_fak, Date{});
    reg.set(freed, fi_zaloh::uzi_dat, now);
    reg.set(freed, fi_zaloh::uzi_id, user);
    settle_with_reversal(r, reversal);
  }
}

// Each deposit the reversal gave back and did not link yet is linked to the new row that
// deducts it: the first whose pairing symbol is the deposit's number and whose base is minus the
// amount given back.
void link_given_back_deposits(Reversal& r) {
  Table& reg = r.table(fi_zaloh::table.name);
  const std::vector<Row> new_rows = r.table(fi_radky::table.name).find(fi_radky::ID_FAK, r.write.header_id).all();
  for (Row row : reg.find(fi_zaloh::XID_FAK, r.write.header_id).all()) {
    if (row[fi_zaloh::id_radku_fa] != -1) continue;
    for (const Row& line : new_rows)
      if (text::trim(line[fi_radky::parov_sym]) == text::trim(row[fi_zaloh::cis_zal]) &&
          line[fi_radky::cast_b_d] == -row[fi_zaloh::zapocteno]) {
        reg.set(row, fi_zaloh::id_radku_fa, line[fi_radky::id_radek]);
        break;
      }
  }
}

// The temporary number replaced by the final one wherever the reversal wrote it.
bool renumber_reversal(Reversal& r, const Text& final_number) {
  InvoiceWrite& write = r.write;
  write.in()._cis_fak = final_number;
  const Row& settings = write.settings();
  const RenumberedDocument document{
      .id = write.header_id,
      .temporary = write.number,
      .final_number = final_number,
      .symbol = final_number,
      .posted = r.credit_note && settings[uc_nast::ob_kon_exp] == 1 && settings[uc_nast::ob_zauctovani] == 1};
  if (!renumber_document(*write.context.data, reversal_renumbering, document).ok()) return false;
  link_given_back_deposits(r);
  write.number = final_number;
  return true;
}

// The final number from the series, asked again while the service answers "?????". A failure
// leaves the write failed; nothing of it is stored.
void number_reversal(Reversal& r) {
  InvoiceWrite& write = r.write;
  // A reversal is numbered for its own document date.
  const NumberResult answer =
      number_or_refusal(write.context, class_name(DocumentKind::invoice), *write.numbering, r.series, r.day);
  if (!usable_number(answer)) {
    write.ok = false;
    write.result().refuse(writer_code::numbering_failed, fmt::format("{}; {}", answer.cHlaseni, answer.iVysledek));
    write.result().noveCislo = text::trim(answer.cCisloDokladu);
    return;
  }
  write.final_number = text::trim(answer.cCisloDokladu);
  write.took_number = true;
  const auto fail = [&](const Text& text, Int code = writer_code::numbering_failed) {
    write.ok = false;
    write.result().refuse(code, text);
    write.result().noveCislo = write.final_number;
  };
  if (write.in()._id_rad_vydej.value_or(0) > 0) {
    const NumberResult slip = single_number_or_refusal(write.context, class_name(DocumentKind::invoice),
                                                       *write.numbering, *write.in()._id_rad_vydej, r.day);
    if (!usable_number(slip)) return fail(fmt::format("{}; {}", slip.cHlaseni, slip.iVysledek));
    write.in()._cislo_vydej = text::trim(slip.cCisloDokladu);
  }
  if (write.header_id < 1) return fail(write.result().popischyby);
  if (r.reversed_applications && r.table(fi_zaloh::table.name).find(fi_zaloh::XID_FAK, write.header_id).all().empty())
    return fail("Nenašel uplatněnou zálohu při dobropisu", cancellation_code::reversals_lost);
  if (!renumber_reversal(r, write.final_number)) return fail_storing(write);
  write.result().noveCislo = write.final_number;
}

// The reversal in the buffers. False when it was refused, which has ended the call.
bool reverse(Reversal& r) {
  InvoiceWrite& write = r.write;
  write.numbering = write.context.goTC.DoklRady_Cislovac(*write.context.data);
  r.day = document_day(write);
  r.month = dej_uc_mes(r.day);
  const Text wanted = text::trim(write.args.cis_opr_fa.value_or(Text{}));
  const std::optional<Row> source = wanted.empty() ? std::nullopt : issued_invoice(write, wanted);
  if (!source) {
    write_protocol(write, protocol_tag::not_found);
    return refuse(write, cancellation_code::not_found, write.text("NUV4") + wanted + write.text("NUV5"));
  }
  r.source = *source;
  for (const Row& row : r.table(fi_radky::table.name).find(fi_radky::ID_FAK, r.source[fi_hlav::id_fak]))
    if (r.table(fi_radky::table.name).stored(row)) r.rows.push_back(*r.table(fi_radky::table.name).stored(row));
  if (r.rows.empty())
    return refuse(write, cancellation_code::no_rows, "Faktura " + r.source_number() + " nemá položky.");
  if (!check_source(r)) return false;
  if (r.source[fi_hlav::fiskal] > 0) write.extra._eet_gener = true;

  std::optional<Row> card;
  if (text::trim(r.source[fi_hlav::zp_platby]) == "K") {
    Table& cards = r.table(fi_karty::table.name);
    std::vector<Row> records =
        cards.find(fi_karty::ID_FAK, Text(ledger_subsystem::issued_invoices), r.source[fi_hlav::id_fak]).all();
    if (!records.empty()) card = records.front();
    for (Row& record : records) cards.remove(record);
  }
  mark_source(r);
  r.series = numbering_series(r);
  write_new_header(r, card);
  write_new_rows(r);
  write_new_open_item(r);
  give_back_deposits(r);
  if (r.credit_note && text::trim(r.header[fi_hlav::typ_fak]) != "R") post(write);
  number_reversal(r);
  return true;
}

}  // namespace

bool cancel_invoice(InvoiceWrite& write) {
  Reversal r{.write = write, .credit_note = write.args.dobropis};
  Connections& connections = write.context.data->connections();
  const bool own = connections.level() == 0;
  if (!reverse(r)) return false;
  // A registration refused before sending stores nothing, and the host gets no number for it.
  if (write.ok && write.extra._eet_gener && !zapis_eet_of_reversal(write.context, write.invoice, write.header()) &&
      write.result().kodchyby <= 309) {
    write.ok = false;
    write.result().noveCislo = Int{-1};
  }
  if (own) connections.begin();
  if (write.ok && !commit_tables(write)) fail_storing(write);
  if (write.ok && !numbers_confirmed(write.context, class_name(DocumentKind::invoice), *write.numbering))
    fail_storing(write);
  if (!write.ok) write.result().noveID = write.result().radekchyby = -1;
  if (write.invoice.in._end_my_trans) {
    write_protocol(write, protocol_tag::final_line, write.ok);
    return write.ok;
  }
  bool stored = write.ok;
  if (own && !end_own_write_transaction(write.context, write.invoice.common, write.ok, invoice_write_tables)) {
    fail_storing(write);
    stored = false;
  }
  // A cancellation exports once its transaction has ended.
  StoredDocumentExports exports(write.context, write.result(), class_name(DocumentKind::invoice));
  if (stored) run_exports(write, exports);
  write_protocol(write, protocol_tag::final_line, stored);
  const bool result = konec_lokal(write.context, write.invoice, stored);
  exports.report();
  return result;
}

}  // namespace dilna
