#pragma once
// The two shapes of a failure path that many operations share: a host object that may be null,
// and a step whose run-time error is recorded without a dialog and reported through a result.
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

// What `factory` makes, or null when making it raised: for a creation whose failure is caught
// and leaves the member empty, so that its readers take it as not there.
template <class Factory>
auto made_or_none(Factory&& factory) -> decltype(factory()) {
  try {
    return factory();
  } catch (const Error&) {
    return nullptr;
  }
}

// Runs `step`; a run-time error it raises is recorded through goEr without a dialog, in the
// data session current at that moment, and the result is false. Any other exception of the
// standard library counts as a run-time error without a number of its own. True when the step
// ran through.
template <class Step>
bool recorded_step(Context& context, std::string_view object, Step&& step) {
  try {
    step();
    return true;
  } catch (const Error& e) {
    handle_quietly(context.goEr, object, e, context.data_session_id);
  } catch (const std::exception& e) {
    handle_quietly(context.goEr, object, Error(error_number::general, e.what()), context.data_session_id);
  }
  return false;
}

}  // namespace dilna
