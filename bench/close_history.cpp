// Closing an order, and the deposit and debt queries of one customer, in a workshop that holds
// 1,000 stored invoices and in one that holds 200,000: the keys keep both within 1.3 times.
// The stored invoices are copies of one closed invoice (its header and first rows), each of
// another customer and order, stored through the table layer in large commits.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <stdexcept>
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

constexpr int closings = 40;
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
    make_busy_workshop(root, closings + 1);
    station.emplace(root);
    if (!station->close_next()) throw std::runtime_error("the template order was refused");
    used = store_invoices(station->host(), stored);
  }
  fs::path root;
  std::optional<ClosingStation> station;
  Template used;
};

void close_order(benchmark::State& state, int stored) {
  History history(stored);
  for (auto _ : state)
    if (!history.station->close_next()) state.SkipWithError("an order was refused");
}

void customer_queries(benchmark::State& state, int stored) {
  History history(stored);
  Context& context = history.station->host().context();
  for (auto _ : state) {
    zalohy query(context);
    if (!query.dej_dluh1(CustomerIdent(history.used.customer), 2, false, 2))
      state.SkipWithError("the debt query failed");
    if (!query.dej_vystavene_zalohy(106, history.used.order)) state.SkipWithError("the deposit query failed");
    benchmark::DoNotOptimize(query.castka_dluhu);
  }
}

void BM_Stored1000_CloseOrder(benchmark::State& state) { close_order(state, 1000); }
void BM_Stored200000_CloseOrder(benchmark::State& state) { close_order(state, 200000); }
void BM_Stored1000_CustomerQueries(benchmark::State& state) { customer_queries(state, 1000); }
void BM_Stored200000_CustomerQueries(benchmark::State& state) { customer_queries(state, 200000); }

BENCHMARK(BM_Stored1000_CloseOrder)->UseRealTime()->Iterations(closings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stored200000_CloseOrder)->UseRealTime()->Iterations(closings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stored1000_CustomerQueries)->UseRealTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stored200000_CustomerQueries)->UseRealTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilna::bench
