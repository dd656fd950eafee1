// Dates and times in peers' texts: what is read writes back as a text that reads as the same
// date, in both forms.
#include <string_view>

#include "base/date.h"
#include "distributors/packing_slips/value_converters.h"
#include "fuzz/readers.h"

void dilna::fuzz::date_text(std::string_view input) {
  using namespace dilna;
  if (const auto date = Date::parse_iso(input)) {
    expect(Date::parse_iso(date->iso()) == date && Date::parse_dmy(date->dmy()) == date);
  }
  if (const auto date = Date::parse_dmy(input)) {
    expect(Date::parse_iso(date->iso()) == date && Date::parse_dmy(date->dmy()) == date);
  }
  if (const auto time = DateTime::parse_iso(input)) {
    expect(DateTime::parse_iso(time->iso()) == time);
    expect(time->seconds_of_day() >= 0 && time->seconds_of_day() < 86400);
  }
  for (const char type : {'T', 'D', 'L'}) {
    (void)packing_slips::service_value(input, type);
    (void)packing_slips::form_value(input, type);
  }
}
