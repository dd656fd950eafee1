// Conversations with a scripted FiskalPro register on a loopback socket.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "accounting/fiscal/fiskalpro_link.h"
#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

using Commands = std::vector<std::string>;
using Reply = ScriptedRegister::Reply;

// Runs the FiskalPro drivers through zapisfiskal against a register whose script answers each
// command, and checks the commands received, the boxes shown and the time slept. The first test
// covers the frame bytes alone; the others fill a document, start the register with serve() and
// then call run(), which needs the register's port. Waiting happens on the paced clock, so long
// timeouts cost little real time. Where a reply must come late, a clock hook raises a flag and the
// script holds its answer until it sees it.
const std::string ready_status = std::string("\x07") + "0000000";

// A register that accepts everything: a ready status, code 6 to every other frame.
Reply accepting(const std::string& command) {
  // The status reply is the byte 7 and seven flags, here all "0". Other tests set the first flag
  // for a receipt left open and the third for a Z report that is due. Code 6 is the answer that
  // lets a receipt go on.
  if (command == "FRSTAT") return {{ready_status}};
  return ScriptedRegister::code(6);
}

TEST(FiskalProFrame, ChecksumAndFixedFramesAsTheRegisterKnowsThem) {
  // The checksum is the exclusive or of the bytes: 0x61 ^ 0x62 = 0x03, and 0x03 ^ 0x63 = 0x60.
  EXPECT_EQ(fiskalpro::lrc("abc"), 0x60);
  // A frame is three fixed bytes, the length, the text and the checksum of the text alone, here 4
  // + 6 + 1 = 11 bytes. The length is passed to the string because of the zero byte inside. The
  // literal is split because F is a hexadecimal digit and would be read as part of the escape
  // before it.
  EXPECT_EQ(fiskalpro::frame("FRSTAT"), std::string("\x01\x01\x00\x06"
                                                    "FRSTAT"
                                                    "\x06",
                                                    11));
  EXPECT_EQ(fiskalpro::frame("FTCLOSE"), std::string("\x01\x01\x00\x07"
                                                     "FTCLOSE"
                                                     "\x44",
                                                     12));
  EXPECT_EQ(fiskalpro::frame("FTDOCINFO").back(), '\x54');
  EXPECT_EQ(fiskalpro::frame("FTOPEN20").back(), '\x04');
  // Windows-1250 bytes count, in the length and in the checksum.
  EXPECT_EQ(fiskalpro::frame("FITEMTÚhrada faktury")[3], 20);
  EXPECT_EQ(static_cast<unsigned char>(fiskalpro::frame("FITEMTÚhrada faktury").back()), 0xE5);
  EXPECT_EQ(fiskalpro::frame("FPAYD-0.01"), std::string("\x01\x01\x00\x0A"
                                                        "FPAYD-0.01"
                                                        "\x78",
                                                        15));
  EXPECT_EQ(fiskalpro::frame("FPAYC123"), std::string("\x01\x01\x00\x08"
                                                      "FPAYC123"
                                                      "\x7D",
                                                      13));
  EXPECT_EQ(fiskalpro::frame("FTEXT"), std::string("\x01\x01\x00\x05"
                                                   "FTEXT"
                                                   "\x5B",
                                                   10));
  // A character outside the code page is "?"; a text too long for the length byte is cut.
  EXPECT_EQ(fiskalpro::frame("FITEMTΩ")[10], '?');
  // The text has 308 bytes and is cut to 255, the most that one length byte can state.
  EXPECT_EQ(fiskalpro::frame("FITEMOO-" + std::string(300, 'x')).size(), 4u + 255u + 1u);
}

class FiskalProTest : public FiscalTest {
 protected:
  // The key selects the driver and the extra settings follow the address lines. The register must
  // already be running, because its port is written into the settings.
  void run(const char* key, const std::string& extra = "") {
    device(key);
    ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\n" + extra);
    zapisfiskal(context, document(), devices);
  }
  // The script runs while the driver is working, so a flag shared between it and a clock hook has
  // to be atomic.
  void serve(ScriptedRegister::Script script) { reg = std::make_unique<ScriptedRegister>(std::move(script)); }
  // A sale of one item of 2 pieces at 12.50 each with 20 % VAT, paid in cash.
  void small_sale(Decimal sign = Decimal(1)) {
    // The line is 20.83 + 4.17 = 25.00, or 12.50 a piece. A sign of -1 turns the quantity and the
    // amounts together, which makes the same document a return.
    header("P", d("25.00") * sign);
    item({"Stierač", Decimal(2) * sign, d("20.83") * sign, d("4.17") * sign, Decimal(20)});
  }
  std::unique_ptr<ScriptedRegister> reg;
};

