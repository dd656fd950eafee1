#pragma once
// Time as the module sees it: taken from the context, never from the system directly, so
// that a test decides what time it is and a long device wait takes no time.
#include <chrono>

#include "base/date.h"

namespace dilna {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;        // UTC
  virtual DateTime local_now() const = 0;  // the station's local time
  // The station's local time of day, to the millisecond where the clock can tell it; a clock
  // that tells whole seconds gives the time of `local_now`.
  virtual std::chrono::milliseconds local_time_of_day() const {
    return std::chrono::seconds(local_now().seconds_of_day());
  }
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace dilna
