#pragma once
// Recording errors and showing messages for the host: the lock conflicts get texts a user
// understands, and a recorded error may skip its dialog.
#include <optional>
#include <string>

#include "application/caught_error.h"

namespace dilna {

struct Context;

// Records an error through the host's handler, its dialog shown only when `visible`.
void zapis_error(Context& context, const CaughtError& error, std::string_view object, bool visible);

struct Message {
  std::string text;
  int style = 64;  // information icon
  std::string title;
  int timeout_ms = 0;  // 0: the box waits for the user
  std::optional<CaughtError> error;
  std::string object = "goApp";
  bool record = false;  // hand the error to the host's handler, without a dialog
  bool quiet = false;   // show no box
};

// Shows the message and returns its text; with an error of a lock conflict the text says so.
std::string hlaseni(Context& context, const Message& message);

}  // namespace dilna
