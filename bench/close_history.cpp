// Closing an order, and the deposit and debt queries of one customer, in a workshop that holds
// 1,000 stored invoices and in one that holds 200,000: the keys keep both within 1.3 times.
// The stored invoices are copies of one closed invoice (its header and first rows), each of
// another customer and order, stored through the table layer in large commits. Each benchmark
// reports the median time of an operation in either workshop and the median of the rounds'
// ratios, which scripts/bench checks.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounting/foundation/deposit_queries.h"
#include "bench_tables.h"
#include "bench_workshop.h"
#include "host/table_homes.h"
#include "schema/invoices.h"
#include "tables/table.h"

namespace dilna::bench {
namespace {

namespace fs = std::filesystem;

constexpr int rounds = 11;
constexpr int warm_up = 2;  // untimed operations on each workshop first
constexpr int closings_per_round = 6;
constexpr int queries_per_round = 60;
// The template's order, the warm-up's and the rounds'.
constexpr int orders = 1 + warm_up + rounds * closings_per_round;
constexpr int lines_per_stored_invoice = 3;
constexpr int invoices_per_commit = 5000;

// The customer and order of the template invoice, whose queries the benchmark asks.
struct Template {
  Int customer = 0;
  Text order;
};

// Adds `count` invoices copied from the installation's latest invoice, each of its own
// customer (among 5,000 others than the sample's) and its own order.
Template store_invoices(devhost::HostSession& host, int count) {
  DataSession& session = *host.context().data;
  const TechnicalContext& tc = host.context().goTC;
  Table& headers = session.open(table_path(tc, fi_hlav::table),
                                {.alias = "bench_fi_hlav", .buffering = Buffering::table_optimistic});
  Table& lines = session.open(table_path(tc, fi_radky::table),
                              {.alias = "bench_fi_radky", .buffering = Buffering::table_optimistic});
  std::optional<Row> header;
  for (const Row& row : headers.all(fi_hlav::XID_FAK)) header = row;  // the latest
  if (!header) throw std::runtime_error("no invoice to copy");
  const Int template_id = (*header)[fi_hlav::id_fak];
  std::vector<Row> template_lines;
  for (const Row& row : lines.find(fi_radky::ID_FAK, template_id))
    if (template_lines.size() < lines_per_stored_invoice) template_lines.push_back(row);
  Template used{(*header)[fi_hlav::id_organ], {}};
  if (!template_lines.empty()) used.order = text::trim(template_lines.front()[fi_radky::kalkul_vz]);
  for (int k = 1; k <= count; ++k) {
    Row copy = headers.append();
    const Int id = copy[fi_hlav::id_fak];
    headers.copy_fields(copy, *header);
    headers.set(copy, fi_hlav::cis_fak, fmt::format("H{:07}", k));
    headers.set(copy, fi_hlav::id_organ, Int{900000 + k % 5000});
    headers.set(copy, fi_hlav::ico_organ, Text(""));
    for (const Row& line : template_lines) {
      Row row = lines.append();
      lines.copy_fields(row, line);
      lines.set(row, fi_radky::id_fak, id);
      lines.set(row, fi_radky::kalkul_vz, fmt::format("H{:07}", k));
    }
    if (k % invoices_per_commit == 0 || k == count)
      if (!headers.commit() || !lines.commit()) throw std::runtime_error("the stored invoices were refused");
  }
  session.close("bench_fi_hlav");
  session.close("bench_fi_radky");
  return used;
}

// A workshop with `stored` invoices besides those of its own closings, and a station in it.
struct History {
  explicit History(int stored) : root(cache_folder(fmt::format("history-{}", stored))) {
    make_busy_workshop(root, orders);
    station.emplace(root);
    if (!station->close_next()) throw std::runtime_error("the template order was refused");
    used = store_invoices(station->host(), stored);
  }
  fs::path root;
  std::optional<ClosingStation> station;
  Template used;
};

// Both workshops, made once for both benchmarks: the large one takes minutes to store.
struct Workshops {
  History small{1000};
  History large{200000};
};
Workshops& workshops() {
  static Workshops made;
  return made;
}

// One measured operation on one workshop.
using Operation = std::function<void(History&)>;

// Seconds per operation, `count` times in a row.
double seconds_each(History& history, const Operation& operation, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) operation(history);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The two workshops take turns, round by round, each round in the other order than the one
// before, so that whatever else the machine does meanwhile (another program's disk syncs, the
// page cache) falls on both alike. Each round's ratio compares neighbours in time; the median
// of the rounds' ratios drops the rounds that a disturbance hit.
void compare(benchmark::State& state, const Operation& operation, int per_round) try {
  Workshops& both = workshops();
  for (History* history : {&both.small, &both.large}) seconds_each(*history, operation, warm_up);
  std::vector<double> small, large, ratios;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      double small_each = 0, large_each = 0;
      if (round % 2 == 0) {
        small_each = seconds_each(both.small, operation, per_round);
        large_each = seconds_each(both.large, operation, per_round);
      } else {
        large_each = seconds_each(both.large, operation, per_round);
        small_each = seconds_each(both.small, operation, per_round);
      }
      small.push_back(small_each);
      large.push_back(large_each);
      ratios.push_back(large_each / small_each);
    }
  }
  state.counters["stored_1000_ms"] = median(small) * 1000;
  state.counters["stored_200000_ms"] = median(large) * 1000;
  state.counters["ratio"] = median(ratios);
} catch (const std::exception& error) {
  static std::string message;  // the benchmark library keeps the pointer
  message = error.what();
  state.SkipWithError(message.c_str());
}

void close_order(History& history) {
  if (!history.station->close_next()) throw std::runtime_error("an order was refused");
}

void customer_queries(History& history) {
  zalohy query(history.station->host().context());
  if (!query.dej_dluh1(CustomerIdent(history.used.customer), 2, false, 2))
    throw std::runtime_error("the debt query failed");
  if (!query.dej_vystavene_zalohy(106, history.used.order)) throw std::runtime_error("the deposit query failed");
  benchmark::DoNotOptimize(query.castka_dluhu);
}

void BM_StoredInvoices_CloseOrder(benchmark::State& state) { compare(state, close_order, closings_per_round); }
void BM_StoredInvoices_CustomerQueries(benchmark::State& state) { compare(state, customer_queries, queries_per_round); }

BENCHMARK(BM_StoredInvoices_CloseOrder)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StoredInvoices_CustomerQueries)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dilna::bench
