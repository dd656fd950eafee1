// Memory over a long day: one station closes 10,000 orders in one process (fewer with
// DILNA_BENCH_CLOSINGS) and reports its peak resident size and how much its resident size grew
// between the end of its first 1,000 closings and the end of its last 1,000.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_tables.h"
#include "bench_workshop.h"

namespace dilna::bench {
namespace {

constexpr int first_closings = 1000;

int closings() {
  const char* set = std::getenv("DILNA_BENCH_CLOSINGS");
  const int n = set != nullptr ? std::atoi(set) : 10000;
  return n > first_closings ? n : 2 * first_closings;
}

void BM_CloseManyOrders(benchmark::State& state) {
  const int count = closings();
  const std::filesystem::path root = cache_folder("close-memory");
  // The workshop is made in a child process, so that what making it takes counts in no figure
  // of the station's.
  const pid_t maker = ::fork();
  if (maker == 0) {
    make_busy_workshop(root, count);
    ::_exit(0);
  }
  int status = 0;
  if (maker < 0 || ::waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("the workshop could not be made");
    return;
  }
  long after_first = 0;
  ResidentSize size;
  for (auto _ : state) {
    ClosingStation station(root);
    while (station.closed() < count) {
      if (!station.close_next()) state.SkipWithError("an order was refused");
      if (station.closed() == first_closings) after_first = resident_size().now_kib;
    }
    size = resident_size();  // while the station is still open
  }
  state.counters["closings"] = count;
  state.counters["peak_mib"] = static_cast<double>(size.peak_kib) / 1024.0;
  state.counters["growth_kib"] = static_cast<double>(size.now_kib - after_first);
}

BENCHMARK(BM_CloseManyOrders)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dilna::bench
