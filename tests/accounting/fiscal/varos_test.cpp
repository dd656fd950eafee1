// The Varos print-manager driver against scripted exchange folders, through the front end.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

const std::string esc = "\x1b";
const std::string status_query = esc + "!" + esc + "e\r\n";

// The print manager: takes each command file and answers it from the test's script.
class VarosTest : public FiscalTest {
 protected:
  void SetUp() override {
    FiscalTest::SetUp();
    for (const char* name : {"in", "out", "tm"}) std::filesystem::create_directories(folder(name));
    clock.on_sleep = [this](std::chrono::milliseconds) { take_command(); };
    devices.status = &notices;
    device("FM5000V");
  }
  std::string folder(const char* name) const { return (host.folder.path() / "varos" / name).string(); }
  std::string path(const char* name, const char* file) const { return folder(name) + "/" + file; }
  void put(const char* name, const char* file, const std::string& bytes) const {
    io::write_file(path(name, file), bytes);
  }
  void run(const std::string& extra = "") {
    ini("VAROSIN=/" + folder("in") + "\r\nVAROSOUT=/" + folder("out") + "\r\nVAROSTM=/" + folder("tm") + "\r\n" +
        extra);
    zapisfiskal(context, document(), devices);
  }
  void take_command() {
    if (!io::exists(path("in", "blocek.txt"))) return;
    const std::string command = io::read_file(path("in", "blocek.txt"));
    std::filesystem::remove(path("in", "blocek.txt"));
    commands.push_back(command);
    if (command != status_query) {
      if (!receipt_answer.empty()) put("out", "info.txt", receipt_answer);
      receipt_taken = true;
    } else if (!receipt_taken) {
      if (!status_answer.empty()) put("tm", "info.txt", status_answer);
    } else if (!acknowledgement.empty()) {
      put("tm", "fm_sts.bin", acknowledgement);
    }
  }
  // A sale of two oil cans at 6.00 with 20 % VAT, paid in cash.
  void sale() {
    header("P", d("12.00"));
    item({"Olej 5W30", Decimal(2), d("10.00"), d("2.00"), Decimal(20)});
  }

  std::string status_answer = "9999\r\n0\r\n";
  std::string receipt_answer = "0\r\nRID-000123\r\n";
  std::string acknowledgement = "\x06\r\n";
  int taken = 0;
  bool receipt_taken = false;
  std::vector<std::string> commands;
  RecordedStatus notices;
};

TEST_F(VarosTest, SaleGoesOutWholeAndItsIdIsStored) {
  sale();
  run();
  const std::string receipt = esc + "b^t\r\n" + "Pokladničný doklad číslo: P240001\r\n" + "^DOlej 5W30^k\r\n" +
                              "^Q2^k x x ^J6.00^k" + esc + "1NNN 12.00\r\n" + esc + "k 12.00\r\n" + esc +
                              "P1 12.00\r\n" + esc + "e\r\n";
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], status_query);
  EXPECT_EQ(codepage::from_cp1250(commands[1]), receipt);
  EXPECT_EQ(commands[2], status_query);
  EXPECT_EQ(guid(), "RID-000123");
  EXPECT_TRUE(host.ui.boxes().empty());
  // The acknowledgement's files are cleared for the next document.
  EXPECT_FALSE(io::exists(path("tm", "fm_sts.bin")));
}

TEST_F(VarosTest, WithdrawalCarriesTheSumOfItsRows) {
  header("V", d("30.00"));
  item({"Nákup", Decimal(1), d("20.00"), d("0.00"), Decimal(0)});
  item({"Poštovné", Decimal(1), d("10.00"), d("0.00"), Decimal(0)});
  run("TEST_STAVU_TM=no\r\n");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], esc + "v^t" + esc + "P1 -30.00\r\n" + esc + "k -30.00\r\n" + esc + "e\r\n");
  EXPECT_EQ(guid(), "RID-000123");
}

TEST_F(VarosTest, StaleAnswerOfThePreviousReceiptIsNotTakenForThisOne) {
  sale();
  put("out", "info.txt", "0\r\nRID-OLD\r\n");
  receipt_answer.clear();
  run("TEST_STAVU_TM=NE\r\n");
  EXPECT_EQ(guid(), "");
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Nie je odpoveď z tlačového manažéra! ");
  EXPECT_EQ(host.ui.boxes()[0].title, "Test stavu dokladu");
  // Only the receipt went out: with the status test off and no answer there is no check.
  EXPECT_EQ(commands.size(), 1u);
}

struct StatusCase {
  const char* word;
  const char* shown;
  bool sent;
};

