#include "application/messages.h"

#include <chrono>

#include "host/context.h"

namespace dilna {
namespace {

// The error of a change to a row that the station has not locked.
constexpr int record_not_locked = 130;

// Run-time errors of another station's lock: a row, or a whole file.
bool row_in_use(int number) { return number == error_number::record_in_use || number == record_not_locked; }
bool file_in_use(int number) { return number == error_number::file_in_use || number == error_number::file_access; }

}  // namespace

void zapis_error(Context& context, const CaughtError& error, std::string_view object, bool visible) {
  ErrorHandler& handler = context.goEr;
  const bool before = handler.lPreskocDialog;
  handler.lPreskocDialog = !visible;
  handler.Handle(object, error.number, error.procedure, error.line, context.data_session_id, error.message);
  handler.lPreskocDialog = before;
}

std::string hlaseni(Context& context, const Message& message) {
  std::string text = message.text;
  if (message.error) {
    if (row_in_use(message.error->number)) text = context.goLn.PS("10631875");
    if (file_in_use(message.error->number)) text = context.goLn.PS("10631876");
    if (message.record) zapis_error(context, *message.error, message.object, false);
  }
  if (!message.quiet) {
    MessageBox box{text, message.style, message.title, {}};
    if (message.timeout_ms > 0) box.timeout = std::chrono::milliseconds(message.timeout_ms);
    context.ui.message_box(box);
  }
  return text;
}

}  // namespace dilna
