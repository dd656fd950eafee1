#pragma once
// One installation: a root folder whose tables live in its dilna.sqlite. It hands out ids,
// holds the write gate, and the world outside the process that its store's writes meet.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/value.h"

namespace dilna {

// The one gate per installation that every stored write, transaction and number passes, in
// this process and between processes. Re-entrant. A writer takes it after its checks and
// holds it until its outermost transaction ends, so what it read is still true when it
// commits. Whoever must wait for the gate and for another lock takes the gate first.
class WriteGate {
 public:
  explicit WriteGate(const std::filesystem::path& lock_file);
  ~WriteGate();
  WriteGate(const WriteGate&) = delete;
  WriteGate& operator=(const WriteGate&) = delete;

  void enter();  // waits at most the bounded wait, then raises error_number::file_in_use
  void leave();
  bool held_here() const;  // held by this thread

  // Holds the gate for a scope.
  class Hold {
   public:
    explicit Hold(WriteGate& gate) : gate_(&gate) { gate_->enter(); }
    ~Hold() {
      if (gate_ != nullptr) gate_->leave();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    WriteGate* gate_;
  };

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class StoreWorld;

class Installation {
 public:
  // The installation at `root`, creating its dilna.sqlite when it has none.
  static std::shared_ptr<Installation> create(const std::filesystem::path& root);
  // The installation whose root is `root`; raises error_number::file_missing without one.
  static std::shared_ptr<Installation> at(const std::filesystem::path& root);
  // The installation of a table file: the nearest folder above it with a dilna.sqlite.
  // Raises error_number::file_missing when there is none.
  static std::shared_ptr<Installation> containing(const std::filesystem::path& table_path);
  // How many stores this process has made: a path's nearest store may have changed since.
  static std::uint64_t stores_made();

  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const std::filesystem::path& root() const;
  std::filesystem::path database_file() const;  // root / "dilna.sqlite"
  std::filesystem::path lock_file() const;      // root / "dilna.lock"
  // A table path's name: its part below the root, lower case, '/', no extension.
  std::string table_name(const std::filesystem::path& table_path) const;

  // A fresh id for a table: above every id stored or handed out before, in any process.
  // `largest_stored` is asked for the table's largest stored id when a new block is reserved.
  Int next_id(std::string_view table, const std::function<Int()>& largest_stored);

  // Whether this process may write the installation's store: a command that only writes can
  // tell a store that may only be read before it starts.
  bool writable() const;

  WriteGate& gate();
  // What the store's writes meet outside the process: the real world unless a test replaced it.
  StoreWorld& world();
  void replace_world(std::shared_ptr<StoreWorld> world);

 private:
  explicit Installation(std::filesystem::path root);
  struct Ids;
  std::filesystem::path root_;
  std::unique_ptr<WriteGate> gate_;
  std::unique_ptr<Ids> ids_;
  std::shared_ptr<StoreWorld> world_;
};

}  // namespace dilna
