#include "accounting/exports/xml/history.h"

#include <fmt/format.h>

#include "host/context.h"

namespace dilna::document_xml {

bool history_failed(Context& context, DocumentCommon& document, std::string_view object, const Error& error, Text& file,
                    HistoryCall call) {
  file.clear();
  {
    DialogSuppressed quiet(context.goEr);
    context.goEr.Handle(object, error, context.data_session_id);
  }
  DocumentResult& result = document.result;
  result.kodchyby = history_failure_code;
  result.popischyby =
      fmt::format("P: {}\r\nL: {}\r\nE: {} - {}", error.procedure(), error.line(), error.number(), error.what());
  // A writer keeps the id and number of the document it has stored.
  if (call == HistoryCall::direct) {
    result.radekchyby = -1;
    result.noveID = -1;
    result.noveCislo = Int{-1};
  }
  return false;
}

}  // namespace dilna::document_xml
