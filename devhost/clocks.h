#pragma once
// Clocks of the stand-in host: the system's, and one that a test sets and that moves only
// when it is told to or when somebody sleeps.
#include <chrono>

#include "host/clock.h"

namespace dilna::devhost {

class SystemClock final : public Clock {
 public:
  DateTime now() const override;
  DateTime local_now() const override;
  std::chrono::milliseconds local_time_of_day() const override;
  void sleep(std::chrono::milliseconds duration) override;
};

class FakeClock final : public Clock {
 public:
  // `local_offset_seconds` is the station's distance from UTC.
  explicit FakeClock(DateTime utc_now, int local_offset_seconds = 3600)
      : now_(utc_now), offset_(local_offset_seconds) {}

  DateTime now() const override { return now_; }
  DateTime local_now() const override { return now_.plus_seconds(offset_); }
  std::chrono::milliseconds local_time_of_day() const override {
    return std::chrono::seconds(local_now().seconds_of_day()) + leftover_;
  }
  // Moves the clock on at once: a long wait takes no time.
  void sleep(std::chrono::milliseconds duration) override;

  void set(DateTime utc_now) { now_ = utc_now; }
  std::chrono::milliseconds slept() const { return slept_; }

 private:
  DateTime now_;
  int offset_;
  std::chrono::milliseconds slept_{0};
  std::chrono::milliseconds leftover_{0};  // milliseconds short of a whole second
};

}  // namespace dilna::devhost
