#pragma once
// A context's connections to its installations, one per installation, and its transaction.
// Every data session of the context shares them: a transaction covers the writes of all.
#include <filesystem>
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
  // first written; the outermost end or rollback gives it back. Rolling back leaves the
  // tables' buffers alone: reverting them is a separate act.
  void begin();
  void end();  // a failed outermost COMMIT rolls back and raises error_number::disk_full
  void rollback();
  int level() const;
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
