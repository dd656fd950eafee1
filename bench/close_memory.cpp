// Memory over a long day: one station closes 10,000 orders in one process (fewer with
// DILNA_BENCH_CLOSINGS) and reports its peak resident size and how much its resident size grew
// from the end of its first 1,000 closings to the end of its last.
//
// The resident size is read after every closing. Either end of the run is the median over a
// window of the same number of closings, the first window ending with the 1,000th closing and
// the last with the run: both are then warm alike, both hold orders of every kind (cash and
// invoice, with and without deposits), and one closing that happens to leave a freed block
// mapped moves neither. A leak of a few hundred bytes a closing still shows in full, as the
// windows lie 9,000 closings apart.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_tables.h"
#include "bench_workshop.h"

namespace dilna::bench {
namespace {

constexpr int first_closings = 1000;
constexpr int window = 100;  // closings whose resident sizes give one end's median

int closings() {
  const char* set = std::getenv("DILNA_BENCH_CLOSINGS");
  const int n = set != nullptr ? std::atoi(set) : 10000;
  return n > first_closings ? n : 2 * first_closings;
}

long median_of(std::vector<long> sizes) {
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  return sizes[sizes.size() / 2];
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
  std::vector<long> first_window, last_window;
  ResidentSize size;
  for (auto _ : state) {
    ClosingStation station(root);
    while (station.closed() < count) {
      if (!station.close_next()) state.SkipWithError("an order was refused");
      const int closed = station.closed();
      if (closed > first_closings - window && closed <= first_closings) first_window.push_back(resident_size().now_kib);
      if (closed > count - window) last_window.push_back(resident_size().now_kib);
    }
    size = resident_size();  // while the station is still open
  }
  state.counters["closings"] = count;
  state.counters["peak_mib"] = static_cast<double>(size.peak_kib) / 1024.0;
  state.counters["growth_kib"] = static_cast<double>(median_of(last_window) - median_of(first_window));
}

BENCHMARK(BM_CloseManyOrders)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dilna::bench
