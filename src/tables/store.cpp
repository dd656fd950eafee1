#include "tables/store.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "base/error.h"
#include "tables/installation.h"

namespace dilna {

namespace {
constexpr int busy_wait_ms = 5000;  // how long a statement waits for another station
constexpr int wal_retry_ms = 10;    // pause between tries to switch a file to WAL
// Statements a connection keeps prepared: a station closing orders uses about two hundred.
constexpr std::size_t max_cached_statements = 512;

// Whether this process may make files in the folder of `file`: the store's log and its index.
bool may_write_folder(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// Whether this process may write the store `file` and make its log files beside it.
bool may_write(const std::string& file) {
  return (::access(file.c_str(), W_OK) == 0 || errno == ENOENT) && may_write_folder(file);
}

// How a store that may not be written is opened for reading. While a writer's log lies beside
// it, or can be made there, SQLite reads the log through its index, and sees what other
// stations store later. Only in a folder that may not be written either, with no log yet, is
// the file read as one that does not change: what another station stores after the open is
// seen when the store is next opened.
std::string read_only_name(const std::string& file, int& flags) {
  if (std::filesystem::exists(file + "-wal") || may_write_folder(file)) return file;
  flags |= SQLITE_OPEN_URI;
  std::string uri = "file:";
  for (char c : file)
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  return uri + "?immutable=1";
}

}  // namespace

// SQLite counts every allocation for memory statistics that nothing here reads: a few per cent
// of a closing. What a savepoint or a statement inside a transaction changed (the stored pages
// it overwrote) is kept in memory and never goes to a temporary file: about half of the
// closings' savepoints outgrew the most that SQLite can move to a file, and each of those made,
// wrote and removed a file of its own. That most is just under 128 KiB: SQLite's unix files
// keep only the low 17 bits of a write's length and take a write that wrote nothing for a full
// disk, and moving the memory to the file is one write of all of it, so a savepoint that
// outgrew a larger limit failed. The memory is given back when the outermost savepoint or the
// transaction ends.
// The switches are taken once, before SQLite starts; after that they are refused, harmlessly.
void configure_store_engine() {
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  static const int savepoints_in_memory = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
  static_cast<void>(configured);
  static_cast<void>(savepoints_in_memory);
}

bool may_write_store(const std::filesystem::path& file) { return may_write(file.string()); }

void create_store(const std::filesystem::path& file) {
  configure_store_engine();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (rc != SQLITE_OK) fail(error_number::file_access, "cannot create " + file.string());
}

std::string sql_name(std::string_view identifier) {
  std::string out = "\"";
  for (char c : identifier) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

Statement::Statement(Connection& connection, const std::string& sql) : db_(connection.db_), sql_(sql) {
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc == SQLITE_OK) return;
  // Preparing reads the schema, so a store that may not be opened fails here first. Reading it
  // first maps the write-ahead log's index, which a full disk refuses: that store is whole.
  int number = error_number::table_damaged;
  if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM) number = error_number::file_access;
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) number = error_number::file_in_use;
  if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) number = error_number::disk_full;
  fail(number, fmt::format("{}: {}", sqlite3_errmsg(db_), sql));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, Int value) {
  sqlite3_bind_int64(stmt_, index, value);
  bound_ = true;
  return *this;
}
Statement& Statement::bind(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  bound_ = true;
  return *this;
}
Statement& Statement::bind_in_place(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  bound_ = true;
  return *this;
}
Statement& Statement::bind_blob(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  bound_ = true;
  return *this;
}
Statement& Statement::bind_blob_in_place(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  bound_ = true;
  return *this;
}
Statement& Statement::bind_null(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  int number = error_number::general;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      number = error_number::file_in_use;
      break;
    case SQLITE_READONLY:
      number = error_number::read_only;
      break;
    case SQLITE_FULL:
    case SQLITE_IOERR:
      number = error_number::disk_full;
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      number = error_number::table_damaged;
      break;
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      number = error_number::file_access;
      break;
    default:
      break;
  }
  fail(number, fmt::format("{} ({})", message, sql_));
}

void Statement::run() {
  Reset r(*this);
  while (step()) {
  }
}
void Statement::run_to_rebind() {
  while (step()) {
  }
  sqlite3_reset(stmt_);
  bound_ = false;
}
// A statement is reset both by its run and by the scope that bound it: the values are cleared
// once, as clearing walks every parameter of a statement that inserts dozens of rows.
void Statement::reset() {
  sqlite3_reset(stmt_);
  if (!std::exchange(bound_, false)) return;
  sqlite3_clear_bindings(stmt_);
}
bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
Int Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
std::string Statement::text(int column) const { return std::string(text_view(column).value_or(std::string_view())); }
// A row's values are read by the thousand, and each column call finds the column anew: these
// find it once and read its value where SQLite holds it. A connection has no mutex of its own
// (it is opened without one and used by one thread), so the value needs no protecting.
std::optional<Int> Statement::integer_or_null(int column) const {
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
  return sqlite3_value_int64(value);
}
// SQLite gives no text for null alone (and for an empty blob, which reads as empty either way).
// The text is asked for before its length, as SQLite's conversions want.
std::optional<std::string_view> Statement::text_view(int column) const {
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (p == nullptr) return std::nullopt;
  return std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}
