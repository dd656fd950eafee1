// The T6 as the card-payment terminal: what the wait after a receipt shows for each answer of
// the terminal, how often it asks, and when it does not wait at all.
#include <gtest/gtest.h>

#include "accounting/fiscal/fiskalpro_link.h"
#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

using Commands = std::vector<std::string>;
using Reply = ScriptedRegister::Reply;

class CardTerminalTest : public FiscalTest {
 protected:
  void SetUp() override {
    FiscalTest::SetUp();
    host.tc.iNarodSpec = national_variant::czech;
    host.tc.ats_dph = {Decimal(), Decimal(21), Decimal(15), Decimal(10), Decimal(), Decimal()};
    host.tc.cfn_root = "/" + (host.folder.path() / "root").string();
    devices.status = &status;
  }
  // A register that accepts the receipt and answers every "FTCLOSE" as the terminal does.
  void terminal(const Reply& on_close) {
    reg = std::make_unique<ScriptedRegister>([on_close](const std::string& command) {
      if (command == "FRSTAT") return Reply{{std::string("\x07") + "0000000"}};
      if (command == "FTCLOSE") return on_close;
      return ScriptedRegister::code(6);
    });
  }
  void run(const std::string& extra = "") {
    device("FPT6");
    ini("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg->port()) + "\r\nTEST_STAVU_TM=NO\r\n" + extra);
    zapisfiskal(context, document(), devices);
  }
  // A Czech sale of 121.00 paid in cash, so the terminal takes it as a card payment.
  void cash_sale() {
    header("P", d("121.00"));
    item({"Olej", Decimal(1), d("100.00"), d("21.00"), Decimal(21)});
  }
  long closes() const {
    const Commands sent = reg->commands();
    return std::count(sent.begin(), sent.end(), std::string("FTCLOSE"));
  }
  // The status lines of the polls: the wait's text and the poll's number in parentheses. The
  // receipt's one item is numbered the same way before them.
  std::vector<std::string> poll_lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : status.lines)
      if (line.ends_with(")") && line.find(". (") != std::string::npos) lines.push_back(line);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
  long pauses() const { return static_cast<long>(poll_lines().size()); }

  std::unique_ptr<ScriptedRegister> reg;
  RecordedStatus status;
};

struct AnswerCase {
  std::string answer;  // to every "FTCLOSE"
  long polls;          // after the receipt's own close
  std::string shown;
};

class TerminalAnswerTest : public CardTerminalTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TerminalAnswerTest, EndsInItsMessage) {
  const AnswerCase& c = GetParam();
  terminal(Reply{{c.answer}});
  cash_sale();
  run();
  EXPECT_EQ(closes(), 1 + c.polls);
  EXPECT_EQ(pauses(), c.polls == 1 ? 0 : c.polls);
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes().back().text, c.shown);
  EXPECT_EQ(host.ui.boxes().back().title, "FiskalPro T6");
  EXPECT_EQ(host.ui.boxes().back().timeout, std::chrono::milliseconds(15000));
  EXPECT_EQ(status.lines.back(), "(cleared)");
}

INSTANTIATE_TEST_SUITE_P(Answers, TerminalAnswerTest,
                         ::testing::Values(
                             // Still paying after 30 polls: each poll is followed by its pause, the last one too.
                             AnswerCase{"\x01\x10\x06", 30, "Čeka na platbu kartou\n 116 6"},
                             // A refusal ends the polling at once, without a pause.
                             AnswerCase{"\x01\x12\x06", 1, "Platba kartou zamítnuta\n 118 6"},
                             // Only byte 2 decides the end; byte 3 still names the result.
                             AnswerCase{"\x01\x06\x11", 30, "Platba kartou OK\n 1 617"},
                             AnswerCase{"\x01\x06\x06", 30, "Stav OK\n 1 6 6"},
                             // A value of 100 or more is two asterisks.
                             AnswerCase{"\x01\x64\x05", 30, "??\n 1** 5"}));

TEST_F(CardTerminalTest, ThePromptComesFirstAndThePausesAreASecondEach) {
  terminal(Reply{{"\x01\x10\x06"}});
  cash_sale();
  run();
  const auto& boxes = host.ui.boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Zaplatit kartou a stisknout OK");
  EXPECT_EQ(boxes[0].timeout, std::chrono::milliseconds(25000));
  const std::vector<std::string> lines = poll_lines();
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "Čekajte prosím, komunikuji s terminálem. (1)");
  EXPECT_EQ(lines[29], "Čekajte prosím, komunikuji s terminálem. (30)");
  // 30 pauses of a second, and the short paces of the receives while the answers come.
  EXPECT_GE(clock.slept(), std::chrono::seconds(30));
  EXPECT_LT(clock.slept(), std::chrono::seconds(60));
}

