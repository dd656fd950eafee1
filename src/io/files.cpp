// Files through POSIX calls, so that every error keeps its errno and every write can be synced.
#include "io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "io/paths.h"

namespace dilna::io {

namespace {

// Folds errno values into the suite's error numbers. A path that runs through something other than
// a folder counts as a missing file, and codes not listed become the general error.
int number_for(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return error_number::file_missing;
    case EACCES:
    case EPERM:
      return error_number::file_access;
    case EROFS:
      return error_number::read_only;
    case ENOSPC:
    case EDQUOT:
      return error_number::disk_full;
    case EBUSY:
    case ETXTBSY:
      return error_number::file_in_use;
    default:
      return error_number::general;
  }
}

// The default argument takes errno at the call, before building the message can change it.
[[noreturn]] void fail_on(const char* action, const std::string& path, int error = errno) {
  fail(number_for(error), std::string(action) + " \"" + path + "\": " + std::strerror(error));
}

// An open descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close (a full network disk) is seen.
  int close() {
    int result = ::close(fd_);
    // Cleared even when close fails, so that the destructor does not close the number again after
    // it may have gone to another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

Descriptor open_or_fail(const std::string& path, int flags, const char* action, mode_t mode = 0666) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) fail_on(action, path);
  return Descriptor(fd);
}

// One write may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the
// remaining 6.
void write_all(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail_on("Cannot write", path);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A bare file name has no folder part, and open refuses an empty path, so the current folder
// stands in.
std::string folder_or_dot(const std::string& path) {
  std::string folder = folder_of(path);
  return folder.empty() ? "." : folder;
}

// After a rename the folder entry itself must reach the disk too.
void sync_folder(const std::string& path) {
  int fd = ::open(folder_or_dot(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the file is written; a folder we cannot open cannot be synced
  ::fsync(fd);
  ::close(fd);
}

// Writes a temporary file beside `path` by `fill`, syncs it and renames it over `path`; on any
// failure the temporary file goes and `path` is untouched.
template <class Fill>
void replace_whole(const std::string& path, Fill fill) {
  // The temporary file must lie in the same folder, because rename replaces a file in one step
  // only within one file system. For "/d/a.dbf" the pattern is "/d/.a.dbf.XXXXXX", whose last six
  // characters mkstemp fills in place.
  std::string temporary = folder_of(path) + "." + file_name(path) + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) fail_on("Cannot create a file beside", path);
  Descriptor file(fd);
  try {
    struct stat old {};
    // mkstemp makes a file that only its owner can open, so the replaced file's permissions are
    // carried over; a new file gets 0644.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(file.get(), mode);
    fill(file.get());
    // The order matters: contents are synced and the close checked before the rename, so the name
    // never points to data that has not been reported as written.
    if (::fsync(file.get()) != 0) fail_on("Cannot write", path);
    if (file.close() != 0) fail_on("Cannot write", path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail_on("Cannot replace", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // Outside the try, since the new file is already in place and the temporary name is gone.
  sync_folder(path);
}

}  // namespace

// Reads until the end instead of asking for the size first, so a file that grows meanwhile is
// still taken as far as the last read reaches.
std::string read_file(const std::string& path) {
  Descriptor file = open_or_fail(path, O_RDONLY, "Cannot open");
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_on("Cannot read", path);
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

void write_file(const std::string& path, std::string_view bytes) {
  replace_whole(path, [&](int fd) { write_all(fd, bytes, path); });
}

void append_line(const std::string& path, std::string_view line, std::string_view line_end) {
  Descriptor file = open_or_fail(path, O_WRONLY | O_APPEND | O_CREAT, "Cannot open");
  // Text and line end go out in one buffer, so that with O_APPEND a line normally lands in one
  // piece even when several processes append to the file.
  std::string whole(line);
  whole.append(line_end);
  write_all(file.get(), whole, path);
  if (::fdatasync(file.get()) != 0) fail_on("Cannot write", path);
  if (file.close() != 0) fail_on("Cannot write", path);
}

void copy_file(const std::string& from, const std::string& to) {
  // Opened before the target is touched, so a missing source fails without making a temporary
  // file. The copy keeps the permissions of an existing target, not those of the source.
  Descriptor source = open_or_fail(from, O_RDONLY, "Cannot open");
  replace_whole(to, [&](int fd) {
    char buffer[65536];
    for (;;) {
      ssize_t got = ::read(source.get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail_on("Cannot read", from);
      if (got == 0) return;
      write_all(fd, std::string_view(buffer, static_cast<std::size_t>(got)), to);
    }
  });
}

// An existing target file is replaced, whether by the rename or by the copy.
void move_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) {
    sync_folder(to);
    return;
  }
  // EXDEV means the two paths lie on different file systems, where a file can be copied instead; a
  // folder cannot and is refused.
  if (errno != EXDEV || is_folder(from)) fail_on("Cannot move", from);
  copy_file(from, to);
  // Deleted only after the copy is complete, so a failure on the way leaves the source; if this
  // step fails, both files exist.
  if (::unlink(from.c_str()) != 0) fail_on("Cannot delete", from);
}

// False means there was nothing to delete; other failures raise.
bool delete_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  fail_on("Cannot delete", path);
}

bool exists(const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself, so a broken link exists here, while is_folder follows links
  // and accepts one that leads to a folder.
  return ::lstat(path.c_str(), &info) == 0;
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the parents first by calling itself: for "/a/b/c" with only "/a" present it makes "/a/b",
// then "/a/b/c". The comparison of parent and path stops the recursion at a path that is its own
// parent.
void make_folders(const std::string& path) {
  if (path.empty() || is_folder(path)) return;
  std::string parent = folder_of(path);
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  if (!parent.empty() && parent != path) make_folders(parent);
  // Another process may make the folder between the test above and this call; that counts as
  // success as long as it is a folder.
  if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && is_folder(path)))
    fail_on("Cannot make the folder", path);
}

std::vector<FolderEntry> list_folder(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) fail_on("Cannot list", path);
  std::vector<FolderEntry> entries;
  while (dirent* item = ::readdir(folder)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = name;
    std::string full = joined(path, name);
    struct stat info {};
    if (::lstat(full.c_str(), &info) != 0) continue;  // gone while we looked
    entry.is_link = S_ISLNK(info.st_mode);
    // A link reports its target; a broken or looping one keeps no size.
    if (entry.is_link && ::stat(full.c_str(), &info) != 0) {
      entries.push_back(entry);
      continue;
    }
    entry.is_folder = S_ISDIR(info.st_mode);
    // Folders report 0, as their st_size says nothing about their contents.
    entry.size = entry.is_folder ? 0 : static_cast<std::uint64_t>(info.st_size);
    entry.modified_unix = info.st_mtim.tv_sec;
    entries.push_back(entry);
  }
  ::closedir(folder);
  // readdir promises no order, so names are sorted by their bytes, which puts "B" before "a".
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace dilna::io