// The item's amount is that of the whole line, 25.00, sent before its quantity of 2.00. FTUID
// joins the document number and a time stamp with a hyphen.
TEST_F(FiskalProTest, SaleOfTwoPiecesPaidInCash) {
  serve(accepting);
  small_sale();
  run("VX520");
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT", "FTUIDP240001-05032024140709", "FTOPEN0",
                                       "FTEXTPokladniční doklad P240001", "FITEMA25.00", "FITEMTStierač", "FITEMQ2.00",
                                       "FITEMV1", "FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA25.00", "FTCLOSE"}));
  // Byte for byte, the conversation opens with the status frame.
  EXPECT_EQ(reg->bytes().substr(0, 11), std::string("\x01\x01\x00\x06"
                                                    "FRSTAT"
                                                    "\x06",
                                                    11));
  EXPECT_TRUE(host.ui.boxes().empty());
}

// The cancelled receipt's number is taken from the note without the final full stop and sent in
// FITEMOO. The quantity, the item, the total and the payment all keep their minus.
TEST_F(FiskalProTest, StornoReturnsEveryLineAgainstTheCancelledReceipt) {
  serve(accepting);
  small_sale(Decimal(-1));
  set_header("poznamka", Value("storno dokladu č. P239999."));
  // With the status test switched off the conversation starts at FTUID instead of FRSTAT.
  run("FISKALPRO", "TEST_STAVU_TM=NO\r\n");
  EXPECT_EQ(reg->commands(), (Commands{"FTUIDP240001-05032024140709", "FTOPEN2", "FTEXTPokladniční doklad P240001",
                                       "FITEMA-25.00", "FITEMTStierač", "FITEMHV", "FITEMOO-P239999", "FITEMQ-2.00",
                                       "FITEMV1", "FTOTA-25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA-25.00", "FTCLOSE"}));
}

// Without a reference receipt a returned line names the variable symbol or the rows'
// pairing symbol, each with the blanks that fill its field.
struct ReturnCase {
  const char* symbol;
  const char* pairing;
  std::string reference;
};

class ReturnReferenceTest : public FiskalProTest, public ::testing::WithParamInterface<ReturnCase> {};

// The variable symbol is used first and the rows' pairing symbol when it is empty. The padded
// widths differ, 15 and 20 characters, so a trimmed reference would not match.
TEST_P(ReturnReferenceTest, ReturnedLineNamesTheSymbolAsStored) {
  const ReturnCase& c = GetParam();
  serve(accepting);
  header("P", d("-25.00"));
  set_header("varib_sym", Value(c.symbol));
  item({"Stierač", Decimal(-2), d("-20.83"), d("-4.17"), Decimal(20), 1, 2, "604000", c.pairing});
  run("FISKALPRO", "TEST_STAVU_TM=NO\r\n");
  const Commands sent = reg->commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "FITEMOO-" + c.reference), sent.end());
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, ReturnReferenceTest,
                         ::testing::Values(ReturnCase{"2024001", "PAR-7", stored("2024001", 15)},
                                           ReturnCase{"", "PAR-7", stored("PAR-7", 20)}));

// A later settings line whose card index is not taken leaves the earlier index on the wire.
TEST_F(FiskalProTest, CardTenderKeepsTheIndexOfTheLastLineTaken) {
  serve(accepting);
  // The fourth argument is the part paid by card, here the whole 25.00.
  header("P", d("25.00"), "", d("25.00"));
  item({"Stierač", Decimal(2), d("20.83"), d("4.17"), Decimal(20)});
  // Index 3 is taken and the 0 after it is not. The 0 must neither be sent nor bring back index 2.
  run("VX520", "TYP_KARTOU=3\r\nTYP_KARTOU=0\r\n");
  const Commands sent = reg->commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "FPAYI3"), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "FPAYI2"), sent.end());
}