class VarosStatusTest : public VarosTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(VarosStatusTest, StatusBitsShowTheirTextsAndStoppingOnesKeepTheReceipt) {
  const StatusCase& c = GetParam();
  sale();
  status_answer = "9999\r\n" + std::string(c.word) + "\r\n";
  run();
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes()[0].text, c.shown);
  EXPECT_EQ(host.ui.boxes()[0].title, "Status fiskálnej tlačiarne");
  EXPECT_EQ(commands.size(), c.sent ? 3u : 1u);
  EXPECT_EQ(guid(), c.sent ? "RID-000123" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Words, VarosStatusTest,
    ::testing::Values(StatusCase{"8192", "už bola vykonaná DÚ v tomto dni\r", true},
                      StatusCase{"64", "displej je odpojený\r", true},
                      StatusCase{"32768", "je rozpracovaný bloček\r", false},
                      // Ignored bits (0 to 4, 9) add nothing; texts follow the table's order.
                      StatusCase{"41503", "už bola vykonaná DÚ v tomto dni\rje rozpracovaný bloček\r", false}));

TEST_F(VarosTest, RefusedAcknowledgementIsShown) {
  sale();
  acknowledgement = "A\r\n";
  run();
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Problém pri zápise dokladu");
  EXPECT_EQ(host.ui.boxes()[0].title, "Zápis nemusí byť OK");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(20));
  EXPECT_EQ(guid(), "RID-000123");
}

TEST_F(VarosTest, StatusAnswerWithoutTheMarkerOnlyNotifies) {
  sale();
  status_answer = "9999\r\n";
  run();
  // A notice, not a box: it stays five seconds and asks nothing.
  EXPECT_TRUE(host.ui.boxes().empty());
  EXPECT_EQ(notices.lines, (std::vector<std::string>{"Odpoveď z tlačového manažéra je prázdná! ", "(cleared)"}));
  EXPECT_GE(clock.slept(), std::chrono::seconds(5));
  EXPECT_LT(clock.slept(), std::chrono::seconds(10));
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_EQ(guid(), "RID-000123");
}

class SilentPrintManagerTest : public VarosTest, public ::testing::WithParamInterface<int> {};

TEST_P(SilentPrintManagerTest, IsAskedAgainAndTheUserDecides) {
  const bool go_on = GetParam() == box_answer::yes;
  host.ui.answer(GetParam());
  sale();
  status_answer.clear();
  clock.on_sleep = [this](std::chrono::milliseconds) {
    // The print manager takes the files but never answers.
    if (io::exists(path("in", "blocek.txt")) && std::filesystem::remove(path("in", "blocek.txt"))) ++taken;
  };
  run();
  // The first query and the repeats after the 6th and the 16th pass; then, on Yes, the
  // receipt and the final query.
  EXPECT_EQ(taken, go_on ? 5 : 3);
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes()[0].text, "Nie je odpoveď z tlačového manažéra! \rPOKRAČOVAŤ ???");
  EXPECT_EQ(host.ui.boxes()[0].title, "Test stavu fiskálu");
  // No is the default button.
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::yes_no + box_style::question_icon + 256);
  EXPECT_EQ(host.ui.boxes().size(), go_on ? 3u : 1u);  // then the missing receipt answer and acknowledgement
  EXPECT_EQ(std::count(notices.lines.begin(), notices.lines.end(), "Čakám na info súbor "), 30);
  // Thirty passes of a second each.
  EXPECT_GE(clock.slept(), std::chrono::seconds(30));
  if (!go_on) {
    EXPECT_LT(clock.slept(), std::chrono::seconds(35));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SilentPrintManagerTest, ::testing::Values(box_answer::no, box_answer::yes));

// A sale whose rows take each kind of line: a labour row of 1.5 hours whose text holds the
// device's markup, a deducted deposit, a labour discount and a returned part.
TEST_F(VarosTest, SaleRowsGetTheirTaxCodesAndCleanTexts) {
  header("P", d("99.00"));
  set_header("varib_sym", Value("2024001"));
  item({"Práce\x1b^J servis", d("1.5"), d("100.00"), d("20.00"), Decimal(20), 1, 1});
  item({"Odpočet zálohy", Decimal(1), d("-10.00"), d("-2.00"), Decimal(20), 2, 9});
  item({"Zľava na prácu", Decimal(1), d("-5.00"), d("-1.00"), Decimal(20), 3, 1});
  item({"Olej", Decimal(1), d("-2.50"), d("-0.50"), Decimal(10), 4, 2});
  run("TEST_STAVU_TM=NO\r\n");
  const std::string receipt = esc + "b^t\r\n" + "Pokladničný doklad číslo: P240001\r\n" + "^DPráce  J servis^k\r\n" +
                              "^Q1.50^k x x ^J80.00^k" + esc + "1NNN 120.00\r\n" + "^Q1^k x ^DOdpočet zálohy^kv DPH " +
                              esc + "4CNN -12.00\r\n" + "^DZľava na prácu^k\r\n" + "^Q1^k x x ^J-6.00^k" + esc +
                              "4BNN -6.00\r\n" + "^DOlej^k\r\n" + "^Q1^k x x ^J-3.00^k^RUID" + stored("2024001", 15) +
                              "^k" + esc + "5ANN -3.00\r\n" + esc + "k 99.00\r\n" + esc + "P1 99.00\r\n" + esc +
                              "e\r\n";
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(codepage::from_cp1250(commands[0]), receipt);
}

