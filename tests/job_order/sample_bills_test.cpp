// The sample company's open orders billed as dilna-host prints them, each worked out by hand:
// a plain order, a tax deposit, cash rounded to crowns, euros and discounts.
#include <gtest/gtest.h>

#include <sstream>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "application/app_serw.h"
#include "devhost/bill_print.h"
#include "devhost/cards.h"
#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/cuszakazka.h"
#include "schema/all.h"
#include "schema/order_jobs.h"
#include "schema/stock_orders.h"
#include "support/sample_installation.h"

namespace dilna::testing {
namespace {

// The amounts of the printed line that begins with `caption`, as text.
std::string amount_of(const std::string& bill, const std::string& caption) {
  std::istringstream lines(bill);
  for (std::string line; std::getline(lines, line);)
    if (text::trim(line).starts_with(caption) && !text::trim(line).starts_with(caption + " v")) {
      const std::string rest = text::trim(line.substr(line.find(caption) + caption.size()));
      return rest;
    }
  return "(no line " + caption + ")";
}

class SampleBills : public ::testing::Test {
 protected:
  SampleBills() {
    sample.host.tc.customers = &cards;
    sample.host.tc.companies = &cards;
  }
  std::string bill(const char* czak) {
    std::ostringstream out;
    EXPECT_TRUE(devhost::print_bill(sample.host.context, czak, out));
    return out.str();
  }
  // The tables a closing bill of the sample order reads, open as the order form has them.
  void open_bill_tables() {
    for (const TableDef* def :
         {&aozak::table, &aopozice::table, &aotext::table, &skarty::table, &sklady::table, &sklad::table,
          &skrezer::table, &skobjed::table, &skkobjed::table, &vzk::table, &zak_smlc::table})
      sample.session.open(table_path(sample.host.context.goTC, *def), {.alias = std::string(def->name), .def = def});
  }
  // The sample order's closing bill, its rows written into the three documents.
  void close_bill(pohledavka& invoice, pokladna& cash, interni_doklad& internal) {
    Context& context = sample.host.context;
    app_serw application(context);
    application.nacti_meny(context);
    context.goApp = &application;
    otevri_c_polozky_rekapitu(sample.session);
    cuszakazka order(context);
    BillArguments arguments;
    arguments.tcCzak = devhost::sample_order;
    arguments.tiAkce = bill_action::closing;
    arguments.toVyfa = &invoice;
    arguments.toPOK = &cash;
    arguments.toInt = &internal;
    order.rekapitu(arguments);
    context.goApp = nullptr;
  }
  SampleInstallation sample;
  devhost::TableCards cards{sample.session, sample.layout};
};

TEST_F(SampleBills, EachOrderToTheHaler) {
  struct Case {
    const char* czak;
    const char* base;
    const char* vat;
    const char* rounding;
    const char* due;
  };
  const Case cases[] = {
      // 0.8 h x 950 + 4.5 l x 289 + 342 = 2402.50; VAT 504.525; invoices round to the cent.
      {devhost::sample_order, "2402.50", "504.53", "0.00", "2907.03 Kč"},
      // 1.5 h x 950 + 1890 = 3315, less the deposit's base of 1000.
      {devhost::sample_orders::with_deposit, "2315.00", "486.15", "0.00", "2801.15 Kč"},
      // 760 + 342.45 = 1102.45 with 231.5145 of VAT is 1333.96; cash to crowns.
      {devhost::sample_orders::paid_in_cash, "1102.45", "231.51", "0.04", "1334.00 Kč"},
      {devhost::sample_orders::in_euros, "800.00", "168.00", "0.00", "968.00 Kč"},
      // 2 h x 950 less 10 % = 1710; 456 less 15 % = 387.60; 4.5 x 245.65 = 1105.425.
      {devhost::sample_orders::with_discounts, "3203.03", "672.64", "0.00", "3875.67 Kč"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.czak);
    const std::string printed = bill(c.czak);
    EXPECT_EQ(amount_of(printed, "Celkem bez DPH"), c.base);
    EXPECT_EQ(amount_of(printed, "DPH"), c.vat);
    EXPECT_EQ(amount_of(printed, "Zaokrouhlení"), c.rounding);
    EXPECT_EQ(amount_of(printed, "K úhradě"), c.due);
  }
}

TEST_F(SampleBills, ForeignCurrencyOrderShowsItsAmountInEuros) {
  EXPECT_EQ(amount_of(bill(devhost::sample_orders::in_euros), "K úhradě v měně zakázky"), "38.41 EUR");  // 968 / 25.20
}

TEST_F(SampleBills, DiscountsAndLinesAsPrinted) {
  const std::string printed = bill(devhost::sample_orders::with_discounts);
  EXPECT_NE(printed.find("  1K0129620D    Filtr vzduchový"), std::string::npos) << printed;
  EXPECT_NE(printed.find("1493.03"), std::string::npos);  // the material subtotal
  EXPECT_NE(printed.find("263.48"), std::string::npos);   // its discount: 68.40 + 195.075
}

// Closing the plain order: its movements name their stock cards, so the cash rows print the
// card's unit before all but a single piece: 4.5 l of oil is named "5 l", the one filter not
// (the parts in part-number order).
TEST_F(SampleBills, TheClosingCashRowsCarryTheStockCardsUnit) {
  Context& context = sample.host.context;
  open_bill_tables();
  pohledavka invoice{context};
  pokladna cash{context};
  interni_doklad internal{context};
  close_bill(invoice, cash, internal);
  std::vector<Text> names;
  for (const CashLine& row : cash.state._polozky)
    if (row.kind_code == 2) names.push_back(row.name.value_or(""));
  EXPECT_EQ(names, (std::vector<Text>{"04E115561H Filtr olejový", "5 l 5W30-LL-5L Motorový olej 5W-30 Longlife"}));
}

// A bill reads each warehouse once, for that bill only: the next bill sees a warehouse's new
// cost centre in its material rows.
TEST_F(SampleBills, TheNextBillSeesAWarehousesNewCentre) {
  Context& context = sample.host.context;
  open_bill_tables();
  auto material_centres = [&] {
    pohledavka invoice{context};
    pokladna cash{context};
    interni_doklad internal{context};
    close_bill(invoice, cash, internal);
    std::vector<Text> centres;
    for (const InvoiceLine& line : invoice.state._polozky)
      if (line.kind_code == item_kind::stock_material) centres.push_back(line.cost_centre.value_or(""));
    return centres;
  };
  EXPECT_EQ(material_centres(), (std::vector<Text>{"300", "300"}));
  Table& warehouses = sample.session.table("sklady");
  for (Row row : warehouses.all()) warehouses.set(row, sklady::stred_id, Text("200"));
  EXPECT_EQ(material_centres(), (std::vector<Text>{"200", "200"}));
}

TEST_F(SampleBills, UnknownOrderIsRefused) {
  std::ostringstream out;
  EXPECT_FALSE(devhost::print_bill(sample.host.context, "Z9999999", out));
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace dilna::testing
