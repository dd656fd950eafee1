#pragma once
// A headless main window: the values the module reads and sets, kept for the host (or a test)
// to draw or look at.
#include <map>
#include <memory>
#include <string>

#include "host/main_window.h"

namespace dilna::devhost {

class HeadlessMainWindow final : public MainWindow {
 public:
  int forms = 0;
  bool ended = false;
  int height = 600;
  bool locked = false;
  std::optional<CommunicationPanel> communication;
  std::map<std::string, std::unique_ptr<CrmPanel>, std::less<>> panels;
  std::map<int, std::string> function_keys;  // by key number, the commands given
  bool key_handler_cancelled = false;

  int open_forms() const override { return forms; }
  void end_event_loop() override { ended = true; }
  int Height() const override { return height; }
  bool LockScreen() const override { return locked; }
  void set_LockScreen(bool on) override { locked = on; }
  const CommunicationPanel* gokomunik() const override { return communication ? &*communication : nullptr; }
  CrmPanel* panel(std::string_view name) override {
    auto it = panels.find(name);
    return it == panels.end() ? nullptr : it->second.get();
  }
  void add_panel(std::string_view name, std::unique_ptr<CrmPanel> panel) override {
    panels[std::string(name)] = std::move(panel);
  }
  void remove_panel(std::string_view name) override {
    if (auto it = panels.find(name); it != panels.end()) panels.erase(it);
  }
  void cancel_key_handler() override { key_handler_cancelled = true; }
  void set_function_key(int number, const std::string& command) override { function_keys[number] = command; }
};

}  // namespace dilna::devhost
