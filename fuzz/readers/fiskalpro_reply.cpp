// A FiskalPro register's TCP reply: its code, its status answer and its receipt-id answer.
#include <string_view>

#include "accounting/fiscal/fiskalpro_link.h"
#include "base/text.h"
#include "fuzz/readers.h"

void dilna::fuzz::fiskalpro_reply(std::string_view input) {
  using namespace dilna::fiskalpro;
  const std::string_view reply = input;
  (void)meaning_of(reply_code_of(reply));
  (void)register_status_of(reply);
  if (const auto id = receipt_id_of(reply)) dilna::fuzz::expect(dilna::text::length(*id) > 3);
}
