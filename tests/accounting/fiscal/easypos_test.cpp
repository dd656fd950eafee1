// The EasyPos driver against a scripted exchange folder.
#include <gtest/gtest.h>

#include "accounting/fiscal/easypos_driver.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

class EasyPosTest : public FiscalTest {
 protected:
  std::string folder() const { return (host.folder.path() / "easy").string(); }
  std::string file(const char* name) const { return io::read_file(folder() + "/" + name); }
  // Creates the exchange folder, so it has to run before a test puts files of its own there.
  FiscalContext settings(const std::string& ini_text = "") {
    std::filesystem::create_directories(folder());
    FiscalContext s = read_fiscal_settings(ini_text);
    s.EASYPATH = "/" + folder();
    return s;
  }
  // The communication program answers two seconds after the records are there.
  void answer_with(const std::string& text) {
    // The answer appears during a sleep that finds in1a.dat present and out.dat absent. The flag
    // is needed because the driver removes out.dat after reading it, and a later sleep would
    // otherwise write the answer again.
    clock.on_sleep = [this, text](std::chrono::milliseconds) {
      if (io::exists(folder() + "/in1a.dat") && !io::exists(folder() + "/out.dat") && !answered) {
        answered = true;
        io::write_file(folder() + "/out.dat", codepage::to_cp1250(text));
      }
    };
  }
  // Also tells a test afterwards whether the driver slept long enough to be answered.
  bool answered = false;
};

// The semicolon separates fields, so the one in the item's name goes out as a comma. The unit
// price is (9.09 + 0.91) / 3 = 3.333, and the total is 10.00 - 0.04 = 9.96.
TEST_F(EasyPosTest, SaleRecordsAndARefusalShownWhole) {
  header("P", d("9.96"));
  set_header("varib_sym", Value("77"));
  item({"Matica; M8", Decimal(3), d("9.09"), d("0.91"), Decimal(10)});
  item({"Zľava", Decimal(1), d("-0.04"), d("0.00"), Decimal(0)});
  answer_with("CHYBA: eKasa offline");
  // CRLF=LF changes the line ends of in.dat and in1a.dat, while in1.dat keeps CR LF.
  const FiscalContext s = settings("CRLF=LF");
  fis_easypos(context, document(), s, devices);
  const std::string records =
      "S\nT;Pokladničný doklad číslo: P240001             \nL;3.000;3.333;D;Matica, M8\nLZ;1.000;-0.040;A;Zľava\n"
      "K;9.96;0.00;0.00\n";
  EXPECT_EQ(codepage::from_cp1250(file("in.dat")), records);
  EXPECT_EQ(file("in1a.dat"), file("in.dat"));
  EXPECT_EQ(codepage::from_cp1250(file("in1.dat")), text::replace_all(records, "\n", "\r\n"));
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "CHYBA: eKasa offline");
  // The answer file is removed once read, so it cannot be met again by the next document.
  EXPECT_FALSE(io::exists(folder() + "/out.dat"));
}

TEST_F(EasyPosTest, WithdrawalWithoutAnswerIsToldAfterTwentySeconds) {
  header("V", d("100.00"));
  item({"Nákup", Decimal(1), d("100.00"), d("0.00"), Decimal(0)});
  const FiscalContext s = settings();
  // The previous document's answer is not taken for this one's.
  io::write_file(folder() + "/OUT.DAT", "CHYBA: starý doklad");
  fis_easypos(context, document(), s, devices);
  // A withdrawal is a single record, without the S, T and K lines of a sale, and its amount is
  // negative although the header holds 100.00.
  EXPECT_EQ(file("in1.dat"), "V;-100.00\r\n");
  // Had the old answer been taken, the box would show its CHYBA text instead of this message.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Nie je odpoveď z tlačového manažéra! "}));
  EXPECT_GE(clock.slept(), std::chrono::seconds(20));
  EXPECT_LE(clock.slept(), std::chrono::seconds(21));
}

// Records what it was asked to start; the program then answers.
class RecordedStarter final : public ProgramStarter {
 public:
  void open(const std::string& program, const std::string& folder) override {
    started.push_back(program);
    folders.push_back(folder);
  }
  std::vector<std::string> started, folders;
};

