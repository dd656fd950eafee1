#pragma once
// What the module shows a person. Message boxes and reports are handed to the host with
// their texts and values; the host draws them and answers.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace dilna {

// Icon and button bits of a message box, as the style number combines them.
namespace box_style {
inline constexpr int ok = 0;
inline constexpr int ok_cancel = 1;
inline constexpr int yes_no = 4;
inline constexpr int retry_cancel = 5;
inline constexpr int stop_icon = 16;
inline constexpr int question_icon = 32;
inline constexpr int exclamation_icon = 48;
inline constexpr int information_icon = 64;
inline constexpr int second_button_default = 256;  // the second button ("No" of yes_no) is the default
}  // namespace box_style

// The answer of a message box.
namespace box_answer {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
inline constexpr int retry = 4;
inline constexpr int yes = 6;
inline constexpr int no = 7;
inline constexpr int timed_out = -1;  // the box closed by itself
}  // namespace box_answer

struct MessageBox {
  std::string text;
  int style = box_style::ok;  // buttons plus icon
  std::string title;
  std::optional<std::chrono::milliseconds> timeout;  // closes by itself after this
};

// A report: its template, the rows it runs over and the single values it prints.
struct ReportRequest {
  std::string report_template;
  std::vector<std::map<std::string, Value>> rows;
  std::map<std::string, Value> values;
  std::string output_file;  // empty: to the screen or printer, as the host decides
  std::string title;        // the caption of the host's print dialog
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual int message_box(const MessageBox& box) = 0;  // one of box_answer
  // True when the report was made.
  virtual bool report(const ReportRequest& report) = 0;
  // Sounds the bell once: with the sound file when one is given, else the default bell.
  virtual void bell(const std::string& sound_file) { (void)sound_file; }
};

}  // namespace dilna