std::string_view Statement::blob_view(int column) const {
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
  return p == nullptr ? std::string_view() : std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

Connection::Connection(Installation* installation) : installation_(installation) {
  open(installation ? installation->database_file().string() : std::string(":memory:"), installation != nullptr);
}

Connection::Connection(const std::filesystem::path& file) {
  // The reserved ids are written at once: an installation that may not be written has none.
  if (!may_write(file.string())) fail(error_number::read_only, "the installation cannot be written");
  open(file.string(), true);
  exec("CREATE TABLE IF NOT EXISTS ids (tbl TEXT PRIMARY KEY, reserved INTEGER NOT NULL)");
}

// Switching to WAL is stored in the file, so it is asked for only when the file is not in WAL
// yet. While another station opens the file at the same moment, SQLite can answer "busy"
// without waiting; the switch is then tried again within the same bounded wait.
void Connection::enter_wal_mode() {
  for (int waited_ms = 0;; waited_ms += wal_retry_ms) {
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited_ms >= busy_wait_ms)
      fail(error_number::file_in_use, fmt::format("{} (PRAGMA journal_mode=WAL)", sqlite3_errmsg(db_)));
    std::this_thread::sleep_for(std::chrono::milliseconds(wal_retry_ms));
  }
}

void Connection::open(const std::string& file, bool durable) {
  configure_store_engine();
  // A store that may not be written is opened for reading only: opened for writing, it could
  // not have the write-ahead log's index made beside it, and even its reads would fail.
  const bool writable = installation_ == nullptr || may_write(file);
  int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX |
              (installation_ ? 0 : SQLITE_OPEN_CREATE);
  const std::string name = writable ? file : read_only_name(file, flags);
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open";
    sqlite3_close(db_);
    db_ = nullptr;
    int number = rc == SQLITE_CANTOPEN || rc == SQLITE_PERM ? error_number::file_access : error_number::table_damaged;
    fail(number, fmt::format("{}: {}", file, message));
  }
  sqlite3_busy_timeout(db_, busy_wait_ms);
  try {
    if (durable) {
      // Reading the schema tells a file that is not a store from one that is.
      prepare("SELECT count(*) FROM sqlite_master").run();
      if (!read_only()) enter_wal_mode();
      exec("PRAGMA synchronous=FULL");
    }
  } catch (...) {
    statements_.clear();
    recent_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Connection::~Connection() {
  statements_.clear();
  recent_.clear();
  while (!levels_.empty()) levels_.pop_back();  // each rolls back, the innermost first
  if (level_ > 0 && installation_) installation_->gate().leave();
  sqlite3_close(db_);
}

std::size_t Connection::SqlHash::operator()(const std::string& sql) const {
  constexpr std::size_t end_bytes = 96;
  const std::string_view text(sql);
  if (text.size() <= 2 * end_bytes) return std::hash<std::string_view>{}(text);
  const std::size_t head = std::hash<std::string_view>{}(text.substr(0, end_bytes));
  const std::size_t tail = std::hash<std::string_view>{}(text.substr(text.size() - end_bytes));
  return head ^ (tail * 0x9e3779b97f4a7c15ULL) ^ text.size();
}

Statement& Connection::prepare(const std::string& sql) { return *cached(sql)->second->statement; }

Statement& Connection::prepare(const std::string& sql, StatementPlace& place) {
  if (const std::shared_ptr<CachedStatement> seen = place.cached_.lock();
      seen && seen->owner == this && seen->statement->sql().size() == sql.size()) {
    recent_.splice(recent_.begin(), recent_, seen->place);
    return *seen->statement;
  }
  const Statements::iterator it = cached(sql);
  place.cached_ = it->second;
  return *it->second->statement;
}

// The cached statement of a text, prepared when there is none; the most recently used now.
Connection::Statements::iterator Connection::cached(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second->place);
    return it;
  }
  auto statement = std::make_unique<Statement>(*this, sql);
  it = statements_.emplace(sql, std::make_shared<CachedStatement>(CachedStatement{this, std::move(statement), {}}))
           .first;
  recent_.push_front(&it->first);
  it->second->place = recent_.begin();
  if (recent_.size() > max_cached_statements) forget(statements_.find(*recent_.back()));
  return it;
}