struct KindCase {
  const char* kind;
  const char* total;
  const char* classification;
  const char* purpose;
  // The commands expected after FTUID, which is common to the kinds and added by the test.
  Commands after_uid;
};

class ReceiptKindTest : public FiskalProTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ReceiptKindTest, SendsTheSequenceOfItsKind) {
  const KindCase& c = GetParam();
  serve(accepting);
  header(c.kind, d(c.total), c.classification);
  set_header("varib_sym", Value("2024001"));
  set_header("ucel", Value(c.purpose));
  // An expense's rows carry what was paid out; the model turns their sign.
  item({"Platba", Decimal(1), c.kind[0] == 'V' ? -d(c.total) : d(c.total), Decimal(), Decimal()});
  // The lower-case key and the value "ne" are deliberate variations: the key still finds the
  // driver and the status test is still skipped.
  run("vx520", "TEST_STAVU_TM=ne\r\n");
  Commands expected{"FTUIDP240001-05032024140709"};
  expected.insert(expected.end(), c.after_uid.begin(), c.after_uid.end());
  EXPECT_EQ(reg->commands(), expected);
}

// The number after FTOPEN tells the kinds apart: 10 for an invoice payment, 11 for its storno, 20
// for a deposit and 21 for a withdrawal. The storno sends its amounts without a minus, since the
// opening already says what it is. The withdrawal's text is cut to 40 characters, "Výber - "
// included, which is why it ends in "skl".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReceiptKindTest,
    ::testing::Values(KindCase{"P",
                               "121.00",
                               "UHRADA FA",
                               "",
                               {"FTREFNR2024001", "FTOPEN10", "FITEMA121.00", "FITEMTÚhrada faktury", "FITEMV5",
                                "FTEXT2024001", "FTOTA121.00", "FPAYRHotovosť", "FPAYI1", "FPAYA121.00", "FTCLOSE"}},
                      KindCase{"P",
                               "-121.00",
                               "UHRADA FA",
                               "",
                               {"FTREFNR2024001", "FTOPEN11", "FITEMA121.00", "FITEMTStorno úhrada faktury", "FITEMV5",
                                "FTEXT2024001", "FTOTA121.00", "FPAYRHotovosť", "FPAYI1", "FPAYA121.00", "FTCLOSE"}},
                      KindCase{"P",
                               "500.00",
                               "VKLAD",
                               "",
                               {"FTOPEN20", "FTEXTVklad hotovosti", "FTOTA500.00", "FPAYRHotovosť", "FPAYI1",
                                "FPAYA500.00", "FTCLOSE"}},
                      KindCase{"V",
                               "300.00",
                               "",
                               "Nákup materiálu pre dielňu a sklad čísla 12",
                               {"FTOPEN21", "FTEXTVýber - Nákup materiálu pre dielňu a skl", "FTOTA300.00",
                                "FPAYRHotovosť", "FPAYI1", "FPAYA300.00", "FTCLOSE"}}));

// A refusal inside the receipt skips the total and the payment but not the close, which would
// otherwise leave the receipt open on the register. The close itself is accepted here, so the one
// box belongs to the item.
TEST_F(FiskalProTest, RefusedItemSkipsToTheCloseAndShowsItsCodeOnce) {
  serve([](const std::string& command) {
    if (command == "FITEMV1") return ScriptedRegister::code(27);
    return accepting(command);
  });
  small_sale();
  run("VX520");
  const Commands sent = reg->commands();
  // Guards the access to the last two commands.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "FITEMV1");
  EXPECT_EQ(sent.back(), "FTCLOSE");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Neplatný index DPH!"}));
}

// Everything before the close is accepted, so the message can only come from the answer to
// FTCLOSE.
TEST_F(FiskalProTest, RefusedCloseOfAnUnfailedReceiptIsShown) {
  serve([](const std::string& command) {
    if (command == "FTCLOSE") return ScriptedRegister::code(42);
    return accepting(command);
  });
  small_sale();
  run("VX520");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Ekasa je zablokována chybným dokladem!"}));
}

