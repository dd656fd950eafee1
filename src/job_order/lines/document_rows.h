#pragma once
// The row writers of a closing bill: labour positions, issued material and free issue, deposits,
// surcharge, rounding, exchange difference and contract price. Each describes its line and
// hands it to append_row_triple(); the bill calls them in its fixed order, in document mode only.
#include <vector>

#include "accounting/foundation/deposit_queries.h"
#include "job_order/lines/row_triple.h"
#include "tables/row.h"

namespace dilna {

// ---- Labour positions.

// The prices of a position for this order, as the bill worked them out (its own values or
// those of the order's slot in the parent).
struct PositionPrices {
  Decimal lnSleva;     // discount in percent
  Decimal lnBkcnplat;  // end price for all performance units, without VAT
  Decimal lnBvyx = 1;  // performance units, the divisor of the end price (1 when the position has 0)
  Decimal lnHods;      // hourly rate before discount
  Decimal lnKulance;   // share billed to this order times the sign
  int liKladneZaporne = 1;
  Int liCisloOperace = item_kind::labour;  // item kind of the rows
};

// The rows of one position of c_aopozice: one per mechanic with units when the run breaks
// labour down by mechanic, else one for the whole position. Nothing on a contract price.
void rekapitu_zapis_pozici_do_uct_obj(LineRun& line_run, const Row& position, const PositionPrices& prices);

// ---- Issued material.

// A billed stock movement, as the material section priced it.
struct MovementRowValues {
  Decimal q;                                  // issued quantity, signed
  Decimal p;                                  // unit selling price after discount
  Decimal share;                              // s, above 0
  Decimal discount;                           // d, per cent
  Int operation = item_kind::stock_material;  // item kind from the movement's group
};

// The row triple of one movement of c_skarty; free issue (warehouse 997) by its own rule.
// `card` and `warehouse` are the movement's sklad and sklady rows, when found.
void write_movement_rows(LineRun& line_run, const Row& movement, const MovementRowValues& values,
                         const std::optional<Row>& card, const std::optional<Row>& warehouse);
// The row triple of a free-issue movement (ucto_volny_vydej).
void ucto_volny_vydej(LineRun& line_run, const Row& movement, const Decimal& lnBkcnplat, const Decimal& lnKulance,
                      const Decimal& discount);

// Item-level VAT of a cash material row (cash 22), taken at the rate of the movement's VAT
// class as the bill sums it: 1, 2 or 5, a type outside 1 to 5 counting as the basic one on a
// taxable domestic order; none for class 0 or a row at rate 0. `taxed` is the net amount the VAT
// is taken of, `unit_price` the selling price per unit for this order and `q` the quantity. On
// an order of type 9 the line is priced gross instead: the gross unit price in whole cents times
// the quantity, and cash 3 becomes the net part of that. Both take the sign of the row's amount.
void add_cash_item_vat(const JobOrderState& state, Int vat_type, const Decimal& taxed, const Decimal& unit_price,
                       const Decimal& q, BilledLine& line);

// The free-issue warehouse.
inline constexpr Int free_issue_warehouse = 997;

// ---- Deposits.

// The deposits of the last read, when it succeeded and was made for the run's order; none
// otherwise, so that a run never deducts another order's deposits.
std::vector<DepositEntry> deposits_of_run(const LineRun& line_run);
// One deposit row triple per deposit (napln_zalohy_pro_zauct).
void napln_zalohy_pro_zauct(LineRun& line_run);

// ---- Financial items.

// The row triple of an active financial item of the order; `kind` is its code-list row.
void write_financial_item_row(LineRun& line_run, const Row& item, const Row& kind);

// ---- Surcharge, rounding, exchange difference.

void zauct_djm(LineRun& line_run);
void zauct_zaokrouhleni(LineRun& line_run);
void zauct_kurzovy_rozdil_zalohy(LineRun& line_run);

// ---- Contract price.

void smluvni_cena_zapis_do_uct_obj(LineRun& line_run);

// ---- End of the run.

// The text row "Žádná položka " in the invoice and internal arrays when the run wrote no row.
void write_no_item_row(LineRun& line_run);

}  // namespace dilna
