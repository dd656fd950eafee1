/*
 * Builds change log lines from two states of a record, scrambles and restores bytes, and cuts
 * single fields out of a delimited line. zaloguj_pole appends to the log that the caller holds,
 * and zaloguj_e2c writes the old and the new value for it. zaloguj_kodovat and zaloguj_odkodovat
 * are exact inverses, so a change to one needs the matching change in the other.
 */
#include "application/change_log.h"

#include <fmt/format.h>

#include "application/value_texts.h"
#include "base/text.h"

namespace dilna {
namespace {

constexpr int scramble_shift = 7;

// The value a record has for a field; a missing field is a text of its own, so that it
// never equals a real value of another kind.
Value field_value(const Record& record, std::string_view field) {
  if (!record.has(field)) return Value(Text("POLE NEEXISTUJE"));
  return record.value(field);
}

bool same_kind(const Value& a, const Value& b) { return a.storage().index() == b.storage().index(); }

std::string digits(const Date& date) {
  if (date.empty()) return std::string(8, ' ');
  return fmt::format("{:04d}{:02d}{:02d}", date.year(), date.month(), date.day());
}

}  // namespace

void zaloguj_pole(ChangeLog& log, const Record& before, const Record& after, std::string_view field, LogWhen when) {
  const Value old_value = field_value(before, field);
  const Value new_value = field_value(after, field);
  // Values of different kinds are not compared: the log text and lLogovat both stay as they were.
  if (!same_kind(old_value, new_value)) return;
  const bool changed = !(old_value == new_value);
  // Set here but not cleared, so over a run of fields it tells whether at least one changed.
  if (changed) log.lLogovat = true;
  if (!changed && when == LogWhen::changed) return;
  log.cLogRecord += text::padded(text::upper(field), 15) + log.cLogDelimiter + zaloguj_e2c(old_value) +
                    log.cLogDelimiter + zaloguj_e2c(new_value) + "\r\n";
}

std::string zaloguj_e2c(const Value& value) {
  if (const Text* t = value.get_if<Text>()) return text::rtrim(*t);
  if (const Int* i = value.get_if<Int>()) return text::padded_left(std::to_string(*i), 14);
  if (const Decimal* d = value.get_if<Decimal>()) return text::padded_left(d->to_string(fewest_decimals(*d, 3, 4)), 14);
  if (const bool* b = value.get_if<bool>()) return *b ? ".T." : ".F.";
  if (const Date* date = value.get_if<Date>()) return digits(*date);
  if (const DateTime* dt = value.get_if<DateTime>()) {
    if (dt->empty()) return std::string(14, ' ');
    return digits(dt->date()) + fmt::format("{:02d}{:02d}{:02d}", dt->hour(), dt->minute(), dt->second());
  }
  return "-HODNOTA NEZNÁMÁ-";
}

std::string zaloguj_kodovat(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    const int code = static_cast<unsigned char>(c);
    int scrambled = code + scramble_shift;
    // Codes 0 to 248 move up by 7, and 249 to 254 wrap to 1 to 6. Code 255 would wrap to 7, which
    // code 0 already takes, so it gets the free 0 and the mapping stays one to one.
    if (code == 255)
      scrambled = 0;  // code 0's own place is code 0 + shift
    else if (scrambled > 255)
      scrambled -= 255;
    c = static_cast<char>(scrambled);
  }
  return out;
}

std::string zaloguj_odkodovat(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    const int code = static_cast<unsigned char>(c);
    int plain = code - scramble_shift;
    // Code 0 comes only from 255; 1 to 6 go back to 249 to 254, as in 3 - 7 + 255 = 251.
    if (code == 0)
      plain = 255;
    else if (plain < 0)
      plain += 255;
    c = static_cast<char>(plain);
  }
  return out;
}

// Fields count from 1: of "a|b|c", field 2 is "b", field 3 is the rest, "c", and field 4 gives the
// whole line. Without a delimiter in the line, field 1 is empty and field 2 is the whole line. The
// delimiter must not be empty, because the search advances by its length.
std::string before_delimiter(std::string_view line, int field, std::string_view delimiter) {
  std::vector<std::size_t> at;  // byte offsets of the delimiters
  for (std::size_t p = line.find(delimiter); p != std::string_view::npos;
       p = line.find(delimiter, p + delimiter.size()))
    at.push_back(p);
  const auto count = static_cast<int>(at.size());
  if (field <= 1) return count == 0 ? std::string{} : std::string(line.substr(0, at[0]));
  if (count < field - 1) return std::string(line);
  const std::size_t start = at[static_cast<std::size_t>(field - 2)] + delimiter.size();
  if (count < field) return std::string(line.substr(start));
  return std::string(line.substr(start, at[static_cast<std::size_t>(field - 1)] - start));
}

}  // namespace dilna
