// The brand CRM result panels on the host's main window, beside its communication panel.
#include <array>

#include "application/app_serw.h"
#include "application/module_inventory.h"
#include "application/sibling_links.h"
#include "host/context.h"
#include "host/main_window.h"

namespace dilna {
namespace {

struct CrmBlock {
  const char* panel;
  int brand;
  const char* image;  // the image member the communication panel must have
  const char* minimum_version;
  const char* class_name;
  const char* library;
};

constexpr std::array<CrmBlock, 2> crm_blocks{{
    {"oCrm_004", 4, "img4", "40.0.2", "cnt_crm_004_results", "crm_004_visual"},
    {"oCrm_028", 28, "img28", "44.0.21", "cnt_crm_028_results", "crm_028_visual"},
}};

// The panels stand in a row from the communication panel's right edge, 5 apart, and 8 above
// the window's bottom.
constexpr int gap = 5;
constexpr int bottom_margin = 8;

bool new_enough(const BrandCrm& module, const char* minimum) {
  const std::string version = module.version();
  return !version.empty() && strict_version_number(version) >= strict_version_number(minimum);
}

std::unique_ptr<CrmPanel> made_panel(Context& context, const CrmBlock& block) {
  BrandCrm* module = context.modules.brand_crm ? context.modules.brand_crm->brand_module(block.brand) : nullptr;
  if (module == nullptr || !new_enough(*module, block.minimum_version)) return nullptr;
  return _newobject_as<CrmPanel>(context, block.class_name, block.library, module);
}

}  // namespace

void vytvor_spec_kontejnery(app_serw& app, Context& context) {
  MainWindow* window = context.main_window;
  if (window == nullptr) return;
  const bool was_locked = window->LockScreen();
  window->set_LockScreen(true);
  // A brand module's panel is outside code: one that fails goes to the error event and the next
  // panel is made, and the window always gets its redrawing back.
  app.step(context, "vytvor_spec_kontejnery", [&] {
    for (const CrmBlock& block : crm_blocks) window->remove_panel(block.panel);
  });
  int left = 0;
  for (const CrmBlock& block : crm_blocks) {
    app.step(context, "vytvor_spec_kontejnery", [&] {
      const CommunicationPanel* communication = window->gokomunik();
      if (!app.podporaznacky(context, block.brand) || communication == nullptr ||
          !communication->images.contains(block.image))
        return;
      if (std::unique_ptr<CrmPanel> panel = made_panel(context, block))
        window->add_panel(block.panel, std::move(panel));
      CrmPanel* panel = window->panel(block.panel);
      if (panel == nullptr) return;
      panel->_create();
      if (left == 0) left = communication->Left + communication->Width + gap;
      panel->Left = left;
      panel->Top = window->Height() - panel->Height - bottom_margin;
      panel->Visible = true;
      left += panel->Width + gap;
    });
  }
  window->set_LockScreen(was_locked);
}

}  // namespace dilna
