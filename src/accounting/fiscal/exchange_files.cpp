/*
 * Gives drivers guarded access to the files of one folder, resolved once at construction. Every
 * operation takes a bare name through path_of, and an Error from reading, writing or deleting
 * becomes an empty result or false, so callers must check what they get back.
 */
#include "accounting/fiscal/exchange_files.h"

#include "application/app_paths.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"

namespace dilna {

ExchangeFolder::ExchangeFolder(Context& context, std::string_view folder)
    : context_(context), folder_(real_path(context, folder).string()) {}

std::string ExchangeFolder::path_of(std::string_view name) const {
  return io::real_path(folder_ + "/" + std::string(name), {context_.goTC.drives_folder.string(), folder_});
}

bool ExchangeFolder::has(std::string_view name) const { return io::exists(path_of(name)); }

bool ExchangeFolder::write(std::string_view name, std::string_view text) const {
  try {
    io::write_file(path_of(name), codepage::to_cp1250(text));
    return true;
  } catch (const Error&) {
    return false;
  }
}

std::optional<std::string> ExchangeFolder::read(std::string_view name) const {
  try {
    return io::read_file(path_of(name));
  } catch (const Error&) {
    return std::nullopt;
  }
}

bool ExchangeFolder::remove(std::string_view name) const {
  try {
    io::delete_file(path_of(name));
    return true;
  } catch (const Error&) {
    return false;
  }
}

bool ExchangeFolder::wait_while_present(std::string_view name, int checks, std::chrono::milliseconds pace) const {
  for (int check = 0; check < checks; ++check) {
    if (!has(name)) return true;
    context_.clock.sleep(pace);
  }
  return !has(name);
}

// A last look follows the final sleep, so a file arriving during it still counts; with zero checks
// the folder is looked at once.
bool ExchangeFolder::wait_for(std::string_view name, int checks, std::chrono::milliseconds pace) const {
  for (int check = 0; check < checks; ++check) {
    if (has(name)) return true;
    context_.clock.sleep(pace);
  }
  return has(name);
}

std::vector<std::string> answer_lines(std::string_view answer) {
  std::vector<std::string> lines =
      text::split(text::replace_all(text::replace_all(answer, "\r\n", "\n"), "\r", "\n"), "\n");
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Works byte by byte and keeps the length. The unsigned cast spares UTF-8 bytes above 127, which
// could otherwise compare as negative; `also` should hold ASCII characters only.
std::string without_controls(std::string_view value, std::string_view also) {
  std::string result(value);
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 32 || also.find(c) != std::string_view::npos) c = ' ';
  return result;
}

}  // namespace dilna
