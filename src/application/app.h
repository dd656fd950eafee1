#pragma once
// The minimal application object that the fleet batch makes goApp while it runs: the data
// paths, the accounting class library and the general settings, which the batch fills itself.
#include <string>

#include "application/application_object.h"

namespace dilna {

namespace accounting_library {
inline constexpr const char* with_sql = "..\\nuvel_libs\\classlbs\\nuvelwsql";
inline constexpr const char* tables_only = "..\\nuvel_libs\\classlbs\\nuvelw";
}  // namespace accounting_library

class app : public ApplicationObject {
 public:
  // Chooses the accounting class library by the host's SQL support and sets the paths, the
  // program folder first.
  explicit app(const Context& context);

  void _cfn_data_nastav(const Context& context);

  bool lZobrazitPrevedene = false;  // read by the final bill for its popup list
  int iNuvel_libs = 0;              // 1: the host supports SQL
  std::string runtime_version;      // the run time's major version, one character
};

// Whether the host reports SQL support: bit 0 of its i_SqlVersions, or, when it gives no number,
// whether its disk folder holds DataSQL\\Connection.ini.
bool host_supports_sql(const Context& context);

}  // namespace dilna
