// Closing the sample workshop's order as a host does: billed, invoiced, posted and marked in one
// transaction, and never billed twice.
#include "devhost/close_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "invoice_fixture.h"
#include "schema/job_orders.h"

namespace dilna::testing {
namespace {

class CloseOrdersTest : public InvoiceTest {
 protected:
  CloseOrdersTest() {
    host.tc.dwkdate = Date::ymd(2024, 3, 15);
    host.tc.companies = cards.get();
    if (auto company = cards->Firma_Karta(2)) host.tc.oFirma = *company;
  }

  int close() {
    output.str("");
    return devhost::close_orders(context, *numbering, run, {devhost::sample_order}, output);
  }

  Row stored_order() {
    Connections others;
    DataSession reader(others);
    return *reader.open(table_path(host.tc, aozak::table), {.alias = "reader"})
                .first(aozak::CZAK, Text(devhost::sample_order));
  }

  std::ostringstream output;
  devhost::ClosingRun run;  // the test is one run of the host
};

TEST_F(CloseOrdersTest, BillsTheOrderIntoAPostedInvoiceAndMarksIt) {
  ASSERT_EQ(close(), 0) << output.str();
  // Labour 0.8 h x 950 = 760, oil 4.5 l x 289 = 1300.50 and a filter at 342, all at 21 %:
  // base 2402.50, VAT 504.525 rounded to 504.53, total 2907.03.
  // The invoice, then its e-invoice in the installation's folder.
  const std::string printed = output.str();
  const std::string first = "Z1000001: faktura FV2400001 na 2907.03 Kč\n  ISDOC: ";
  ASSERT_TRUE(text::starts_with(printed, first)) << printed;
  std::string path = printed.substr(first.size());
  path = path.substr(0, path.find('\n'));
  EXPECT_TRUE(text::starts_with(path, (layout.root / "isdoc").string() + "/")) << path;
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_NE(content.str().find("<ID>FV2400001</ID>"), std::string::npos) << path;
  const Row header = stored("fi_hlav").front();
  EXPECT_EQ(header[fi_hlav::cast_cel], Decimal::from_text("2402.50"));
  EXPECT_EQ(header[fi_hlav::cast_dane], Decimal::from_text("504.53"));
  EXPECT_TRUE(header[fi_hlav::zauctovano]);
  const Row order = stored_order();
  EXPECT_EQ(order[aozak::adatfa], Date::ymd(2024, 3, 15));
  EXPECT_EQ(text::trim(order[aozak::adoklad]), "FV2400001");

  Decimal debit, credit;
  for (const Row& line : stored("uc_radky")) {
    EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), "FV2400001");
    (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
  }
  EXPECT_EQ(debit, Decimal::from_text("2907.03"));
  EXPECT_EQ(credit, debit);
}

TEST_F(CloseOrdersTest, AClosedOrderIsNotBilledAgain) {
  ASSERT_EQ(close(), 0) << output.str();
  EXPECT_EQ(close(), 1);
  EXPECT_EQ(output.str(), "Z1000001: kód 3: Zakázka Z1000001 je již vyfakturována dokladem FV2400001.\n");
  EXPECT_EQ(stored("fi_hlav").size(), 1u);
}

// A run that closes order after order clears what a killed run left in the e-invoice folder at
// each close it makes alone there, not only at its first: a run killed meanwhile leaves its
// temporary file for the next close to remove.
TEST_F(CloseOrdersTest, EachCloseClearsTheTemporaryFilesThatAKilledRunLeft) {
  ASSERT_EQ(close(), 0) << output.str();
  const std::filesystem::path left = layout.root / "isdoc" / ".FV2400002.isdoc.k3Xq9z";
  std::ofstream(left) << "<Invoice>";
  ASSERT_TRUE(std::filesystem::exists(left));
  EXPECT_EQ(close(), 1);  // the order is closed already; the folder is looked at all the same
  EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(CloseOrdersTest, AFailedConfirmationStoresNeitherTheInvoiceNorTheMarking) {
  numbering->script().fail_next_confirmation();
  EXPECT_EQ(close(), 1);
  EXPECT_TRUE(text::starts_with(output.str(), "Z1000001: kód 99: ")) << output.str();
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("uc_radky").empty());
  EXPECT_TRUE(stored_order()[aozak::adatfa].empty());
  ASSERT_EQ(close(), 0) << output.str();  // the order can still be closed
}

TEST_F(CloseOrdersTest, AnOrderLockedByAnotherStationIsLeftAlone) {
  Connections others;
  DataSession station(others);
  Table& orders = station.open(table_path(host.tc, aozak::table), {.alias = "aozak"});
  ASSERT_TRUE(orders.lock(*orders.first(aozak::CZAK, Text(devhost::sample_order))));
  EXPECT_EQ(close(), 1);
  EXPECT_EQ(output.str(), "Z1000001: kód 2: Zakázka Z1000001 je otevřena na jiné stanici.\n");
  EXPECT_TRUE(stored("fi_hlav").empty());
}

}  // namespace
}  // namespace dilna::testing
