/*
 * Turns export errors into the code and description of a document result. history_failed does so
 * at once and gives up the result's ids, while StoredDocumentExports keeps the first error from
 * its run calls until report hands it on.
 */
#include "accounting/exports/xml/export_failures.h"

#include <fmt/format.h>

#include <utility>

#include "host/context.h"

namespace dilna {

namespace document_xml {

// Leaves the row, id and number alone: history_failed sets them to -1 afterwards, report keeps
// them.
void record_export_failure(DocumentResult& result, const Error& error) {
  result.kodchyby = export_failure_code;
  result.popischyby =
      fmt::format("P: {}\r\nL: {}\r\nE: {} - {}", error.procedure(), error.line(), error.number(), error.what());
}

bool history_failed(Context& context, DocumentCommon& document, std::string_view object, const Error& error,
                    Text& file) {
  file.clear();
  {
    // The inner block limits the suppression to this one Handle call.
    DialogSuppressed quiet(context.goEr);
    context.goEr.Handle(object, error, context.data_session_id);
  }
  DocumentResult& result = document.result;
  record_export_failure(result, error);
  result.radekchyby = -1;
  result.noveID = -1;
  result.noveCislo = Int{-1};
  return false;
}

}  // namespace document_xml

void StoredDocumentExports::run(const std::function<void()>& body) {
  if (error_) return;
  // Saved because a body may overwrite them, as history_failed does with -1; they are put back
  // whether or not it throws.
  const Int row = result_.radekchyby, id = result_.noveID;
  const DocumentNumber number = result_.noveCislo;
  try {
    body();
  } catch (...) {
    error_ = std::current_exception();
  }
  result_.radekchyby = row, result_.noveID = id, result_.noveCislo = number;
}

void StoredDocumentExports::report() {
  if (!error_) return;
  // Emptied before handling, so a second report does nothing and run works again.
  const std::exception_ptr error = std::exchange(error_, nullptr);
  try {
    std::rethrow_exception(error);
  } catch (const Error& e) {
    context_.goEr.Handle(object_, e, context_.data_session_id);
    document_xml::record_export_failure(result_, e);
  } catch (const std::exception& e) {
    const Error general(error_number::general, e.what());
    context_.goEr.Handle(object_, general, context_.data_session_id);
    document_xml::record_export_failure(result_, general);
  }
}

}  // namespace dilna
