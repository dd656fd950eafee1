// What sets the T6 apart from the rest of its family: the total tolerance of each variant and
// the item that takes the total rounding.
#include <gtest/gtest.h>

#include "accounting/fiscal/fiskalpro_link.h"
#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

using Commands = std::vector<std::string>;
using Reply = ScriptedRegister::Reply;

class T6RulesTest : public FiscalTest {
 protected:
  void SetUp() override {
    FiscalTest::SetUp();
    host.tc.ats_dph = {Decimal(), Decimal(21), Decimal(15), Decimal(10), Decimal(), Decimal()};
    host.tc.cfn_root = "/" + (host.folder.path() / "root").string();
    // The register accepts everything; as a terminal it reports the card payment accepted.
    reg = std::make_unique<ScriptedRegister>([](const std::string& command) {
      if (command == "FRSTAT") return Reply{{std::string("\x07") + "0000000"}};
      if (command == "FTCLOSE") return Reply{{std::string("\x01\x11\x06", 3)}};
      return ScriptedRegister::code(6);
    });
  }
  void run(const char* key) {
    device(key);
    ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\nTEST_STAVU_TM=NO\r\n");
    zapisfiskal(context, document(), devices);
  }
  bool sent(const std::string& command) const {
    const Commands all = reg->commands();
    return std::find(all.begin(), all.end(), command) != all.end();
  }
  // The receipt's frames after "FTUID", up to its first "FTCLOSE".
  Commands receipt() const {
    const Commands all = reg->commands();
    auto from = std::find_if(all.begin(), all.end(), [](const std::string& c) { return c.starts_with("FTUID"); });
    if (from == all.end()) return {};
    auto to = std::find(from, all.end(), std::string("FTCLOSE"));
    return Commands(from + 1, to == all.end() ? to : to + 1);
  }
  std::string log_file(const char* name) const {
    return (host.folder.path() / "root/SYSTEM/112/Fiskal" / name).string();
  }
  std::unique_ptr<ScriptedRegister> reg;
};

struct ToleranceCase {
  int variant;
  const char* item;  // gross, for a document total of 100.00
  bool passes;
};

class T6ToleranceTest : public T6RulesTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(T6ToleranceTest, ADifferenceWithinTheVariantsToleranceGoesOut) {
  const ToleranceCase& c = GetParam();
  host.tc.iNarodSpec = c.variant;
  header("P", d("100.00"));
  item({"Služba", Decimal(1), d(c.item), Decimal(), Decimal()});
  run("FPT6");
  EXPECT_EQ(sent("FTOTA100.00"), c.passes);
  if (c.passes) return;
  EXPECT_TRUE(reg->commands().empty());
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  const bool slovak = c.variant == national_variant::slovak;
  EXPECT_TRUE(host.ui.boxes()[0].text.starts_with(slovak ? "Chyba zaokruhlenie celkovej sumy "
                                                         : "Chyba zaokrouhleni celkove sumy "));
  EXPECT_EQ(host.ui.boxes()[0].title,
            slovak ? "      Zápis do fiskální tiskárny " : "      Zápis do platebního terminálu ");
}

INSTANTIATE_TEST_SUITE_P(Variants, T6ToleranceTest,
                         ::testing::Values(ToleranceCase{national_variant::czech, "100.50", true},
                                           ToleranceCase{national_variant::czech, "100.51", false},
                                           ToleranceCase{national_variant::czech, "99.49", false},
                                           ToleranceCase{7, "99.50", true},
                                           ToleranceCase{national_variant::slovak, "100.25", true},
                                           ToleranceCase{national_variant::slovak, "100.26", false}));

struct SmallItemCase {
  const char* key;
  const char* takes;  // the amount frame of the item that takes the rounding
};

class SmallItemTest : public T6RulesTest, public ::testing::WithParamInterface<SmallItemCase> {};

