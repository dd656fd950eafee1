#include "application/drive_check.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/context.h"
#include "host/user_interface.h"

namespace dilna {
namespace {

std::string with_root(std::string text, const std::string& root) {
  if (auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, root);
  return text;
}

// Free bytes on the file system of a folder; -1 when it does not answer.
std::int64_t free_space(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return -1;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) return -1;
  return static_cast<std::int64_t>(space.available);
}

}  // namespace

std::int64_t DiskDrive_Ready(Context& context, const std::optional<std::string>& drive,
                             const std::optional<std::string>& prompt, const std::optional<std::string>& caption) {
  std::filesystem::path folder = context.goTC.program_folder;
  std::string root = folder.string();
  if (drive && !drive->empty() && std::isalpha(static_cast<unsigned char>((*drive)[0]))) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>((*drive)[0])));
    folder = context.goTC.drives_folder / std::string(1, letter);
    root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ":\\";
  }
  for (;;) {
    const std::int64_t space = free_space(folder);
    if (space != -1) return space;
    MessageBox box{.text = with_root(prompt.value_or(context.goLn.PS("00043")), root),
                   .style = box_style::retry_cancel + box_style::exclamation_icon,
                   .title = with_root(caption.value_or(context.goLn.PS("00044")), root)};
    if (context.ui.message_box(box) != box_answer::retry) return -1;
  }
}

}  // namespace dilna
