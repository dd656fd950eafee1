#include "accounting/foundation/folders.h"

#include "accounting/foundation/document_state.h"
#include "host/context.h"
#include "io/paths.h"

namespace dilna {

namespace {
io::PathRoots roots_of(const Context& context) {
  return {.drives = context.goTC.drives_folder.string(), .base = context.goTC.program_folder.string()};
}
}  // namespace

std::string real_suite_path(const Context& context, std::string_view suite_path) {
  return io::real_path(suite_path, roots_of(context));
}

SuiteFolder::SuiteFolder(const Context& context, std::string_view suite_folder)
    : context_(context), suite_folder_(suite_folder) {}

std::string SuiteFolder::path_of(std::string_view name) {
  // A folder that does not end in a separator runs into the name ("C:\a\x" and "fa_hlav" name
  // "C:\a\xfa_hlav"), and an empty one leaves the name relative to the program folder: both are
  // resolved whole, as they always were. So is a name that is more than one plain name.
  const bool separated = !suite_folder_.empty() && (suite_folder_.back() == '\\' || suite_folder_.back() == '/');
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of("\\/", 0) == std::string_view::npos &&
                     name.find('\0') == std::string_view::npos;
  if (!separated || !plain) return real_suite_path(context_, std::string(suite_folder_) + std::string(name));
  if (!real_folder_) real_folder_ = io::real_folder(suite_folder_, roots_of(context_));
  return io::real_path_below(*real_folder_, name);
}

namespace {
Text with_separator(Text folder) {
  if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
  return folder;
}
}  // namespace

AccountingFolders accounting_folders(const Context& context) {
  const Text company = with_separator(context.goTC.cfn_tcdata);
  AccountingFolders f;
  f.OgCesta_data = company + "nuvelw\\";
  f.OgCesta_data1 = f.OgCesta_data + "nuvel\\";
  f.OgCesta_data2 = f.OgCesta_data + "free\\";
  f.ogCesta_TC_free = company + "free\\";
  return f;
}

}  // namespace dilna
