#pragma once
// The user interface of the dilna-host command: boxes and reports are printed, and every box
// is answered with its first button (a box that closes by itself closes at once).
#include <ostream>

#include "accounting/fiscal/fiscal_context.h"
#include "host/user_interface.h"

namespace dilna::devhost {

class ConsoleUserInterface final : public UserInterface {
 public:
  explicit ConsoleUserInterface(std::ostream& out) : out_(out) {}
  int message_box(const MessageBox& box) override;
  bool report(const ReportRequest& report) override;

 private:
  std::ostream& out_;
};

// The fiscal registers' status line: each line a driver shows while it waits for its device is
// printed as a line of its own, so that it stays apart from the command's output; clearing it
// prints nothing.
class ConsoleDeviceStatus final : public DeviceStatus {
 public:
  explicit ConsoleDeviceStatus(std::ostream& out) : out_(out) {}
  void show(std::string_view text) override { out_ << "Pokladna: " << text << std::endl; }
  void clear() override {}

 private:
  std::ostream& out_;
};

}  // namespace dilna::devhost
