// The N5's no-rounding mode: which total-rounding rows are folded into an item and which go
// to the register as a payment rounding, and which answers to "FTDOCINFO" give a receipt id.
#include <gtest/gtest.h>

#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

using Commands = std::vector<std::string>;
using Reply = ScriptedRegister::Reply;

// Answers the status query with its own frame and everything else with code 6, so a script built
// on this lets the whole receipt through.
Reply accepting(const std::string& command) {
  if (command == "FRSTAT") return {{std::string("\x07") + "0000000"}};
  return ScriptedRegister::code(6);
}

class N5RoundingTest : public FiscalTest {
 protected:
  // Whole modes are passed on as text, because the setting may also be a fraction such as 0.5.
  void run(int mode, const Reply& docinfo = ScriptedRegister::code(6)) { run(std::to_string(mode), docinfo); }
  void run(const std::string& mode, const Reply& docinfo = ScriptedRegister::code(6)) {
    // The register comes first because its port goes into the settings file. The reply is captured
    // by value: the script outlives this call, and a default argument does not.
    reg = std::make_unique<ScriptedRegister>(
        [docinfo](const std::string& command) { return command == "FTDOCINFO" ? docinfo : accepting(command); });
    device("FPN5");
    ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\nTEST_STAVU_TM=NO\r\nNO_ROUNDING=" + mode +
        "\r\n");
    zapisfiskal(context, document(), devices);
  }
  // The frames from the first item's amount on.
  Commands from_items() const {
    // If no item was sent the result is empty, so a comparison with expected frames fails plainly.
    const Commands sent = reg->commands();
    auto first = std::find_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("FITEMA"); });
    return Commands(first, sent.end());
  }
  // Kept after run() returns, so that a test can read the recorded commands.
  std::unique_ptr<ScriptedRegister> reg;
};

// The total is the document's rounded total, so it equals 25.01 plus the sum of the rounding rows.
struct SaleCase {
  const char* what;
  const char* mode;
  std::vector<const char*> roundings;  // the total-rounding rows
  const char* total;
  Commands sent;  // from the item on
};

class N5SaleRoundingTest : public N5RoundingTest, public ::testing::WithParamInterface<SaleCase> {};

// One item of 25.01 (20.84 and 4.17 of VAT at 20 %) paid in cash, with its rounding rows.
TEST_P(N5SaleRoundingTest, SendsTheItemsAndTheTender) {
  const SaleCase& c = GetParam();
  header("P", d(c.total));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  for (const char* amount : c.roundings) rounding(d(amount));
  run(c.mode);
  EXPECT_EQ(from_items(), c.sent);
}

// Builds the expected frames of a cash sale. The item amount and the total differ just when a
// rounding is held back; then the difference goes out as FPAYD, between FPAYI1 and FPAYA. With
// nullopt no such frame is expected.
Commands sale(const char* item, const char* total, std::optional<const char*> fpayd) {
  Commands sent{std::string("FITEMA") + item, "FITEMTStierač", "FITEMQ1.00", "FITEMV1",
                std::string("FTOTA") + total, "FPAYRHotovosť", "FPAYI1"};
  if (fpayd) sent.push_back(std::string("FPAYD") + *fpayd);
  sent.insert(sent.end(), {std::string("FPAYA") + total, "FTCLOSE", "FTDOCINFO", "FTCLOSE"});
  return sent;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, N5SaleRoundingTest,
    ::testing::Values(
        SaleCase{"mode 0 folds", "0", {"-0.01"}, "25.00", sale("25.00", "25.00", std::nullopt)},
        SaleCase{"0.03 is held back", "1", {"-0.03"}, "24.98", sale("25.01", "24.98", "-0.03")},
        SaleCase{"+0.03 in mode 2", "2", {"0.03"}, "25.04", sale("25.01", "25.04", "0.03")},
        // A fraction of a mode is a mode other than 0, and not above 1.
        SaleCase{"mode 0.5 holds back", "0.5", {"-0.03"}, "24.98", sale("25.01", "24.98", "-0.03")},
        SaleCase{"0.04 is folded", "1", {"-0.04"}, "24.97", sale("24.97", "24.97", std::nullopt)},
        SaleCase{"two rows go as one", "1", {"-0.02", "-0.01"}, "24.98", sale("25.01", "24.98", "-0.03")},
        SaleCase{"rows that cancel send none", "2", {"0.02", "-0.02"}, "25.01", sale("25.01", "25.01", std::nullopt)}));

