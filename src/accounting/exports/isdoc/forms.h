#pragma once
// Text forms of the e-invoice and the cleaning of file names.
#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"

namespace dilna::isdoc {

// Rounded half away from zero to `decimals`, with a point and every digit, however wide.
Text number(const Decimal& value, int decimals = 2);
// "2024-03-07"; the empty date gives "0-00-00".
Text date_text(const Date& date);
// The text trimmed, or the fallback when that is empty.
Text or_fallback(std::string_view value, std::string_view fallback);

// `dej_text_bez_cz`: replaces the 38 Czech accented letters by plain ones; without
// `keep_case` upper-cases first; without `keep_other` then trims and deletes 29 punctuation
// characters.
Text dej_text_bez_cz(std::string_view text, bool keep_case, bool keep_other);
// A name that stays inside its folder: "/", "\" and control characters become "_".
Text safe_file_name(std::string_view name);

}  // namespace dilna::isdoc
