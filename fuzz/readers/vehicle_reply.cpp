// The catalogue's GetVehicleRegistration reply read as its vehicle detail list.
#include <string_view>

#include "base/text.h"
#include "distributors/catalogue/isconnector.h"
#include "fuzz/readers.h"

void dilna::fuzz::vehicle_reply(std::string_view input) {
  using namespace dilna;
  const std::vector<VehicleDetail> details = vehicle_details(input);
  std::size_t items = 0;
  for (std::size_t at = input.find("VehicleDetailItem"); at != std::string_view::npos;
       at = input.find("VehicleDetailItem", at + 1))
    ++items;
  // Each item has a start tag of its own in the text (an empty one counts once).
  expect(details.size() <= items);
  for (const VehicleDetail& detail : details) expect(text::valid_utf8(detail.key) && text::valid_utf8(detail.value));
}
