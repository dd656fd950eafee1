#pragma once
// What the folders of this machine hold, kept per process, so that looking a name up in any
// letter case does not read the same folder again and again. The kernel reports each change
// of a kept folder's entries, made by this process or any other, as it is made; every walk
// first takes those reports in, so a kept listing never answers from before a change that was
// made before the walk began. A folder whose changes cannot all be followed, as on a network
// share that other machines write to, is read as it stands.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace dilna::io {

// Whether an entry is at the path: a file, a folder or a symbolic link, dangling too.
bool entry_exists(const std::string& path);

// One walk down a path, component by component, holding the process's listings meanwhile.
class FolderWalk {
 public:
  FolderWalk();  // takes in the changes reported since the last walk
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // The entry of `folder` that is `name` regardless of case: the exact spelling when it
  // exists, otherwise the first case-blind match in name order, otherwise nothing.
  std::optional<std::string> entry_named(const std::string& folder, std::string_view name);

 private:
  std::unique_lock<std::mutex> lock_;
  // The path of the entry found last, when it was found in a kept listing and is no symbolic
  // link: that folder is the one its own listing describes. Any other folder (where a walk
  // starts, one after "..", one reached through a link) is first checked to be the same folder
  // as the one that was listed, as it may have been replaced without a report of ours.
  std::string listed_entry_;
};

}  // namespace dilna::io
