#pragma once
// What the user of dilna-host is told when the installation's store or folder refuses: what
// happened and what to do about it, in Czech. The technical detail goes to the error log.
#include <filesystem>
#include <string>

#include "base/error.h"

namespace dilna::devhost {

// The user's line for a refusal of the store: a full disk, a store that may not be written or
// read, one that another program holds, a damaged one; any other error names the log.
std::string store_message(const Error& error, const std::filesystem::path& error_log);

// The user's line for a folder or file that the system refused.
std::string folder_message(const std::filesystem::filesystem_error& error);

// Appends `error` with its technical detail to the error log `log_file`, when it can be written.
void log_error(const std::filesystem::path& log_file, const std::string& object, const Error& error);

}  // namespace dilna::devhost
