#include "devhost/leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "base/error.h"

namespace dilna::devhost {
namespace {

namespace fs = std::filesystem;

constexpr int writers_wait_ms = 10000;  // how long a run waits for another one's cleaning

// Whether process `pid` has ended; a process of another user still counts as running.
bool ended(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// The process in whose name `name` ends after `prefix`, or 0 when it is no such name.
pid_t process_of(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix)) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(first, last, pid);
  return error == std::errc() && end == last && first != last ? pid : 0;
}

// A file that writing `name` left beside it: "." + name + "." and six characters.
bool temporary_e_invoice(const std::string& name) {
  if (!name.starts_with(".") || name.size() < 8 || name[name.size() - 7] != '.') return false;
  const std::string written = name.substr(1, name.size() - 8);
  return written.ends_with(".isdoc") || written.ends_with(".isdocx");
}

}  // namespace

fs::path staging_folder(const fs::path& target) {
  const fs::path absolute = fs::absolute(target).lexically_normal();
  return absolute.parent_path() / ("." + absolute.filename().string() + ".init-" + std::to_string(::getpid()));
}

void remove_abandoned_staging(const fs::path& target) {
  const fs::path absolute = fs::absolute(target).lexically_normal();
  const std::string prefix = "." + absolute.filename().string() + ".init-";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(absolute.parent_path(), error)) {
    const pid_t pid = process_of(entry.path().filename().string(), prefix);
    if (pid != 0 && pid != ::getpid() && ended(pid)) fs::remove_all(entry.path(), error);
  }
}

EInvoiceWriting::EInvoiceWriting(const fs::path& lock_file, const fs::path& folder) : lock_(lock_file) {
  const auto byte = LockFile::offset_of("dilna-host e-invoice writing");
  try {
    if (lock_.try_lock(byte, true)) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error))
        if (temporary_e_invoice(entry.path().filename().string())) fs::remove(entry.path(), error);
    }
    // From exclusive to shared in one step, or waiting for the run that is cleaning.
    lock_.lock(byte, false, writers_wait_ms);
  } catch (const Error&) {
    // An installation whose lock file cannot be made cannot be written either; its run says so.
  }
}

}  // namespace dilna::devhost