// A deposit or withdrawal that the register refuses to close is not on the register.
class RefusedCashMoveCloseTest : public FiskalProTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedCashMoveCloseTest, IsShown) {
  const bool deposit = GetParam()[0] == 'P';
  serve([](const std::string& command) {
    if (command == "FTCLOSE") return ScriptedRegister::code(42);
    return accepting(command);
  });
  header(GetParam(), d("500.00"), deposit ? "VKLAD" : "");
  // The withdrawal's row is negative while its header total stays positive, as in the other
  // expense documents here.
  item({"Hotovost", Decimal(1), deposit ? d("500.00") : d("-500.00"), Decimal(), Decimal()});
  run("VX520", "TEST_STAVU_TM=NO\r\n");
  EXPECT_EQ(reg->commands().back(), "FTCLOSE");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Ekasa je zablokována chybným dokladem!"}));
}

INSTANTIATE_TEST_SUITE_P(DepositAndWithdrawal, RefusedCashMoveCloseTest, ::testing::Values("P", "V"));

// The status arrives as 2 + 6 bytes and each later answer as 1 + 2. A reader that took the first
// packet for the whole reply would judge an incomplete one.
TEST_F(FiskalProTest, ReplySplitAcrossPacketsIsReadWhole) {
  serve([](const std::string& command) {
    if (command == "FRSTAT")
      return Reply{
          {"\x07"
           "0",
           "000000"}};
    return Reply{{std::string("\x06"), std::string("\x06\x00", 2)}};
  });
  small_sale();
  run("VX520");
  EXPECT_EQ(reg->commands().back(), "FTCLOSE");
  // An answer misread from its first part would have shown a message, so the empty list matters as
  // much as the close.
  EXPECT_TRUE(host.ui.boxes().empty());
}

// A receipt left open is closed first; the answer to that close is read with the status, so
// that it is not taken for the answer to the new receipt's first frame.
TEST_F(FiskalProTest, AnswerToClosingALeftOpenReceiptIsNotTakenForTheNextOne) {
  // Tells the close of the old receipt, the first one, from the close of the new receipt, which is
  // accepted.
  int closes = 0;
  serve([&closes](const std::string& command) {
    // The first flag set to "1" reports a receipt left open.
    if (command == "FRSTAT") return Reply{{std::string("\x07") + "1000000"}};
    if (command == "FTCLOSE" && ++closes == 1) return ScriptedRegister::code(42);
    return ScriptedRegister::code(6);
  });
  small_sale();
  run("VX520");
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT", "FTCLOSE", "FTUIDP240001-05032024140709", "FTOPEN0",
                                       "FTEXTPokladniční doklad P240001", "FITEMA25.00", "FITEMTStierač", "FITEMQ2.00",
                                       "FITEMV1", "FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA25.00", "FTCLOSE"}));
  // The user is told about the open receipt, but the new one is still sent in full. The refusal 42
  // of the old close is not shown; taken for the answer to FTUID, it would have stopped the new
  // receipt.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Doklad je otvorený!\r\nSkúste doklad poslať znova."}));
}

// A register slow to answer that close: its answer comes only after the 3.7-second wait. It
// is still read as the close's answer, and the new receipt goes out whole.
TEST_F(FiskalProTest, LateAnswerToClosingALeftOpenReceiptIsStillReadAsItsOwn) {
  std::atomic<bool> wait_over{false};
  int tenths = 0;
  std::chrono::milliseconds last{0};
  // The hook receives the total time slept, so one step is the difference from the last call. It
  // counts steps of 100 ms, and after 37 of them, 3.7 seconds, the first step of another length
  // marks the end of the wait.
  clock.on_sleep = [&](std::chrono::milliseconds slept) {
    if (slept - last == std::chrono::milliseconds(100))
      ++tenths;
    else if (tenths >= 37)
      wait_over = true;
    last = slept;
  };
  int closes = 0;
  serve([&](const std::string& command) {
    if (command == "FRSTAT") return Reply{{std::string("\x07") + "1000000"}};
    // Holds back the answer to the old receipt's close alone. The loop sleeps in real time and
    // does not move the paced clock that it is waiting for.
    if (command == "FTCLOSE" && ++closes == 1) {
      while (!wait_over) std::this_thread::sleep_for(std::chrono::microseconds(100));
      return ScriptedRegister::code(42);
    }
    return ScriptedRegister::code(6);
  });
  small_sale();
  run("VX520");
  // The same commands as with a prompt answer: the delay must neither drop a command nor repeat
  // one.
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT", "FTCLOSE", "FTUIDP240001-05032024140709", "FTOPEN0",
                                       "FTEXTPokladniční doklad P240001", "FITEMA25.00", "FITEMTStierač", "FITEMQ2.00",
                                       "FITEMV1", "FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYA25.00", "FTCLOSE"}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Doklad je otvorený!\r\nSkúste doklad poslať znova."}));
}

