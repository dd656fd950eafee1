#include "devhost/clocks.h"

#include <ctime>
#include <thread>

namespace dilna::devhost {

DateTime SystemClock::now() const {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::from_unix(seconds.count());
}

DateTime SystemClock::local_now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime(Date::ymd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                  local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void SystemClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void FakeClock::sleep(std::chrono::milliseconds duration) {
  slept_ += duration;
  leftover_ += duration;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(leftover_);
  leftover_ -= whole;
  now_ = now_.plus_seconds(whole.count());
}

}  // namespace dilna::devhost
