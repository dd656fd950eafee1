#pragma once
// What the three history exports share when they fail: every run-time error is caught,
// recorded by the host's handler without a dialog and reported with code 201.
#include <exception>
#include <string_view>

#include "accounting/foundation/document_state.h"
#include "base/error.h"

namespace dilna {

struct Context;

// Who runs a history export: a writer keeps the stored document's id, number and row in the
// results after a failure; a direct call sets them to -1.
enum class HistoryCall { direct, from_writer };
inline constexpr Int history_failure_code = 201;
inline constexpr Int history_document_not_found = 2;  // the cash document its argument names

namespace document_xml {

// Empties the result file, records the error and leaves code 201 with "P: ", "L: " and "E: ".
bool history_failed(Context& context, DocumentCommon& document, std::string_view object, const Error& error, Text& file,
                    HistoryCall call);

template <class Body>
bool guarded_history(Context& context, DocumentCommon& document, std::string_view object, Text& file, HistoryCall call,
                     Body body) {
  try {
    return body();
  } catch (const Error& error) {
    return history_failed(context, document, object, error, file, call);
  } catch (const std::exception& e) {
    return history_failed(context, document, object, Error(error_number::general, e.what()), file, call);
  }
}

}  // namespace document_xml
}  // namespace dilna
