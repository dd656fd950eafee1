#pragma once
// What the application object and the sibling modules see of a loaded job-order object.
#include <string>

namespace dilna {

class JobOrderView {
 public:
  virtual ~JobOrderView() = default;
  virtual std::string czak() const = 0;       // the order's number
  virtual std::string zak_fleet() const = 0;  // the first distributor's fleet code; empty for none
};

}  // namespace dilna
