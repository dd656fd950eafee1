#pragma once
// How the exports fail, for the three history exports and for the writers that run exports
// after storing a document.
//
// A history export catches every run-time error: the host's handler records it without a
// dialog, and the export reports code 201 and returns false. A direct call also sets the
// result's id, number and row to -1.
//
// A writer's exports never change the writer's outcome. Each may leave its code and text in
// the result, but the stored document's id, number and row stay what the host must read. An
// error that an export does not catch (a folder that cannot be made, a file that cannot be
// saved) ends the exports of that call; once the call has ended it goes to the host's error
// handling and into the result as code 201, and the writer still returns true: it is never
// raised, so that a host never takes a stored document for one that failed.
#include <exception>
#include <functional>
#include <string_view>

#include "accounting/foundation/document_result.h"
#include "accounting/foundation/document_state.h"
#include "base/error.h"

namespace dilna {

struct Context;

// An export that could not write its file.
inline constexpr Int export_failure_code = 201;
inline constexpr Int history_failure_code = export_failure_code;
inline constexpr Int history_document_not_found = 2;  // the cash document its argument names

namespace document_xml {

// Leaves code 201 with "P: ", "L: " and "E: " of the error in the result.
void record_export_failure(DocumentResult& result, const Error& error);

// Empties the result file, records the error and reports it; false.
bool history_failed(Context& context, DocumentCommon& document, std::string_view object, const Error& error,
                    Text& file);

template <class Body>
bool guarded_history(Context& context, DocumentCommon& document, std::string_view object, Text& file, Body body) {
  try {
    return body();
  } catch (const Error& error) {
    return history_failed(context, document, object, error, file);
  } catch (const std::exception& e) {
    return history_failed(context, document, object, Error(error_number::general, e.what()), file);
  }
}

}  // namespace document_xml

// The exports of one writer's call on the document it stored.
//
//   StoredDocumentExports exports(context, result, "pohledavka");
//   exports.run([&] { export_xml(...); });
//   ... end the write ...
//   exports.report();
class StoredDocumentExports {
 public:
  StoredDocumentExports(Context& context, DocumentResult& result, std::string_view object)
      : context_(context), result_(result), object_(object) {}

  // Runs one export, unless an earlier one failed; the result's id, number and row are put
  // back afterwards, whatever the export left.
  void run(const std::function<void()>& body);
  // Hands the error that ended the exports, if any, to the host and to the result. Call it
  // once the writer's transaction and call have ended.
  void report();
  bool failed() const { return error_ != nullptr; }

 private:
  Context& context_;
  DocumentResult& result_;
  std::string_view object_;
  std::exception_ptr error_;
};

}  // namespace dilna
