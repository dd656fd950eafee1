#pragma once
// The writers' calls of the host's numbering. The final number is taken once a document is in
// the buffers and confirmed inside its transaction, so an error the service raises there must
// not leave the document half written: it goes quietly to the error log of the document's class
// and reads as the service's refusal, which every writer already undoes.
#include <string_view>

#include "base/date.h"
#include "host/numbering.h"

namespace dilna {

struct Context;

// The next number of a series as `take_number` gives it; a raised error is a refusal whose
// text is the error's.
NumberResult number_or_refusal(Context& context, std::string_view object, DocumentNumbering& numbering, Int series,
                               const Date& date);
// One further number of a series, asked for once with no retries (the stock issue's number
// after the document's); a raised error is a refusal whose text is the error's.
NumberResult single_number_or_refusal(Context& context, std::string_view object, DocumentNumbering& numbering,
                                      Int series, const Date& date);
// `ulozcisla`; false for a raised error as for a refusal.
bool numbers_confirmed(Context& context, std::string_view object, DocumentNumbering& numbering);

}  // namespace dilna
