#pragma once
// The shapes of a failure path that many operations share: a host object that may be null, an
// outside component that raises an exception of its own, and a step whose run-time error is
// recorded without a dialog and reported through a result.
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "base/error.h"
#include "host/context.h"

namespace dilna {

// The object a host factory, a sibling module or a registry answered. Null is an ordinary
// answer there (a module without the class, a component that did not start), so it is raised
// as the failed creation it is, for the step around the call to record.
template <class Pointer>
auto& made(const Pointer& object, std::string_view what, std::source_location where = std::source_location::current()) {
  if (object == nullptr) fail(error_number::class_missing, std::string(what) + " could not be made", where);
  return *object;
}

// Runs `step` and gives its result. An outside component's code may raise an exception of the
// standard library instead of a run-time error of the suite: that is raised again as the
// run-time error it is, without a number of its own.
template <class Step>
decltype(auto) as_run_time_error(Step&& step, std::source_location where = std::source_location::current()) {
  try {
    return step();
  } catch (const Error&) {
    throw;
  } catch (const std::exception& e) {
    fail(error_number::general, e.what(), where);
  }
}

// What `factory` makes, or null when making it raised: for a creation whose failure is caught
// and leaves the member empty, so that its readers take it as not there.
template <class Factory>
auto made_or_none(Factory&& factory) -> decltype(factory()) {
  try {
    return as_run_time_error(factory);
  } catch (const Error&) {
    return nullptr;
  }
}

// Runs `step`; a run-time error it raises is recorded through goEr without a dialog, in the
// data session current at that moment, and the result is false. True when the step ran through.
template <class Step>
bool recorded_step(Context& context, std::string_view object, Step&& step) {
  try {
    as_run_time_error(step);
    return true;
  } catch (const Error& e) {
    handle_quietly(context.goEr, object, e, context.data_session_id);
  }
  return false;
}

}  // namespace dilna
