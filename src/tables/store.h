#pragma once
// The only place that speaks SQL: a connection to one dilna.sqlite (or to the memory that
// holds a session's cursors), its cached statements and its transaction level.
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dilna {

class Installation;
class Connection;
class SqlTransaction;

// The world outside the process as the store's writes meet it. The real one refuses nothing of
// its own accord: SQLite tells what the disk does. A test puts in one of its own
// (Installation::replace_world) to make a write or a commit fail as a full disk or a row held
// by another station would, without a disk that fills up.
class StoreWorld {
 public:
  virtual ~StoreWorld() = default;
  // Whether the commits of `table` are refused, as a row locked by another would refuse them.
  virtual bool refuses_commit_of(std::string_view /*table*/) { return false; }
  // Whether the disk takes no more at the next stored write: its transaction is aborted.
  virtual bool full_at_write() { return false; }
  // Whether the disk takes no more at the next COMMIT.
  virtual bool full_at_commit() { return false; }
};

// Sets SQLite up as the stores want it. It must come before anything else in the process uses
// SQLite, which refuses a change of its setup once started; opening or making a store calls it
// first, so only a program that reaches SQLite some other way first needs to call it itself.
void configure_store_engine();

// Whether this process may write the store `file` and make its log files beside it.
bool may_write_store(const std::filesystem::path& file);
// Makes an empty store `file` in WAL mode; raises error_number::file_access when it cannot.
void create_store(const std::filesystem::path& file);

// An identifier quoted for SQL, so that no table or field name can change a statement.
std::string sql_name(std::string_view identifier);

class Statement {
 public:
  // A statement of its own, not cached: for one that runs once (a tag's keys made anew).
  Statement(Connection& connection, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, Int value);
  Statement& bind(int index, std::string_view text);
  // Text whose bytes stay where they are until the statement is next reset: not copied.
  Statement& bind_in_place(int index, std::string_view text);
  Statement& bind_blob(int index, std::string_view bytes);
  // Bytes that stay where they are until the statement is next reset: not copied.
  Statement& bind_blob_in_place(int index, std::string_view bytes);
  Statement& bind_null(int index);
  bool step();  // true while a row is there
  void run();   // steps to the end
  // Steps to the end and resets, leaving the values bound: for a statement whose every value is
  // bound again before each step, as clearing walks every parameter of one that inserts dozens
  // of rows. No value is read after the reset, so a text bound in place may be gone by then.
  void run_to_rebind();
  void reset();
  bool is_null(int column) const;
  Int integer(int column) const;
  // The whole number of a column; nothing for null. One lookup of the column where is_null()
  // and integer() make two.
  std::optional<Int> integer_or_null(int column) const;
  std::string text(int column) const;
  // The text where SQLite holds it, good until the statement steps or is reset; nothing for
  // null. One lookup of the column where is_null() and text() make two each.
  std::optional<std::string_view> text_view(int column) const;
  // The bytes where SQLite holds them, good until the statement steps or is reset.
  std::string_view blob_view(int column) const;
  const std::string& sql() const { return sql_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string sql_;
  // Whether the next reset clears the values: a value was bound since they were last cleared,
  // and no run_to_rebind() has handed them on to be bound again.
  bool bound_ = false;
};

// Resets a statement when the scope ends, so that no statement keeps a read open.
class Reset {
 public:
  explicit Reset(Statement& s) : s_(s) {}
  ~Reset() { s_.reset(); }
  Reset(const Reset&) = delete;
  Reset& operator=(const Reset&) = delete;

 private:
  Statement& s_;
};

struct CachedStatement {
  Connection* owner;
  std::unique_ptr<Statement> statement;
  std::list<const std::string*>::iterator place;  // among the connection's recently used
};

// Where the statement of one text lies in a connection's cache, kept beside the text by a caller
// that asks for it again and again: a walk's texts run to kilobytes, and finding one by its text
// hashes and compares it whole. A place knows when its statement was dropped, and is given with
// its own text only.
class StatementPlace {
 private:
  friend class Connection;
  std::weak_ptr<CachedStatement> cached_;
};

// What a table committed inside a transaction keeps, so that the level that holds it can give
// it back when it is rolled back: the store's undo reaches only the store, not the tables'
// buffers, which would otherwise have let go of changes that were never stored.
class CommitsInside {
 public:
  virtual ~CommitsInside() = default;
  // Level `level` (1 the outermost) was stored: into the level around it, or for good.
  virtual void level_stored(int level) = 0;
  // Level `level`, and every level inside it, was rolled back.
  virtual void level_rolled_back(int level) = 0;
};

class Connection {
 public:
  // A connection to an installation's file, or, with no installation, to memory.
  explicit Connection(Installation* installation);
  // A connection to a file of its own that no installation's gate covers (the ids file).
  explicit Connection(const std::filesystem::path& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Installation* installation() const { return installation_; }
  // Cached by its text. The cache keeps the statements used most recently, up to a bound far
  // above what one operation uses: texts that come once in a while (an update of a rare set of
  // fields) would otherwise gather for the connection's life. A statement that is dropped is
  // prepared again when next asked for, so a reference is good until a few hundred others
  // have been prepared.
  Statement& prepare(const std::string& sql);
  // The same, found where `place` saw it last; `place` is set when the statement is found by its
  // text or prepared.
  Statement& prepare(const std::string& sql, StatementPlace& place);
  // Drops the cached statements that name `table`, which is about to go.
  void forget_statements_of(std::string_view table);
  void exec(const std::string& sql);
  bool read_only() const;
  // Raises the error that an SQLite result code means; notes an aborted transaction.
  [[noreturn]] void raise(int rc, std::string_view what);
  // Whether a write is allowed now; raises error_number::disk_full after an abort.
  void check_writable();

  // Transactions: begin takes the write gate at the outermost level.
  int level() const { return level_; }
  bool aborted() const { return aborted_; }
  void begin();
  void end();
  void rollback();
  void mark_aborted();
  // Tells `commits` how each level of the open transaction ends, until the outermost does. It is
  // forgotten once it is gone.
  void tell_how_levels_end(std::weak_ptr<CommitsInside> commits);

  // Whether SQLite holds a transaction open: false after the store gave one up (a full disk).
  bool in_sql_transaction() const;
  long long total_changes() const;  // rows changed on this connection since it was opened
  long long last_changes() const;   // rows changed by the statement run last
  Int last_rowid() const;           // the rowid of the row inserted last
  // How many of the connection's statements are prepared: the cache stays bounded.
  int prepared_statements() const;

 private:
  friend class Statement;
  friend class SqlTransaction;
  StoreWorld& world() const;
  void close_level(bool stored);
  void open(const std::string& file, bool durable);
  void enter_wal_mode();
  Installation* installation_ = nullptr;
  sqlite3* db_ = nullptr;
  // A statement's text runs to a kilobyte or two, and most lookups find it: hashing all of it
  // on every lookup cost more than the lookup itself. Texts that differ mostly differ in their
  // length or near an end (the table and the row count of an INSERT, the WHERE of a SELECT),
  // so the hash takes the length and the bytes at both ends; the equality check still reads
  // the whole text.
  struct SqlHash {
    std::size_t operator()(const std::string& sql) const;
  };
  // By their text. Each is held alone, so that a place that saw it knows when it is dropped.
  using Statements = std::unordered_map<std::string, std::shared_ptr<CachedStatement>, SqlHash>;
  Statements::iterator cached(const std::string& sql);
  void forget(Statements::iterator it);
  Statements statements_;
  std::list<const std::string*> recent_;  // the cached texts, the most recently used first
  int level_ = 0;
  bool aborted_ = false;
  std::vector<std::unique_ptr<SqlTransaction>> levels_;  // one per level of begin()
  std::vector<std::weak_ptr<CommitsInside>> told_;       // what hears how the levels end
};

// One level of a connection's SQL transaction for a scope: BEGIN IMMEDIATE when none is open,
// else a savepoint. Unless commit() stored it, the scope's end rolls it back; when the store has
// given up the whole transaction meanwhile (a full disk), it marks the connection aborted.
// A failed outermost COMMIT raises error_number::disk_full.
class SqlTransaction {
 public:
  explicit SqlTransaction(Connection& connection);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  bool outermost() const { return outer_; }
  void commit();
  void rollback();

 private:
  Connection& c_;
  bool outer_;
  bool open_ = true;
};

}  // namespace dilna
