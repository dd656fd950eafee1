#include "application/form_placement.h"

namespace dilna {
namespace {

// A share of a length in whole pixels, half away from zero.
int percent_of(int length, int percent) { return (length * percent + (length >= 0 ? 50 : -50)) / 100; }

}  // namespace

void formtompointer(FormGeometry* form, const WindowArea& window) {
  if (form == nullptr) return;
  form->Left = window.mouse_x;
  form->Top = window.mouse_y;
  const int left_margin = percent_of(window.Width, 5), right_margin = percent_of(window.Width, 95);
  const int top_margin = percent_of(window.Height, 5), bottom_margin = percent_of(window.Height, 95);
  if (form->Left < left_margin)
    form->Left = left_margin;
  else if (form->Left + form->Width > right_margin)
    form->Left = right_margin - form->Width;
  if (form->Top + form->Height > bottom_margin)
    form->Top = bottom_margin - form->Height;
  else if (form->Top < top_margin)
    form->Top = top_margin;
}

}  // namespace dilna
