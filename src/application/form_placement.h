#pragma once
// Placing a form at the mouse pointer, kept inside the main window's margins.
#include <optional>

namespace dilna {

// Where a form stands and how big it is, in the main window's pixels.
struct FormGeometry {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct WindowArea {
  int Width = 0, Height = 0;
  int mouse_x = 0, mouse_y = 0;  // the pointer, relative to the window
};

// `formtompointer`: the form moves to the pointer. A left edge under 5 % of the window's width
// moves to 5 %, else a right edge beyond 95 % moves the form left to end there; a bottom edge
// beyond 95 % of the height moves it up to end there, else a top under 5 % moves to 5 %. No
// form (anything that is not one): nothing happens.
void formtompointer(FormGeometry* form, const WindowArea& window);

}  // namespace dilna
