#pragma once
// Run-time errors: one exception type with a number, a message and where it was raised.
// Expected refusals are results, never exceptions.
#include <source_location>
#include <stdexcept>
#include <string>

namespace dilna {

// Error numbers that more than one layer raises.
namespace error_number {
inline constexpr int general = 1098;           // an error with no number of its own
inline constexpr int file_missing = 1;         // a file or table does not exist
inline constexpr int already_open = 3;         // the file is already open in the data session
inline constexpr int field_missing = 12;       // a field that the table does not have
inline constexpr int alias_missing = 13;       // no open table under that alias
inline constexpr int table_damaged = 15;       // not a table, or its structure is not readable
inline constexpr int file_in_use = 108;        // the file is in use by another
inline constexpr int record_in_use = 109;      // the record is in use (locked) by another
inline constexpr int read_only = 111;          // the file cannot be written
inline constexpr int disk_full = 1105;         // the store refused a write
inline constexpr int division_by_zero = 1307;  // a division by zero
inline constexpr int class_missing = 1733;     // an object of the class could not be made
inline constexpr int update_conflict = 1585;   // a commit found the row changed by another
inline constexpr int file_access = 1705;       // access to the file is denied
inline constexpr int user_error = 2071;        // a check failed without a run-time error
}  // namespace error_number

class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& message, std::source_location where = std::source_location::current())
      : std::runtime_error(message), number_(number), where_(where) {}

  int number() const { return number_; }
  const std::source_location& where() const { return where_; }
  // The function that raised it, for the host's error handler.
  std::string procedure() const { return where_.function_name(); }
  int line() const { return static_cast<int>(where_.line()); }

 private:
  int number_;
  std::source_location where_;
};

[[noreturn]] inline void fail(int number, const std::string& message,
                              std::source_location where = std::source_location::current()) {
  throw Error(number, message, where);
}

}  // namespace dilna
