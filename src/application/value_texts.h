#pragma once
// Values as text and back, as settings defaults and value logs keep them: numbers with the
// fewest decimals that hold them, logicals ".T." and ".F.", dates year-month-day.
#include <string>
#include <string_view>

#include "application/record.h"
#include "base/value.h"
#include "tables/field.h"

namespace dilna {

// The value of a text in the kind of `target`: a text stays itself; a number reads "." and ","
// alike as its decimal point and stops at the first character that is not part of it (no
// number is 0); a logical is true only for ".T." in any case; a date is empty for a text of
// only dashes and blanks, else it must read as year-month-day, or the caller gets a run-time
// error; a date and time reads ISO with "T" or a blank. A null target gives the text.
Value string2value(std::string_view text, const Value& target);
Value string2value(std::string_view text, FieldKind kind);
// Sets the member of a record from the text, in the kind of its current value, and returns it.
Value string2value(std::string_view text, Record& record, std::string_view member);

// The text of a value: a number with the fewest decimals from 0 to 4 that hold it exactly,
// else 5, with `point` as its decimal separator ("." or ","; anything else counts as ".");
// logicals ".T." and ".F."; dates 2024-03-07 (the empty date "    -  -  "); date and time
// 2024-03-07T08:05:09; null the empty text.
std::string value2string(const Value& value, std::string_view point = ".");
// The fewest decimals from 0 to `most` that hold the number exactly, else `fallback`.
int fewest_decimals(const Decimal& number, int most, int fallback);
// A money amount always has 2 decimals.
std::string money2string(const Decimal& amount, std::string_view point = ".");

}  // namespace dilna
