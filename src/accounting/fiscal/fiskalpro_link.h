#pragma once
// The wire level of the FiskalPro registers: command frames with their checksum, paced reply
// polls, and the reply reader that judges each reply and tells the driver whether to go on.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "base/decimal.h"
#include "host/user_interface.h"

namespace dilna {

struct Context;

namespace fiskalpro {

// The command text in Windows-1250, cut so that the frame's length byte holds it.
std::string command_bytes(std::string_view command);
// Exclusive or of all bytes.
unsigned char lrc(std::string_view bytes);
// 01 01 00, the length, the command text and its checksum.
std::string frame(std::string_view command);
// An amount as the registers read it: two decimals, ".", a leading "-" when negative.
std::string amount(const Decimal& value);

// A receive loop polls at this pace, so that a count of polls stands for time, and ends
// after `longest_loop` however many polls are left.
inline constexpr std::chrono::milliseconds poll_pace{2};
inline constexpr std::chrono::seconds longest_loop{10};
// Receiving goes on while bytes keep coming with pauses no longer than this.
inline constexpr std::chrono::milliseconds drain_quiet{100};

// What a receive loop keeps: everything that arrives, or only what its last receive brought.
enum class Keep { everything, last_receive };
// Polls up to `polls` times until `held` holds `enough` bytes, and always at least once, even
// when `held` already holds them: the answer to the frame just sent must leave the socket
// now, or it would be read as the answer to the next frame.
void poll_until(Context& context, io::TcpClient& socket, int polls, std::size_t enough, std::string& held,
                Keep keep = Keep::everything);
// Receives and appends while bytes keep coming.
void drain(Context& context, io::TcpClient& socket, std::string& held);

// Reply codes that the drivers read.
namespace reply_code {
inline constexpr int success = 6;
inline constexpr int card_payment_running = 16;
inline constexpr int card_accepted = 17;
inline constexpr int card_refused = 18;
}  // namespace reply_code

inline constexpr std::string_view box_title = "Test stavu FiskalPro";
inline constexpr std::chrono::seconds box_timeout{9};

// The status line while a register works: Slovak, or the Czech words of the T6 as a terminal.
inline constexpr std::string_view slovak_wait_line = "Čakajte prosím, komunikujem s tlačiarňou.";
inline constexpr std::string_view czech_wait_line = "Čekajte prosím, komunikuji s terminálem.";

// "chyba LAN spojenia": the register cannot be reached.
void tell_no_connection(Context& context);

// What a reply says, read from its bytes alone.
// The reply code: the second byte of a reply of three bytes or more.
std::optional<int> reply_code_of(std::string_view reply);

// The register's answer to "FRSTAT", by the digits at its fixed positions.
struct RegisterStatus {
  char receipt = '\0';  // '1' a receipt is open, '2' one is in its payments
  bool z_report_due = false;
  bool training = false;
  bool paper_out = false;
};
// Nothing when the register did not answer: no bytes, or a first byte below 7.
std::optional<RegisterStatus> register_status_of(std::string_view reply);

// The receipt id in the answer to "FTDOCINFO": the last of more than five lines, read from
// Windows-1250 and trimmed, when it is longer than three characters.
std::optional<std::string> receipt_id_of(std::string_view reply);

// The reply reader of the VX520 and N5: one run's step flag and last reply.
class JudgedLink {
 public:
  JudgedLink(Context& context, const FiscalContext& settings, io::TcpClient& socket)
      : context_(context), settings_(settings), socket_(socket) {}

  // Closes any earlier connection and opens one; shows "chyba LAN spojenia" on failure.
  bool connect();
  // Sends one command and judges its reply (fis_fm_answer). `receipt_close` marks the
  // receipt's own closing frame, whose refusal is shown when no step failed before it.
  void answer(std::string_view command, bool receipt_close = false);
  // The status test before a receipt.
  void status_test();

  bool llOK = true;
  std::string PomLcReceive;

 private:
  void read_reply(bool closing);
  void judge_code(bool closing, bool receipt_close, bool ok_before);
  void close_open_receipt(std::string_view message);
  void show(std::string_view text, int icon = box_style::information_icon);

  Context& context_;
  const FiscalContext& settings_;
  io::TcpClient& socket_;
};

// The text of a reply code, and whether it stops the receipt; no code at all is "Unknow
// error: " with nothing after it.
struct CodeMeaning {
  std::string text;
  bool stops = false;
};
CodeMeaning meaning_of(std::optional<int> code);

}  // namespace fiskalpro
}  // namespace dilna
