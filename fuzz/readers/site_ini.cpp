// HOXA.INI, whose flags are looked for in its upper-cased text.
#include <string>
#include <string_view>

#include "application/site_flags.h"
#include "fuzz/readers.h"

void dilna::fuzz::site_ini(std::string_view input) {
  const std::string text = hoxa_ini_text(input);
  (void)has_numbered_marketing(text);
}
