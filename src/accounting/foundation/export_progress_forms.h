#pragma once
// The progress windows of the invoice exports, as view models that the host draws: the state
// line `Label2`, the detail line `Label3` and its colour are all the exports change. An export
// that shows one makes it visible and hides it again when it ends.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "base/value.h"
#include "host/context.h"

namespace dilna {

struct ProgressForm : HostObject {
  static constexpr Int red = 255;

  Text title;
  bool always_on_top = true;
  bool centred = true;
  Text picture;  // the image the host shows
  bool picture_stretched = false;
  bool picture_keeps_proportions = false;
  Text picture_tooltip;
  std::vector<Text> captions;  // the fixed captions
  Text Label2;                 // state
  Text Label3;                 // detail
  Int Label3_colour = 0;       // RGB of the detail line
  bool visible = false;
  // Every state the window showed, Label2 and Label3, in order.
  std::vector<std::pair<Text, Text>> shown_states;
};

// Which picture `frmefaktury` shows.
inline constexpr std::string_view maker_logo = "logo_maker";
inline constexpr std::string_view brand_picture = "logo_brand";

// The document XML export's window. The maker's logo, shown when the host's platform code
// reads as 0, is stretched to its control; a click on it does nothing.
struct frmefaktury : ProgressForm {
  explicit frmefaktury(const Context& context) {
    title = "Export faktury ve formátu e-faktura Tavrel";
    const bool maker = Decimal::parse(text::trim(context.goTC.cPlatforma)).value_or(Decimal()).is_zero();
    picture = Text(maker ? maker_logo : brand_picture);
    picture_stretched = maker;
    picture_tooltip = context.goLn.PS("102865");
    captions = {"e-faktura", "Průběh:", "export", "XML"};
    Label2 = "Import...";
  }
  void logo_click() {}
};

// The ISDOC export's window.
struct frmisdoclogo : ProgressForm {
  frmisdoclogo() {
    title = "Export faktury ve formátu ISDOC";
    picture = "logo_isdoc.png";
    picture_keeps_proportions = true;
    captions = {"Průběh:", "export"};
    Label2 = "generuji fakturu, moment prosím...";
  }
};

}  // namespace dilna
