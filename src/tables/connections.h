#pragma once
// A context's connections to its installations, one per installation, and its transaction.
// Every data session of the context shares them: a transaction covers the writes of all.
#include <filesystem>
#include <functional>
#include <memory>

namespace dilna {

class Installation;
class Connection;

class Connections {
 public:
  Connections();
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  // Transactions nest. The outermost begin takes each installation's write gate as it is
  // first written; the outermost end or rollback gives it back. Rolling back a level, or an
  // outermost COMMIT that fails, puts back among a table-buffered alias's pending changes what
  // the alias committed inside that level, as it was before its commit; the buffers' other
  // changes stay as they are. Reverting them is a separate act: a revert, before or after the
  // rollback, drops them (restore_pending after it drops only what came since its record).
  void begin();
  void end();  // a failed outermost COMMIT rolls back and raises error_number::disk_full
  void rollback();
  int level() const;
  // Runs `undo` if the current level, or a level around it, is rolled back (a failed end
  // counts): for what a step gave out inside the caller's transaction that the store takes back
  // with it. Forgotten once the outermost level is stored. `undo` must not raise.
  void on_rollback(std::function<void()> undo);
  // Whether the store aborted the transaction (a full disk): every write fails until the
  // outermost rollback.
  bool aborted() const;

  // The connection to an installation, opened on first use.
  Connection& to(Installation& installation);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dilna
