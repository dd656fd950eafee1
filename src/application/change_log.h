#pragma once
// The field-change log that the host builds record by record, the log texts of values, the
// scrambler of logged texts and the field splitter of delimited log lines.
#include <string>
#include <string_view>

#include "application/record.h"
#include "base/value.h"

namespace dilna {

// What the host keeps while it builds one change-log record.
struct ChangeLog {
  std::string cLogRecord;     // the lines so far
  std::string cLogDelimiter;  // column separator
  bool lLogovat = false;      // a compared field has changed
};

enum class LogWhen {
  changed = 0,  // only a field whose value changed
  always = 1,
};

// Compares one field of an old and a new record and adds a line for it to the log. Fields of
// different kinds, or missing in one record, add nothing.
void zaloguj_pole(ChangeLog& log, const Record& before, const Record& after, std::string_view field,
                  LogWhen when = LogWhen::changed);
// The log text of a value: texts without trailing blanks, numbers right-aligned in 14 with the
// fewest decimals up to 3 that hold them (else 4), dates as eight digits.
std::string zaloguj_e2c(const Value& value);

// Scrambles bytes of Windows-1250 text by a fixed shift, and back. Every byte survives the
// round trip: code 255, which would land on code 0's place, scrambles to code 0.
std::string zaloguj_kodovat(std::string_view bytes);
std::string zaloguj_odkodovat(std::string_view bytes);

// The log's default column separator: code 255 of Windows-1250.
inline constexpr std::string_view log_delimiter = "\xcb\x99";  // "˙"

// The field-th field of a delimited line. Field 1 of a line without a delimiter is empty;
// a later field past the last delimiter is the rest after the one before it, or the whole
// line when that one is missing too.
std::string before_delimiter(std::string_view line, int field, std::string_view delimiter = log_delimiter);

}  // namespace dilna
