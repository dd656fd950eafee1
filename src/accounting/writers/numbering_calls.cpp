/*
 * Runs each numbering call inside a catch of `Error`, logs a caught error under the caller's
 * object and turns it into an ordinary return value, so the callers have a single refusal path to
 * test. An exception not derived from `Error` still passes through.
 */
#include "accounting/writers/numbering_calls.h"

#include "accounting/posting/transaction_end.h"
#include "base/error.h"

namespace dilna {

NumberResult number_or_refusal(Context& context, std::string_view object, DocumentNumbering& numbering, Int series,
                               const Date& date) {
  try {
    return take_number(numbering, series, date);
  } catch (const Error& error) {
    log_failed_commit(context, object, error);
    return NumberResult{.cHlaseni = error.what()};
  }
}

NumberResult single_number_or_refusal(Context& context, std::string_view object, DocumentNumbering& numbering,
                                      Int series, const Date& date) {
  NumberResult answer;
  try {
    // The service fills `answer` in place. After an error a fresh result goes back instead, so no
    // half-filled answer reaches the caller.
    numbering.NoveCislo(series, number_request::take, date, answer);
  } catch (const Error& error) {
    log_failed_commit(context, object, error);
    return NumberResult{.cHlaseni = error.what()};
  }
  return answer;
}

bool numbers_confirmed(Context& context, std::string_view object, DocumentNumbering& numbering) {
  try {
    return numbering.ulozcisla();
  } catch (const Error& error) {
    log_failed_commit(context, object, error);
    return false;
  }
}

}  // namespace dilna
