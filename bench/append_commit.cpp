// Appending 100 rows and committing them, through the table layer and through prepared
// SQLite statements in one durable transaction.
#include <benchmark/benchmark.h>

#include "bench_tables.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::bench {
namespace {

namespace fs = std::filesystem;

constexpr Int rows_per_commit = 100;

// Wipes whatever an earlier run left under this name, so each call starts without rows. The two
// benchmarks must pass different names to keep separate folders.
fs::path fresh_installation(const std::string& name) {
  fs::path root = cache_folder(name);
  fs::remove_all(root);
  Installation::create(root);
  return root;
}

void BM_TableAppendCommit(benchmark::State& state) {
  const fs::path root = fresh_installation("append-tables");
  Connections connections;
  DataSession session(connections);
  Table& table = session.create(root / "rows.dbf", rows::def, {.buffering = Buffering::table_optimistic});
  // Runs on across iterations, so cislo never repeats within a run: the first commit holds rows 1
  // to 100, the second 101 to 200.
  Int n = 0;
  for (auto _ : state) {
    for (Int i = 0; i < rows_per_commit; ++i) {
      ++n;
      Row row = table.append();
      table.set(row, rows::cislo, n);
      table.set(row, rows::nazev, name_of(n));
      table.set(row, rows::castka, Decimal::from_text(amount_of(n)));
    }
    if (!table.commit()) state.SkipWithError("the commit failed");
  }
  state.SetItemsProcessed(n);
}

void BM_SqliteAppendCommit(benchmark::State& state) {
  const fs::path root = fresh_installation("append-sqlite");
  Raw raw(root / "dilna.sqlite");
  sqlite3_stmt* insert = raw.prepare("INSERT INTO plain_rows (cislo, nazev, castka) VALUES (?1, ?2, ?3)");
  Int n = 0;
  for (auto _ : state) {
    // One transaction around all the inserts means one durable commit; without it SQLite would
    // commit each insert by itself.
    raw.exec("BEGIN IMMEDIATE");
    for (Int i = 0; i < rows_per_commit; ++i) {
      ++n;
      const std::string name = name_of(n);
      // The amount goes through Decimal as the table layer's does, so both sides convert it.
      const std::string amount = Decimal::from_text(amount_of(n)).to_string();
      sqlite3_bind_int64(insert, 1, n);
      sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, amount.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("an insert failed");
      // A stepped statement has to be reset before it takes the next row's bindings.
      sqlite3_reset(insert);
    }
    raw.exec("COMMIT");
  }
  // Has to happen before raw is destroyed, as sqlite3_close refuses to close while a prepared
  // statement remains.
  sqlite3_finalize(insert);
  state.SetItemsProcessed(n);
}

// Wall time, because waiting for the disk at a commit uses hardly any processor time.
BENCHMARK(BM_TableAppendCommit)->UseRealTime();
BENCHMARK(BM_SqliteAppendCommit)->UseRealTime();

}  // namespace
}  // namespace dilna::bench
