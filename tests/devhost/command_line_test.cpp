// dilna-host as its users meet it: the built command, run as a child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "host_command.h"
#include "schema/invoices.h"
#include "support/test_host.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

using testing::contents;
using testing::Outcome;

// Every file below a folder with a digest of its bytes, so that a refused command can be
// shown to have changed nothing; but for the error log, which gets what the store said.
std::map<std::string, std::size_t> snapshot(const fs::path& folder) {
  std::map<std::string, std::size_t> files;
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename() != "chyby.log")
      files[fs::relative(e.path(), folder).string()] =
          e.is_regular_file() ? std::hash<std::string>{}(contents(e.path())) : 0;
  return files;
}

class CommandLine : public ::testing::Test {
 protected:
  Outcome host(std::vector<std::string> args) { return testing::run_host(scratch.path(), std::move(args)); }

  // A refusal: a non-zero exit, nothing on stdout and one line on stderr, naming the command.
  static void expect_refusal(const Outcome& o, const std::string& says) {
    EXPECT_NE(o.exit_code, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_TRUE(o.err.starts_with("dilna-host: ")) << o.err;
    EXPECT_NE(o.err.find(says), std::string::npos) << o.err;
  }

  fs::path installed() {
    const fs::path dir = place.path() / "dilna";
    EXPECT_EQ(host({"init", dir.string()}).exit_code, 0);
    return dir;
  }

  testing::TempFolder scratch;  // the child's output
  testing::TempFolder place;    // where installations are made
};

TEST_F(CommandLine, HelpNamesBothCommands) {
  Outcome o = host({"--help"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_NE(o.out.find("init"), std::string::npos);
  EXPECT_NE(o.out.find("run"), std::string::npos);
  EXPECT_EQ(o.err, "");
}

TEST_F(CommandLine, InitMakesAWholeInstallationAndLeavesNoStagingBehind) {
  const fs::path dir = place.path() / "nova";
  Outcome o = host({"init", dir.string()});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(fs::exists(dir / "dilna.sqlite"));
  EXPECT_TRUE(fs::is_directory(dir / "MekoraW"));
  std::vector<std::string> beside;
  for (const fs::directory_entry& e : fs::directory_iterator(place.path())) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{"nova"});
  Outcome run = host({"run", dir.string(), "import_400_launcher_save", "TEST"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "import_400_launcher_save: false\n");  // the probe's answer
}

// Each refused command gives one line and a non-zero exit, and leaves every file as it was.
TEST_F(CommandLine, RefusalsChangeNothing) {
  const fs::path dir = installed();
  const fs::path damaged = place.path() / "poskozena";
  fs::create_directories(damaged);
  std::ofstream(damaged / "dilna.sqlite") << "Toto není databáze, jen text, který se za ni vydává. Dost dlouhý.";
  const fs::path crowded = place.path() / "plna";
  fs::create_directories(crowded);
  std::ofstream(crowded / "poznamka.txt") << "cizí soubor";
  const fs::path empty = place.path() / "prazdna";
  fs::create_directories(empty);

  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"init", dir.string()}, "Instalace již existuje"},
      {{"init", crowded.string()}, "není prázdná"},
      {{"init", (place.path() / "chybi" / "nova").string()}, "Nadřazená složka neexistuje"},
      {{"run", empty.string(), "import_400_launcher_save"}, "Instalace nenalezena"},
      {{"run", damaged.string(), "import_400_launcher_save"}, "poškozená"},
      {{"run", dir.string(), "neznamy_program"}, "Neznámý program: neznamy_program"},
      {{}, "dilna-host --help"},
      {{"smaz", dir.string()}, "dilna-host --help"},
      {{"run", dir.string()}, "dilna-host --help"},
      {{"init"}, "dilna-host --help"},
      {{"init", dir.string(), "--navic"}, "dilna-host --help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto before = snapshot(place.path());
    expect_refusal(host(c.args), c.says);
    EXPECT_EQ(snapshot(place.path()), before);
  }
}

// A close of a folder that holds no installation is refused before it looks for orders or
// e-invoices, in both of its forms, and makes no file there.
TEST_F(CommandLine, ACloseWithoutAnInstallationIsRefusedAndChangesNothing) {
  const fs::path empty = place.path() / "prazdna";
  fs::create_directories(empty);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"close", empty.string(), "--all"}, {"close", empty.string(), "Z1000001"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto before = snapshot(place.path());
    expect_refusal(host(args), "Instalace nenalezena");
    EXPECT_EQ(snapshot(place.path()), before);
  }
}

