#pragma once
// Suite paths of the accounting objects turned into paths of this machine.
#include <optional>
#include <string>
#include <string_view>

#include "io/paths.h"

namespace dilna {

struct Context;

// The real path of a suite path, against the host's program folder and drives.
std::string real_suite_path(const Context& context, std::string_view suite_path);

// The tables of one suite folder, resolved as `real_suite_path(folder + name)` resolves them, but
// with the folder's own path walked once, when the first name needs it: an operation that opens
// thirty tables of a folder would otherwise look every folder above them up thirty times. Made
// for one operation, so that it never answers from before a change to the folders made earlier.
class SuiteFolder {
 public:
  SuiteFolder(const Context& context, std::string_view suite_folder);

  // The real path of `name` (one plain file name, as a table's) in the folder.
  std::string path_of(std::string_view name);

 private:
  const Context& context_;
  std::string_view suite_folder_;
  std::optional<io::RealFolder> real_folder_;
};

}  // namespace dilna
