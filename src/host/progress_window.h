#pragma once
// The host's progress window, as a caller holds it while a long operation runs: hidden while
// a message box is shown, shown again afterwards.
namespace dilna {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void hide() = 0;
  virtual void show(int mode) = 0;
};

}  // namespace dilna
