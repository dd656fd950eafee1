#pragma once
// Exchange files shared with a device program: found by name in any letter case, written
// whole in Windows-1250 and then renamed into place, read back guarded.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dilna {

struct Context;

class ExchangeFolder {
 public:
  // `folder` is a suite path; it is resolved against the host's folders.
  ExchangeFolder(Context& context, std::string_view folder);

  std::string path_of(std::string_view name) const;
  bool has(std::string_view name) const;
  // Writes UTF-8 text as Windows-1250 bytes; false when the file cannot be written.
  bool write(std::string_view name, std::string_view text) const;
  // The bytes of a file; nothing when it is missing or cannot be read.
  std::optional<std::string> read(std::string_view name) const;
  // Deletes a file; false when it is still there (the device program holds it).
  bool remove(std::string_view name) const;

  // Checks up to `checks` times, `pace` apart, while the file is (or is not) there; true when
  // the wait ended because it changed.
  bool wait_while_present(std::string_view name, int checks, std::chrono::milliseconds pace) const;
  bool wait_for(std::string_view name, int checks, std::chrono::milliseconds pace) const;

 private:
  Context& context_;
  std::string folder_;
};

// What the print-manager drivers tell their user, in the device's language.
namespace print_manager_text {
inline constexpr std::string_view cannot_create = "Súbor pre tlačový manažér nie je možné vytvoriť! ";
inline constexpr std::string_view no_answer = "Nie je odpoveď z tlačového manažéra! ";
inline constexpr std::string_view document_test_title = "Test stavu dokladu";
}  // namespace print_manager_text

// The lines of a device's answer, split at CR, LF or CR LF; empty lines inside count, a break
// at the very end adds none.
std::vector<std::string> answer_lines(std::string_view answer);

// Control characters in a value become blanks, so that a text cannot end a line or start
// the device's markup.
std::string without_controls(std::string_view value, std::string_view also = {});

}  // namespace dilna
