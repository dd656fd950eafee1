#pragma once
// The suite's distributor module, as far as the fleet classes reach it: the first
// distributor's communication form frmKomunik400, which runs one named service of the
// distributor per call. Null in the context when the module is not installed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dilna {

// A parameter record of a service call: named texts in the order the call gives them. It
// carries the distributor password; it is never written to a log.
using ServiceParameters = std::vector<std::pair<std::string, std::string>>;

// One record of a service's answer: named text members.
using AnswerRecord = std::vector<std::pair<std::string, std::string>>;

// A service's answer: nothing, a text, or a collection of records.
using ServiceAnswer = std::variant<std::monostate, std::string, std::vector<AnswerRecord>>;

// The communication form frmKomunik400: made for one call with the login and password of the
// distributor credentials, shown, asked to `do` one service, then read and released.
class frmKomunik400 {
 public:
  virtual ~frmKomunik400() = default;
  virtual void show() = 0;
  virtual void do_(std::string_view service, const ServiceParameters& parameters) = 0;

  int lnChyba = 0;                     // 0 success, anything else a failure
  std::optional<std::string> lcChyba;  // the failure text, when the form gives one as text
  ServiceAnswer eReturn;               // the service's answer
};

class DistributorModule {
 public:
  virtual ~DistributorModule() = default;
  // Null when the form cannot be made.
  virtual std::unique_ptr<frmKomunik400> create_frmKomunik400(const std::string& login,
                                                              const std::string& password) = 0;
};

}  // namespace dilna
