#pragma once
// The T6 as a card-payment terminal: after a receipt with a card part the customer pays on
// the terminal, and the driver watches it until it reports the payment accepted or refused.
#include <string>

#include "accounting/fiscal/fiscal_context.h"

namespace dilna {

struct Context;

// Prompts, polls the terminal on the receipt's open connection and shows the outcome.
// Nothing is stored and the connection stays open.
void wait_for_card_payment(Context& context, const FiscalContext& settings, FiscalDevices& devices);

// The outcome box's text for the terminal's last reply: a verdict line, then the reply's first
// three bytes as two-digit numbers ("**" from 100 on). An empty reply shows the connection's
// last error instead.
std::string card_payment_outcome(const std::string& reply, const std::string& error_text, int error_number);

}  // namespace dilna