TEST_F(N5RoundingTest, NegativeReceiptKeepsTheSignOfItsRounding) {
  header("P", d("-25.00"));
  // The row comes to -25.01, and the rounding of +0.01 brings it to -25.00. The rounding's sign is
  // opposite to the total's and must stay so in FPAYD.
  item({"Stierač", Decimal(-1), d("-20.84"), d("-4.17"), Decimal(20)});
  rounding(d("0.01"));
  run(1);
  const Commands sent = reg->commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "FTOPEN2"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "FITEMA-25.01"), sent.end());
  EXPECT_EQ(Commands(sent.end() - 8, sent.end()), (Commands{"FTOTA-25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD0.01",
                                                            "FPAYA-25.00", "FTCLOSE", "FTDOCINFO", "FTCLOSE"}));
}

TEST_F(N5RoundingTest, ASalePaidByCardFoldsItsRoundingAndSendsNoCashTender) {
  // The card part equals the total, so nothing is left to pay in cash. Even mode 2 then folds the
  // cent, and the item goes out as 25.00.
  header("P", d("25.00"), "", d("25.00"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  rounding(d("-0.01"));
  run(2);
  const Commands sent = reg->commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "FITEMA25.00"), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "FPAYRHotovosť"), sent.end());
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("FPAYD"); }));
}

class N5InvoicePaymentTest : public N5RoundingTest, public ::testing::WithParamInterface<int> {};

