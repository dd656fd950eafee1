/*
 * Supplies time either from the machine's clock or from a settable one whose sleep returns at once
 * after advancing its own time.
 */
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

std::chrono::milliseconds SystemClock::local_time_of_day() const {
  const auto now = std::chrono::system_clock::now();
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % std::chrono::seconds(1);
  // Both parts come from the one reading `now`; separate readings could straddle a second. Local
  // 10:00:05.250 gives 36005 s plus 250 ms.
  return std::chrono::seconds(DateTime::from_unix_local(std::chrono::system_clock::to_time_t(now)).seconds_of_day()) +
         milliseconds;
}

void SystemClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void FakeClock::sleep(std::chrono::milliseconds duration) {
  slept_ += duration;
  leftover_ += duration;
  // `now_` moves by whole seconds only, so the rest is carried over: two sleeps of 700 ms advance
  // it by 1 s and leave 400 ms.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(leftover_);
  leftover_ -= whole;
  now_ = now_.plus_seconds(whole.count());
}

}  // namespace dilna::devhost
