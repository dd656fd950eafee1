// The deposits of an internal document: a deposit row priced from its line and completed from the
// catalogue's deposit item, and an applied deposit taxed at its own rate from the deposit
// document's tax flag. The register is only read here: an internal document is kept in cursors
// and stored nowhere, so nothing in the register may point at it.
#include <fmt/format.h>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/missing_values.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

Text whole_rate(const Decimal& rate) { return rate.to_string(0); }

// The deposit's unapplied register row with at least the line's amount, negated, left in it.
std::optional<Row> unapplied_row(InvoiceWrite& write, const InvoiceLine& line) {
  const Text subsystem = text::trim(or_empty(line.unit));
  const Decimal wanted = -or_zero(line.unit_price);
  for (const Row& row : write.table(fi_zaloh::table.name).find(fi_zaloh::ID_ZAL, line.mechanic.value_or(0)))
    if (text::trim(row[fi_zaloh::subsystem_zal]) == subsystem && row[fi_zaloh::zapocteno].is_zero() &&
        row[fi_zaloh::castka] >= wanted)
      return row;
  return std::nullopt;
}

// The tax flag of the deposit document: an issued invoice's or a cash document's header.
Text deposit_tax_flag(InvoiceWrite& write, const InvoiceLine& line) {
  const Text subsystem = text::trim(or_empty(line.unit));
  const Int id = line.mechanic.value_or(0);
  Text flag;
  if (subsystem == ledger_subsystem::issued_invoices) {
    for (const Row& h : write.table(fi_hlav::table.name).find(fi_hlav::XID_FAK, id))
      if (text::trim(h[fi_hlav::subsystem]) == subsystem) flag = std::max(flag, text::trim(h[fi_hlav::dan_udaj]));
  } else if (subsystem == ledger_subsystem::cash) {
    for (const Row& h : write.table(fi_plat::table.name).find(fi_plat::ID_DOKLAD, id))
      if (text::trim(h[fi_plat::subsystem]) == subsystem) flag = std::max(flag, text::trim(h[fi_plat::dan_udaj]));
  }
  return flag;
}

// A deposit's rate: its line's own rate when it has one, else the basic rate met among the items.
Decimal deposit_rate(InvoiceWrite& write, const InvoiceLine& line) {
  const Decimal own = or_zero(line.vat_rate);
  return own.is_zero() ? write.in()._skutprocdph : own;
}

Decimal deposit_vat(InvoiceWrite& write, const Decimal& amount, const Decimal& rate) {
  const TechnicalContext& tc = write.context.goTC;
  return write.invoice.common.oDPH.dph(amount, rate, vat_method::from_net, tc.idph_zaok, tc.idph_desm).money();
}

void set_vat_code(InvoiceWrite& write, Table& rows, Row& row, const Decimal& rate) {
  if (rate.is_zero()) return;
  const auto [account, code] = internal_deposit_vat_code(write, rate);
  if (!account.empty()) rows.set(row, fi_radky::ucet_dph, account);
  rows.set(row, fi_radky::dph_kod, code);
}

}  // namespace

std::pair<Text, Text> internal_deposit_vat_code(InvoiceWrite& write, const Decimal& rate) {
  const Text whole = whole_rate(rate);
  Text account;
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), code_list::vat_rates))
    if (text::starts_with(text::trim(row[ci_polo::cislo_po]), whole)) {
      account = text::trim(row[ci_polo::hod2]);
      break;
    }
  Text code;
  for (const Row& row : write.table(xxxcis_13::table.name).all(xxcis_13::CISLO_PO)) {
    const Text use = text::trim(row[xxcis_13::hod3]);
    if (text::starts_with(text::trim(row[xxcis_13::hod1]), whole) && (use == "U" || use.empty())) {
      code = text::trim(row[xxcis_13::cislo_po]);
      break;
    }
  }
  return {account, code};
}

