#include "devhost/clocks.h"

#include <ctime>
#include <thread>

namespace dilna::devhost {

DateTime SystemClock::now() const {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::from_unix(seconds.count());
}

DateTime SystemClock::local_now() const { return DateTime::from_unix_local(std::time(nullptr)); }

void SystemClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void FakeClock::sleep(std::chrono::milliseconds duration) {
  slept_ += duration;
  leftover_ += duration;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(leftover_);
  leftover_ -= whole;
  now_ = now_.plus_seconds(whole.count());
}

}  // namespace dilna::devhost
