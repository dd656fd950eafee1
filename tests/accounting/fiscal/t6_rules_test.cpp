// What sets the T6 apart from the rest of its family: the total tolerance of each variant and
// the item that takes the total rounding.
#include <gtest/gtest.h>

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
};

class T6HeldBackTest : public T6RulesTest, public ::testing::WithParamInterface<HeldBackCase> {};

// A Slovak receipt of 25.00 with a rounding of -0.01: only mode 2 sends it as a payment
// rounding; in mode 1 it is folded into the item, so the items still make up the total.
TEST_P(T6HeldBackTest, ReachesTheRegisterOnce) {
  const HeldBackCase& c = GetParam();
  host.tc.iNarodSpec = national_variant::slovak;
  header("P", d("25.00"), c.classification);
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
                     "FITEMA25.00"}));

}  // namespace
}  // namespace dilna::testing
