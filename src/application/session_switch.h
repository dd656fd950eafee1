#pragma once
// The general procedures that are given a data session work in it and give the caller's back;
// those that select a table give the caller's selection back.
#include <string>

#include "host/context.h"
#include "tables/data_session.h"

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

// Remembers the session's selected alias and selects it again however the scope is left,
// when it is still open.
class SelectionKept {
 public:
  explicit SelectionKept(DataSession& session) : session_(session), alias_(session.selected_alias()) {}
  ~SelectionKept() {
    if (!alias_.empty() && session_.is_open(alias_)) session_.select(alias_);
  }
  SelectionKept(const SelectionKept&) = delete;
  SelectionKept& operator=(const SelectionKept&) = delete;

 private:
  DataSession& session_;
  std::string alias_;
};

}  // namespace dilna
