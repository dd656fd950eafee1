#pragma once
// Locks between sessions and processes: open-file-description locks on bytes of the
// installation's lock file. Each holder has its own descriptor, and the kernel drops its
// locks when the process ends, however it ends.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace dilna {

class LockFile {
 public:
  explicit LockFile(const std::filesystem::path& file);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes a shared or exclusive lock on one byte without waiting; false when another has it.
  bool try_lock(std::uint64_t offset, bool exclusive);
  // The same, waiting up to `wait_ms` milliseconds.
  bool lock(std::uint64_t offset, bool exclusive, int wait_ms);
  void unlock(std::uint64_t offset);

  // The byte that stands for a name; byte 0 is the write gate.
  static std::uint64_t offset_of(std::string_view name);

 private:
  void open_once();
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace dilna