TEST_F(EasyPosTest, SilentRegisterGetsItsProgramStartedAndIsHeardThen) {
  header("P", d("12.00"));
  item({"Olej", Decimal(1), d("10.00"), d("2.00"), Decimal(20)});
  const FiscalContext s = settings("TIMEWAIT=1");
  // Gives the driver a program to find in the folder. Its content does not matter, because the
  // recorded starter runs nothing.
  io::write_file(folder() + "/easycomm.exe", "MZ");
  RecordedStarter starter;
  devices.programs = &starter;
  // The answer depends on the start, so the first round of polls is certain to end in silence.
  clock.on_sleep = [this, &starter](std::chrono::milliseconds) {
    if (!starter.started.empty() && !answered) {
      answered = true;
      io::write_file(folder() + "/out.dat", "OK");
    }
  };
  fis_easypos(context, document(), s, devices);
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_TRUE(starter.started[0].ends_with("/easycomm.exe")) << starter.started[0];
  EXPECT_TRUE(host.ui.boxes().empty());
  EXPECT_FALSE(io::exists(folder() + "/out.dat"));
  // 0.1 s, the pause, twenty seconds of polls, the pause again before the next polls.
  EXPECT_GE(clock.slept(), std::chrono::milliseconds(100 + 1000 + 20000 + 1000));
  // The steps above add up to 22.1 seconds. The limit leaves 0.9 seconds for the second round, so
  // the answer must be noticed soon after the program is started.
  EXPECT_LT(clock.slept(), std::chrono::seconds(23));
}

struct RecordsCase {
  const char* what;
  const char* classification;
  const char* note;
  std::vector<Item> rows;
  std::string records;  // of in1.dat
};

class EasyPosRecordsTest : public EasyPosTest, public ::testing::WithParamInterface<RecordsCase> {};

// The header total is summed from the rows, net plus VAT, so the two agree in each case; the
// storno gives -24.00 - 12.00 - 0.05 = -36.05.
TEST_P(EasyPosRecordsTest, WritesTheRecordsOfItsOperation) {
  const RecordsCase& c = GetParam();
  Decimal total;
  for (const Item& row : c.rows) total += row.net + row.vat;
  header("P", total, c.classification);
  set_header("varib_sym", Value("77"));
  set_header("poznamka", Value(c.note));
  for (const Item& row : c.rows) item(row);
  answer_with("OK\r\nprijaté");
  const FiscalContext s = settings();
  fis_easypos(context, document(), s, devices);
  EXPECT_EQ(codepage::from_cp1250(file("in1.dat")), c.records);
  EXPECT_TRUE(host.ui.boxes().empty());
}

