// The header record of a new invoice, its receivable kind and account, its addresses from the
// host's customer cards, a card payment, and its open item.
#include <fmt/format.h>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/card_address.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/missing_values.h"
#include "accounting/writers/renumbering.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

bool has_own_tries(Int application) {
  return application::by_series(application) || application == application::new_cars ||
         application::by_cost_centre(application);
}

// The tries by application before the general row of the operation and the application's first
// row. The internal document tries only the workshop's series and, for the showroom, the head of
// the operation id.
std::vector<ApplicationRowStep> application_tries(InvoiceWrite& write, const ApplicationKey& key) {
  const InvoiceInputs& in = write.in();
  if (!write.differs.receivable_tries) {
    if (key.application == application::workshop) return receivable_kind_steps(key, false, 0);
    if (key.application == application::new_cars) return {{.series = SeriesTest::operation_head}};
    return {};
  }
  if (!has_own_tries(key.application)) return {};
  return receivable_kind_steps(key, in._fleet, in._fleet_numer.value_or(0));
}

// The list-202 row that gives the receivable kind, tried by application.
std::optional<Row> receivable_row(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  const ApplicationKey key{.application = write.application(),
                           .operation = in._id_operace.value_or(0),
                           .job_order = text::trim(or_empty(in._zakazka)),
                           .customer_group = text::trim(or_empty(in._skup_zak)),
                           .cost_centre = text::trim(or_empty(in._stredisko))};
  std::vector<ApplicationRowStep> steps = application_tries(write, key);
  steps.push_back({.series = SeriesTest::empty});  // a general row of the operation
  steps.push_back({.operation = false});           // the first row of the application
  return search_application_rows(write.table(ci_polo::table.name), key, steps);
}

struct Kind {
  Text code;
  Text deposit_account;
};

Kind receivable_kind(InvoiceWrite& write) {
  const Table& lists = write.table(ci_polo::table.name);
  if (write.in()._interni) {
    const Text series = std::to_string(write.in()._cislo_fak.value_or(0));
    for (const Row& row : code_list_rows(lists, code_list::receivable_kinds))
      if (text::trim(row[ci_polo::hod2]) == series)
        return {text::trim(row[ci_polo::cislo_po]), text::trim(row[ci_polo::hod7])};
    return {};
  }
  std::optional<Row> row = receivable_row(write);
  if (!row) return {};
  return {text::trim((*row)[ci_polo::hod2]), text::trim((*row)[ci_polo::hod7])};
}

// The account of a list-201 row: its foreign-currency account under bit 2 for a foreign-currency
// invoice when that is an account (above 10000), else its receivable account.
Text kind_account(InvoiceWrite& write, const std::optional<Row>& row, const Row& settings) {
  if (!row) return {};
  const Text foreign_account = text::trim((*row)[ci_polo::hod8]);
  const bool by_currency = setting_bit(settings, settings_bit::currency_receivable) && write.foreign;
  if (by_currency && Decimal::parse(foreign_account).value_or(Decimal{}) > Decimal(10000)) return foreign_account;
  return text::trim((*row)[ci_polo::hod1]);
}

Text receivable_account(InvoiceWrite& write, const Text& kind, const Row& settings) {
  return kind_account(write, code_list_row(write.table(ci_polo::table.name), code_list::receivable_kinds, kind),
                      settings);
}

// The greatest plant and centre among the list-210 rows of the kind.
std::pair<Text, Text> kind_plant_and_centre(InvoiceWrite& write, const Text& kind) {
  Text plant, centre;
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), code_list::receivable_kind_settings)) {
    if (text::trim(row[ci_polo::cislo_po]) != kind) continue;
    plant = std::max(plant, text::trim(row[ci_polo::hod2]));
    centre = std::max(centre, text::trim(row[ci_polo::hod3]));
  }
  return {plant, centre};
}

void fill_memos(InvoiceInputs& in) {
  auto take = [](std::optional<Text>& memo, const std::optional<Text>& text) {
    if (or_empty(memo).empty() && !or_empty(text).empty()) memo = text;
  };
  take(in._memo_1, in._fak_text1);
  take(in._memo_2, in._fak_text2);
  take(in._memo_3, in._fak_text3);
}

