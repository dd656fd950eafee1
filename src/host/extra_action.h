#pragma once
// The host's own action after a bill. A host may give its application object this interface;
// the bill then calls it at the end of every run and does not use its result.
#include <string>

#include "base/value.h"

namespace dilna {

class HolderForm;
class HostObject;

// Whom the bill runs for: the order form that holds the job order, when there is one,
// otherwise the job-order object itself.
struct ExtraActionHolder {
  HolderForm* form = nullptr;
  HostObject* object = nullptr;
};

class ExtraActionHook {
 public:
  virtual ~ExtraActionHook() = default;
  // `action` names the moment ("_after_rekapitu"); `data_session_id` is the number of the data
  // session the run worked in.
  virtual Value zak_extra_akce(const std::string& action, const ExtraActionHolder& holder, int data_session_id) = 0;
};

}  // namespace dilna