class SilentTerminalTest : public CardTerminalTest, public ::testing::WithParamInterface<Reply> {};

TEST_P(SilentTerminalTest, ShowsTheSocketsErrorInBoundedTime) {
  terminal(GetParam());
  cash_sale();
  run("NUMBERCYCLE=200\r\n");
  EXPECT_EQ(closes(), 31);
  // Nothing went wrong on the socket: its error text is empty and its number 0.
  EXPECT_EQ(host.ui.boxes().back().text, "\n0 - kod chyby");
  // The receipt's close (at most 10 s), then 30 polls of 200 paced receives and a pause.
  EXPECT_LE(clock.slept(), std::chrono::seconds(10 + 30 * 2));
}

// Silence, and two bytes followed by nothing: each receive replaces the last, so that poll's
// reply is empty too.
INSTANTIATE_TEST_SUITE_P(NoAnswer, SilentTerminalTest,
                         ::testing::Values(ScriptedRegister::silence(), Reply{{"\x01\x10"}}));

TEST_F(CardTerminalTest, ADroppedConnectionShowsItsError) {
  bool dropped = false;
  reg = std::make_unique<ScriptedRegister>([&dropped](const std::string& command) {
    if (command == "FRSTAT") return Reply{{std::string("\x07") + "0000000"}};
    if (command != "FTCLOSE") return ScriptedRegister::code(6);
    if (dropped) return ScriptedRegister::silence();
    dropped = true;
    return Reply{{"\x01\x10\x06"}, true};
  });
  cash_sale();
  run("NUMBERCYCLE=200\r\n");
  ASSERT_FALSE(devices.socket.last_error_text().empty());
  EXPECT_EQ(host.ui.boxes().back().text, text::trim(devices.socket.last_error_text()) + "\n" +
                                             std::to_string(devices.socket.last_error_number()) + " - kod chyby");
}

TEST_F(CardTerminalTest, SlovakCardPartWaitsWithTheSlovakStatusLine) {
  host.tc.iNarodSpec = national_variant::slovak;
  terminal(Reply{{"\x01\x10\x06"}});
  header("P", d("24.00"), "", d("24.00"));
  item({"Stierač", Decimal(1), d("20.00"), d("4.00"), Decimal(20)});
  run();
  // The prompt and the result are Czech in every variant; only the status line is Slovak.
  EXPECT_EQ(host.ui.boxes().front().text, "Zaplatit kartou a stisknout OK");
  EXPECT_EQ(host.ui.boxes().back().text, "Čeka na platbu kartou\n 116 6");
  const std::vector<std::string> lines = poll_lines();
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "Čakajte prosím, komunikujem s tlačiarňou. (1)");
}

struct NoCardCase {
  const char* what;
  int variant;
  const char* kind;
  int sign;
};

class NoCardPartTest : public CardTerminalTest, public ::testing::WithParamInterface<NoCardCase> {};

TEST_P(NoCardPartTest, DoesNotWait) {
  const NoCardCase& c = GetParam();
  host.tc.iNarodSpec = c.variant;
  terminal(Reply{{"\x01\x11\x06"}});
  const Decimal sign(c.sign);
  header(c.kind, d("121.00") * sign);
  item({"Olej", sign, d("100.00") * sign, d("21.00") * sign, Decimal(21)});
  run();
  for (const MessageBox& box : host.ui.boxes()) EXPECT_NE(box.text, "Zaplatit kartou a stisknout OK");
  EXPECT_LE(closes(), 1);
  EXPECT_EQ(pauses(), 0);
}

INSTANTIATE_TEST_SUITE_P(Receipts, NoCardPartTest,
                         ::testing::Values(NoCardCase{"Czech withdrawal", national_variant::czech, "V", 1},
                                           NoCardCase{"Czech negative cash receipt", national_variant::czech, "P", -1},
                                           NoCardCase{"Slovak cash sale", national_variant::slovak, "P", 1}));

}  // namespace
}  // namespace dilna::testing
