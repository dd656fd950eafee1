/*
 * Runs other programs through posix_spawnp with a ready argument list. Both public functions share
 * one spawning helper and differ in what follows: one returns at once with the error number, the
 * other waits and gives back the exit code.
 */
#include "io/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace dilna::io {
namespace {

int spawn(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid) {
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // The pointers lead into the strings of args, which must not change or go away before the spawn
  // call returns.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

}  // namespace

int start_program(const std::string& program, const std::vector<std::string>& arguments) {
  pid_t pid = 0;
  const int failed = spawn(program, arguments, pid);
  if (failed != 0) return failed;
  // Not waited for: the host's process reaps its children.
  return 0;
}

int run_program(const std::string& program, const std::vector<std::string>& arguments) {
  pid_t pid = 0;
  if (spawn(program, arguments, pid) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so only other errors give up.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child ended by a signal has no exit code and gives -1, the same as one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dilna::io
