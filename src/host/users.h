#pragma once
// The host's user service `uzivatel_DO`: the record of a user of the suite.
#include <string>

#include "base/value.h"

namespace dilna {

struct UserRecord {
  Int uzi_id = 0;
  std::string uzi_jmeno;  // the user's name
  Int f_id = 0;           // the company the user works for
};

class UserDirectory {
 public:
  virtual ~UserDirectory() = default;
  // Fills `record` with the user's record; 1 when the user was found. `mode` is the host's call
  // argument (0 as the module passes it).
  virtual int uzivatel_DO(Int user_id, int mode, UserRecord& record) = 0;
};

}  // namespace dilna
