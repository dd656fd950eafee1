#include "io/folder_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "io/paths.h"

namespace dilna::io {

bool entry_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

namespace {

namespace fs = std::filesystem;

// A folder with more entries than this is not kept: one that grows with the years (the
// e-invoices) would otherwise grow the process with it.
constexpr std::size_t max_kept_entries = 256;
// Folders kept at once; past that all are dropped, and listed again as they are next used.
constexpr std::size_t max_kept_folders = 128;
// What the kernel reports of a kept folder: entries made, removed or renamed, and the folder
// itself removed or renamed. Writing into a file reports nothing.
constexpr std::uint32_t reported_changes =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Whether every change of a folder on this file system passes through this machine's kernel,
// which alone can report it: so on local disks and in memory, but not on a network share, where
// another machine's stations and devices (a fiscal register's exchange folder) change files too.
bool changes_all_reported(int folder_descriptor) {
  struct statfs system {};
  if (::fstatfs(folder_descriptor, &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// The lookup as the folder stands on disk: the exact spelling, else a reading of the folder.
std::optional<std::string> entry_on_disk(const std::string& folder, std::string_view name) {
  if (entry_exists(joined(folder, name))) return std::string(name);
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  const std::string wanted = text::lower(name);
  std::optional<std::string> found;
  for (const fs::directory_entry& entry : entries) {
    std::string candidate = entry.path().filename().string();
    if (text::lower(candidate) == wanted && (!found || candidate < *found)) found = candidate;
  }
  return found;
}

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const std::string& folder) {
  struct stat s {};
  if (::stat(folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) return std::nullopt;
  return Identity{s.st_dev, s.st_ino};
}

// Looks a name in lower case up by a view, without making a string of it.
struct LowerCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Whether a name is its own lower case: ASCII without capitals, as the tables' names are.
bool is_lower_ascii(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c & 0x80) != 0; });
}

// One kept folder: its entries by their names in lower case.
struct Listing {
  Identity identity;
  int watch = -1;
  // Too many entries to keep: the folder is looked up on disk, until one of its entries goes.
  bool oversized = false;
  // Each spelling of a name in lower case, in name order, with whether it may be a symbolic link.
  std::unordered_map<std::string, std::map<std::string, bool, std::less<>>, LowerCaseHash, std::equal_to<>> spellings;
  std::size_t entries = 0;

  void add(const std::string& name, bool may_be_link) {
    if (oversized) return;
    if (spellings[text::lower(name)].insert_or_assign(name, may_be_link).second) ++entries;
    if (entries > max_kept_entries) {
      oversized = true;
      spellings.clear();
      entries = 0;
    }
  }

  void remove(const std::string& name) {
    auto same = spellings.find(text::lower(name));
    if (same == spellings.end() || same->second.erase(name) == 0) return;
    --entries;
    if (same->second.empty()) spellings.erase(same);
  }
};

class Listings {
 public:
  std::mutex mutex;

  // Applies the changes reported since the last call to the kept listings. Each walk begins
  // with it.
  void take_in_reports() {
    if (!follow_changes()) return;
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
      const ssize_t size = ::read(reports_, buffer.data(), buffer.size());
      if (size < 0 && errno == EINTR) continue;
      if (size <= 0) return;  // none left
      for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const auto* report = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        apply(*report);
        at += sizeof(inotify_event) + report->len;
      }
    }
  }

  // The kept listing of a folder, listed now when it is not kept; null when its changes cannot
  // be followed. A folder that is not `known` is first checked to be the one that was listed.
  Listing* listing_of(const std::string& folder, bool known) {
    if (reports_ < 0) return nullptr;
    auto kept = kept_.find(folder);
    if (kept != kept_.end() && !known && identity_of(folder) != kept->second.identity) {
      drop(folder);
      kept = kept_.end();
    }
    if (kept != kept_.end()) return &kept->second;
    if (kept_.size() >= max_kept_folders) drop_below("/");
    std::optional<Listing> listing = list(folder);
    if (!listing) return nullptr;
    return &kept_.emplace(folder, std::move(*listing)).first->second;
  }

 private:
  // Whether this process has its descriptor of reports, made on first use. A forked child
  // shares its parent's, whose reports would go to whichever process read first: it drops
  // what it inherited and makes its own.
  bool follow_changes() {
    if (owner_ == ::getpid()) return reports_ >= 0;
    if (reports_ >= 0) ::close(reports_);
    kept_.clear();
    folders_of_watch_.clear();
    owner_ = ::getpid();
    reports_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return reports_ >= 0;
  }

