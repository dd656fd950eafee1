#pragma once
// The bill of a stored order run as the host's order form runs it: the order's tables open under
// their own names, an application object for the run, the popup list and a new job-order object
// with the currency of an order not yet invoiced.
#include <functional>

#include "job_order/bill/rekapitu.h"

namespace dilna {
struct Context;
class Row;
class cuszakazka;
}  // namespace dilna

namespace dilna::devhost {

// Opens the tables that the bill reads in the context's session, under their own names; an
// optional table the installation lacks stays closed. Tables already open are kept.
void open_order_tables(Context& context);

// Runs `rekapitu` of the stored order `order` with `arguments` (its number filled in) and hands
// the finished job-order object to `use` while the run's application object is still in place.
void run_bill(Context& context, const Row& order, BillArguments arguments,
              const std::function<void(const cuszakazka&)>& use);

}  // namespace dilna::devhost
