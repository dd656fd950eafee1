#pragma once
// The built dilna-host run as a child process, as a user or a crashing station runs it.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dilna::testing {

// How a child ended and what it printed.
struct Finished {
  int exit_code = -1;  // -1 when a signal ended it
  int signal = 0;      // the signal that ended it, else 0
  std::string out;
  std::string err;
};

// One running dilna-host. Its output goes to two files in `scratch`, named by `tag`.
class HostProcess {
 public:
  struct Options {
    // The most bytes the child may write into any one file; writes past it fail with EFBIG,
    // as on a full disk.
    std::optional<long> file_size_limit;
    // The user and group that the child runs as, and the program it runs instead of the built
    // one (a copy that this user may run).
    std::optional<std::pair<uid_t, gid_t>> as_user;
    std::optional<std::filesystem::path> program;
  };

  HostProcess(const std::filesystem::path& scratch, const std::string& tag, std::vector<std::string> args,
              Options options);
  HostProcess(const std::filesystem::path& scratch, const std::string& tag, std::vector<std::string> args)
      : HostProcess(scratch, tag, std::move(args), Options{}) {}
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  ~HostProcess();

  void kill_now();
  // Waits for the child to end.
  Finished wait();

 private:
  pid_t pid_ = -1;
  std::filesystem::path out_, err_;
};

// Runs dilna-host to its end.
Finished run_host(const std::filesystem::path& scratch, std::vector<std::string> args,
                  HostProcess::Options options = {});

}  // namespace dilna::testing