// A reply that comes only after the first pass of polls is read in the second pass and
// judged for its own frame: the refusal stops the receipt there.
TEST_F(FiskalProTest, LateReplyIsJudgedForItsOwnFrame) {
  std::atomic<bool> second_pass{false};
  std::chrono::milliseconds last{0};
  // A single step of 1.4 seconds or more is the pause between two passes; the polls within a pass
  // are shorter. The held answer is therefore released once the first pass has ended in silence.
  clock.on_sleep = [&](std::chrono::milliseconds slept) {
    if (slept - last >= std::chrono::milliseconds(1400)) second_pass = true;
    last = slept;
  };
  serve([&second_pass](const std::string& command) {
    if (command != "FITEMTStierač") return accepting(command);
    while (!second_pass) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return ScriptedRegister::code(27);
  });
  small_sale();
  // Fifty polls keep the first pass short.
  run("VX520", "NUMBERCYCLE=50\r\n");
  const Commands sent = reg->commands();
  ASSERT_GE(sent.size(), 2u);
  // The refused command must be the last one before the close. If the late answer were credited to
  // the next command, FITEMQ would stand here instead.
  EXPECT_EQ(sent[sent.size() - 2], "FITEMTStierač");
  EXPECT_EQ(sent.back(), "FTCLOSE");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Neplatný index DPH!"}));
}

// Two bytes that are no known answer are reported to the user but not treated as a refusal, unlike
// code 27, which ends the receipt early.
TEST_F(FiskalProTest, GarbageOfTwoBytesInformsAndTheReceiptGoesOn) {
  serve([](const std::string& command) {
    if (command ==
        "FITEMT"
        "Stierač")
      return Reply{{"zz"}};
    return accepting(command);
  });
  small_sale();
  run("VX520");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Unknow error: "}));
  EXPECT_EQ(reg->commands().back(), "FTCLOSE");
}

TEST_F(FiskalProTest, SilentRegisterFailsTheStatusTestInBoundedTime) {
  serve([](const std::string&) { return ScriptedRegister::silence(); });
  small_sale();
  run("VX520");
  // A failed status test ends the conversation before FTUID, so no receipt is begun on a register
  // that does not answer.
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT"}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Fiškálny modul nekomunikuje!\r\nZmeňte parametre nastavenia!"}));
  // Two pauses and two passes of polls, each pass ending after 10 seconds.
  EXPECT_LE(clock.slept(), std::chrono::seconds(23));
}

TEST_F(FiskalProTest, DroppedConnectionEndsTheReceiptQuickly) {
  serve([](const std::string& command) {
    // The connection is dropped together with an accepting answer, so FTUID itself succeeds and
    // the loss shows on a later command.
    if (command.rfind("FTUID", 0) == 0) return Reply{{std::string("\x06\x06\x00", 3)}, true};
    return accepting(command);
  });
  small_sale();
  run("VX520");
  // Eleven commands follow FTUID in this sale. If each waited two passes of 10 seconds, as the
  // silent status test does, the total would be over 200 seconds.
  EXPECT_LE(clock.slept(), std::chrono::seconds(60));
  // The document is untouched: the drivers report only to the user.
  EXPECT_EQ(guid(), "");
}

class RefusedConnectionTest : public FiskalProTest, public ::testing::WithParamInterface<const char*> {};

// No register is started, so the settings are written here and not through run(), which asks the
// register for its port.
TEST_P(RefusedConnectionTest, IsToldAndNothingElse) {
  host.tc.iNarodSpec = national_variant::czech;
  small_sale();
  device(GetParam());
  ini("TCP/IP=127.0.0.1\r\nPORT/IP=1\r\n");
  zapisfiskal(context, document(), devices);
  // The Czech variant matters for the T6, where a cash sale turns into a card payment. A single
  // box shows that neither its prompt nor its result appears once the connection has failed.
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "chyba LAN spojenia");
  EXPECT_EQ(host.ui.boxes()[0].title, "FiskalPro");
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::stop_icon);
}

