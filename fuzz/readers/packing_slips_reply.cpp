// The packing-slip service's reply: the list of slips and the lines of one slip.
#include <string_view>

#include "distributors/packing_slips/ws_sag.h"
#include "fuzz/readers.h"
#include "io/xml.h"

void dilna::fuzz::packing_slips_reply(std::string_view input) {
  const io::xml::Parsed parsed = io::xml::parse(input);
  if (!parsed.root) return;
  (void)read_packing_slip_headers(*parsed.root);
  (void)read_packing_slip_lines(*parsed.root);
}