void write_parties(InvoiceWrite& write, Table& headers, Row& header, const Text& plant, const Text& centre) {
  InvoiceInputs& in = write.in();
  CustomerCards* cards = write.context.goTC.customers;
  headers.set(header, fi_hlav::zavod, plant);
  headers.set(header, fi_hlav::stredisko, centre);
  write_card_addresses(headers, header, cards, write.context.data, in._id_organ.value_or(0), in._k_id.value_or(0),
                       in._id_organk.value_or(0), in._kk_id.value_or(0), write.differs.party_names);
  headers.set(header, fi_hlav::poznamka, or_empty(in._poznamka));
  if (write.differs.memo_fields) {
    headers.set(header, fi_hlav::storno_text, or_empty(in._poznamka_dobropis));
    headers.set(header, fi_hlav::memo_1, or_empty(in._memo_1));
    headers.set(header, fi_hlav::memo_2, or_empty(in._memo_2));
    headers.set(header, fi_hlav::memo_3, or_empty(in._memo_3));
  }
  headers.set(header, fi_hlav::konst_sym, or_empty(in._konst_sym));
  headers.set(header, fi_hlav::cis_u_plat, or_empty(in._cis_u_plat));
  headers.set(header, fi_hlav::smer_k_ban, or_empty(in._smer_k_ban));
  headers.set(header, fi_hlav::banka, or_empty(in._banka));
  headers.set(header, fi_hlav::zp_platby, or_empty(in._zp_platby));
}

void write_card_payment(InvoiceWrite& write, const Row& header) {
  if (!text::starts_with(text::trim(or_empty(write.in()._zp_platby)), "K") || !write.extra._karta_cis) return;
  Table& cards = write.table(fi_karty::table.name);
  // One card record per invoice: a correction's replaces the earlier ones, which later reads
  // would otherwise take for the current payment.
  for (Row earlier :
       cards.find(fi_karty::ID_FAK, Text(ledger_subsystem::issued_invoices), header[fi_hlav::id_fak]).all())
    cards.remove(earlier);
  Row card = cards.append();
  cards.set(card, fi_karty::id_fak, header[fi_hlav::id_fak]);
  cards.set(card, fi_karty::cis_rad_plat, Int{0});
  cards.set(card, fi_karty::subsystem, Text(ledger_subsystem::issued_invoices));
  cards.set(card, fi_karty::doklad, header[fi_hlav::cis_fak]);
  cards.set(card, fi_karty::karta_cis, text::trim(*write.extra._karta_cis));
  if (write.extra._karta_druh) cards.set(card, fi_karty::karta_druh, text::trim(*write.extra._karta_druh));
  if (write.extra._karta_platnost) cards.set(card, fi_karty::karta_platnost, *write.extra._karta_platnost);
}

// A customer-specific receivable account from list 850, by registration number, tax number or id.
Text customer_account(InvoiceWrite& write, const Row& header, const Row& settings, Text account) {
  if (!setting_bit(settings, settings_bit::customer_receivable)) return account;
  const Text ico = text::trim(header[fi_hlav::ico_organ]);
  const Text dic = text::trim(header[fi_hlav::dic_organ]);
  const Int customer = header[fi_hlav::id_organ];
  if (ico.empty() && dic.empty() && customer <= 0) return account;
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), code_list::customer_accounts)) {
    bool match = false;
    if (!ico.empty() && !text::starts_with(ico, "00000001"))
      match = text::trim(row[ci_polo::hod1]) == ico;
    else if (!dic.empty())
      match = text::trim(row[ci_polo::hod2]) == dic;
    else
      match = Decimal::parse(text::trim(row[ci_polo::hod3])).value_or(Decimal{}) == Decimal(customer);
    if (!match) continue;
    const Text code = text::trim(row[ci_polo::cislo_po]);
    if (text::length(code) > 4 && Decimal::parse(code).value_or(Decimal{}) > Decimal(10000)) return code;
    return account;
  }
  return account;
}

