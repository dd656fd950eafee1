#pragma once
// dilna-host as its users meet it: the built command run as a child process, and the stored
// rows of an installation it made, read in a session of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devhost/layout.h"
#include "support/temp_folder.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

extern char** environ;

namespace dilna::testing {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// A dilna-host child that runs while the test goes on; `finish` waits for it.
class RunningHost {
 public:
  RunningHost(const std::filesystem::path& scratch, std::vector<std::string> args) {
    args.insert(args.begin(), DILNA_HOST_BINARY);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    static int runs = 0;
    const std::string suffix = std::to_string(::getpid()) + "-" + std::to_string(++runs);
    out_ = scratch / ("out-" + suffix);
    err_ = scratch / ("err-" + suffix);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), environ) != 0) child_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }

  Outcome finish() {
    Outcome outcome;
    if (child_ != 0) {
      int status = 0;
      ::waitpid(child_, &status, 0);
      if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
      child_ = 0;
    }
    outcome.out = contents(out_);
    outcome.err = contents(err_);
    std::filesystem::remove(out_);
    std::filesystem::remove(err_);
    return outcome;
  }
  // Ends a child that serves until it is stopped.
  Outcome stop() {
    if (child_ != 0) ::kill(child_, SIGTERM);
    return finish();
  }
  ~RunningHost() {
    if (child_ != 0) finish();
  }

 private:
  pid_t child_ = 0;
  std::filesystem::path out_, err_;
};

// Runs dilna-host with `args` to its end; its output goes through files in `scratch`.
inline Outcome run_host(const std::filesystem::path& scratch, std::vector<std::string> args) {
  return RunningHost(scratch, std::move(args)).finish();
}

// The live rows of one stored table of an installation, read in a session of their own.
inline std::vector<Row> stored_rows(const std::filesystem::path& table) {
  Connections connections;
  DataSession session(connections);
  return session.open(table, {.alias = "reader"}).all().all();
}

}  // namespace dilna::testing