INSTANTIATE_TEST_SUITE_P(Registers, RefusedConnectionTest, ::testing::Values("VX520", "FPN5", "FPT6"));

class N5Test : public FiskalProTest {};

TEST_F(N5Test, HeldBackRoundingGoesAsPaymentRoundingAndTheReceiptIdIsStored) {
  serve([](const std::string& command) {
    if (command == "FTDOCINFO")
      return Reply{{std::string("\x06\x06\x00", 3) + "1\r\n2\r\n3\r\n4\r\n5\r\nO-7F3A-22\r\n"}};
    return accepting(command);
  });
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  rounding(d("-0.01"));
  run("FPN5", "NO_ROUNDING=1\r\nTEST_STAVU_TM=NO\r\n");
  const Commands sent = reg->commands();
  const Commands tail(sent.end() - 8, sent.end());
  // Without the status command the order is FTUID, FTOPEN, FTEXT and then the first item's amount,
  // at index 3.
  EXPECT_EQ(sent[3], "FITEMA25.01");
  EXPECT_EQ(tail, (Commands{"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD-0.01", "FPAYA25.00", "FTCLOSE", "FTDOCINFO",
                            "FTCLOSE"}));
  EXPECT_EQ(guid(), "O-7F3A-22");
}

// Without NO_ROUNDING the cent is taken off the item, 25.01 - 0.01 = 25.00. The register still
// offers an id after the refusal, and it must not reach the document, because the receipt was not
// completed.
TEST_F(N5Test, RoundingModeZeroFoldsAndARefusedItemStoresNoId) {
  serve([](const std::string& command) {
    if (command == "FITEMV1") return ScriptedRegister::code(27);
    if (command == "FTDOCINFO") return Reply{{std::string("\x06\x06\x00", 3) + "1\n2\n3\n4\n5\nO-BAD-ID\n"}};
    return accepting(command);
  });
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  rounding(d("-0.01"));
  // Another spelling of the key, which leads to the same driver as FPN5.
  run("fp_n5", "TEST_STAVU_TM=NO\r\n");
  const Commands sent = reg->commands();
  EXPECT_EQ(sent[3], "FITEMA25.00");
  EXPECT_EQ(Commands(sent.end() - 3, sent.end()), (Commands{"FTCLOSE", "FTDOCINFO", "FTCLOSE"}));
  EXPECT_EQ(guid(), "");
}

class T6Test : public FiskalProTest {};

