/*
 * Starts a program with fork and execv, its stdout and stderr sent to two files, and collects how
 * it ended. The constructor forks, become_host does the child's side, and wait reaps the child
 * before it reads the files, so the output is complete. The methods share pid_: it is above zero
 * while a child is still to be reaped and -1 after wait, which turns kill_now and the destructor
 * into no-ops.
 */
#include "system/host_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace dilna::testing {
namespace {

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_host(const std::vector<char*>& argv, const char* out, const char* err,
                              const HostProcess::Options& options) {
  const int out_fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err_fd = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(126);
  if (options.file_size_limit) {
    // Ignored, SIGXFSZ no longer kills the writer: its write fails with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(*options.file_size_limit), static_cast<rlim_t>(*options.file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  // The user id goes last: once setuid has given up root, setgroups and setgid would be refused.
  // The output files are already open, so the new user needs no right to create them.
  if (options.as_user &&
      (setgroups(0, nullptr) != 0 || setgid(options.as_user->second) != 0 || setuid(options.as_user->first) != 0))
    _exit(126);
  execv(argv[0], argv.data());
  // Reached only when execv fails; 126 above means that the preparation failed.
  _exit(127);
}

}  // namespace

HostProcess::HostProcess(const std::filesystem::path& scratch, const std::string& tag, std::vector<std::string> args,
                         Options options)
    : out_(scratch / (tag + ".out")), err_(scratch / (tag + ".err")) {
  args.insert(args.begin(), options.program ? options.program->string() : std::string(DILNA_HOST_BINARY));
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Made before the fork, because building a string may allocate and the child must not.
  const std::string out = out_.string(), err = err_.string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) become_host(argv, out.c_str(), err.c_str(), options);
}

HostProcess::~HostProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void HostProcess::kill_now() {
  // Without the check a call after wait would be kill(-1), which signals every process the user
  // may signal.
  if (pid_ > 0) kill(pid_, SIGKILL);
}

Finished HostProcess::wait() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  pid_ = -1;
  Finished finished;
  if (WIFEXITED(status)) finished.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) finished.signal = WTERMSIG(status);
  finished.out = contents(out_);
  finished.err = contents(err_);
  return finished;
}

Finished run_host(const std::filesystem::path& scratch, std::vector<std::string> args, HostProcess::Options options) {
  return HostProcess(scratch, "run", std::move(args), std::move(options)).wait();
}

}  // namespace dilna::testing
