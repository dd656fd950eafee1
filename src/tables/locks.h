#pragma once
// Locks between sessions and processes: open-file-description locks on bytes of the
// installation's lock file. Each holder has its own descriptor, and the kernel drops its
// locks when the process ends, however it ends.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

namespace dilna {

class LockFile {
 public:
  explicit LockFile(const std::filesystem::path& file);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes a shared or exclusive lock on one byte without waiting; false when another has it.
  // An exclusive lock raises when the installation may not be written.
  bool try_lock(std::uint64_t offset, bool exclusive);
  // The same, waiting up to `wait_ms` milliseconds.
  bool lock(std::uint64_t offset, bool exclusive, int wait_ms);
  void unlock(std::uint64_t offset);

  // Row locks that the descriptor's holder took on purpose, counted. Every alias of a session
  // shares the descriptor, and one unlock drops the byte for all of them: a write that locks a
  // row only while it stores it must leave the byte locked while any alias holds the row.
  void hold(std::uint64_t offset) { ++holds_[offset]; }
  // Gives up one hold; true when none is left.
  bool release(std::uint64_t offset);
  bool held(std::uint64_t offset) const { return holds_.contains(offset); }

  // The byte that stands for a name; byte 0 is the write gate.
  static std::uint64_t offset_of(std::string_view name);

 private:
  void open_once();
  std::filesystem::path file_;
  int fd_ = -1;
  bool read_only_ = false;  // the lock file could be opened for reading only
  std::map<std::uint64_t, int> holds_;
};

}  // namespace dilna