// In mode 1 a sale would hold this cent back, but an invoice payment sends no FPAYD; mode 2 does.
// The closing frames also differ from a sale: there is one FTCLOSE and no FTDOCINFO.
TEST_P(N5InvoicePaymentTest, SendsItsRoundingOnlyInModeTwo) {
  const int mode = GetParam();
  header("P", d("121.00"), "UHRADA FA");
  // This value comes back in the expected frames as FTEXT2024001.
  set_header("varib_sym", Value("2024001"));
  item({"Platba", Decimal(1), d("121.01"), Decimal(), Decimal()});
  rounding(d("-0.01"));
  run(mode);
  // The single line carries the rounded total already, whatever becomes of the rounding.
  Commands expected{"FITEMA121.00", "FITEMTÚhrada faktury", "FITEMV5", "FTEXT2024001",
                    "FTOTA121.00",  "FPAYRHotovosť",        "FPAYI1"};
  if (mode == 2) expected.push_back("FPAYD-0.01");
  expected.insert(expected.end(), {"FPAYA121.00", "FTCLOSE"});
  EXPECT_EQ(from_items(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, N5InvoicePaymentTest, ::testing::Values(1, 2));

struct DocInfoCase {
  std::string reply;
  std::string stored;
};

class N5ReceiptIdTest : public N5RoundingTest, public ::testing::WithParamInterface<DocInfoCase> {};

TEST_P(N5ReceiptIdTest, StoresTheLastOfMoreThanFiveLines) {
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.83"), d("4.17"), Decimal(20)});
  // A known old id shows whether the driver stored a new one or left the field alone.
  set_header("guid", Value("earlier"));
  // The length 3 is needed because the prefix ends in a zero byte, at which a plain C string would
  // stop.
  run(0, Reply{{std::string("\x06\x06\x00", 3) + GetParam().reply}});
  EXPECT_EQ(guid(), GetParam().stored);
}

// The first reply has six lines, and its last one is stored without the blanks around it; the
// closing line break adds no seventh line. The second has just five lines. The third has six, but
// its last line is only three characters long, against four in the first. In the fourth, a lone
// CR, a CR LF and a lone LF each end a line, so two empty lines bring the count to six.
INSTANTIATE_TEST_SUITE_P(Replies, N5ReceiptIdTest,
                         ::testing::Values(DocInfoCase{"1\r\n2\r\n3\r\n4\r\n5\r\n O-AB \r\n", "O-AB"},
                                           DocInfoCase{"1\n2\n3\n4\nO-ABCD\n", "earlier"},
                                           DocInfoCase{"1\n2\n3\n4\n5\nO-A\n", "earlier"},
                                           // Empty lines inside count.
                                           DocInfoCase{"1\r\r\n\n4\n5\nO-XYZ", "O-XYZ"}));

struct RefusalCase {
  const char* refused;  // the command the register refuses, with code 15
  Commands tail;        // the last frames sent
  const char* stored;
};

class N5RefusalTest : public N5RoundingTest, public ::testing::WithParamInterface<RefusalCase> {};

// Only a refusal among the items leaves the id that the register reports unstored: after it
// the register holds no receipt of this document.
TEST_P(N5RefusalTest, DecidesWhetherTheReportedIdIsStored) {
  const RefusalCase& c = GetParam();
  // The refusal is tested first and by the whole command, so it wins over the other answers. The
  // script keeps no state: a refused FTCLOSE is refused both times it is sent.
  reg = std::make_unique<ScriptedRegister>([refused = std::string(c.refused)](const std::string& command) {
    if (command == refused) return ScriptedRegister::code(15);
    if (command == "FTDOCINFO") return Reply{{std::string("\x06\x06\x00", 3) + "1\n2\n3\n4\n5\nO-2024-0077\n"}};
    return accepting(command);
  });
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.83"), d("4.17"), Decimal(20)});
  set_header("guid", Value("earlier"));
  device("FPN5");
  // Set up here and not through run(), which would replace the register with one that accepts
  // everything. NO_ROUNDING is left out, and the document has no rounding row.
  ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\nTEST_STAVU_TM=NO\r\n");
  zapisfiskal(context, document(), devices);
  const Commands sent = reg->commands();
  // Stops the test if too few frames were sent; otherwise the subtraction below would reach before
  // the start of the list.
  ASSERT_GE(sent.size(), c.tail.size());
  EXPECT_EQ(Commands(sent.end() - static_cast<long>(c.tail.size()), sent.end()), c.tail);
  EXPECT_EQ(guid(), c.stored);
}

// Refusing FTOTA or FPAYA leads to the same three closing frames, so the frames alone do not tell
// the cases apart: the id is dropped after the first and stored after the second.
INSTANTIATE_TEST_SUITE_P(
    Steps, N5RefusalTest,
    ::testing::Values(RefusalCase{"FTOPEN0", {"FTOPEN0", "FTCLOSE", "FTDOCINFO", "FTCLOSE"}, "earlier"},
                      RefusalCase{"FTOTA25.00", {"FTOTA25.00", "FTCLOSE", "FTDOCINFO", "FTCLOSE"}, "earlier"},
                      RefusalCase{"FPAYA25.00", {"FPAYA25.00", "FTCLOSE", "FTDOCINFO", "FTCLOSE"}, "O-2024-0077"},
                      RefusalCase{"FTCLOSE", {"FTCLOSE", "FTDOCINFO", "FTCLOSE"}, "O-2024-0077"},
                      // A refused receipt UID sends nothing more.
                      RefusalCase{"FTUIDP240001-05032024140709", {"FTUIDP240001-05032024140709"}, "earlier"}));

struct NoIdCase {
  const char* kind;
  const char* total;
  const char* classification;
};

class N5NoIdTest : public N5RoundingTest, public ::testing::WithParamInterface<NoIdCase> {};

TEST_P(N5NoIdTest, AsksNoReceiptIdOutsideASale) {
  const NoIdCase& c = GetParam();
  header(c.kind, d(c.total), c.classification);
  // An expense has a positive total in the header but a negative row: 300.00 goes with -300.00. In
  // the other cases the row takes the header's sign.
  item({"Platba", Decimal(1), c.kind[0] == 'V' ? -d(c.total) : d(c.total), Decimal(), Decimal()});
  set_header("guid", Value("earlier"));
  // The register offers an id that a sale would store, so an unchanged field cannot be put down to
  // an unusable reply.
  run(0, Reply{{std::string("\x06\x06\x00", 3) + "1\n2\n3\n4\n5\nO-2024-0077\n"}});
  const Commands sent = reg->commands();
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "FTDOCINFO"), sent.end());
  EXPECT_EQ(sent.back(), "FTCLOSE");
  EXPECT_EQ(guid(), "earlier");
}

// Covers a classified receipt, an expense, and an invoice payment in both signs, so neither the
// kind nor the sign of the total alone decides whether the id is asked for.
INSTANTIATE_TEST_SUITE_P(Kinds, N5NoIdTest,
                         ::testing::Values(NoIdCase{"P", "500.00", "VKLAD"}, NoIdCase{"V", "300.00", ""},
                                           NoIdCase{"P", "121.00", "UHRADA FA"},
                                           NoIdCase{"P", "-121.00", "UHRADA FA"}));

}  // namespace
}  // namespace dilna::testing
