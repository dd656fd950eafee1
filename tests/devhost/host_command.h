#pragma once
// dilna-host as its users meet it: the built command run as a child process, and the stored
// rows of an installation it made, read in a session of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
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

// Runs dilna-host with `args`; its output goes through files in `scratch`.
inline Outcome run_host(const std::filesystem::path& scratch, std::vector<std::string> args) {
  args.insert(args.begin(), DILNA_HOST_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static int runs = 0;
  const std::string suffix = std::to_string(::getpid()) + "-" + std::to_string(++runs);
  const std::filesystem::path out = scratch / ("out-" + suffix), err = scratch / ("err-" + suffix);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  Outcome outcome;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.out = contents(out);
  outcome.err = contents(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return outcome;
}

// The live rows of one stored table of an installation, read in a session of their own.
inline std::vector<Row> stored_rows(const std::filesystem::path& table) {
  Connections connections;
  DataSession session(connections);
  return session.open(table, {.alias = "reader"}).all().all();
}

}  // namespace dilna::testing