// A 121.00, B 0.60 and C 12.10 at 21 %, and a total rounding of -0.04: B's VAT is the one
// that falls short of its rate, so the family puts the rounding there; the T6 lets an item
// below 0.9 give way to the next.
TEST_P(SmallItemTest, TheRoundingGoesToItsItem) {
  host.tc.iNarodSpec = national_variant::slovak;
  header("P", d("133.66"));
  item({"A", Decimal(1), d("100.00"), d("21.00"), Decimal(21)});
  item({"B", Decimal(1), d("0.50"), d("0.10"), Decimal(21)});
  item({"C", Decimal(1), d("10.00"), d("2.10"), Decimal(21)});
  rounding(d("-0.04"));
  run(GetParam().key);
  EXPECT_TRUE(sent(GetParam().takes)) << GetParam().key;
  EXPECT_TRUE(sent("FTOTA133.66"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SmallItemTest,
                         ::testing::Values(SmallItemCase{"FPT6", "FITEMA12.06"}, SmallItemCase{"FPN5", "FITEMA0.56"},
                                           SmallItemCase{"VX520", "FITEMA0.56"}));

TEST_F(T6RulesTest, CzechNegativeCashReceiptStaysCash) {
  host.tc.iNarodSpec = national_variant::czech;
  header("P", d("-121.00"));
  item({"Olej", Decimal(-1), d("-100.00"), d("-21.00"), Decimal(21)});
  run("FPT6");
  EXPECT_TRUE(sent("FTOPEN2"));
  EXPECT_TRUE(sent("FPAYRHotovosť"));
  EXPECT_TRUE(sent("FPAYA-121.00"));
  EXPECT_FALSE(sent("FPAYRPlatobné karty"));
  for (const MessageBox& box : host.ui.boxes()) EXPECT_NE(box.text, "Zaplatit kartou a stisknout OK");
}

struct HeldBackCase {
  int mode;
  const char* classification;
  Commands tender;   // the cash tender and what follows it
  const char* item;  // the amount frame of the one item
  int variant = national_variant::slovak;
  const char* card = "0.00";
};

class T6HeldBackTest : public T6RulesTest, public ::testing::WithParamInterface<HeldBackCase> {};

// A receipt of 25.00 with a rounding of -0.01: only mode 2 sends it as a payment rounding; in
// mode 1 it is folded into the item, so the items still make up the total.
TEST_P(T6HeldBackTest, ReachesTheRegisterOnce) {
  const HeldBackCase& c = GetParam();
  host.tc.iNarodSpec = c.variant;
  header("P", d("25.00"), c.classification, d(c.card));
  set_header("varib_sym", Value("2024001"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  rounding(d("-0.01"));
  device("FPT6");
  ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) +
      "\r\nTEST_STAVU_TM=NO\r\nNO_ROUNDING=" + std::to_string(c.mode) + "\r\n");
  zapisfiskal(context, document(), devices);
  const Commands sent = reg->commands();
  ASSERT_GE(sent.size(), c.tender.size());
  EXPECT_EQ(Commands(sent.end() - static_cast<long>(c.tender.size()), sent.end()), c.tender);
  EXPECT_TRUE(this->sent(c.item));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, T6HeldBackTest,
    ::testing::Values(
        HeldBackCase{1, "", {"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA25.00", "FTCLOSE"}, "FITEMA25.00"},
        HeldBackCase{
            2, "", {"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD-0.01", "FPAYA25.00", "FTCLOSE"}, "FITEMA25.01"},
        HeldBackCase{2,
                     "UHRADA FA",
                     {"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD-0.01", "FPAYA25.00", "FTCLOSE"},
                     "FITEMA25.00"},
        // A Czech receipt that has a card part keeps its cash part, and so its payment rounding;
        // the terminal's one poll follows the close.
        HeldBackCase{2,
                     "",
                     {"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD-0.01", "FPAYA15.00", "FPAYRPlatobné karty",
                      "FPAYI2", "FPAYA10.00", "FPAYC2024001", "FTEXT", "FTCLOSE", "FTCLOSE"},
                     "FITEMA25.01",
                     national_variant::czech,
                     "10.00"},
        HeldBackCase{1,
                     "",
                     {"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA15.00", "FPAYRPlatobné karty", "FPAYI2",
                      "FPAYA10.00", "FPAYC2024001", "FTEXT", "FTCLOSE", "FTCLOSE"},
                     "FITEMA25.00",
                     national_variant::czech,
                     "10.00"}));

struct PaymentCase {
  const char* what;
  int variant;
  const char* classification;
  const char* symbol;
  const char* account;
  Commands receipt;  // after "FTUID"
};

class T6PaymentTest : public T6RulesTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(T6PaymentTest, CarriesTheReferencesOfItsVariant) {
  const PaymentCase& c = GetParam();
  host.tc.iNarodSpec = c.variant;
  header("P", d("1210.00"), c.classification);
  set_header("varib_sym", Value(c.symbol));
  item({"Faktúra", Decimal(1), d("1210.00"), Decimal(), Decimal(), 1, 2, c.account});
  run("FPT6");
  EXPECT_EQ(receipt(), c.receipt);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, T6PaymentTest,
    ::testing::Values(
        // A zero-rate row on a receivables account makes a Czech sale an invoice payment, paid on
        // the terminal and referenced after its tenders.
        PaymentCase{"Czech 311",
                    national_variant::czech,
                    "",
                    "2024001",
                    "311000",
                    {"FTOPEN10", "FITEMA1210.00", "FITEMTÚhrada faktury", "FITEMV5", "FTEXT2024001", "FTOTA1210.00",
                     "FPAYRPlatobné karty", "FPAYI2", "FPAYA1210.00", "FPAYC2024001", "FTEXT", "FTCLOSE"}},
        PaymentCase{"Slovak 311 is a sale",
                    national_variant::slovak,
                    "",
                    "2024001",
                    "311000",
                    {"FTOPEN0", "FTEXTPokladniční doklad P240001", "FITEMA1210.00", "FITEMTFaktúra", "FITEMQ1.00",
                     "FITEMV3", "FTOTA1210.00", "FPAYRHotovosť", "FPAYI1", "FPAYA1210.00", "FTCLOSE"}},
        PaymentCase{"Slovak short symbol",
                    national_variant::slovak,
                    "UHRADA FA",
                    "7",
                    "604000",
                    {"FTREFNR0000", "FTOPEN10", "FITEMA1210.00", "FITEMTÚhrada faktury", "FITEMV5", "FTOTA1210.00",
                     "FPAYRHotovosť", "FPAYI1", "FPAYA1210.00", "FTCLOSE"}},
        PaymentCase{"other variant",
                    7,
                    "UHRADA FA",
                    "2024001",
                    "311000",
                    {"FTOPEN10", "FITEMA1210.00", "FITEMTÚhrada faktury", "FITEMV5", "FTEXT2024001", "FTOTA1210.00",
                     "FPAYRHotovosť", "FPAYI1", "FPAYA1210.00", "FTCLOSE"}}));

// A Czech deposit: its amount goes out as cash, its record holds only the status frame, the
// receipt UID and the close, and the terminal is watched since its amount became the card part.
TEST_F(T6RulesTest, CzechDepositIsLoggedShortAndWaitsForTheCard) {
  host.tc.iNarodSpec = national_variant::czech;
  header("P", d("500.00"), "VKLAD");
  item({"Vklad", Decimal(1), d("500.00"), Decimal(), Decimal()});
  device("FPT6");
  ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\n");
  zapisfiskal(context, document(), devices);
  const std::string uid = "FTUIDP240001-05032024140709";
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT", uid, "FTOPEN20", "FTEXTVklad hotovosti", "FTOTA500.00",
                                       "FPAYRHotovosť", "FPAYI1", "FPAYA500.00", "FTCLOSE", "FTCLOSE"}));
  // The start, the status test and the receipt each have a connection of their own.
  EXPECT_EQ(reg->connections(), 3);
  EXPECT_EQ(io::read_file(log_file("PT2024031.LOG")),
            fiskalpro::frame("FRSTAT") + fiskalpro::frame(uid) + fiskalpro::frame("FTCLOSE") + "\n");
  ASSERT_EQ(host.ui.boxes().size(), 2u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Zaplatit kartou a stisknout OK");
  EXPECT_EQ(host.ui.boxes()[1].text, "Platba kartou OK\n 117 6");
}

