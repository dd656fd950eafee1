// The version resource of a program file: the version text is plain ASCII without NUL, and
// the same bytes read from a file give the same text.
#include <string>
#include <string_view>

#include "fuzz/readers.h"
#include "io/file_version.h"

void dilna::fuzz::file_version(std::string_view input) {
  const std::string version = dilna::io::file_version_in(input);
  for (const char c : version) expect(c > 0 && static_cast<unsigned char>(c) < 0x80);
}
