#pragma once
// A user interface that answers from a script and records what it was shown.
#include <deque>
#include <string>
#include <vector>

#include "host/user_interface.h"

namespace dilna::devhost {

class ScriptedUserInterface final : public UserInterface {
 public:
  // Answers for the next boxes, in order. A box with no scripted answer closes by itself
  // when it has a time-out and is otherwise answered with its first button.
  void answer(int box_answer) { answers_.push_back(box_answer); }

  int message_box(const MessageBox& box) override;
  bool report(const ReportRequest& report) override;
  void bell(const std::string& sound_file) override { bells_.push_back(sound_file); }

  const std::vector<MessageBox>& boxes() const { return boxes_; }
  const std::vector<ReportRequest>& reports() const { return reports_; }
  const std::vector<std::string>& bells() const { return bells_; }  // the sound files, empty for the default

 private:
  std::deque<int> answers_;
  std::vector<MessageBox> boxes_;
  std::vector<ReportRequest> reports_;
  std::vector<std::string> bells_;
};

}  // namespace dilna::devhost