TEST_F(T6RulesTest, WithdrawalClosesItselfAndIsNotLogged) {
  host.tc.iNarodSpec = national_variant::czech;
  header("V", d("300.00"));
  item({"Nákup", Decimal(1), d("-300.00"), Decimal(), Decimal()});
  run("FPT6");
  EXPECT_EQ(receipt(), (Commands{"FTOPEN21", "FTEXTVýber hotovosti", "FTOTA300.00", "FPAYRHotovosť", "FPAYI1",
                                 "FPAYA300.00", "FTCLOSE"}));
  EXPECT_EQ(reg->commands().size(), 8u);
  EXPECT_FALSE(io::exists(log_file("PT2024031.LOG")));
  EXPECT_TRUE(host.ui.boxes().empty());
}

TEST_F(T6RulesTest, RefusedItemIsNotNoticedAndTheReceiptIsLogged) {
  reg = std::make_unique<ScriptedRegister>([](const std::string& command) {
    if (command == "FITEMV1") return ScriptedRegister::code(27);
    return ScriptedRegister::code(6);
  });
  header("P", d("24.00"));
  item({"Stierač", Decimal(1), d("20.00"), d("4.00"), Decimal(20)});
  run("FPT6");
  const Commands sent = reg->commands();
  ASSERT_GE(sent.size(), 6u);
  EXPECT_EQ(Commands(sent.end() - 6, sent.end()),
            (Commands{"FITEMV1", "FTOTA24.00", "FPAYRHotovosť", "FPAYI1", "FPAYA24.00", "FTCLOSE"}));
  EXPECT_TRUE(host.ui.boxes().empty());
  std::string record;
  for (const std::string& command : sent) record += fiskalpro::frame(command);
  EXPECT_EQ(io::read_file(log_file("PT2024031.LOG")), record + "\n");
}