void Connection::forget(Statements::iterator it) {
  recent_.erase(it->second->place);
  statements_.erase(it);
}

void Connection::forget_statements_of(std::string_view table) {
  const std::string quoted = sql_name(table);
  for (auto it = statements_.begin(); it != statements_.end();)
    if (it->first.find(quoted) != std::string::npos)
      forget(it++);
    else
      ++it;
}

void Connection::exec(const std::string& sql) {
  Statement s(*this, sql);
  s.run();
}

bool Connection::read_only() const { return sqlite3_db_readonly(db_, "main") == 1; }

void Connection::mark_aborted() {
  if (level_ > 0) aborted_ = true;
}

void Connection::check_writable() {
  if (aborted_) fail(error_number::disk_full, "the transaction was aborted; roll it back first");
  if (read_only()) fail(error_number::read_only, "the tables cannot be written");
  if (world().full_at_write()) {
    if (level_ > 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      aborted_ = true;
    }
    fail(error_number::disk_full, "database or disk is full");
  }
}

StoreWorld& Connection::world() const {
  static StoreWorld real;
  return installation_ ? installation_->world() : real;
}

bool Connection::in_sql_transaction() const { return sqlite3_get_autocommit(db_) == 0; }
long long Connection::total_changes() const { return sqlite3_total_changes64(db_); }
long long Connection::last_changes() const { return sqlite3_changes64(db_); }
Int Connection::last_rowid() const { return sqlite3_last_insert_rowid(db_); }
int Connection::prepared_statements() const {
  int count = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s != nullptr; s = sqlite3_next_stmt(db_, s)) ++count;
  return count;
}

void Connection::begin() {
  if (aborted_) fail(error_number::disk_full, "the transaction was aborted; roll it back first");
  const bool outer = level_ == 0;
  if (outer && installation_) installation_->gate().enter();
  try {
    levels_.push_back(std::make_unique<SqlTransaction>(*this));
  } catch (...) {
    if (outer && installation_) installation_->gate().leave();
    throw;
  }
  ++level_;
}

void Connection::tell_how_levels_end(std::weak_ptr<CommitsInside> commits) { told_.push_back(std::move(commits)); }

// Closes the innermost level; its transaction is rolled back unless it was stored.
void Connection::close_level(bool stored) {
  levels_.pop_back();
  const int closed = level_--;
  for (const std::weak_ptr<CommitsInside>& told : told_)
    if (const std::shared_ptr<CommitsInside> commits = told.lock())
      stored ? commits->level_stored(closed) : commits->level_rolled_back(closed);
  if (level_ == 0) told_.clear();
  if (level_ == 0) {
    aborted_ = false;
    if (installation_) installation_->gate().leave();
  }
}

void Connection::end() {
  if (level_ == 0) return;
  if (aborted_) {
    close_level(false);
    fail(error_number::disk_full, "the transaction was aborted");
  }
  SqlTransaction& innermost = *levels_.back();
  if (!innermost.outermost()) {
    innermost.commit();
    close_level(true);
    return;
  }
  try {
    innermost.commit();
  } catch (const Error& e) {
    close_level(false);
    fail(error_number::disk_full, "the transaction could not be stored: " + std::string(e.what()));
  }
  close_level(true);
}

void Connection::rollback() {
  if (level_ > 0) close_level(false);
}

SqlTransaction::SqlTransaction(Connection& connection) : c_(connection), outer_(connection.level() == 0) {
  // The statements of transactions are made once per connection.
  c_.prepare(outer_ ? "BEGIN IMMEDIATE" : "SAVEPOINT scope").run();
}

SqlTransaction::~SqlTransaction() { rollback(); }

void SqlTransaction::commit() {
  if (!open_) return;
  if (!outer_) {
    c_.prepare("RELEASE scope").run();
    open_ = false;
    return;
  }
  if (c_.world().full_at_commit()) {
    rollback();
    fail(error_number::disk_full, "database or disk is full");
  }
  c_.prepare("COMMIT").run();
  open_ = false;
}

void SqlTransaction::rollback() {
  if (!open_) return;
  open_ = false;
  if (!c_.in_sql_transaction()) {
    if (!outer_) c_.mark_aborted();  // the store gave up the whole transaction
    return;
  }
  sqlite3_exec(c_.db_, outer_ ? "ROLLBACK" : "ROLLBACK TO scope; RELEASE scope", nullptr, nullptr, nullptr);
}

[[noreturn]] void Connection::raise(int rc, std::string_view what) {
  if (level_ > 0 && sqlite3_get_autocommit(db_)) aborted_ = true;
  fail(rc, std::string(what));
}

}  // namespace dilna
