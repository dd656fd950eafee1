/*
 * Turns boxes and reports into printed lines and returns at once, without reading any input.
 */
#include "devhost/console_ui.h"

namespace dilna::devhost {

int ConsoleUserInterface::message_box(const MessageBox& box) {
  out_ << "[" << box.title << "] " << box.text << "\n";
  if (box.timeout) return box_answer::timed_out;
  // The low four style bits pick the buttons; higher bits play no part.
  return (box.style & 15) == box_style::yes_no ? box_answer::yes : box_answer::ok;
}

bool ConsoleUserInterface::report(const ReportRequest& report) {
  out_ << "[sestava] " << report.report_template << ": " << report.rows.size() << " řádků\n";
  return true;
}

}  // namespace dilna::devhost
