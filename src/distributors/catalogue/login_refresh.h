#pragma once
// isc_refresh_login: corrects, once per installation, the first distributor's logins and
// passwords that the brand-400 stock suppliers carry, from the credentials list of the
// installation. It runs only in the Czech variant and only until it has once completed; the
// marker file "service\isc_refresh_login.log" below the system root records that. No login
// or password is ever logged or shown.
#include <string>
#include <string_view>

#include "distributors/fleet/service_frame.h"

namespace dilna {

class isc_refresh_login : public FleetService {
 public:
  explicit isc_refresh_login(Context& context) : FleetService(context, "isc_refresh_login") {}

  // 1 when the refresh was done or is not due, -1 on a failure (cErrorMessage tells).
  int _do();

  std::string cLogFile;  // the marker file, set by the test of the run
  bool lCancel = false;  // the refresh is not due

 private:
  bool test_parametru();
  bool open_data();
  bool aktualizuj_login();
  std::string real(std::string_view suite_path) const;
};

}  // namespace dilna
