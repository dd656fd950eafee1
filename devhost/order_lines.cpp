/*
 * Appends one labour row or one stock issue to an open table, turning the decimal texts of the
 * input into amounts. The discount is applied here, and the full price, the reduced price and the
 * percentage are all stored, so a change to one must be carried to the others. Neither function
 * commits, nor checks that the order or the stock card exists.
 */
#include "devhost/order_lines.h"

#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

inline constexpr Int mechanic = 101;  // Petr Novotný
inline constexpr Int basic_rate = 1;  // the VAT type of the basic rate

}  // namespace

void append_labour(Table& positions, std::string_view czak, const Labour& x) {
  const Decimal hours = dec(x.hours), rate = dec(x.rate), discount = dec(x.discount);
  Row p = positions.append();
  positions.set(p, aopozice::czak, Text(czak));
  positions.set(p, aopozice::bpol, Text(x.code));
  positions.set(p, aopozice::bkods, Int{1});
  positions.set(p, aopozice::bvyx, Decimal{1});
  positions.set(p, aopozice::bnh, hours);
  positions.set(p, aopozice::bmj, "h");
  positions.set(p, aopozice::bskut, hours);
  positions.set(p, aopozice::bskut1, hours);
  positions.set(p, aopozice::bcmech1, mechanic);
  positions.set(p, aopozice::bhodc, rate);
  // Full and reduced price stand side by side for all the hours: 2 hours at 900 with 10 percent
  // off give 1800 here and 1620 in the next column.
  positions.set(p, aopozice::bscnc, hours * rate);
  positions.set(p, aopozice::bkcnc, hours * rate * (1 - discount / 100));
  positions.set(p, aopozice::bslevc, discount);
  positions.set(p, aopozice::kulcc, Decimal{1});
  positions.set(p, aopozice::btext1, Text(x.text));
  positions.set(p, aopozice::typdph, basic_rate);
}

void append_part(Table& movements, std::string_view czak, Int id, Int stock_card, const Part& x) {
  const Decimal price = dec(x.price), discount = dec(x.discount);
  Row m = movements.append();
  movements.set(m, skarty::czak, Text(czak));
  // A given id is written as it stands, with no test for a duplicate.
  if (id != 0) movements.set(m, skarty::id, id);
  movements.set(m, skarty::sklad_id, x.warehouse);
  movements.set(m, skarty::poloz_id, stock_card);
  movements.set(m, skarty::sjkpov, Text(x.part));
  movements.set(m, skarty::snazev, Text(x.name));
  movements.set(m, skarty::sjedno, Text(x.unit));
  // An issue is a negative count: a quantity of 4 is stored as -4.
  movements.set(m, skarty::spocet, -dec(x.quantity));
  movements.set(m, skarty::kulcc, Decimal{1});
  // Unlike the labour price, this one is not multiplied by the quantity: 250 with 10 percent off
  // gives 225 for any count.
  movements.set(m, skarty::skcenac, price * (1 - discount / 100));
  movements.set(m, skarty::socena, price);
  movements.set(m, skarty::sslev, discount);
  movements.set(m, skarty::scena, dec(x.purchase));
  movements.set(m, skarty::typdph, basic_rate);
  movements.set(m, skarty::bmech, mechanic);
  movements.set(m, skarty::paket, Text(x.package));
}

}  // namespace dilna::devhost