void write_amounts(InvoiceWrite& write, Table& headers, Row& header) {
  InvoiceInputs& in = write.in();
  InvoiceWriterInputs& x = write.extra;
  headers.set(header, fi_hlav::zp_doprav, or_empty(in._zp_doprav));
  headers.set(header, fi_hlav::dan_udaj, or_empty(in._dan_udaj));
  headers.set(header, fi_hlav::cast_dane, or_zero(in._dph_zak_d) + or_zero(in._dph_sni_d) + or_zero(in._dph_zvl_d));
  headers.set(header, fi_hlav::cast_cel,
              or_zero(in._dph_zak_z) + or_zero(in._dph_sni_z) + or_zero(in._dph_bez_z) + or_zero(in._dph_zvl_z));
  headers.set(header, fi_hlav::zaok, in._zaok.value_or(0));
  headers.set(header, fi_hlav::dph_vyp, in._druh_vyp_dph.value_or(0));
  headers.set(header, fi_hlav::dat_pr_od, in._dat_pr_od.value_or(Date{}));
  headers.set(header, fi_hlav::dat_splat, in._dat_splat.value_or(Date{}));
  headers.set(header, fi_hlav::dat_zd_pl, in._dat_zd_pl.value_or(Date{}));
  headers.set(header, fi_hlav::poc_priloh, in._poc_priloh.value_or(0));
  headers.set(header, fi_hlav::dod_list, in._dod_list.value_or(0));
  headers.set(header, fi_hlav::vin_kod, or_empty(in._vin_kod));
  headers.set(header, fi_hlav::spz_kod, or_empty(in._spz_kod));
  headers.set(header, fi_hlav::zakazka, or_empty(in._zakazka));
  headers.set(header, fi_hlav::dph_zak_z, or_zero(in._dph_zak_z));
  headers.set(header, fi_hlav::dph_sni_z, or_zero(in._dph_sni_z));
  headers.set(header, fi_hlav::dph_bez_z, or_zero(in._dph_bez_z));
  headers.set(header, fi_hlav::dph_zak_d, or_zero(in._dph_zak_d));
  headers.set(header, fi_hlav::dph_sni_d, or_zero(in._dph_sni_d));
  if (write.differs.second_reduced_class) {
    headers.set(header, fi_hlav::dph_zvl_z, or_zero(in._dph_zvl_z));
    headers.set(header, fi_hlav::dph_zvl_d, or_zero(in._dph_zvl_d));
  }
  headers.set(header, fi_hlav::sparovano, "N");
  headers.set(header, fi_hlav::uhrazeno, Decimal{});
  headers.set(header, fi_hlav::leasing, in._leasing.value_or(0));
  headers.set(header, fi_hlav::typ_fak, in.typ_fak_I);
  headers.set(header, fi_hlav::mena, write.foreign ? text::trim(or_empty(x._mena)) : Text{});
  headers.set(header, fi_hlav::kurz, write.foreign ? or_zero(x._kurz) : Decimal{});
  headers.set(header, fi_hlav::jednotka, write.foreign ? x._jednotka.value_or(0) : 0);
  headers.set(header, fi_hlav::cast_kc_z, write.foreign ? or_zero(x._cast_kc_z) : Decimal{});
  if (write.foreign) headers.set(header, fi_hlav::druh_za_fa, x._druh_za_fa.value_or(2));
  if (!text::trim(or_empty(in._stredisko)).empty()) headers.set(header, fi_hlav::stredisko, text::trim(*in._stredisko));
  headers.set(header, fi_hlav::externi, !in._interni);
  // A correction keeps who made the invoice and records who corrected it.
  headers.set(header, write.args.oprava ? fi_hlav::uzi_id_o : fi_hlav::uzi_id, x._uzi_id.value_or(0));
  if (!write.differs.stamp_with_time)
    headers.set(header, cfi_hlav::uzi_dat, write.context.clock.local_now().date());
  else
    headers.set(header, write.args.oprava ? fi_hlav::uzi_dat_o : fi_hlav::uzi_dat, write.context.clock.local_now());
}

// The open item of the invoice: its receivable, less the deposits it applies.
void write_open_item(InvoiceWrite& write, const Row& header) {
  Table& items = write.table(fi_parov::table.name);
  std::optional<Row> found;
  for (const Row& row : items.find(fi_parov::XID_1, write.header_id))
    if (text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices) {
      found = row;
      break;
    }
  Row item = found ? *found : items.append();
  items.set(item, fi_parov::ucet, text::trim(header[fi_hlav::ucet]));
  items.set(item, fi_parov::strana, "M");
  items.set(item, fi_parov::datum_1, header[fi_hlav::dat_pr_od]);
  items.set(item, fi_parov::subsystem_1, Text(ledger_subsystem::issued_invoices));
  items.set(item, fi_parov::doklad_1, text::trim(header[fi_hlav::cis_fak]));
  items.set(item, fi_parov::id_doklad_1, write.header_id);
  items.set(item, fi_parov::castka,
            header[fi_hlav::cast_cel] + header[fi_hlav::cast_dane] - write.sums.Cast_uplat_zalohy);
  // The open item carries the header's symbol, which is what a payment quotes.
  items.set(item, fi_parov::varib_sym, text::trim(header[fi_hlav::varib_sym]));
  if (write.foreign) {
    const Decimal applied = write.sums.Cast_uplat_zal_cm;
    const Decimal total = header[fi_hlav::cast_kc_z];
    items.set(item, fi_parov::castkacm,
              applied.is_zero() || write.application() == application::workshop ? total : total - applied);
  }
}

