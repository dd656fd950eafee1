#pragma once
// The host's error handler: unexpected errors are recorded here. With lPreskocDialog set
// the handler records without showing a dialog.
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace dilna {

// One recorded error.
struct ErrorReport {
  std::string_view object;  // the object in which it happened; empty for none
  int number = 0;
  std::string_view procedure;
  int line = 0;
  int session = 0;  // the data session's number
  std::string_view message;
};

class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;

  void Handle(std::string_view object, int number, std::string_view procedure, int line, int session,
              std::string_view message = {}) {
    record({object, number, procedure, line, session, message});
  }
  // Records a caught Error.
  void Handle(std::string_view object, const Error& error, int session) {
    const std::string procedure = error.procedure();
    Handle(object, error.number(), procedure, error.line(), session, error.what());
  }

  bool lPreskocDialog = false;
  std::string _apl_vrs;  // the application's version text
  // The exception a quiet query caught last, for the host to inspect; none until one is.
  std::optional<Error> oException;

 protected:
  // Records one error; with lPreskocDialog set it shows no dialog.
  virtual void record(const ErrorReport& report) = 0;
};

// Sets lPreskocDialog for a scope and puts back the value it had before.
class DialogSuppressed {
 public:
  explicit DialogSuppressed(ErrorHandler& handler) : handler_(handler), before_(handler.lPreskocDialog) {
    handler_.lPreskocDialog = true;
  }
  ~DialogSuppressed() { handler_.lPreskocDialog = before_; }
  DialogSuppressed(const DialogSuppressed&) = delete;
  DialogSuppressed& operator=(const DialogSuppressed&) = delete;

 private:
  ErrorHandler& handler_;
  bool before_;
};

// Records a caught Error without showing a dialog.
inline void handle_quietly(ErrorHandler& handler, std::string_view object, const Error& error, int session) {
  DialogSuppressed quiet(handler);
  handler.Handle(object, error, session);
}

}  // namespace dilna
