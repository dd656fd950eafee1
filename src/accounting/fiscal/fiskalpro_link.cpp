/*
 * Frames commands for a networked register, collects its replies and judges them.
 * JudgedLink::connect opens the socket; answer then sends a command, read_reply gathers the bytes
 * into PomLcReceive, and judge_code turns the reply code into a message and the state of llOK.
 * "FRSTAT" is the exception: its reply has another layout, which status_test interprets. The free
 * functions build frames and parse replies without touching the link's state, while poll_until and
 * drain bound every receive loop in time.
 */
#include "accounting/fiscal/fiskalpro_link.h"

#include <map>
#include <vector>

#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"

namespace dilna::fiskalpro {

namespace {

// The frame gives the length in a single byte, so a longer command could not be described.
constexpr std::size_t longest_command = 255;

// The register's code table.
const std::map<int, CodeMeaning>& code_table() {
  static const std::map<int, CodeMeaning> table = {
      {1, {"Paper out!", true}},
      {2, {"Paper error!", true}},
      {3, {"FM error!", true}},
      {4, {"Chyba komunikace!", true}},
      {5, {"Zrušený poslední doklad!", true}},
      {7, {"Je potřeba udělat Z report!", true}},
      {8, {"Je potřeba otevřít den!", true}},
      {10, {"Chyba při nastavení času!", true}},
      {11, {"Čas už byl nastaven¨!", true}},
      {12, {"Příkaz není povolen!", true}},
      {13, {"Chyba příkazu master reset!", true}},
      {14, {"Jen jeden Z report za den!", true}},
      {15, {"Chyba platby- súčet položiek sa nerovná sume totalu.!", true}},
      {16, {"Probíhá platba kartou!", true}},
      {17, {"Platba kartou akceptována!", false}},
      {18, {"Platba kartou zamítnuta!", false}},
      {20, {"Chyba fiskalizace!", true}},
      {27, {"Neplatný index DPH!", true}},
      {28, {"Neexistují data pro zadaný interval nebo konflikt DPH za vybrané období!", true}},
      {29, {"Nelze udělat Z report v testovacím módu!", false}},
      {36, {"Neplatná nebo chybějící suma dokladu!", true}},
      {37, {"Ekasa je zablokována jiným chybným dokladem!", true}},
      {42, {"Ekasa je zablokována chybným dokladem!", true}},
      {43, {"Ekasa : Neplatné číslo zákazníka (od 64.301)", true}},
      {44, {"Ekasa : Neplatné ID návratu (od 64.301)", true}},
      {45, {"Ekasa : Neplatný text artiklu (od 64.301)", true}},
      {46, {"Ekasa : Neplatné referenční číslo (od 64.302)", true}},
      {47, {"Ekasa : Neplatný parametr paragonu (od 64.302)", true}},
  };
  return table;
}

// Whether a receive loop begun at `start` has run its longest.
bool too_long(const Context& context, const DateTime& start) {
  return context.clock.now().unix_seconds() - start.unix_seconds() >= longest_loop.count();
}

std::chrono::milliseconds seconds(int whole) { return std::chrono::milliseconds(whole * 1000); }

// Whether a command is the parameterless command `name`; an item text that merely contains
// the name is not.
bool is_command(std::string_view command, std::string_view name) { return command == name; }

}  // namespace

// The code is the second byte, read as unsigned so that values above 127 do not turn negative.
// Fewer than three bytes count as no code.
std::optional<int> reply_code_of(std::string_view reply) {
  if (reply.size() < 3) return std::nullopt;
  return static_cast<unsigned char>(reply[1]);
}

std::optional<RegisterStatus> register_status_of(std::string_view reply) {
  if (reply.empty() || static_cast<unsigned char>(reply[0]) < 7) return std::nullopt;
  // Positions count from 1, so at(2) is reply[1]. One beyond the end reads as NUL, which leaves
  // the flags of a short reply false.
  const auto at = [reply](std::size_t position) { return position <= reply.size() ? reply[position - 1] : '\0'; };
  return RegisterStatus{at(2), at(4) == '1', at(6) == '1', at(8) == '1'};
}

std::optional<std::string> receipt_id_of(std::string_view reply) {
  if (text::trim(reply).size() <= 4) return std::nullopt;
  std::vector<std::string> lines =
      text::split(text::replace_all(text::replace_all(reply, "\r\n", "\n"), "\r", "\n"), "\n");
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The id is the last line and is present only from six lines on: five give nothing, and with six
  // the sixth is taken if it has more than three characters.
  if (lines.size() <= 5) return std::nullopt;
  std::string id = codepage::from_cp1250(text::trim(lines.back()));
  if (text::length(id) <= 3) return std::nullopt;
  return id;
}

std::string command_bytes(std::string_view command) {
  std::string bytes = codepage::to_cp1250(command);
  // The cut follows the conversion, so it counts the bytes sent and cannot split a UTF-8
  // character.
  if (bytes.size() > longest_command) bytes.resize(longest_command);
  return bytes;
}

unsigned char lrc(std::string_view bytes) {
  unsigned char sum = 0;
  for (char c : bytes) sum ^= static_cast<unsigned char>(c);
  return sum;
}

std::string frame(std::string_view command) {
  const std::string bytes = command_bytes(command);
  // The braces build the string from single characters, which keeps the zero byte. "FRSTAT" is
  // framed as 01 01 00 06, its six bytes, and the check byte 06; the check covers the command
  // only, not the four leading bytes.
  std::string result{'\x01', '\x01', '\x00', static_cast<char>(bytes.size())};
  result += bytes;
  result += static_cast<char>(lrc(bytes));
  return result;
}

std::string amount(const Decimal& value) { return value.to_string(2); }

// Receives at least once, then stops at whichever comes first: the poll count, enough bytes, a
// closed socket or the time limit. The caller must look at `held` to learn which. With
// Keep::last_receive each receive replaces the one before, even when it is empty.
void poll_until(Context& context, io::TcpClient& socket, int polls, std::size_t enough, std::string& held, Keep keep) {
  const DateTime start = context.clock.now();
  for (int poll = 1;; ++poll) {
    const std::string got = socket.receive();
    if (keep == Keep::last_receive) held.clear();
    held += got;
    if (poll >= polls || held.size() >= enough || !socket.is_open() || too_long(context, start)) return;
    // Sleeps only after an empty receive, so that a reply arriving in pieces is read without
    // delay.
    if (got.empty()) context.clock.sleep(poll_pace);
  }
}

void drain(Context& context, io::TcpClient& socket, std::string& held) {
  const DateTime start = context.clock.now();
  std::chrono::milliseconds quiet{0};
  while (quiet < drain_quiet && !too_long(context, start)) {
    const std::string got = socket.receive();
    if (!got.empty()) {
      held += got;
      // Any data restarts the quiet period; the loop ends only after an unbroken silence of
      // drain_quiet, a closed socket or the time limit.
      quiet = std::chrono::milliseconds{0};
      continue;
    }
    if (!socket.is_open()) break;
    context.clock.sleep(poll_pace);
    quiet += poll_pace;
  }
}

// A code outside the table, such as 6, or none at all gives a message that does not stop the run.
CodeMeaning meaning_of(std::optional<int> code) {
  if (code) {
    const auto found = code_table().find(*code);
    if (found != code_table().end()) return found->second;
  }
  return {"Unknow error: " + (code ? std::to_string(*code) : std::string()), false};
}

void tell_no_connection(Context& context) {
  context.ui.message_box({"chyba LAN spojenia", box_style::stop_icon, "FiskalPro", box_timeout});
}

bool JudgedLink::connect() {
  socket_.set_buffer_size(5000);
  if (socket_.open(settings_.TCP_IP, settings_.PORT_IP, std::chrono::seconds(9))) return true;
  tell_no_connection(context_);
  return false;
}

void JudgedLink::show(std::string_view text, int icon) {
  context_.ui.message_box({std::string(text), icon, std::string(box_title), box_timeout});
}

void JudgedLink::read_reply(bool closing) {
  const auto pause = settings_.time_wait();
  // With the default wait of 0.4 seconds a plain command is read after 0.4 seconds and, if nothing
  // came, again after 1.4 more; a closing command gets 1.4 and then 3.4.
  context_.clock.sleep(pause + (closing ? seconds(1) : seconds(0)));
  // Three bytes are the least from which reply_code_of reads a code; drain fetches the rest, which
  // would otherwise be taken for the next command's reply.
  poll_until(context_, socket_, settings_.NUMB_CYCL, 3, PomLcReceive);
  if (PomLcReceive.empty()) {
    context_.clock.sleep(pause + (closing ? seconds(3) : seconds(1)));
    poll_until(context_, socket_, settings_.NUMB_CYCL, 3, PomLcReceive);
  }
  if (!PomLcReceive.empty()) drain(context_, socket_, PomLcReceive);
}

void JudgedLink::answer(std::string_view command, bool receipt_close) {
  // A command this short is not sent, and llOK and the last reply stay as they were.
  if (text::trim(command).size() < 4) return;
  const bool closing = is_command(command, "FTCLOSE");
  // Kept from before the exchange, because judge_code sets llOK on a close and still has to know
  // whether the run was good until then.
  const bool ok_before = llOK;
  socket_.send(frame(command));
  PomLcReceive.clear();
  read_reply(closing);
  if (is_command(command, "FRSTAT")) return;  // judged by status_test
  judge_code(closing, receipt_close, ok_before);
}

void JudgedLink::judge_code(bool closing, bool receipt_close, bool ok_before) {
  const std::optional<int> code = reply_code_of(PomLcReceive);
  if (closing) {
    // A closing command counts as done whatever the register answers; but a receipt that it
    // refuses to close is not on the register, so its user hears of it.
    llOK = true;
    // After an earlier failure the refusal is not told again, and codes whose meaning does not
    // stop stay silent here.
    if (receipt_close && ok_before && code && *code != reply_code::success &&
        *code != reply_code::card_payment_running) {
      const CodeMeaning meaning = meaning_of(code);
      if (meaning.stops) show(meaning.text);
    }
    return;
  }
  // A missing code does not equal success, so silence from the register falls through to the
  // message below.
  if (code == reply_code::success) {
    llOK = true;
    return;
  }
  const CodeMeaning meaning = meaning_of(code);
  show(meaning.text);
  // Code 1 clears llOK, while 18 is shown but leaves it as it was.
  if (meaning.stops) llOK = false;
}

void JudgedLink::close_open_receipt(std::string_view message) {
  // Sent directly and not through answer, which would clear the status bytes in PomLcReceive and
  // judge the close.
  socket_.send(frame("FTCLOSE"));
  show(std::string(message) + "\r\nSkúste doklad poslať znova.");
  for (int i = 0; i < 37; ++i) context_.clock.sleep(std::chrono::milliseconds(100));
  // The close's own answer is awaited beyond the status already held, and read whole: a
  // register slow to answer would otherwise have it taken for the answer to the next frame.
  const std::size_t status_bytes = PomLcReceive.size();
  // The limit counts the bytes already held: with a status of 8 bytes the poll goes on until 11
  // are there.
  poll_until(context_, socket_, settings_.NUMB_CYCL, status_bytes + 3, PomLcReceive);
  if (PomLcReceive.size() > status_bytes) drain(context_, socket_, PomLcReceive);
}

void JudgedLink::status_test() {
  answer("FRSTAT");
  const std::optional<RegisterStatus> status = register_status_of(PomLcReceive);
  // Without a readable status there is nothing to test, so the run stops here.
  if (!status) {
    show("Fiškálny modul nekomunikuje!\r\nZmeňte parametre nastavenia!", box_style::exclamation_icon);
    llOK = false;
    return;
  }
  // An open receipt is closed and told but does not clear llOK by itself; training mode and
  // missing paper do, and both are reported if both apply.
  if (status->receipt == '1')
    close_open_receipt("Doklad je otvorený!");
  else if (status->receipt == '2')
    close_open_receipt("Doklad je v platbách!");
  if (status->training) {
    show("Fiskal je v tréningovom móde!");
    llOK = false;
  }
  if (status->paper_out) {
    show("Paper out!");
    llOK = false;
  }
}

}  // namespace dilna::fiskalpro
