#pragma once
// `dilna-host close`: closes job orders as a host does. Each order is locked and read again,
// its bill's closing run fills the rows of three new documents, and the writer of its billing
// document writes the one the order names, with the bill's VAT breakdown and amount to pay; the order is marked as
// invoiced by the numbering's confirmation, so the marking and the document are stored in the writer's one transaction
// or not at all.
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dilna {
struct Context;
}

namespace dilna::devhost {

class SeriesNumbering;

// What a run of the host does once for each e-invoice folder it writes into, at its first close
// there: it exports the e-invoices of the invoices that killed runs stored and did not export. A
// run is a process, or a host that closes order after order, which then looks once, as the look
// walks the workshop's whole history. The temporary files that killed runs left are cleared at
// every close that holds the folder alone, since another run may be killed meanwhile.
class ClosingRun {
 public:
  // True for a folder the run has not looked at; from now on it has.
  bool first_look_at(const std::filesystem::path& folder) { return looked_at_.insert(folder).second; }

 private:
  std::set<std::filesystem::path> looked_at_;
};

// Closes the orders in turn and prints one line per order: the document's number and total,
// or the refusal's code and text. A code left beside a stored document is printed too.
// Returns 0 when every order was billed, else 1.
int close_orders(Context& context, SeriesNumbering& numbering, ClosingRun& run, const std::vector<std::string>& orders,
                 std::ostream& out);

// Closes every open order, in the order of their numbers, as `close_orders` closes one; an
// order that names no billing document is refused. An order that
// another station has closed meanwhile, holds locked or has removed is skipped and stays as
// that station leaves it. With `progress_line` (a terminal) one line rewritten in place counts
// the orders and only refusals get lines of their own; otherwise each order gets its lines as
// above. A last line sums up. Returns 0 when every order was closed or skipped, else 1.
int close_all_orders(Context& context, SeriesNumbering& numbering, ClosingRun& run, std::ostream& out,
                     bool progress_line);

}  // namespace dilna::devhost
