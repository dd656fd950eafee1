// The packing-slip service's reply: the list of slips and the lines of one slip.
#include <string_view>

#include "base/text.h"
#include "distributors/packing_slips/ws_sag.h"
#include "fuzz/readers.h"
#include "io/xml.h"

void dilna::fuzz::packing_slips_reply(std::string_view input) {
  const io::xml::Parsed parsed = io::xml::parse(input);
  if (!parsed.root) return;
  for (const PackingSlipHeader& header : read_packing_slip_headers(*parsed.root))
    expect(text::length(header.id) <= 20 && (header.posted.empty() || header.posted.date() == header.created));
  const PackingSlipLines lines = read_packing_slip_lines(*parsed.root);
  expect(!lines.overflow || lines.rows.empty());
}
