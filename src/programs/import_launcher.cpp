#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "base/error.h"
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

bool is_probe(const Value& mode) {
  const Text* word = mode.get_if<Text>();
  return word != nullptr && *word == entry_probe;
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(error_number::file_access, "Soubor nelze číst: " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the target whole. A failure raises, with the file system's reason.
void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) fail(error_number::file_access, "Soubor nelze zapsat: " + file.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail(error_number::file_access, "Soubor nelze zapsat: " + file.string());
}

}  // namespace

bool import_400_launcher_save(Context& context, const Value& mode) {
  if (is_probe(mode)) return false;
  const std::filesystem::path source = launcher_source(context.goTC);
  std::error_code missing;
  if (!std::filesystem::is_regular_file(source, missing)) return true;
  // A copy on every run: the launcher in the program folder is always the distributor's.
  try {
    write_bytes(launcher_target(context.goTC), read_bytes(source));
  } catch (const Error& error) {
    DialogSuppressed quiet(context.goEr);
    context.goEr.Handle("", error, context.data_session_id);
  }
  return true;
}

}  // namespace dilna