// Closing bills each order by its document through the bill's closing run and prints a line per
// order. The numbers carry the year of the day the command runs, so only their series is checked.
TEST_F(CommandLine, CloseBillsEachOrderByItsDocument) {
  const fs::path dir = installed();
  Outcome o = host({"close", dir.string(), "Z1000001", "Z1000003"});
  EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
  EXPECT_EQ(o.err, "");
  const std::vector<std::string> lines = testing::lines_of(o.out);
  ASSERT_EQ(lines.size(), 3u) << o.out;
  // 0.8 h x 950 + 4.5 l x 289 + 342 = 2402.50 and its 21 % VAT 504.525, to the heller.
  EXPECT_TRUE(lines[0].starts_with("Z1000001: faktura FV")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" na 2907.03 Kč")) << lines[0];
  const std::string isdoc = lines[1].substr(std::string("  ISDOC: ").size());
  EXPECT_TRUE(lines[1].starts_with("  ISDOC: " + (dir / "isdoc").string() + "/")) << lines[1];
  EXPECT_TRUE(fs::exists(isdoc)) << isdoc;
  // 0.8 h x 950 + 342.45 = 1102.45 with 231.51 of VAT is 1333.96, paid in whole crowns.
  EXPECT_TRUE(lines[2].starts_with("Z1000003: pokladní doklad PP")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(" na 1334.00 Kč")) << lines[2];

  Outcome again = host({"close", dir.string(), "Z1000003"});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_TRUE(again.out.starts_with("Z1000003: kód 3: Zakázka Z1000003 je již vyfakturována dokladem PP")) << again.out;
}

// Every order of the sample names its document, so close --all closes all six. The brake repair
// agreed at 4,500 Kč is invoiced at that price: its two agreed lines of 2,000 and 2,500 at 21 %
// are 5,445 Kč, not the 6,755 Kč of work and parts and their VAT.
TEST_F(CommandLine, CloseAllClosesEverySampleOrderAndTheAgreedPriceIsInvoiced) {
  const fs::path dir = installed();
  Outcome o = host({"close", dir.string(), "--all"});
  EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
  const std::vector<std::string> lines = testing::lines_of(o.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Uzavřeno 6 z 6, přeskočeno 0, odmítnuto 0") << o.out;
  for (const char* order : {"Z1000001", "Z1000002", "Z1000003", "Z1000004", "Z1000005", "Z1000006"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.starts_with(std::string(order) + ": "); }))
        << order << "\n"
        << o.out;
  const auto agreed = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.starts_with("Z1000006: faktura FV"); });
  ASSERT_NE(agreed, lines.end()) << o.out;
  EXPECT_TRUE(agreed->ends_with(" na 5445.00 Kč")) << *agreed;
  // The sample is set up whole: no order's posting warns or refuses, so each line is a document,
  // its e-invoice or the tally, and each invoice is posted.
  for (const std::string& line : lines)
    EXPECT_TRUE(line.starts_with("Z100000") || line.starts_with("  ISDOC: /") || line.starts_with("Uzavřeno ")) << line;
  EXPECT_EQ(o.out.find("kód"), std::string::npos) << o.out;
  for (const Row& header : testing::stored_rows(dir / "data/tc01/nuvelw/nuvel" / "fi_hlav"))
    if (text::trim(header[fi_hlav::cis_fak]).starts_with("FV")) {
      EXPECT_TRUE(header[fi_hlav::zauctovano]) << header[fi_hlav::cis_fak];
    }
}

// The order keeps what its closing bill came to, so its bill shown afterwards, with its cash
// rounding, comes to its document's amount, an invoice to the heller and a receipt in crowns.
TEST_F(CommandLine, AClosedOrdersBillComesToItsDocument) {
  const fs::path dir = installed();
  Outcome closed = host({"close", dir.string(), "--all"});
  ASSERT_EQ(closed.exit_code, 0) << closed.out << closed.err;
  int documents = 0;
  for (const std::string& line : testing::lines_of(closed.out)) {
    const std::size_t colon = line.find(": "), amount = line.rfind(" na ");
    if (!line.starts_with("Z") || amount == std::string::npos || !line.ends_with(" Kč")) continue;
    const std::string order = line.substr(0, colon);
    const std::string total = line.substr(amount + 4, line.size() - amount - 4 - std::string(" Kč").size());
    SCOPED_TRACE(line);
    ++documents;
    Outcome bill = host({"bill", dir.string(), order});
    ASSERT_EQ(bill.exit_code, 0) << bill.err;
    const std::vector<std::string> rows = testing::lines_of(bill.out);
    const auto to_pay =
        std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("  K úhradě  "); });
    ASSERT_NE(to_pay, rows.end()) << bill.out;
    EXPECT_TRUE(to_pay->ends_with(" " + total + " Kč")) << *to_pay;
  }
  EXPECT_EQ(documents, 6) << closed.out;
}

}  // namespace
}  // namespace dilna