// The cash sale goes out as a card payment: FPAYI2 instead of FPAYI1, and FPAYC with the variable
// symbol 123. The rounding is folded into the first item, 121.00 - 0.04 = 120.96, which with the
// sticker's 10.00 makes the total of 130.96.
TEST_F(T6Test, CzechCashSaleBecomesACardPaymentWithLogAndTerminalWait) {
  int polls = 0;
  serve([&polls](const std::string& command) {
    if (command == "FRSTAT") return Reply{{ready_status}};
    // The first FTCLOSE ends the receipt and the later ones are polls. The count passes 3 at the
    // fourth close, which is the third poll; the two polls before it get code 6 and the wait goes
    // on.
    if (command == "FTCLOSE" && ++polls > 3) return Reply{{std::string("\x01\x11\x06", 3)}};
    return ScriptedRegister::code(6);
  });
  host.tc.iNarodSpec = national_variant::czech;
  // The 21 % item is sent with VAT index 1 and the zero-rated one with index 4.
  host.tc.ats_dph = {Decimal(), Decimal(21), Decimal(15), Decimal(10), Decimal(), Decimal()};
  host.tc.cfn_root = "/" + (host.folder.path() / "root").string();
  header("P", d("130.96"));
  set_header("varib_sym", Value("123"));
  item({"Olej", Decimal(1), d("100.00"), d("21.00"), Decimal(21)});
  item({"Nálepka", Decimal(1), d("10.00"), d("0.00"), Decimal(0)});
  rounding(d("-0.04"));  // folded: more than 0.03
  run("CZFISKALPRO");
  const Commands sent = reg->commands();
  const Commands receipt{"FRSTAT",       "FTUIDP240001-05032024140709",
                         "FTOPEN0",      "FTEXTPokladní doklad P240001",
                         "FITEMA120.96", "FITEMTOlej",
                         "FITEMQ1.00",   "FITEMV1",
                         "FITEMA10.00",  "FITEMTNálepka",
                         "FITEMQ1.00",   "FITEMV4",
                         "FTOTA130.96",  "FPAYRPlatobné karty",
                         "FPAYI2",       "FPAYA130.96",
                         "FPAYC123",     "FTEXT",
                         "FTCLOSE"};
  ASSERT_GE(sent.size(), receipt.size());
  // The polls follow the receipt, so its commands are compared as a prefix and the rest is counted
  // below.
  EXPECT_EQ(Commands(sent.begin(), sent.begin() + receipt.size()), receipt);
  // The terminal reported the payment on the third poll.
  EXPECT_EQ(sent.size(), receipt.size() + 3);
  // The second byte, 0x11, is shown as the decimal 17 directly after the 1 of the first byte, and
  // the third as 6.
  EXPECT_EQ(host.ui.boxes().back().text, "Platba kartou OK\n 117 6");
  // The frame log holds what went out up to the close, then one line feed.
  std::string record;
  // The log is compared as raw frames. It begins with the status command and leaves out the polls
  // that follow the receipt's close.
  for (const std::string& command : receipt) record += fiskalpro::frame(command);
  const std::string log = io::read_file((host.folder.path() / "root/SYSTEM/112/Fiskal/PT2024031.LOG").string());
  EXPECT_EQ(log, record + "\n");
}

TEST_F(T6Test, SlovakRoundingModeTwoSendsPaymentRoundingAndPaymentsCarryTheirReference) {
  serve(accepting);
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(20)});
  rounding(d("-0.01"));
  run("FPT6", "NO_ROUNDING=2\r\nTEST_STAVU_TM=NO\r\n");
  const Commands sent = reg->commands();
  // The payment rounding stands between the tender index and the amount. Unlike the N5, this
  // conversation ends at the close and does not ask for a receipt id.
  EXPECT_EQ(Commands(sent.end() - 6, sent.end()),
            (Commands{"FTOTA25.00", "FPAYRHotovosť", "FPAYI1", "FPAYD-0.01", "FPAYA25.00", "FTCLOSE"}));
}

// The settings are those of the Slovak case above, but the cash has moved to the card, so the cent
// goes into the item: 25.01 - 0.01 = 25.00.
TEST_F(T6Test, CzechRoundingHeldBackIsFoldedWhenCashMovesToTheCard) {
  serve([](const std::string& command) {
    if (command == "FTCLOSE") return Reply{{std::string("\x01\x12\x06", 3)}};
    return accepting(command);
  });
  host.tc.iNarodSpec = national_variant::czech;
  header("P", d("25.00"));
  item({"Stierač", Decimal(1), d("20.84"), d("4.17"), Decimal(21)});
  rounding(d("-0.01"));
  run("FPT6", "NO_ROUNDING=2\r\nTEST_STAVU_TM=NO\r\n");
  const Commands sent = reg->commands();
  EXPECT_EQ(sent[3], "FITEMA25.00");
  // The second byte of the answer, 0x12, is 18 in decimal and reads as 118 after the leading 1.
  EXPECT_EQ(host.ui.boxes().back().text, "Platba kartou zamítnuta\n 118 6");
}

// The third status flag reports a Z report that is due. Unlike the flag for an open receipt, after
// which the document is still sent, this one ends the conversation, so FRSTAT is the only command.
TEST_F(T6Test, DueZReportStopsBeforeTheReceipt) {
  serve([](const std::string& command) {
    if (command == "FRSTAT") return Reply{{std::string("\x07") + "0010000"}};
    return accepting(command);
  });
  small_sale();
  run("FPT6");
  EXPECT_EQ(reg->commands(), (Commands{"FRSTAT"}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Je treba urobiť Z report!"}));
}

}  // namespace
}  // namespace dilna::testing
