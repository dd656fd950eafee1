#pragma once
// A run-time error as the suite's error object carries it to a log or a message: number,
// message, the procedure and line where it was raised.
#include <string>

#include "base/error.h"

namespace dilna {

struct CaughtError {
  int number = 0;
  std::string message;
  std::string procedure;
  int line = 0;

  static CaughtError of(const Error& error) { return {error.number(), error.what(), error.procedure(), error.line()}; }
};

}  // namespace dilna
