// The fleet service's answer whether it holds a billing of an invoice, and its archived copy:
// the copy reads again with the same answer, and only the exact answer means "not billed".
#include <string_view>

#include "base/text.h"
#include "distributors/fleet/allow_unbilling.h"
#include "fuzz/readers.h"

void dilna::fuzz::fleet_reply(std::string_view input) {
  using namespace dilna;
  const UnbillingReply read = read_unbilling_reply(input);
  if (read.answer == UnbillingAnswer::not_billed)
    expect(text::upper(read.archived).find("<EXISTUJEFAKTURACE>FALSE</EXISTUJEFAKTURACE>") != std::string::npos);
  if (read.archived.empty()) {
    expect(read.answer == UnbillingAnswer::no_error_element);
    return;
  }
  const UnbillingReply again = read_unbilling_reply(read.archived);
  expect(again.archived == read.archived && again.answer == read.answer);
}
