#include "accounting/foundation/folders.h"

#include "accounting/foundation/document_state.h"
#include "host/context.h"
#include "io/paths.h"

namespace dilna {

std::string real_suite_path(const Context& context, std::string_view suite_path) {
  return io::real_path(suite_path,
                       {.drives = context.goTC.drives_folder.string(), .base = context.goTC.program_folder.string()});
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
