#pragma once
// Labour positions on the bill: their values by origin, their pricing, and the bill lines that
// the labour section and the merge of equal positions both write.
#include "base/decimal.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"
#include "tables/row.h"

namespace dilna {

// The values a position is billed at on this order: its own or those of the order's slot.
struct PositionValues {
  Decimal share;        // s, signed
  Decimal final_price;  // F
  Decimal base_price;   // B
  Decimal rate;         // R
  Decimal discount;     // D, per cent
  bool parent = false;  // the row is the parent order's
};
PositionValues position_values(const Row& position, const BillRun& run);

// What a position adds to the labour totals.
struct PositionAmounts {
  Decimal billed;    // A, from the mechanics' hours
  Decimal printed;   // A', from the position's actual time
  Decimal base;      // B x s
  Decimal discount;  // S
};
// Pure: the amounts of a position from its row and values.
PositionAmounts price_position(const Row& position, const PositionValues& v);

// The bill's labour heading rows, when the section has not written them yet.
void write_labour_headings(const Context& context, BillRun& run);
// The position line and its text lines; `merged` is a line of equal positions.
void write_position_line(const JobOrder& order, BillRun& run, const Row& position, const PositionValues& v,
                         bool merged);
// The position as one package item in REKAPIPA.
void write_package_position(const JobOrder& order, BillRun& run, const Row& position, const PositionValues& v);
// The line of a surcharge position entered by hand, at `price`, with its text line.
void write_manual_surcharge(const JobOrder& order, BillRun& run, const Row& position, const Decimal& rate,
                            const Decimal& price);
// The bill share text of a position: "QOR73" and the percentage; empty when none is shown.
Text bill_share_text(const Context& context, const BillRun& run, const Decimal& share);

// The labour section of a run (positions, surcharge line, totals and subtotal).
void labour_section(JobOrder& order, BillRun& run);
// Writes the bill lines of equal positions merged (sloucit_pozice).
void sloucit_pozice(JobOrder& order, BillRun& run);

}  // namespace dilna
