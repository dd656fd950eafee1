/*
 * Opens the stock tables on the workshop's session and prepares rows for them. The builder methods
 * only gather values: nothing reaches a table until the caller calls store(), and a value set
 * later for the same field wins, because store() writes them in the order given.
 */
#include "support/stock_workshop.h"

#include "schema/warehouses.h"
#include "tables/table.h"

namespace dilna::testing {

StockWorkshop::StockWorkshop() {
  const auto stock = host.folder.path() / "inst/data/sklady";
  warehouses = &session.create(stock / "sklady", sklady::table);
  cards = &session.create(stock / "sklad", sklad::table);
  reservations = &session.create(stock / "skrezer", skrezer::table);
  order_lines = &session.create(stock / "skobjed", skobjed::table);
  type6_order_lines = &session.create(stock / "skkobjed", skkobjed::table);
}

// Quantities and prices come as decimal text, which spares the tests binary floating point. An
// issue takes units out of stock, so the quantity is stored negated: "2" becomes -2.
RowBuilder StockWorkshop::issue(const Text& czak, Int id, Int warehouse, const Text& part, const char* quantity,
                                const char* net_price, const char* base_price, const char* discount) {
  RowBuilder row(*movements);
  row.set(skarty::czak, czak)
      .set(skarty::id, id)
      .set(skarty::sklad_id, warehouse)
      .set(skarty::sjkpov, part)
      .set(skarty::snazev, "Díl " + part)
      .set(skarty::sjedno, "ks")
      .set(skarty::spocet, -Decimal::from_text(quantity))
      .set(skarty::kulcc, Decimal(1))
      .set(skarty::skcenac, Decimal::from_text(net_price))
      .set(skarty::socena, Decimal::from_text(base_price))
      .set(skarty::sslev, Decimal::from_text(discount))
      .set(skarty::typdph, Int{1});
  return row;
}

namespace {

// Shared by reservations and order lines: values are stored by field name, so one set of field
// constants serves both tables. Warehouse and VAT type are both fixed at 1.
RowBuilder stock_line(Table& table, const Text& czak, Int id, const Text& part, const char* quantity) {
  RowBuilder row(table);
  row.set(stock_order_line::czak, czak)
      .set(stock_order_line::id, id)
      .set(stock_order_line::sklad_id, Int{1})
      .set(stock_order_line::sjkpov, part)
      .set(stock_order_line::snazev, "Díl " + part)
      .set(stock_order_line::sjedno, "ks")
      .set(stock_order_line::skusy, Decimal::from_text(quantity))
      .set(stock_order_line::typdph, Int{1});
  return row;
}

}  // namespace

RowBuilder StockWorkshop::reservation(const Text& czak, Int id, const Text& part, const char* quantity,
                                      const char* price) {
  // The price field differs by table: socena here, sprocena for an order line.
  return stock_line(*reservations, czak, id, part, quantity).set(skrezer::socena, Decimal::from_text(price));
}

RowBuilder StockWorkshop::order_line(const Text& czak, Int id, const Text& part, const char* quantity,
                                     const char* price) {
  return stock_line(*order_lines, czak, id, part, quantity).set(skobjed::sprocena, Decimal::from_text(price));
}

// Unlike the builders, this stores the row at once.
void StockWorkshop::warehouse(Int id, const Text& name) {
  Row row = warehouses->append();
  warehouses->set(row, sklady::sklad_id, id);
  warehouses->set(row, sklady::nazev, name);
}

}  // namespace dilna::testing
