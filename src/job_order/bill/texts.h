#pragma once
// The order's free texts on the bill: the order texts that open it, the repair description
// after the material, and the EET codes of the document that billed the order.
#include <vector>

#include "base/value.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// Pure: the EET lines of the billing document's codes, each at most `width` characters.
std::vector<Text> eet_lines(const EetCodes& codes, std::size_t width);

// The order-text section (rekapitu_text_zakazky).
void rekapitu_text_zakazky(JobOrder& order, BillRun& run);
// One brand-005 text into the popup, the host's copy and the bill: its first 51 characters and
// the rest, each as a line when it is not empty, with the section's current style.
void _zaktext005(JobOrder& order, BillRun& run, const Text& value, int& style, Int job = 0);
// The repair description and, behind it, the EET code lines, which empty the codes.
void repair_description_section(JobOrder& order, BillRun& run);

}  // namespace dilna
