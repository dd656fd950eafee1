// The Varos print manager's answer files: the status answer and the receipt answer.
#include <string_view>

#include "accounting/fiscal/varos_driver.h"
#include "fuzz/readers.h"

void dilna::fuzz::varos_answer(std::string_view input) {
  const std::string_view answer = input;
  (void)dilna::varos_status_word(answer);
  (void)dilna::varos_receipt_answer(answer);
}