struct StatusCase {
  int variant;
  const char* status;  // positions 2 to 8 of the reply
  const char* shown;
  bool sent;
};

class T6StatusTest : public T6RulesTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(T6StatusTest, ShowsItsLinesAndStopsOnlyForZReportOrPaper) {
  const StatusCase& c = GetParam();
  host.tc.iNarodSpec = c.variant;
  reg = std::make_unique<ScriptedRegister>([status = std::string(c.status)](const std::string& command) {
    if (command == "FRSTAT") return Reply{{"\x07" + status}};
    if (command == "FTCLOSE") return Reply{{std::string("\x01\x11\x06", 3)}};
    return ScriptedRegister::code(6);
  });
  header("P", d("24.00"), "", d("24.00"));
  item({"Stierač", Decimal(1), d("20.00"), d("4.00"), Decimal(20)});
  device("FPT6");
  ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\n");
  zapisfiskal(context, document(), devices);
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes()[0].text, c.shown);
  EXPECT_EQ(host.ui.boxes()[0].title, "FiskalPro T6");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(29));
  const Commands sent = reg->commands();
  ASSERT_FALSE(sent.empty());
  // No closing frame goes before a new receipt, even when one is open.
  EXPECT_EQ(sent.size() > 1 ? sent[1].substr(0, 5) : std::string(), c.sent ? "FTUID" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, T6StatusTest,
    ::testing::Values(StatusCase{national_variant::czech, "1000000", "Doklad je otevřený!", true},
                      StatusCase{national_variant::slovak, "1000000", "Doklad je otvorený!", true},
                      StatusCase{national_variant::czech, "0000100", "Terminál je v tréningovom móde!", true},
                      StatusCase{national_variant::slovak, "0000100", "Fiskal je v tréningovom móde!", true},
                      StatusCase{national_variant::czech, "2010000", "Doklad je v platbách!\nJe nutné udělat Z report!",
                                 false},
                      StatusCase{national_variant::slovak, "0000001", "Paper out!", false}));

struct LogDayCase {
  int day;
  const char* file;
};

class T6LogNameTest : public T6RulesTest, public ::testing::WithParamInterface<LogDayCase> {};

// The name keeps the tens digit of the day: one file for days 1 to 9, one for 10 to 19, ...
TEST_P(T6LogNameTest, GoesIntoTheFileOfItsTenDays) {
  clock = PacedClock(DateTime(Date::ymd(2026, 3, GetParam().day), 9 * 3600));
  header("P", d("24.00"));
  item({"Stierač", Decimal(1), d("20.00"), d("4.00"), Decimal(20)});
  run("FPT6");
  EXPECT_TRUE(io::exists(log_file(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(Days, T6LogNameTest,
                         ::testing::Values(LogDayCase{9, "PT2026030.LOG"}, LogDayCase{10, "PT2026031.LOG"},
                                           LogDayCase{31, "PT2026033.LOG"}));

}  // namespace
}  // namespace dilna::testing
