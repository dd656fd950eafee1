#include <filesystem>
#include <string>
#include <system_error>

#include "base/error.h"
#include "io/files.h"
#include "io/paths.h"
#include "programs/entry_programs.h"

namespace dilna {
namespace {

// The launcher that the distributor module ships in its sibling folder, and where the host
// runs it from: its own program folder.
std::filesystem::path in_program_folder(const TechnicalContext& tc, std::string_view suite_path) {
  return io::real_path(suite_path, {.drives = tc.drives_folder.string(), .base = tc.program_folder.string()});
}
std::filesystem::path launcher_source(const TechnicalContext& tc) {
  return in_program_folder(tc, "..\\400\\inc_Import_400_launcher.exx");
}
std::filesystem::path launcher_target(const TechnicalContext& tc) {
  return in_program_folder(tc, "..\\MekoraW\\import_400_launcher.exe");
}

}  // namespace

bool import_400_launcher_save(Context& context, const Value& mode) {
  if (is_entry_probe(mode)) return false;
  const std::filesystem::path source = launcher_source(context.goTC);
  std::error_code missing;
  if (!std::filesystem::is_regular_file(source, missing)) return true;
  // A copy on every run: the launcher in the program folder is always the distributor's. It
  // replaces the old one whole or not at all, so a failed copy never leaves half a launcher.
  try {
    io::copy_file(source.string(), launcher_target(context.goTC).string());
  } catch (const Error& error) {
    handle_quietly(context.goEr, "", error, context.data_session_id);
  }
  return true;
}

}  // namespace dilna
