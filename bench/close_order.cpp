// Closing one job order of about thirty lines (read under its lock, billed, written, posted,
// numbered and committed durably), against prepared SQLite statements that store the same
// rows (header, lines, journal, open item and the rest that the closing stores, and the
// order's marking) in one durable transaction of the same file. Each side also counts, per
// closing, the syncs of the installation's WAL (its durable commits), of its database file
// (checkpoints) and of the id blocks' file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_tables.h"
#include "bench_workshop.h"
#include "sync_count.h"

namespace dilna::bench {
namespace {

namespace fs = std::filesystem;

// Orders closed per run: each iteration closes another, so the workshop holds one for each.
constexpr int closings = 60;

// The processor time the process has spent so far, in its own code and in the kernel's.
struct ProcessorTime {
  double user_ms = 0, kernel_ms = 0;
  static ProcessorTime now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
  }
};

// The processor time of the timed closings, per closing: what the kernel's part is.
void count_time(benchmark::State& state, const ProcessorTime& before) {
  const ProcessorTime after = ProcessorTime::now();
  state.counters["user_ms"] = benchmark::Counter(after.user_ms - before.user_ms, benchmark::Counter::kAvgIterations);
  state.counters["kernel_ms"] =
      benchmark::Counter(after.kernel_ms - before.kernel_ms, benchmark::Counter::kAvgIterations);
}

// The syncs of the timed closings, per closing.
void count_syncs(benchmark::State& state, const Syncs& syncs) {
  const auto per_closing = [](long n) {
    return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
  };
  state.counters["durable_commits"] = per_closing(syncs.store_wal);
  state.counters["checkpoint_syncs"] = per_closing(syncs.store_db);
  state.counters["id_block_syncs"] = per_closing(syncs.ids);
}

void BM_TableCloseOrder(benchmark::State& state) {
  SyncCount::install();
  const fs::path root = cache_folder("close-tables");
  make_busy_workshop(root, closings + 1);
  ClosingStation station(root);
  // A station's first closing opens its tables and prepares its statements, once for the day, as
  // the other side prepares its statements before its clock starts: both time closings alone.
  if (!station.close_next()) throw std::runtime_error("an order was refused");
  const Syncs before = SyncCount::now();
  const ProcessorTime time_before = ProcessorTime::now();
  for (auto _ : state)
    if (!station.close_next()) state.SkipWithError("an order was refused");
  count_time(state, time_before);
  count_syncs(state, SyncCount::now() - before);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// One SQL table's rows as the closing stored them, values copied out of the statement.
struct StoredRows {
  std::string table;
  std::vector<std::vector<sqlite3_value*>> rows;
};

// The stored tables of the file and the largest record number in each.
std::map<std::string, Int> last_records(Raw& raw) {
  std::vector<std::string> tables;
  sqlite3_stmt* list = raw.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'plain/%'");
  while (sqlite3_step(list) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  std::map<std::string, Int> last;
  for (const std::string& table : tables) {
    sqlite3_stmt* max = raw.prepare(("SELECT coalesce(max(rowid), 0) FROM \"" + table + "\"").c_str());
    sqlite3_step(max);
    last[table] = sqlite3_column_int64(max, 0);
    sqlite3_finalize(max);
  }
  return last;
}

// The rows stored since `before`, table by table.
std::vector<StoredRows> rows_since(Raw& raw, const std::map<std::string, Int>& before) {
  std::vector<StoredRows> stored;
  for (const auto& [table, last] : before) {
    sqlite3_stmt* select = raw.prepare(("SELECT * FROM \"" + table + "\" WHERE rowid > ?1 ORDER BY rowid").c_str());
    sqlite3_bind_int64(select, 1, last);
    StoredRows rows{table, {}};
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::vector<sqlite3_value*> values;
      values.reserve(static_cast<std::size_t>(sqlite3_column_count(select)));
      for (int i = 0; i < sqlite3_column_count(select); ++i)
        values.push_back(sqlite3_value_dup(sqlite3_column_value(select, i)));
      rows.rows.push_back(std::move(values));
    }
    sqlite3_finalize(select);
    if (!rows.rows.empty()) stored.push_back(std::move(rows));
  }
  return stored;
}

// A plain copy of a stored table, with its columns and indexes, empty or with its rows.
std::string plain_name(const std::string& table) { return "plain/" + table; }
void copy_table(Raw& raw, const std::string& table, bool with_rows) {
  std::vector<std::string> statements;
  sqlite3_stmt* schema =
      raw.prepare("SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL ORDER BY type DESC");
  sqlite3_bind_text(schema, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(schema) == SQLITE_ROW) {
    std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
    const std::string from = "\"" + table, to = "\"" + plain_name(table);
    for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
      sql.replace(at, from.size(), to);
    statements.push_back(sql);
  }
  sqlite3_finalize(schema);
  for (const std::string& sql : statements) raw.exec(sql.c_str());
  if (with_rows) raw.exec(("INSERT INTO \"" + plain_name(table) + "\" SELECT * FROM \"" + table + "\"").c_str());
}

// What the closing of one order stored, ready to be stored again by prepared statements.
struct Closing {
  std::vector<StoredRows> rows;
  Int order_record = 0;
  std::string billed, document;
};

void BM_SqliteCloseOrder(benchmark::State& state) {
  SyncCount::install();
  // The same orders are closed through the table layer first, untimed, to learn their rows. The
  // first closing is learnt and left out, as the other side leaves it out of its clock: both time
  // the same orders.
  const fs::path root = cache_folder("close-sqlite");
  make_busy_workshop(root, closings + 1);
  Raw raw(root / "dilna.sqlite");
  const std::string orders = "data/servis/zakazky/aozak";
  std::vector<Closing> closed;
  {
    ClosingStation station(root);
    for (int n = 0; n <= closings; ++n) {
      const auto before = last_records(raw);
      if (!station.close_next()) throw std::runtime_error("an order was refused");
      Closing closing{rows_since(raw, before), 0, {}, {}};
      sqlite3_stmt* order =
          raw.prepare(("SELECT _recno, adatfa, adoklad FROM \"" + orders + "\" WHERE czak = ?1").c_str());
      const std::string number = devhost::busy_order_number(n + 1);
      sqlite3_bind_text(order, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(order) != SQLITE_ROW) throw std::runtime_error("the closed order is gone");
      closing.order_record = sqlite3_column_int64(order, 0);
      closing.billed = reinterpret_cast<const char*>(sqlite3_column_text(order, 1));
      closing.document = reinterpret_cast<const char*>(sqlite3_column_text(order, 2));
      sqlite3_finalize(order);
      if (n > 0) closed.push_back(std::move(closing));
    }
  }
  std::map<std::string, sqlite3_stmt*> inserts;
  for (const Closing& closing : closed)
    for (const StoredRows& rows : closing.rows) {
      if (inserts.count(rows.table) != 0) continue;
      copy_table(raw, rows.table, false);
      std::string sql = "INSERT INTO \"" + plain_name(rows.table) + "\" VALUES (?";
      for (std::size_t i = 1; i < rows.rows.front().size(); ++i) sql += ", ?";
      inserts[rows.table] = raw.prepare((sql + ")").c_str());
    }
  copy_table(raw, orders, true);
  sqlite3_stmt* mark =
      raw.prepare(("UPDATE \"" + plain_name(orders) + "\" SET adatfa = ?1, adoklad = ?2 WHERE _recno = ?3").c_str());
  std::size_t next = 0, stored = 0;
  const Syncs before = SyncCount::now();
  const ProcessorTime time_before = ProcessorTime::now();
  for (auto _ : state) {
    const Closing& closing = closed[next++ % closed.size()];
    raw.exec("BEGIN IMMEDIATE");
    for (const StoredRows& rows : closing.rows) {
      sqlite3_stmt* insert = inserts.at(rows.table);
      for (const auto& row : rows.rows) {
        // The record number is the table's to give, as in the table layer's inserts.
        sqlite3_bind_null(insert, 1);
        for (std::size_t i = 1; i < row.size(); ++i) sqlite3_bind_value(insert, static_cast<int>(i) + 1, row[i]);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("an insert failed");
        sqlite3_reset(insert);
        ++stored;
      }
    }
    sqlite3_bind_text(mark, 1, closing.billed.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(mark, 2, closing.document.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(mark, 3, closing.order_record);
    if (sqlite3_step(mark) != SQLITE_DONE) state.SkipWithError("the marking failed");
    sqlite3_reset(mark);
    raw.exec("COMMIT");
  }
  count_time(state, time_before);
  count_syncs(state, SyncCount::now() - before);
  // Closings, as the table layer's side counts them (one program's rows must share their counters).
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  benchmark::DoNotOptimize(stored);
  for (auto& [table, insert] : inserts) sqlite3_finalize(insert);
  sqlite3_finalize(mark);
  for (Closing& closing : closed)
    for (StoredRows& rows : closing.rows)
      for (auto& row : rows.rows)
        for (sqlite3_value* value : row) sqlite3_value_free(value);
}

BENCHMARK(BM_TableCloseOrder)->UseRealTime()->Iterations(closings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCloseOrder)->UseRealTime()->Iterations(closings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilna::bench