  void apply(const inotify_event& report) {
    if ((report.mask & IN_Q_OVERFLOW) != 0) {  // reports were lost
      drop_below("/");
      return;
    }
    auto watched = folders_of_watch_.find(report.wd);
    if (watched == folders_of_watch_.end()) return;
    const std::vector<std::string> folders = watched->second;               // dropping edits the map
    if ((report.mask & IN_IGNORED) != 0) folders_of_watch_.erase(watched);  // the kernel removed the watch
    const bool on_the_folder = (report.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) != 0;
    for (const std::string& folder : folders) {
      if (on_the_folder || report.len == 0) {
        drop(folder);
      } else {
        apply_to_entry(folder, report.name, report.mask);
      }
    }
  }

  // An entry of a kept folder came or went: what was kept below its name may no longer be there.
  void apply_to_entry(const std::string& folder, const std::string& name, std::uint32_t mask) {
    drop(joined(folder, name));
    auto kept = kept_.find(folder);
    if (kept == kept_.end()) return;
    Listing& listing = kept->second;
    if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0)
      listing.add(name, (mask & IN_ISDIR) == 0);
    else if (listing.oversized)
      drop(folder);  // it may be small enough to keep now
    else
      listing.remove(name);
  }

  // Reads a folder's entries. The watch is set before the reading, so that no change made
  // meanwhile goes unreported, and the folder is then checked to be still the one opened.
  std::optional<Listing> list(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat opened {};
    Listing listing;
    if (changes_all_reported(descriptor) && ::fstat(descriptor, &opened) == 0) {
      listing.identity = {opened.st_dev, opened.st_ino};
      listing.watch = ::inotify_add_watch(reports_, folder.c_str(), reported_changes);
    }
    if (listing.watch < 0) {
      ::close(descriptor);
      return std::nullopt;
    }
    folders_of_watch_[listing.watch].push_back(folder);
    DIR* entries = identity_of(folder) == listing.identity ? ::fdopendir(descriptor) : nullptr;
    if (entries == nullptr) {
      ::close(descriptor);
      release_watch(folder, listing.watch);
      return std::nullopt;
    }
    const bool whole = read_entries(entries, listing);
    ::closedir(entries);
    if (whole) return listing;
    release_watch(folder, listing.watch);
    return std::nullopt;
  }

  // False when the folder could not be read to its end.
  static bool read_entries(DIR* entries, Listing& listing) {
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(entries);
      if (entry == nullptr) return errno == 0;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      listing.add(std::string(name), entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN);
      if (listing.oversized) return true;
    }
  }

  // Drops the listing of a folder and every listing below it.
  void drop(const std::string& folder) {
    auto kept = kept_.find(folder);
    if (kept != kept_.end()) forget(kept);
    drop_below(folder == "/" ? folder : folder + "/");
  }

  // Drops every listing whose path begins with `prefix`.
  void drop_below(const std::string& prefix) {
    for (auto kept = kept_.lower_bound(prefix); kept != kept_.end() && kept->first.starts_with(prefix);)
      kept = forget(kept);
  }

  std::map<std::string, Listing>::iterator forget(std::map<std::string, Listing>::iterator kept) {
    release_watch(kept->first, kept->second.watch);
    return kept_.erase(kept);
  }

  // A folder no longer uses its watch; the watch goes when no folder uses it. One folder may
  // be kept under two paths, which share the watch of its inode.
  void release_watch(const std::string& folder, int watch) {
    auto watched = folders_of_watch_.find(watch);
    if (watched == folders_of_watch_.end()) return;
    std::erase(watched->second, folder);
    if (!watched->second.empty()) return;
    ::inotify_rm_watch(reports_, watch);
    folders_of_watch_.erase(watched);
  }

  int reports_ = -1;
  pid_t owner_ = 0;
  std::map<std::string, Listing> kept_;  // by the folder's path, as the walks spell it
  std::unordered_map<int, std::vector<std::string>> folders_of_watch_;
};

// The process's listings. Never destroyed, so that a lookup made while the process ends
// still finds them.
Listings& listings() {
  static Listings* const all = new Listings;
  return *all;
}

}  // namespace

FolderWalk::FolderWalk() : lock_(listings().mutex) { listings().take_in_reports(); }

std::optional<std::string> FolderWalk::entry_named(const std::string& folder, std::string_view name) {
  // The root of the machine is no entry of another folder: nothing can replace it.
  const bool known = folder == listed_entry_ || folder == "/";
  listed_entry_.clear();
  Listing* listing = listings().listing_of(folder, known);
  if (listing == nullptr || listing->oversized) return entry_on_disk(folder, name);
  std::string lowered;
  const std::string_view key = is_lower_ascii(name) ? name : std::string_view(lowered = text::lower(name));
  auto same = listing->spellings.find(key);
  if (same == listing->spellings.end()) return std::nullopt;
  auto spelling = same->second.find(name);
  if (spelling == same->second.end()) spelling = same->second.begin();
  if (!spelling->second) append_component(listed_entry_.assign(folder), spelling->first);
  return spelling->first;
}

}  // namespace dilna::io
