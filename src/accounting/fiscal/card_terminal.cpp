/*
 * Watches a card payment on the terminal and turns its last reply into a text for the operator.
 * wait_for_card_payment sends the same request over the open socket until a verdict arrives or the
 * polls run out, then passes the last reply to card_payment_outcome. Nothing is returned to the
 * caller; the result is only shown.
 */
#include "accounting/fiscal/card_terminal.h"

#include "accounting/fiscal/fiskalpro_link.h"
#include "base/text.h"
#include "host/context.h"

namespace dilna {

namespace {

// With a one-second sleep after each poll without a verdict, the loop gives up after at least 30
// seconds, plus the time spent receiving.
constexpr int polls = 30;
constexpr std::string_view title = "FiskalPro T6";

// Positions count from 1, and 0 must not be passed. A byte beyond the end reads as 0, so short
// replies need no check; the unsigned cast keeps bytes from 128 up positive.
int byte_at(const std::string& reply, std::size_t position) {
  return position <= reply.size() ? static_cast<unsigned char>(reply[position - 1]) : 0;
}

std::string two_digits(int value) {
  if (value >= 100) return "**";
  return text::padded_left(std::to_string(value), 2);
}

}  // namespace

std::string card_payment_outcome(const std::string& reply, const std::string& error_text, int error_number) {
  if (reply.empty()) return text::trim(error_text) + "\n" + std::to_string(error_number) + " - kod chyby";
  const int second = byte_at(reply, 2);
  const int third = byte_at(reply, 3);
  const auto either = [&](int code) { return second == code || third == code; };
  std::string first;
  // Success needs both bytes, the other verdicts only one of them. Acceptance is tested before
  // refusal, so it wins when the two bytes disagree.
  if (second == fiskalpro::reply_code::success && third == fiskalpro::reply_code::success)
    first = "Stav OK";
  else if (either(fiskalpro::reply_code::card_accepted))
    first = "Platba kartou OK";
  else if (either(fiskalpro::reply_code::card_refused))
    first = "Platba kartou zamítnuta";
  else if (either(fiskalpro::reply_code::card_payment_running))
    first = "Čeka na platbu kartou";
  else
    first = "??";
  return first + "\n" + two_digits(byte_at(reply, 1)) + two_digits(second) + two_digits(third);
}

void wait_for_card_payment(Context& context, const FiscalContext& settings, FiscalDevices& devices) {
  context.ui.message_box(
      {"Zaplatit kartou a stisknout OK", box_style::information_icon, std::string(title), std::chrono::seconds(25)});
  const std::string wait_text(context.goTC.iNarodSpec == national_variant::slovak ? fiskalpro::slovak_wait_line
                                                                                  : fiskalpro::czech_wait_line);
  const std::string closing = fiskalpro::frame("FTCLOSE");
  std::string reply;
  for (int poll = 1; poll <= polls; ++poll) {
    devices.socket.send(closing);
    // Each receive replaces the last: the poll's reply is what its last receive brought.
    reply.clear();
    fiskalpro::poll_until(context, devices.socket, settings.NUMB_CYCL, 3, reply, fiskalpro::Keep::last_receive);
    // Only the second byte ends the loop; the third counts only in the outcome text.
    const int code = byte_at(reply, 2);
    if (code == fiskalpro::reply_code::card_accepted || code == fiskalpro::reply_code::card_refused) break;
    if (devices.status) devices.status->show(wait_text + " (" + std::to_string(poll) + ")");
    context.clock.sleep(std::chrono::seconds(1));
  }
  if (devices.status) devices.status->clear();
  // After the last poll without a verdict the box still appears, showing that poll's reply, or the
  // socket's last error when it brought nothing.
  context.ui.message_box(
      {card_payment_outcome(reply, devices.socket.last_error_text(), devices.socket.last_error_number()),
       box_style::information_icon, std::string(title), std::chrono::seconds(15)});
}

}  // namespace dilna