TEST_F(VarosTest, StornoReturnsEveryRowAgainstTheCancelledReceipt) {
  header("P", d("-12.00"));
  set_header("poznamka", Value("storno dokladu č. P239999."));
  item({"Olej 5W30", Decimal(-2), d("-10.00"), d("-2.00"), Decimal(20)});
  run("TEST_STAVU_TM=NO\r\n");
  const std::string receipt = esc + "b^t\r\n" + "Pokladničný doklad číslo: P240001\r\n" + "^DOlej 5W30^k\r\n" +
                              "^Q2^k x x ^J-6.00^k^RUIDP239999^k" + esc + "1NON -12.00\r\n" + esc + "k -12.00\r\n" +
                              esc + "P1 -12.00\r\n" + esc + "e\r\n";
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(codepage::from_cp1250(commands[0]), receipt);
}

struct ReferenceCase {
  const char* symbol;
  const char* pairing;
  std::string reference;
};

class VarosReferenceTest : public VarosTest, public ::testing::WithParamInterface<ReferenceCase> {};

// Without a reference receipt a returned row names the variable symbol, the rows' pairing
// symbol or the document number, each with the blanks that fill its field.
TEST_P(VarosReferenceTest, ReturnedRowNamesTheDocumentAsStored) {
  const ReferenceCase& c = GetParam();
  header("P", d("-3.00"));
  set_header("varib_sym", Value(c.symbol));
  item({"Olej", Decimal(1), d("-2.50"), d("-0.50"), Decimal(10), 1, 2, "604000", c.pairing});
  run("TEST_STAVU_TM=NO\r\n");
  ASSERT_FALSE(commands.empty());
  EXPECT_NE(codepage::from_cp1250(commands[0]).find("^RUID" + c.reference + "^k"), std::string::npos)
      << codepage::from_cp1250(commands[0]);
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, VarosReferenceTest,
                         ::testing::Values(ReferenceCase{"2024001", "PAR-7", stored("2024001", 15)},
                                           ReferenceCase{"", "PAR-7", stored("PAR-7", 20)},
                                           ReferenceCase{"", "", stored("P240001", 20)}));

struct CashMoveCase {
  const char* what;
  const char* classification;
  std::vector<Item> rows;
  std::string lines;  // after ESC, joined by "|"
};

class VarosCashMoveTest : public VarosTest, public ::testing::WithParamInterface<CashMoveCase> {};

