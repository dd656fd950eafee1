/*
 * Builds where a table's file lies from a root folder taken out of the context, the table's own
 * folder and its name. The suite path with backslashes is made first, and the real path is derived
 * from it, so both always name the same file.
 */
#include "host/table_homes.h"

#include "base/error.h"
#include "io/paths.h"

namespace dilna {

namespace {

// The folder of goTC that a home is counted from; empty when the context has none.
std::string root_folder(const TechnicalContext& tc, TableRoot root) {
  switch (root) {
    case TableRoot::data_root:
      return io::with_separator(tc.cfn_dataroot);
    case TableRoot::company_data:
      return io::with_separator(tc.cfn_tcdata);
    case TableRoot::accounting:
      // The empty test comes before the fixed subfolders are appended; otherwise a missing data
      // folder would give a non-empty text and pass the caller's check for an empty root.
      return tc.cfn_tcdata.empty() ? std::string() : io::with_separator(tc.cfn_tcdata) + "nuvelw\\nuvel\\";
    case TableRoot::system_root:
      return io::with_separator(tc.cfn_systemroot);
    case TableRoot::none:
      break;
  }
  return {};
}

}  // namespace

std::string suite_table_path(const TechnicalContext& tc, const TableDef& table) {
  if (table.home.root == TableRoot::none)
    fail(error_number::general, "The table has no home of its own: " + std::string(table.name));
  std::string root = root_folder(tc, table.home.root);
  if (root.empty()) fail(error_number::general, "The context names no folder for the table " + std::string(table.name));
  // No separator is added between the parts, so a home's folder that is not empty must bring its
  // own trailing backslash.
  return root + std::string(table.home.folder) + std::string(table.name) + ".dbf";
}

std::filesystem::path table_path(const TechnicalContext& tc, const TableDef& table) {
  return io::real_path(suite_table_path(tc, table),
                       io::PathRoots{.drives = tc.drives_folder.string(), .base = tc.program_folder.string()});
}

}  // namespace dilna