// The internal document's final number, taken with its header: the series asked again while it
// answers "?????", up to five times. History only keeps the given number and takes none.
bool take_internal_number(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  if (write.ponechcislo) {
    write.number = text::trim(write.args.cis_opr_fa.value_or(Text{}));
    return true;
  }
  const Date issue = in._dat_pr_od.value_or(Date{});
  write.ldatcis = issue.empty() ? write.context.clock.local_now().date() : issue;
  const NumberResult answer = request_number(write, in._cislo_fak.value_or(0));
  if (!usable_number(answer))
    return refuse(write, writer_code::numbering_failed, fmt::format("{}; {}", answer.cHlaseni, answer.iVysledek));
  write.number = text::trim(answer.cCisloDokladu);
  write.took_number = true;
  return true;
}

// The list-201 kind of an internal document's series: the first row whose series is exactly
// the document's, else the first whose series begins with it (series 1 must not take the kind
// of series 12 stored before it).
Text internal_series_kind(InvoiceWrite& write) {
  const Text series = std::to_string(write.in()._cislo_fak.value_or(0));
  const CodeList kinds = read_code_list(write.table(ci_polo::table.name), code_list::receivable_kinds);
  for (const Row& row : kinds.rows())
    if (value_of(row, ci_polo::hod2) == series) return value_of(row, ci_polo::cislo_po);
  for (const Row& row : kinds.rows())
    if (text::starts_with(value_of(row, ci_polo::hod2), series)) return value_of(row, ci_polo::cislo_po);
  return {};
}

// The receivable kind of an internal document: in internal mode its series' kind; otherwise
// the invoice's search of code list 202, else the list's first row.
Text internal_kind(InvoiceWrite& write) {
  if (write.in()._interni) return internal_series_kind(write);
  if (std::optional<Row> row = receivable_row(write)) return text::trim((*row)[ci_polo::hod2]);
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), code_list::application_settings))
    return text::trim(row[ci_polo::hod2]);
  return {};
}

// The internal document's header in its cursor: no correction, no credit-note link, no open
// item, no contract type and no memo fields; the final number is taken here.
bool write_internal_header(InvoiceWrite& write) {
  if (!take_internal_number(write)) return false;
  InvoiceInputs& in = write.in();
  Table& headers = write.headers();
  Row header = headers.append();
  write.header_recno = header.recno();
  headers.set(header, fi_hlav::id_fak, Int{0});  // the cursor's header is no stored document
  write.header_id = 0;
  headers.set(header, fi_hlav::subsystem, Text(ledger_subsystem::issued_invoices));
  headers.set(header, fi_hlav::cis_fak, write.number);
  headers.set(header, fi_hlav::evc_fak, text::trim(or_empty(in._evc_fak)).empty() ? write.number : *in._evc_fak);
  const Text kind = internal_kind(write);
  headers.set(header, fi_hlav::dat_ucto, in._dat_ucto.value_or(Date{}));
  headers.set(header, fi_hlav::dat_dane, in._dat_ucto.value_or(Date{}));
  headers.set(header, fi_hlav::druh_fak, kind);
  headers.set(header, fi_hlav::id_organ, in._id_organ.value_or(0));
  headers.set(header, fi_hlav::id_organk, in._id_organk.value_or(0));
  const Row& settings = write.settings();
  // The kind's own row, else the first whose code begins with the kind.
  const CodeList kinds = read_code_list(write.table(ci_polo::table.name), code_list::receivable_kinds);
  std::optional<Row> kind_row;
  if (!kind.empty()) kind_row = kinds.with_code(kind) ? kinds.with_code(kind) : kinds.code_beginning(kind);
  headers.set(header, fi_hlav::ucet, kind_account(write, kind_row, settings));
  // Plant and centre come from the caller, not from the receivable kind.
  write_parties(write, headers, header, write.internal->_zavod.value_or(Text(" ")), in._stredisko.value_or(Text(" ")));
  headers.set(header, fi_hlav::varib_sym, settings[uc_nast::vy_var_sym] == 2 ? Text{} : write.number);
  // The card payment names the cursor's header (id 0) and is discarded with the call.
  write_card_payment(write, header);
  write_amounts(write, headers, header);
  headers.set(header, fi_hlav::cast_dane, or_zero(in._dph_zak_d) + or_zero(in._dph_sni_d));
  headers.set(header, fi_hlav::cast_cel, or_zero(in._dph_zak_z) + or_zero(in._dph_sni_z) + or_zero(in._dph_bez_z));
  headers.set(header, fi_hlav::typ_fak, or_empty(in._typ_fak));

  DocumentResult& result = write.result();
  result.noveID = 0;
  result.popischyby.clear();
  result.radekchyby = 0;
  result.kodchyby = result_code::ok;
  return true;
}

}  // namespace