// A deposit or a payment carries the sum of its rows, a folded rounding included.
TEST_P(VarosCashMoveTest, CarriesTheWholeDocument) {
  const CashMoveCase& c = GetParam();
  Decimal total;
  for (const Item& row : c.rows) total += row.net + row.vat;
  header("P", total, c.classification);
  set_header("varib_sym", Value("2024001"));
  for (const Item& row : c.rows) item(row);
  run("TEST_STAVU_TM=NO\r\n");
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(codepage::from_cp1250(commands[0]), text::replace_all(c.lines, "|", "\r\n") + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VarosCashMoveTest,
    ::testing::Values(
        CashMoveCase{"deposit",
                     "VKLAD",
                     {{"Vklad", Decimal(2), d("500.00"), Decimal(), Decimal()}},
                     esc + "V^t" + esc + "P1 500.00|" + esc + "k 500.00|" + esc + "e"},
        CashMoveCase{"invoice payment",
                     "UHRADA FA",
                     {{"Faktúra 2024001", Decimal(1), d("100.00"), Decimal(), Decimal()},
                      {"Faktúra 2024002", Decimal(1), d("21.01"), Decimal(), Decimal()},
                      {"zaokrouhlení částky", Decimal(1), d("-0.01"), Decimal(), Decimal(), 999997}},
                     esc + "B^t|Pokladničný doklad číslo: P240001|úhrada faktúry číslo: ^I" + stored("2024001", 15) +
                         "^k|" + esc + "0NNN 121.00|" + esc + "k 121.00|" + esc + "P1 121.00|" + esc + "e"},
        // Printed as a sale, with the payment's tax code on its zero-rate row.
        CashMoveCase{"accented payment",
                     "ÚHRADA FA",
                     {{"Faktúra 2024001", Decimal(1), d("100.00"), Decimal(), Decimal()}},
                     esc + "b^t|Pokladničný doklad číslo: P240001|^DFaktúra 2024001^k|^Q1^k x x ^J100.00^k" + esc +
                         "0NNN 100.00|" + esc + "k 100.00|" + esc + "P1 100.00|" + esc + "e"}));

struct AnswerCase {
  std::string answer;
  const char* stored;
  std::vector<std::string> boxes;
  std::size_t commands;  // with the status test off
};

class VarosAnswerTest : public VarosTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VarosAnswerTest, StoresAnIdOfMoreThanThreeCharacters) {
  const AnswerCase& c = GetParam();
  sale();
  receipt_answer = c.answer;
  run("TEST_STAVU_TM=NO\r\n");
  EXPECT_EQ(guid(), c.stored);
  EXPECT_EQ(box_texts(), c.boxes);
  EXPECT_EQ(commands.size(), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Answers, VarosAnswerTest,
                         ::testing::Values(
                             // One line: no id, and with the status test off no acknowledgement is asked for.
                             AnswerCase{"RID-000123\r\n", "", {"Nie je odpoveď z tlačového manažéra! "}, 1},
                             // Two lines switch the acknowledgement on; an id of three characters is not stored.
                             AnswerCase{"0\r\nR12\r\n", "", {}, 2}, AnswerCase{"0\r\n R123 \r\n", "R123", {}, 2}));

TEST_F(VarosTest, AcknowledgementFileThatCannotBeDeletedIsTold) {
  sale();
  // A folder in place of fm_sts.ful: the check cannot remove it.
  std::filesystem::create_directories(path("tm", "fm_sts.ful"));
  run();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Nie je odpoveď z tlačového manažéra!! "}));
  EXPECT_EQ(guid(), "RID-000123");
}

// The front end's own messages, before any driver runs.
class FrontEndTest : public VarosTest {};

TEST_F(FrontEndTest, MissingIniIsToldAndNoDriverRuns) {
  sale();
  zapisfiskal(context, document(), devices);
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Nebyl nalezen inicializační soubor fiskálního modulu");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(2));
  EXPECT_TRUE(commands.empty());
}

TEST_F(FrontEndTest, MissingVarosFolderStopsTheRun) {
  sale();
  std::filesystem::remove_all(folder("tm"));
  run();
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Adresáře tiskového manažera nejsou platná.   \r\nChyba v nastavení adresářů");
  EXPECT_TRUE(commands.empty());
}

struct KeyCase {
  const char* key;
  const char* ini;
  const char* shown;  // empty: nothing
};

class DeviceKeyTest : public FiscalTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DeviceKeyTest, KeysWithoutTheirSettingOrDriverAreTold) {
  const KeyCase& c = GetParam();
  header("P", d("12.00"));
  item({"Olej", Decimal(1), d("10.00"), d("2.00"), Decimal(20)});
  device(c.key);
  ini(c.ini);
  zapisfiskal(context, document(), devices);
  if (std::string(c.shown).empty()) {
    EXPECT_TRUE(host.ui.boxes().empty());
    return;
  }
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, c.shown);
  EXPECT_EQ(host.ui.boxes()[0].title, "Chyba fiskalu");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(9));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DeviceKeyTest,
    ::testing::Values(KeyCase{"FM5000V", "", "Parametre správcu tlače nie sú nastavené (Fiskal.ini).    "},
                      // The Varos keys keep their letter case.
                      KeyCase{"fm5000v", "", "Fiskální zařízení \"fm5000v\" není podporováno."},
                      KeyCase{"vx520", "TCP/IP=1.2\r\n", "Je nutné zadať IP adresu (Fiskal.ini).    "},
                      KeyCase{"FPN5", "", "Je nutné zadať IP adresu (Fiskal.ini).    "},
                      KeyCase{"T88US", "", "Fiskální zařízení \"T88US\" není podporováno."}, KeyCase{"neni", "", ""},
                      // A desk marked as having no device in capitals has none either.
                      KeyCase{"NENI", "", ""}, KeyCase{"eet", "", ""}));

}  // namespace
}  // namespace dilna::testing
