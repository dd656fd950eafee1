#pragma once
// What the application object and the sibling modules see of the job-order object that the
// host holds (`cuszakazka`): the object itself, passed on whole.
#include <string>

#include "host/class_registry.h"

namespace dilna {

class JobOrderView : public HostObject {
 public:
  virtual std::string czak() const = 0;       // the order's number
  virtual std::string zak_fleet() const = 0;  // the first distributor's fleet code; empty for none
};

}  // namespace dilna
