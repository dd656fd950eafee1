#include "tables/locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <thread>

#include "base/error.h"

namespace dilna {

// The file is made with the first lock, so that merely looking at an installation (or at a
// folder whose store turns out to be damaged) leaves no file behind.
LockFile::LockFile(const std::filesystem::path& file) : file_(file) {}

void LockFile::open_once() {
  if (fd_ >= 0) return;
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0) return;
  // An installation that may not be written is still read: its readers share their locks
  // through a descriptor that can take shared locks only.
  const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
  if (refused) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0)
    fail(refused ? error_number::read_only : error_number::file_access, "cannot open the lock file " + file_.string());
  read_only_ = true;
}

LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool LockFile::try_lock(std::uint64_t offset, bool exclusive) {
  open_once();
  if (exclusive && read_only_) fail(error_number::read_only, "the installation cannot be written");
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = 1;
  return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

bool LockFile::lock(std::uint64_t offset, bool exclusive, int wait_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (!try_lock(offset, exclusive)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void LockFile::unlock(std::uint64_t offset) {
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = 1;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

bool LockFile::release(std::uint64_t offset) {
  auto it = holds_.find(offset);
  if (it != holds_.end() && --it->second > 0) return false;
  if (it != holds_.end()) holds_.erase(it);
  return true;
}

std::uint64_t LockFile::offset_of(std::string_view name) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  // Above byte 0 and within what a signed file offset holds.
  return 1 + (h >> 2);
}

}  // namespace dilna
