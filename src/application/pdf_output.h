#pragma once
// A report exported as a PDF file in the host's temporary folder.
#include <map>
#include <optional>
#include <string>

#include "application/caught_error.h"
#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;

// Companies whose PDFs are written without passwords and with every permission on.
inline constexpr const char* open_pdf_companies[] = {"ZOFU"};

// Runs `report_file` over the rows of `alias` (when it is a text and open) in `session` (the
// caller's when null), which is the context's current session for the call, and returns the
// path of the PDF, or empty text. The caller's session and selection are given back. Never raises: a failure
// lands in `error`, is recorded without a dialog, and gives empty text. `values`, when given,
// are the single values the report prints.
std::string vytvor_pdf(Context& context, const std::string& report_file, const std::optional<std::string>& alias,
                       DataSession* session, std::optional<CaughtError>& error,
                       const std::map<std::string, Value>* values = nullptr);

}  // namespace dilna
