#pragma once
// The suite's folder texts: joining them as the suite writes them, and turning them into real
// paths of this machine through io/.
#include <filesystem>
#include <string>
#include <string_view>

namespace dilna {

struct Context;

// The folder text with a trailing separator: a backslash is added when it ends in none; an
// empty text stays empty.
std::string with_backslash(std::string_view folder);
// A suite path as a real path: relative ones resolve against the host's program folder.
std::filesystem::path real_path(const Context& context, std::string_view suite_path);
// The real path of a suite path below a folder text ("servis\free\zakazky.dbf" below the data root).
std::filesystem::path real_path_below(const Context& context, std::string_view folder, std::string_view relative);

}  // namespace dilna
