#pragma once
// The general procedures that are given a data session work in it and give the caller's back.
#include "host/context.h"

namespace dilna {

// Makes `session` the context's data session for the life of the object; null keeps the
// current one. The caller's session is current again however the scope is left.
class SessionSwitch {
 public:
  SessionSwitch(Context& context, DataSession* session) : context_(context), before_(context.data) {
    if (session != nullptr) context_.data = session;
  }
  ~SessionSwitch() { context_.data = before_; }
  SessionSwitch(const SessionSwitch&) = delete;
  SessionSwitch& operator=(const SessionSwitch&) = delete;

 private:
  Context& context_;
  DataSession* before_;
};

}  // namespace dilna
