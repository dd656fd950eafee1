// The fleet batch's control file, Davka.txt: the date range of the invoices it sends.
#include <string_view>

#include "distributors/fleet/send_batch_fleet.h"
#include "fuzz/readers.h"

void dilna::fuzz::batch_control(std::string_view input) {
  const dilna::BatchRange range = dilna::read_batch_range(input);
  if (range.from && range.to) (void)(*range.from <= *range.to);
}