Text contract_account(InvoiceWrite& write, Text account, const Field<Text>& whole, const Field<Text>& suffix) {
  const Text type = text::trim(or_empty(write.in()._typ_kont));
  if (type.empty()) return account;
  std::optional<Row> row = first_with_code(write.code_list(code_list::contract_types), type);
  if (!row) return account;
  if (!text::trim((*row)[whole]).empty()) return text::trim((*row)[whole]);
  if (!text::trim((*row)[suffix]).empty()) return text::left(account, 3) + text::trim((*row)[suffix]);
  return account;
}

bool write_header(InvoiceWrite& write) {
  if (write.differs.in_cursors) return write_internal_header(write);
  Table& headers = write.table(fi_hlav::table.name);
  InvoiceInputs& in = write.in();
  const Text kept = text::trim(write.args.cis_opr_fa.value_or(Text{}));
  if (write.ponechcislo && !write.args.oprava && issued_invoice(write, kept))
    return refuse(write, writer_code::duplicate_number, "Číslo faktury " + kept + " již existuje! ");

  Row header;
  if (write.args.oprava) {
    if (!take_over_stored_invoice(write, header)) return false;
  } else {
    header = headers.append();
    write.header_recno = header.recno();
    write.header_id = header[fi_hlav::id_fak];
    write.number = write.ponechcislo ? kept : temporary_invoice_number(write.header_id);
    headers.set(header, fi_hlav::subsystem, Text(ledger_subsystem::issued_invoices));
    headers.set(header, fi_hlav::cis_fak, write.number);
    headers.set(header, fi_hlav::id_rady, in._cislo_fak.value_or(0));
  }

  const Row& settings = write.settings();
  const Kind kind = receivable_kind(write);
  write.deposit_base_account = kind.deposit_account;
  fill_memos(in);
  headers.set(header, fi_hlav::dat_ucto, in._dat_ucto.value_or(Date{}));
  headers.set(header, fi_hlav::dat_dane, in._dat_ucto.value_or(Date{}));
  headers.set(header, fi_hlav::druh_fak, kind.code);
  // The host reads the kind and the number as the header's fields hold them: cut and padded to
  // their widths.
  write.extra._druh_fak = header.as_stored(fi_hlav::druh_fak);
  headers.set(header, fi_hlav::id_organ, in._id_organ.value_or(0));
  headers.set(header, fi_hlav::id_organk, in._id_organk.value_or(0));
  headers.set(header, fi_hlav::evc_fak, or_empty(in._evc_fak));
  const Text account =
      contract_account(write, receivable_account(write, kind.code, settings), ci_polo::hod4, ci_polo::hod1);
  headers.set(header, fi_hlav::objednavka, !or_empty(in._org).empty() ? *in._org : or_empty(in._objednavka));
  const auto [plant, centre] = kind_plant_and_centre(write, kind.code);
  write_parties(write, headers, header, plant, centre);

  const bool keep_symbol = settings[uc_nast::vy_var_sym] == 2 && !text::trim(or_empty(in._varib_sym)).empty();
  const bool keep_stored = settings[uc_nast::vy_var_sym] == 2 && !text::trim(header[fi_hlav::varib_sym]).empty();
  if (keep_stored)
    headers.set(header, fi_hlav::varib_sym, text::trim(header[fi_hlav::varib_sym]));
  else
    headers.set(header, fi_hlav::varib_sym, keep_symbol ? text::trim(*in._varib_sym) : write.number);
  headers.set(header, fi_hlav::ucet, customer_account(write, header, settings, account));
  write_card_payment(write, header);
  write_amounts(write, headers, header);

  DocumentResult& result = write.result();
  result.noveID = write.header_id;
  result.noveCislo = header.as_stored(fi_hlav::cis_fak);
  result.popischyby.clear();
  result.radekchyby = 0;
  result.kodchyby = result_code::ok;
  if (!link_credited_invoice(write, header)) return false;
  write_open_item(write, header);
  return true;
}

}  // namespace dilna
