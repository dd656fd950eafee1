// Issued material in the documents: stock movements with their stock account, warehouse centre
// and purchase price, and free issue from warehouse 997 without them.
#include "job_order/lines/document_rows.h"
#include "schema/line_sources.h"
#include "schema/stock.h"
#include "schema/warehouses.h"

namespace dilna {

namespace {

namespace k = skarty;

// The cash row names the quantity and the stock card's unit in front unless one piece is
// issued or returned; without a card the unit is blank.
Text cash_name_of(const Row& movement, const Decimal& q, const std::optional<Row>& card) {
  const Text name = text::rtrim(movement[k::sjkpov]) + " " + movement[k::snazev];
  if (movement[k::spocet].abs() == Decimal(1)) return name;
  const Text unit = card ? text::rtrim((*card)[sklad::sjedno]) : Text();
  // The quantity is shown in whole units, halves going away from zero: 2.5 reads "3" and -2.5
  // reads "-3". The amounts keep the exact quantity.
  return q.rounded(0, Rounding::half_away_from_zero).to_string(0) + " " + unit + " " + name;
}

// Describes an ordinary stock movement. The price in `v` is already after discount, so the
// discount percentage only selects the form of the row and fills the discount column; it must not
// be deducted again.
BilledLine stock_line(const LineRun& r, const Row& movement, const MovementRowValues& v, const std::optional<Row>& card,
                      const std::optional<Row>& warehouse) {
  const BillSettings& settings = r.settings();
  const Decimal sigma = Decimal(r.sign());
  const bool discounted = settings.z_slevsum == 0 && !v.discount.is_zero();
  // A movement whose warehouse row was not found still carries its purchase price.
  const bool costed = !warehouse || (*warehouse)[sklady::sk_zauct] == 0;
  const Decimal purchase = movement[k::scena];
  const Decimal net = (v.q * v.p * v.share).money();
  const Text centre = r.mechanic_centre(movement[k::bmech]);

  BilledLine line;
  line.name = text::rtrim(movement[k::sjkpov]) + " " + movement[k::snazev];
  line.cash_name = cash_name_of(movement, v.q, card);
  line.unit = movement[k::sjedno];
  // With 4 pieces at 90, a share of 0.5 and a sign of 1, the discounted form is 1 at 180 and the
  // plain form 4 at 45. Both come to 180, because the sign occurs in both quantity and price and
  // cancels out.
  line.quantity = discounted ? sigma : v.q;
  line.unit_price = discounted ? v.q * v.p * v.share * sigma : v.p * v.share;
  line.cash_amount = net;
  line.vat_rate = r.document_rate(static_cast<int>(movement[k::typdph]));
  line.cost_centre = warehouse ? (*warehouse)[sklady::stred_id] : Text();
  line.account = card ? (*card)[sklad::sucet] + (*card)[sklad::sanal] : Text();
  line.kind_code = v.operation;
  line.mechanic = movement[k::bmech];
  if (costed) {
    // The invoice's purchase price follows the form of the quantity: the whole cost for a single
    // signed piece, otherwise the cost per unit. The cash total below is the same in either form.
    line.purchase_price = discounted ? purchase * v.q * v.share * sigma : purchase * v.share;
    line.purchase_total = purchase * v.q * v.share;
    line.issue_slip = movement[k::c_dokl];
  }
  line.warehouse = movement[k::sklad_id];
  line.non_tax = movement[k::typdph] == 4;
  // The invoice object keeps the unrounded amount with the run's sign taken out and the signed
  // quantity. The cash object holds the rounded signed amount and the quantity without its sign.
  line.invoice_object =
      LineObject{.stredisko_mech = centre, .polozka_bezdph = v.q * v.p * v.share * sigma, .polozka_mnozstvi = v.q};
  line.cash_object = LineObject{.stredisko_mech = centre, .polozka_bezdph = net, .polozka_mnozstvi = v.q.abs()};
  line.item_code = text::rtrim(movement[k::sjkpov]);
  line.cash_item_code = movement[k::sjkpov];
  line.item_id = movement[k::id];
  line.discount = v.discount;
  line.related_document = text::rtrim(movement[k::cvyd]);
  // This has to follow the assignments of the VAT rate and the cash amount, since both are read
  // there. On an order of type 9 it replaces the cash amount, while the cash object built above
  // keeps the original net.
  if (r.state().host.lDph_polozkove) add_cash_item_vat(r.state(), movement[k::typdph], net, v.p * v.share, v.q, line);
  return line;
}

}  // namespace

void add_cash_item_vat(const JobOrderState& state, Int vat_type, const Decimal& taxed, const Decimal& unit_price,
                       const Decimal& q, BilledLine& line) {
  // Set before the early return, so a row without VAT holds 0 here and not an unset column.
  line.cash_vat_amount = Decimal();
  const VatClass vat_class = vat_class_of(state, vat_type, vat_class_rule::item_line);
  if (!(line.vat_rate > Decimal()) || vat_class == VatClass::none) return;
  const Decimal rate = class_rate(state, vat_class);
  // Amounts are computed from absolute values and signed at the end, so a return rounds exactly
  // like an issue. A zero amount counts as positive.
  const Decimal sign = Decimal(line.cash_amount.sign() < 0 ? -1 : 1);
  if (state.order.header.zak_typ != 9) {
    line.cash_vat_amount = (taxed.abs() * rate / Decimal(100)).money() * sign;
    return;
  }
  const Decimal gross = Decimal(1) + rate / Decimal(100);
  // A unit price of 0.33 at 21 per cent is 0.3993, rounded to 0.40 gross; 10 pieces make 4.00. The
  // net part is 4.00 / 1.21 = 3.31, where the plain product would be 3.30. `taxed` plays no part
  // in this branch.
  const Decimal whole =
      ((unit_price.abs().rounded(4, Rounding::half_away_from_zero) * gross).money() * q.abs()).money();
  const Decimal net = (whole / gross).money();
  line.cash_amount = net * sign;
  // The VAT is the remainder and is not computed from the rate, so net and VAT add up to the gross
  // exactly: 3.31 and 0.69 make 4.00.
  line.cash_vat_amount = (whole - net) * sign;
}

void write_movement_rows(LineRun& r, const Row& movement, const MovementRowValues& values,
                         const std::optional<Row>& card, const std::optional<Row>& warehouse) {
  if (r.state().order.totals.lSmluvniCena) return;
  // Free issue takes neither the card nor the warehouse row, and values.q is not passed on: its
  // quantity is read from the movement again.
  if (movement[k::sklad_id] == free_issue_warehouse) {
    ucto_volny_vydej(r, movement, values.p, values.share, values.discount);
    return;
  }
  append_row_triple(r, stock_line(r, movement, values, card, warehouse));
}

void ucto_volny_vydej(LineRun& r, const Row& movement, const Decimal& p, const Decimal& share,
                      const Decimal& discount) {
  // Repeated here because this function can also be called directly, without
  // write_movement_rows().
  if (r.state().order.totals.lSmluvniCena) return;
  const BillSettings& settings = r.settings();
  // The stock count is turned round for billing: a spocet of -2 bills 2 pieces, and a positive one
  // gives a negative quantity.
  const Decimal q = -movement[k::spocet];
  const Decimal s = Decimal(r.sign());
  const bool single_unit = settings.z_slevsum == 0 && !discount.is_zero();
  const Text centre = r.mechanic_centre(movement[k::bmech]);

  // Purchase price, cost centre, account and issue slip are not assigned, so they keep the empty
  // defaults of BilledLine.
  BilledLine line;
  line.name = text::rtrim(movement[k::sjkpov]) + " " + movement[k::snazev];
  line.unit = movement[k::sjedno];
  line.quantity = single_unit ? s : q;
  line.unit_price = single_unit ? q * p * share * s : p * share;
  line.cash_amount = (q * p * share).money();
  line.vat_rate = r.document_rate(static_cast<int>(movement[k::typdph]));
  line.kind_code = item_kind::free_issue_material;
  line.mechanic = movement[k::bmech];
  line.warehouse = movement[k::sklad_id];
  line.non_tax = movement[k::typdph] == 4;
  line.invoice_object =
      LineObject{.stredisko_mech = centre, .polozka_bezdph = q * p * share * s, .polozka_mnozstvi = q};
  // Reads the rounded amount back from the line, so cash_amount must be set before this.
  line.cash_object =
      LineObject{.stredisko_mech = centre, .polozka_bezdph = line.cash_amount, .polozka_mnozstvi = q.abs()};
  line.item_code = text::rtrim(movement[k::sjkpov]);
  line.cash_item_code = movement[k::sjkpov];
  line.item_id = movement[k::id];
  line.discount = discount;
  line.related_document = text::rtrim(movement[k::cvyd]);
  append_row_triple(r, line);
}

}  // namespace dilna
