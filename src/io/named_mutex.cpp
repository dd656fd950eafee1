#include "io/named_mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>

namespace dilna::io {
namespace {

// A name as a file of the machine's lock folder: only letters, digits, dots, dashes and
// underscores pass, so that the name cannot reach another folder.
std::string lock_file(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    safe += plain ? c : '_';
  }
  return (std::filesystem::temp_directory_path() / ("dilna-mutex-" + safe + ".lock")).string();
}

}  // namespace

bool create_named_mutex(const std::string& name) {
  static std::mutex guard;
  static std::set<std::string> held;  // names this process owns: their descriptors stay open
  std::lock_guard lock(guard);
  if (held.contains(name)) return false;
  const int fd = ::open(lock_file(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct flock region {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &region) != 0) {
    ::close(fd);
    return false;
  }
  held.insert(name);
  return true;
}

}  // namespace dilna::io
