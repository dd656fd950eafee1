#pragma once
// Texts of the packing-slip replies read as the values of result fields, by the field's type
// letter: T date-time, D date, L logical, N and Y numbers, anything else text.
#include <string_view>

#include "base/value.h"

namespace dilna::packing_slips {

// The service's reading: dates as DD.MM.YYYY, numbers with their blanks removed.
Value service_value(std::string_view text, char type);
// The form's reading, used for the lines of a slip: dates as YYYY-MM-DD, "1" is true. Blanks
// inside a number are dropped too, so "1 234.5" reads as 1234.5 and not as 1.
Value form_value(std::string_view text, char type);
// The leading number of a text, with "." or "," as its decimal separator; 0 when none.
Decimal leading_number(std::string_view text);

}  // namespace dilna::packing_slips
