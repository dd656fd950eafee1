/*
 * Plays the user: each box and report is recorded, and a box then takes the next scripted answer
 * or a default.
 */
#include "devhost/scripted_ui.h"

namespace dilna::devhost {
namespace {

int first_button(int style) {
  // The low four bits name the button set, other flags being masked off: 37 & 15 is 5, which
  // answers 4.
  switch (style & 15) {
    case box_style::ok_cancel:
      return box_answer::ok;
    case 3:  // yes, no, cancel
    case box_style::yes_no:
      return box_answer::yes;
    case 2:  // abort, retry, ignore
      return 3;
    case 5:  // retry, cancel
      return 4;
    default:
      return box_answer::ok;
  }
}

}  // namespace

int ScriptedUserInterface::message_box(const MessageBox& box) {
  boxes_.push_back(box);
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return box.timeout ? box_answer::timed_out : first_button(box.style);
}

bool ScriptedUserInterface::report(const ReportRequest& report) {
  reports_.push_back(report);
  return true;
}

}  // namespace dilna::devhost
