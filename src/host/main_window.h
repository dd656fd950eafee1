#pragma once
// The host's main window as the module reaches it: its open forms and event loop, its
// communication panel and the brand panels placed beside it, and its function keys. The host
// draws it; the module only reads and sets these values.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/brand_modules.h"

namespace dilna {

// The host's communication panel `gokomunik`.
struct CommunicationPanel {
  int Left = 0, Width = 0;
  std::set<std::string, std::less<>> images;  // its image members, such as "img4"
};

class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual int open_forms() const = 0;
  virtual void end_event_loop() = 0;

  virtual int Height() const = 0;
  virtual std::string Caption() const { return {}; }
  // The caption of the active form; none when no form is active.
  virtual std::optional<std::string> active_form_caption() const { return std::nullopt; }
  virtual bool LockScreen() const = 0;  // true: redrawing is stopped
  virtual void set_LockScreen(bool locked) = 0;
  virtual const CommunicationPanel* gokomunik() const = 0;  // null when the window has none
  // Panels added to the window by member name.
  virtual CrmPanel* panel(std::string_view name) = 0;
  virtual void add_panel(std::string_view name, std::unique_ptr<CrmPanel> panel) = 0;
  virtual void remove_panel(std::string_view name) = 0;

  // The general key handler: cancelled, with its saved stack of key assignments dropped.
  virtual void cancel_key_handler() = 0;
  // Gives function key F1 to F12 a command; an empty command clears nothing and sets nothing.
  virtual void set_function_key(int number, const std::string& command) = 0;
};

// The host's warehouse context goSklad.
class WarehouseContext {
 public:
  virtual ~WarehouseContext() = default;
  virtual void save_inf() = 0;  // stores the user's last used warehouse
};

}  // namespace dilna
