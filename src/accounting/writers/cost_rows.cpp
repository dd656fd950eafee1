// The cost row that follows a stock or subcontract item: its purchase cost moves from the stock
// or work-in-progress account to the cost account.
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/item_kind_rules.h"
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"

namespace dilna {
namespace {

// Whether an item line gets a cost row: a stock or subcontract kind with a purchase price, or
// material without one where the settings switch allows it.
bool takes_cost_row(InvoiceWrite& write, const InvoiceLine& line, const Row& settings) {
  const Int k = line.kind_code.value_or(0);
  const WriterDifferences& differs = write.differs;
  const bool cost_kind = in_range(k, 2, 4) || in_range(k, 11, 19) ||
                         (in_range(k, 80, differs.cost_kinds_to) && k != 100 && k != 101) ||
                         in_range(k, differs.cost_classes_from, 29999);
  const bool material = k == 2 || k == 11 || in_range(k, 80, 99) || in_range(k, 20000, 29999);
  const bool priced = !or_zero(line.purchase_price).is_zero() ||
                      (differs.cost_rows_unpriced &&
                       setting_switch_is(settings, settings_switch::cost_rows_without_price, "A") && material);
  return line.kind == LineKind::item && cost_kind && settings[uc_nast::vy_naklad] && !write.in()._interni && priced;
}

// The cost row's quantity, unit price and total: the purchase price is per unit unless the
// line's price flag gives it for the whole quantity.
struct CostAmounts {
  Decimal quantity, unit, total;
};

CostAmounts cost_amounts(const InvoiceLine& line) {
  const Decimal q = or_zero(line.quantity), c = or_zero(line.purchase_price);
  const Int flag = line.price_flag.value_or(0);
  const bool total_given =
      (flag == price_flag::purchase_price_is_total || flag == price_flag::purchase_price_is_total_too) &&
      q != Decimal(0) && q != Decimal(1);
  return {.quantity = q, .unit = total_given ? c / q : c, .total = total_given ? c : (c * q).money()};
}

// The accounts of the move. Workshop material without the settings' own cost rows moves from
// work in progress. False when both sides are one account, and the row is not written.
bool cost_accounts_differ(RowWrite& r, const Row& settings) {
  InvoiceWrite& write = r.write;
  const Int k = r.line.kind_code.value_or(0);
  if (write.application() == application::workshop &&
      !setting_switch_is(settings, settings_switch::workshop_cost_rows, "A") && !item_kind::subcontracting(k))
    write.cost.sklad_ucet = text::trim(settings[uc_nast::ob_roz_vyr]);
  CostLine& cost = write.cost;
  if (text::trim(cost.nakl_ucet) != text::trim(cost.sklad_ucet)) return true;
  if (write.differs.cost_values_per_item) cost.nakl_stred.clear(), cost.nakl_ucet.clear();
  return false;
}

// The row's identity and the item it costs.
void write_cost_identity(RowWrite& r, Table& rows, Row& cost_row) {
  InvoiceWrite& write = r.write;
  auto set = [&](const auto& field, const auto& value) { rows.set(cost_row, field, value); };
  set(fi_radky::id_fak, write.header_id);
  set(fi_radky::cis_fak, write.number);
  set(fi_radky::dat_ucto, write.in()._dat_ucto.value_or(Date{}));
  set(fi_radky::subsystem, Text(ledger_subsystem::issued_invoices));
  set(fi_radky::druh_fak, r.row[fi_radky::druh_fak]);
  set(fi_radky::cis_radku, r.number);
  set(fi_radky::druh_radku, Text(row_kind::cost));
  set(fi_radky::pol_text, text::trim(or_empty(r.line.issue_slip)));
  if (write.differs.cost_row_item_code) set(fi_radky::pol_cislo, item_code(r.line));
  set(fi_radky::druh_rad, r.line.kind_code.value_or(0));
  set(fi_radky::id_apl, write.application());
}

// The amounts, which carry no VAT, and the accounts and place of the move.
void write_cost_move(RowWrite& r, Table& rows, Row& cost_row) {
  InvoiceWrite& write = r.write;
  const CostLine& cost = write.cost;
  const CostAmounts amounts = cost_amounts(r.line);
  auto set = [&](const auto& field, const auto& value) { rows.set(cost_row, field, value); };
  set(fi_radky::mnozstvi, amounts.quantity);
  set(fi_radky::cena_jed, amounts.unit);
  set(fi_radky::cast_b_d, amounts.total);
  set(fi_radky::dph_proc, Decimal{});
  set(fi_radky::cast_dph, Decimal{});
  set(fi_radky::cast_kc, amounts.total);
  set(fi_radky::zavod, r.row[fi_radky::zavod]);
  set(fi_radky::zakazka, r.row[fi_radky::zakazka]);
  set(fi_radky::stredisko, cost.nakl_stred);
  set(fi_radky::ucet_pol, write.differs.contract_types
                              ? contract_account(write, cost.nakl_ucet, ci_polo::hod6, ci_polo::hod3)
                              : cost.nakl_ucet);
  set(fi_radky::ucet_pom,
      text::trim(cost.sklad_ucet).empty() ? text::trim(or_empty(r.line.account)) : text::trim(cost.sklad_ucet));
}

// Warehouse, costing order and vehicle where the document kind keeps them; else the warehouse
// alone, when the settings post material by warehouse.
void write_cost_stock(RowWrite& r, Table& rows, Row& cost_row, const Row& settings) {
  InvoiceWrite& write = r.write;
  InvoiceLine& line = r.line;
  if (write.differs.stock_fields) {
    rows.set(cost_row, fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
    rows.set(cost_row, fi_radky::sklad, line.warehouse.value_or(0));
    rows.set(cost_row, fi_radky::v_id, write.in()._id_vozu.value_or(0));
  } else if (settings[uc_nast::vy_mat_st] == 3 || settings[uc_nast::vy_mat_uc] == 3) {
    if (!line.warehouse) line.warehouse = 0;
    rows.set(cost_row, fi_radky::sklad, *line.warehouse);
  }
}

// A subcontract pairs with its outside document, else with its issue slip.
void write_subcontract_pairing(RowWrite& r, Table& rows, Row& cost_row) {
  const InvoiceLine& line = r.line;
  const Int k = line.kind_code.value_or(0);
  const bool subcontract =
      item_kind::subcontracting(k) || (line.object && line.object->kategorie_prace &&
                                       in_range(*line.object->kategorie_prace, work_category::own_subcontracting,
                                                work_category::outside_subcontracting));
  if (!subcontract) return;
  const Text related = text::trim(or_empty(line.exter_dok));
  rows.set(cost_row, fi_radky::parov_sym, related.empty() ? text::trim(or_empty(line.issue_slip)) : related);
}

}  // namespace

void write_cost_row(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  const Row& settings = write.settings();
  if (!takes_cost_row(write, r.line, settings) || !cost_accounts_differ(r, settings)) return;
  if (write.differs.slip_from_header && or_empty(r.line.issue_slip).empty())
    r.line.issue_slip = or_empty(in._cislo_vydej);
  if (setting_bit(settings, settings_bit::cost_row_centre) && !text::trim(or_empty(in._stredisko)).empty())
    write.cost.nakl_stred = text::trim(*in._stredisko);

  Row cost_row = r.rows.append();
  write_cost_identity(r, r.rows, cost_row);
  write_cost_move(r, r.rows, cost_row);
  write_cost_stock(r, r.rows, cost_row, settings);
  write_subcontract_pairing(r, r.rows, cost_row);
  write.cost.nakl_stred.clear();
  write.cost.nakl_ucet.clear();
}

}  // namespace dilna
