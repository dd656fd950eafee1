#pragma once
// The stand-in error handler: every error is appended to a log file at once, so that its
// record survives a rollback of the tables.
#include <filesystem>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/error_handler.h"

namespace dilna::devhost {

struct ErrorEntry {
  std::string time;  // ISO local time
  std::string object;
  int number = 0;
  std::string procedure;
  int line = 0;
  int session = 0;
  bool dialog = true;  // false when the dialog was suppressed
  std::string message;
};

class FileErrorHandler final : public ErrorHandler {
 public:
  FileErrorHandler(std::filesystem::path log_file, const Clock& clock) : file_(std::move(log_file)), clock_(clock) {}

  const std::filesystem::path& file() const { return file_; }
  // The entries of the log file, oldest first.
  std::vector<ErrorEntry> entries() const;

 protected:
  void record(const ErrorReport& report) override;

 private:
  std::filesystem::path file_;
  const Clock& clock_;
};

}  // namespace dilna::devhost
