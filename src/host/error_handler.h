#pragma once
// The host's error handler: unexpected errors are recorded here. With lPreskocDialog set
// the handler records without showing a dialog.
#include <string>
#include <string_view>

#include "base/error.h"

namespace dilna {

class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  // `object` is the name of the object in which it happened (empty for none), `session` the
  // data session's id.
  virtual void Handle(std::string_view object, int number, std::string_view procedure, int line, int session,
                      std::string_view message = {}) = 0;

  // Records a caught Error.
  void Handle(std::string_view object, const Error& error, int session) {
    Handle(object, error.number(), error.procedure(), error.line(), session, error.what());
  }

  bool lPreskocDialog = false;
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

}  // namespace dilna
