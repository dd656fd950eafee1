#pragma once
// What the table benchmarks share: a small row layout stored twice in one file, once through
// the table layer and once as a plain SQLite table that prepared statements read and write,
// so that each pair of benchmarks measures the same rows in the same run.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tables/field.h"

namespace dilna::bench {

namespace rows {
inline constexpr Field<Int> cislo{"cislo", 11};
inline constexpr Field<Text> nazev{"nazev", 30};
inline constexpr Field<Decimal> castka{"castka", 12, 2};
inline constexpr FieldInfo fields[] = {cislo, nazev, castka};
inline constexpr Tag CISLO{"CISLO", cislo};
inline constexpr Tag tags[] = {CISLO};
inline constexpr TableDef def{"rows", fields, tags};
}  // namespace rows

// The folder of a benchmark's workshop or large table, kept between runs; DILNA_BENCH_CACHE in
// the environment puts it elsewhere, so that two runs at once do not share one.
inline std::filesystem::path cache_folder(const std::string& name) {
  const char* set = std::getenv("DILNA_BENCH_CACHE");
  return std::filesystem::path(set != nullptr && *set != '\0' ? set : DILNA_BENCH_CACHE) / name;
}

// The plain table beside the table layer's, and a raw connection to the same file, made as
// durable as the table layer's.
inline constexpr const char* plain_table = "plain_rows";

class Raw {
 public:
  explicit Raw(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS plain_rows (cislo INTEGER, nazev TEXT, castka TEXT)");
    exec("CREATE INDEX IF NOT EXISTS plain_rows_cislo ON plain_rows (cislo)");
  }
  ~Raw() { sqlite3_close(db_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    return s;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The text and amount of row n, the same in both tables.
inline std::string name_of(Int n) { return "Položka číslo " + std::to_string(n); }
inline std::string amount_of(Int n) { return std::to_string(n % 100000) + "." + std::to_string(10 + n % 90); }

}  // namespace dilna::bench
