#pragma once
// The user interface of the dilna-host command: boxes and reports are printed, and every box
// is answered with its first button (a box that closes by itself closes at once).
#include <ostream>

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

}  // namespace dilna::devhost
