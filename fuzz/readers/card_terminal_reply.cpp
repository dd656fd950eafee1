// The card terminal's last reply as the outcome box shows it: a verdict line of its own, then
// the reply's first three bytes as two-digit numbers.
#include <string>
#include <string_view>

#include "accounting/fiscal/card_terminal.h"
#include "base/text.h"
#include "fuzz/readers.h"

void dilna::fuzz::card_terminal_reply(std::string_view input) {
  using namespace dilna;
  const std::string reply(input);
  const std::string outcome = card_payment_outcome(reply, "connection reset", 104);
  const auto line_end = outcome.find('\n');
  expect(line_end != std::string::npos && outcome.find('\n', line_end + 1) == std::string::npos);
  if (reply.empty()) {
    expect(outcome == "connection reset\n104 - kod chyby");
    return;
  }
  const std::string verdict = outcome.substr(0, line_end);
  expect(verdict == "Stav OK" || verdict == "Platba kartou OK" || verdict == "Platba kartou zamítnuta" ||
         verdict == "Čeka na platbu kartou" || verdict == "??");
  const std::string codes = outcome.substr(line_end + 1);
  expect(codes.size() == 6 && codes.find_first_not_of(" 0123456789*") == std::string::npos);
}
