#include "distributors/fleet/allow_billing.h"

#include "base/decimal.h"
#include "base/text.h"
#include "distributors/fleet/get_discount.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// The number an odometer text begins with; 0 when it begins with none.
Decimal leading_number(std::string_view value) {
  const std::string trimmed = text::trim(value);
  std::size_t end = 0;
  bool point = false;  // the number ends at a second point: "12.5.1" reads 12.5
  for (; end < trimmed.size(); ++end) {
    const char c = trimmed[end];
    if (c == '.' && !point) {
      point = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      break;
    }
  }
  return Decimal::parse(trimmed.substr(0, end)).value_or(Decimal());
}

}  // namespace

int allow_billing::_check(cuszakazka* /*order*/) {
  bool good = lInitialized;
  good = good && open_data({fleet_table});
  good = good && test_parametru();
  good = good && otestuj_nalezitosti();
  zobraz_hlaseni(good);
  return finish(good);
}

bool allow_billing::test_parametru() {
  return step([&] {
    fleet_row_ = table(fleet::table.name).first(fleet::CZAK, current_order()[aozak::czak]);
    if (!fleet_row_) fail(fleet_result::invalid, text("ELI4"));
  });
}

void allow_billing::finding(std::string_view key) {
  cHlaseni += "      - " + text(key) + "\r\n";
  iResult = fleet_result::refused;
}

bool allow_billing::otestuj_nalezitosti() {
  return step([&] {
    const Row order = current_order();
    if (leading_number(order[aozak::atachom]) == Decimal()) finding("ELI7");
    if (text::trim(order[aozak::akaros]).empty()) finding("ELI8");
    const bool applied = (*fleet_row_)[fleet::chk_sl_ok] == 1;
    bool has_parts = false, ungrouped = false;
    for (const Row& part : table(c_skarty::table.name).all()) {
      has_parts = true;
      const Int group = part[skarty::skupina];
      ungrouped = ungrouped || (group != discount_group::distributor_parts && group != discount_group::other_parts);
    }
    if (!applied && has_parts) finding("ELI9");
    if (applied && ungrouped) finding("ELI10");
  });
}

void allow_billing::zobraz_hlaseni(bool good) {
  if (!good) {
    error_box("ELI11", "ELI12", cErrorMessage);
  } else if (!cHlaseni.empty()) {
    context.ui.message_box({.text = text("ELI13") + "\r\n" + cHlaseni + "   ",
                            .style = box_style::exclamation_icon,
                            .title = text("ELI12")});
  }
}

}  // namespace dilna