void write_internal_deposit_row(InvoiceWrite& write, InvoiceLine& line, Row& row) {
  Table& rows = write.rows();
  const Row header = write.header();
  if (text::trim(header[fi_hlav::typ_fak]) == "Z") rows.set(row, fi_radky::druh_radku, Text(row_kind::item));
  const Decimal quantity = or_zero(line.quantity), price = or_zero(line.unit_price), rate = or_zero(line.vat_rate);
  rows.set(row, fi_radky::tj, text::trim(or_empty(line.unit)));
  rows.set(row, fi_radky::mnozstvi, quantity);
  rows.set(row, fi_radky::cena_jed, price);
  rows.set(row, fi_radky::dph_proc, rate);
  rows.set(row, fi_radky::zavod, text::trim(or_empty(line.plant)));
  rows.set(row, fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
  if (!write.in()._interni) rows.set(row, fi_radky::id_apl, write.application());
  if (!rate.is_zero()) {
    Text account;
    for (const Row& r : code_list_rows(write.table(ci_polo::table.name), code_list::vat_rates))
      if (text::starts_with(text::trim(r[ci_polo::cislo_po]), whole_rate(write.in()._skutprocdph))) {
        account = text::trim(r[ci_polo::hod2]);
        break;
      }
    rows.set(row, fi_radky::ucet_dph, account);
    rows.set(row, fi_radky::dph_kod, internal_deposit_vat_code(write, rate).second);
  }
  // The catalogue's deposit item: "9999" on a tax document, "9997" otherwise.
  const Int item = text::trim(header[fi_hlav::dan_udaj]) == "D" ? 9999 : 9997;
  if (Table* catalogue = write.context.data->find(polozky::table.name))
    if (std::optional<Row> found = catalogue->first(polozky::CIS_POLO, item)) {
      rows.set(row, fi_radky::pol_cislo, text::trim((*found)[polozky::cis_polo]));
      rows.set(row, fi_radky::pol_text, text::trim((*found)[polozky::naz_polo]));
      rows.set(row, fi_radky::ucet_pol, text::trim((*found)[polozky::ucet_polo]));
      rows.set(row, fi_radky::zavod, text::trim((*found)[polozky::zavod_polo]));
      rows.set(row, fi_radky::stredisko, text::trim((*found)[polozky::stred_polo]));
    }
  const Decimal base = quantity * price;
  const Decimal vat = base / Decimal(100) * rate;
  rows.set(row, fi_radky::cast_b_d, base);
  rows.set(row, fi_radky::cast_dph, vat);
  rows.set(row, fi_radky::cast_kc, base + vat);
}

// An applied deposit that the register holds is taxed, on a tax deposit, at the line's own rate
// (the basic rate when the line gives none), as the sums of the lines counted it; one that the
// register lacks is a plain deduction: a priced row on the settings' deposit account, which the
// header totals count and the posting books as an item.
void apply_internal_deposit(InvoiceWrite& write, InvoiceLine& line, Row& row) {
  Table& rows = write.rows();
  const Row& settings = write.settings();
  const Decimal amount = or_zero(line.unit_price);
  rows.set(row, fi_radky::mnozstvi, Decimal(1));
  rows.set(row, fi_radky::cena_jed, amount);
  rows.set(row, fi_radky::cast_b_d, amount);
  rows.set(row, fi_radky::zavod, text::trim(or_empty(line.plant)));
  rows.set(row, fi_radky::stredisko, text::trim(or_empty(line.cost_centre)));
  Decimal rate, vat;
  if (std::optional<Row> found = unapplied_row(write, line)) {
    rows.set(row, fi_radky::pol_text,
             fmt::format("Odpočet zálohy {} ze dne: {}", text::trim((*found)[fi_zaloh::cis_zal]),
                         (*found)[fi_zaloh::datum_zal].dmy()));
    rows.set(row, fi_radky::druh_radku, Text(row_kind::deposit));
    rows.set(row, fi_radky::ucet_pol, text::trim((*found)[fi_zaloh::ucet]));
    if (deposit_tax_flag(write, line) == "D") {
      rate = deposit_rate(write, line);
      vat = deposit_vat(write, amount, rate);
    }
  } else {
    rows.set(row, fi_radky::druh_radku, Text(row_kind::item));
    rows.set(row, fi_radky::pol_text, "*Odpočet zálohy " + text::trim(or_empty(line.name)));
    const bool taxed = !or_zero(line.vat_rate).is_zero();
    rows.set(row, fi_radky::ucet_pol, text::trim(settings[taxed ? uc_nast::ob_zal_pri_d : uc_nast::ob_zal_pri]));
    if (taxed) {
      rate = deposit_rate(write, line);
      vat = amount / Decimal(100) * rate;
    }
    const Text centre = text::trim(or_empty(write.in()._stredisko));
    if (setting_bit(settings, settings_bit::document_centre) && !centre.empty())
      rows.set(row, fi_radky::stredisko, centre);
  }
  rows.set(row, fi_radky::druh_rad, item_kind::stored_deposit_application);
  rows.set(row, fi_radky::dph_proc, rate);
  rows.set(row, fi_radky::cast_dph, vat);
  rows.set(row, fi_radky::cast_kc, amount + vat);
  set_vat_code(write, rows, row, rate);
}

}  // namespace dilna
