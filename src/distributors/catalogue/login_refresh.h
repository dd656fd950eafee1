#pragma once
// isc_refresh_login: corrects, once per installation, the first distributor's logins and
// passwords that the brand-400 stock suppliers carry, from the credentials list of the
// installation. It runs only in the Czech variant and only until it has once completed; the
// marker file "service\isc_refresh_login.log" below the system root records that. No login
// or password is ever logged or shown.
#include <memory>
#include <string>

#include "base/error.h"
#include "host/context.h"

namespace dilna {

class data__400;

class isc_refresh_login {
 public:
  explicit isc_refresh_login(Context& context);
  ~isc_refresh_login();

  // 1 when the refresh was done or is not due, -1 on a failure (cErrorMessage tells).
  int _do();

  int iResult = 0;
  std::string cErrorMessage;
  bool lInitialized = false;
  std::string cLogFile;  // the marker file, set by the test of the run
  bool lCancel = false;  // the refresh is not due
  std::unique_ptr<data__400> oData;

 private:
  bool test_parametru();
  bool open_data();
  bool aktualizuj_login();
  void caught(const Error& error);
  std::string real(std::string_view suite_path) const;

  Context& context_;
};

}  // namespace dilna
