// A keyed lookup through the table layer and through a prepared SQLite statement, in tables
// of 1,000 and 1,000,000 rows. The large table is built once and kept in the build folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "bench_tables.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::bench {
namespace {

namespace fs = std::filesystem;

// Fills both tables of a new installation with rows 1 to n, in batches.
void build(const fs::path& root, Int n) {
  // A root that is there but lacks its "complete" marker is thrown away whole, so rows are never
  // added to a half-made installation.
  fs::remove_all(root);
  // Everything is written to a sibling folder first and takes the final name only after the last
  // batch, so a failure on the way leaves nothing at `root`.
  fs::path staging = root.string() + ".building";
  fs::remove_all(staging);
  {
    // The inner block ends before the rename below, so the session, the connections and the raw
    // handle have let go of the files before their folder moves.
    auto installation = Installation::create(staging);
    Connections connections;
    DataSession session(connections);
    Table& table = session.create(staging / "rows.dbf", rows::def, {.buffering = Buffering::table_optimistic});
    Raw raw(staging / "dilna.sqlite");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO plain_rows (cislo, nazev, castka) VALUES (?1, ?2, ?3)");
    constexpr Int batch = 20000;
    // With n = 1,000,000 this makes 50 transactions per side; with n = 1,000 the inner test `i <=
    // n` ends the one batch early.
    for (Int first = 1; first <= n; first += batch) {
      raw.exec("BEGIN IMMEDIATE");
      for (Int i = first; i < first + batch && i <= n; ++i) {
        Row row = table.append();
        table.set(row, rows::cislo, i);
        table.set(row, rows::nazev, name_of(i));
        table.set(row, rows::castka, Decimal::from_text(amount_of(i)));
        const std::string name = name_of(i), amount = amount_of(i);
        sqlite3_bind_int64(insert, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, as `name` and `amount` die at the end of
        // the pass.
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, amount.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
      // The raw transaction ends before the table layer commits its buffered rows, because SQLite
      // admits one writer at a time to a database.
      raw.exec("COMMIT");
      if (!table.commit()) throw std::runtime_error("the benchmark rows could not be stored");
    }
    sqlite3_finalize(insert);
  }
  fs::rename(staging, root);
}

fs::path installation_of(Int n) {
  fs::path root = cache_folder("lookup-" + std::to_string(n));
  if (!fs::exists(root / "complete")) {
    build(root, n);
    std::ofstream(root / "complete") << n << "\n";
  }
  return root;
}

// The same keys, in the same order, for both sides of a pair.
std::vector<Int> keys(Int n) {
  // The fixed seed makes each call with the same n return the same list. With n = 1,000 the 4,096
  // draws must repeat some keys.
  std::mt19937_64 random(20240315);
  std::uniform_int_distribution<Int> pick(1, n);
  std::vector<Int> k(4096);
  for (Int& key : k) key = pick(random);
  return k;
}

// Setup, and on a first run the building of the tables, happens before the loop over `state`, so
// it isn't timed.
void BM_TableLookup(benchmark::State& state) {
  const Int n = state.range(0);
  const fs::path root = installation_of(n);
  Connections connections;
  DataSession session(connections);
  Table& table = session.open(root / "rows.dbf");
  const std::vector<Int> k = keys(n);
  std::size_t i = 0;
  for (auto _ : state) {
    std::optional<Row> row = table.first(rows::CISLO, k[i++ % k.size()]);
    if (!row) state.SkipWithError("a key was not found");
    benchmark::DoNotOptimize((*row)[rows::castka]);
  }
}

void BM_SqliteLookup(benchmark::State& state) {
  const Int n = state.range(0);
  const fs::path root = installation_of(n);
  Raw raw(root / "dilna.sqlite");
  sqlite3_stmt* select = raw.prepare("SELECT cislo, nazev, castka FROM plain_rows WHERE cislo = ?1 LIMIT 1");
  const std::vector<Int> k = keys(n);
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps after 4,096 lookups, however many iterations the library chooses.
    sqlite3_bind_int64(select, 1, k[i++ % k.size()]);
    if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("a key was not found");
    // The text is copied at once, since SQLite's pointer is no longer valid after the reset.
    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    std::optional<Decimal> amount = Decimal::parse(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(amount);
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
}

BENCHMARK(BM_TableLookup)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SqliteLookup)->Arg(1000)->Arg(1000000);

}  // namespace
}  // namespace dilna::bench