// In the itemised records a returned quantity is written positive and the price carries the minus:
// -24.00 for -2 pieces becomes 2.000 at -12.000. The storno's REFID is the number in the note
// without its final full stop. A deducted deposit names the variable symbol instead, filled with
// blanks to 15 characters. The invoice payment is 100.00 + 21.01 - 0.01 = 121.00 under the text of
// its first row.
INSTANTIATE_TEST_SUITE_P(
    Operations, EasyPosRecordsTest,
    ::testing::Values(
        // A deposit and a payment carry every row, whatever their quantities, a rounding included.
        RecordsCase{"deposit", "VKLAD", "", {{"Vklad", Decimal(2), d("500.00"), Decimal(), Decimal()}}, "V;500.00\r\n"},
        RecordsCase{"invoice payment",
                    "UHRADAFA",
                    "",
                    {{"Faktúra 2024001", Decimal(1), d("100.00"), Decimal(), Decimal()},
                     {"Faktúra 2024002", Decimal(1), d("21.01"), Decimal(), Decimal()},
                     {"zaokrouhlení částky", Decimal(1), d("-0.01"), Decimal(), Decimal(), 999997}},
                    "F;121.00;Faktúra 2024001\r\nKF\r\n"},
        RecordsCase{"storno",
                    "",
                    "storno dokladu č. P239999.",
                    {{"Olej", Decimal(-2), d("-20.00"), d("-4.00"), Decimal(20)},
                     {"ODPOČET ZÁLOHY", Decimal(1), d("-10.00"), d("-2.00"), Decimal(20)},
                     {"Drobné", Decimal(1), d("-0.05"), Decimal(), Decimal()}},
                    "S\r\nT;Pokladničný doklad číslo: P240001             \r\nLV;2.000;-12.000;E;Olej;REFID=P239999\r\n"
                    "LOZ;1.000;-12.000;E;ODPOČET ZÁLOHY;77             \r\nLV;1.000;-0.050;A;Drobné;REFID=P239999\r\n"
                    "K;-36.05;0.00;0.00\r\n"},
        // A refund whose note is the receipt it returns, and a sale that names its own number:
        // both go out as stored, trailing blanks included.
        RecordsCase{"refund",
                    "",
                    "RID-42",
                    {{"Olej", Decimal(-1), d("-10.00"), d("-2.00"), Decimal(20)}},
                    "S\r\nT;Pokladničný doklad číslo: P240001             \r\n"
                    "LV;1.000;-12.000;E;Olej;REFID=" +
                        stored("RID-42", 80) + "\r\n" + "K;-12.00;0.00;0.00\r\n"},
        RecordsCase{"sale with a return",
                    "",
                    "",
                    {{"Olej", Decimal(2), d("20.00"), d("4.00"), Decimal(20)},
                     {"Vrátený filter", Decimal(-1), d("-5.00"), d("-1.00"), Decimal(20)}},
                    "S\r\nT;Pokladničný doklad číslo: P240001             \r\nL;2.000;12.000;E;Olej\r\n"
                    "LV;1.000;-6.000;E;Vrátený filter;REFID=P240001             \r\nK;18.00;0.00;0.00\r\n"}));

struct FailedWriteCase {
  const char* blocked;  // a folder in the way of this file
  std::vector<std::string> boxes;
  bool waited;  // for the answer
};

class EasyPosFailedWriteTest : public EasyPosTest, public ::testing::WithParamInterface<FailedWriteCase> {};

// Without "in.dat" the register never gets the document; once it has it, a failed last copy
// is told but the answer is still awaited.
TEST_P(EasyPosFailedWriteTest, IsToldAndOnlyAWrittenDocumentIsAwaited) {
  const FailedWriteCase& c = GetParam();
  header("P", d("12.00"));
  item({"Olej", Decimal(1), d("10.00"), d("2.00"), Decimal(20)});
  const FiscalContext s = settings();
  // A folder of the same name makes the creation of the file fail. It is made after settings(),
  // which creates the exchange folder around it.
  std::filesystem::create_directories(folder() + "/" + c.blocked);
  // This hook watches in.dat instead of in1a.dat, because in1a.dat is the blocked name in one of
  // the cases. A folder called in.dat does not count as a written document, so no answer comes
  // then.
  clock.on_sleep = [this](std::chrono::milliseconds) {
    if (io::exists(folder() + "/in.dat") && !io::is_folder(folder() + "/in.dat") && !answered) {
      answered = true;
      io::write_file(folder() + "/out.dat", "OK");
    }
  };
  fis_easypos(context, document(), s, devices);
  EXPECT_EQ(box_texts(), c.boxes);
  EXPECT_EQ(answered, c.waited);
  if (!c.waited) {
    // Less than a second slept shows that the driver gave up without entering the wait for an
    // answer.
    EXPECT_LT(clock.slept(), std::chrono::seconds(1));
  }
}

// Both failures show the same text; the difference lies in whether the driver goes on to wait.
INSTANTIATE_TEST_SUITE_P(
    Files, EasyPosFailedWriteTest,
    ::testing::Values(FailedWriteCase{"in.dat", {"Súbor pre tlačový manažér nie je možné vytvoriť! "}, false},
                      FailedWriteCase{"in1a.dat", {"Súbor pre tlačový manažér nie je možné vytvoriť! "}, true}));

}  // namespace
}  // namespace dilna::testing
