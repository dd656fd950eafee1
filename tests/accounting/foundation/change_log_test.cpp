// The monthly change log of corrections and un-postings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "accounting/documents/pohledavka.h"
#include "accounting/foundation/change_log.h"
#include "base/codepage.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::testing {
namespace {

// Writes change-log lines under a clock set by the test and reads the month's files back from a
// temporary root. The first tests cover the files themselves, their names, bytes and quiet
// failure; the next checks the text of a line built from an invoice or cash header, and the last
// that the invoice object writes to the same log.
class ChangeLogTest : public ::testing::Test {
 protected:
  ChangeLogTest() {
    host.tc.cfn_root = (host.folder.path() / "root").string();  // no separator at the end
    host.tc.uzi_jmeno = "Eva Marková";
    // Only the root is made here, so the first write has to create system/102/log below it.
    std::filesystem::create_directories(host.folder.path() / "root");
  }
  std::filesystem::path log_folder() const { return host.folder.path() / "root/system/102/log"; }
  // The file's lines, read back from Windows-1250.
  std::vector<std::string> lines_of(const std::string& name) const {
    // Binary mode keeps CR LF as stored. A file that does not exist reads as an empty list, so the
    // comparison fails instead of an exception ending the test.
    std::ifstream in(log_folder() / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines;
    // The last CR LF leaves an empty piece behind it, which is dropped here; an empty line inside
    // the log would therefore go unseen too.
    for (const std::string& l : text::split(codepage::from_cp1250(bytes.str()), "\r\n"))
      if (!l.empty()) lines.push_back(l);
    return lines;
  }
  // Eight o'clock on the clock is 09:00:00 in the winter lines expected below, as the station is
  // an hour ahead of UTC.
  void at(const Date& day) { host.clock.set(DateTime(day, 8 * 3600)); }

  TestHost host;
};

// The month stands in the file name without a leading zero: January 2025 gives 20251 and November
// 202511. Blanks around a line are dropped, and a second line in the same month is added after the
// first.
TEST_F(ChangeLogTest, TheFirstLineEverMakesTheFolderAndEachMonthItsFile) {
  at(Date::ymd(2025, 1, 31));
  write_change_log(host.context, Text("  první řádek  "));
  at(Date::ymd(2025, 2, 1));
  write_change_log(host.context, Text("druhý"));
  at(Date::ymd(2025, 11, 3));
  write_change_log(host.context, Text("třetí"));
  write_change_log(host.context, Text("čtvrtý"));
  EXPECT_EQ(lines_of("err_102_20251.log"), std::vector<std::string>{"první řádek"});
  EXPECT_EQ(lines_of("err_102_20252.log"), std::vector<std::string>{"druhý"});
  EXPECT_EQ(lines_of("err_102_202511.log"), (std::vector<std::string>{"třetí", "čtvrtý"}));
  // Reads the raw bytes, because the helper above converts the text and removes the line ends.
  std::ifstream raw(log_folder() / "err_102_20252.log", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(bytes, "druh\xFD\r\n");  // Windows-1250, CR LF
}

TEST_F(ChangeLogTest, NothingIsWrittenForAMissingLineAndAFailureStaysQuiet) {
  at(Date::ymd(2025, 3, 1));
  write_change_log(host.context, std::nullopt);
  // A missing line must not even create the folder.
  EXPECT_FALSE(std::filesystem::exists(log_folder()));
  // A root where the folder cannot be made: the line is lost without an error.
  std::ofstream(host.folder.path() / "file") << "x";
  // The root is now a plain file, so no folder can be made beneath it.
  host.tc.cfn_root = (host.folder.path() / "file").string();
  EXPECT_NO_THROW(write_change_log(host.context, Text("ztracený")));
}

TEST_F(ChangeLogTest, InvoiceAndCashLinesCarryTheHeaderInTwelveFields) {
  at(Date::ymd(2025, 3, 4));
  Connections connections;
  DataSession session(connections);
  Table& invoices = session.create_cursor("h", fi_hlav::table);
  Row inv = invoices.append();
  invoices.set(inv, fi_hlav::cis_fak, " 2025000017 ");
  invoices.set(inv, fi_hlav::cast_sum, Decimal::from_text("12100.5"));
  invoices.set(inv, fi_hlav::cast_dane, Decimal(2100));
  invoices.set(inv, fi_hlav::id_organ, Int{1001});
  invoices.set(inv, fi_hlav::druh_fak, "FV");
  // The two dates differ so that the last two fields would show a swap.
  invoices.set(inv, fi_hlav::dat_pr_od, Date::ymd(2025, 3, 3));
  invoices.set(inv, fi_hlav::dat_zd_pl, Date::ymd(2025, 3, 2));
  EXPECT_EQ(invoice_change_line(host.context, change_action::before_correction, inv),
            "VYF;I;Oprava původní stav;2025000017;04.03.2025 09:00:00;Eva Marková;12100,50;2100,00;1001;FV;"
            "03.03.2025;02.03.2025");

  Table& cash = session.create_cursor("p", fi_plat::table);
  Row doc = cash.append();
  cash.set(doc, fi_plat::cis_doklad, "P25-0003");
  cash.set(doc, fi_plat::cast_cel, Decimal(605));
  cash.set(doc, fi_plat::cast_dane, Decimal(105));
  // A zero is written as 0, not left empty, so the number of fields stays the same.
  cash.set(doc, fi_plat::id_organ, Int{0});
  cash.set(doc, fi_plat::druh_platby, "P");
  // The cash header sets this one date, and it fills both date fields at the end of the line.
  cash.set(doc, fi_plat::datum, Date::ymd(2025, 3, 1));
  EXPECT_EQ(cash_change_line(host.context, doc),
            "POK;I;Odúčtování dokladu;P25-0003;04.03.2025 09:00:00;Eva Marková;605,00;105,00;0;P;01.03.2025;"
            "01.03.2025");
}

TEST_F(ChangeLogTest, TheInvoiceObjectAppendsThroughTheOneLog) {
  at(Date::ymd(2025, 4, 30));
  pohledavka invoice(host.context);
  // The line already has its fields and must arrive unchanged in the file for April.
  invoice._zapis_zmen(Text("VYF;I;Oprava nový stav;1"));
  EXPECT_EQ(lines_of("err_102_20254.log"), std::vector<std::string>{"VYF;I;Oprava nový stav;1"});
}

}  // namespace
}  // namespace dilna::testing
