#pragma once
// The final bill of an order of the installation, printed for a person: the bill's lines by
// section, then the totals per VAT class and the cash-rounded final price.
#include <iosfwd>

#include "base/value.h"

namespace dilna {
struct Context;
}

namespace dilna::devhost {

// Opens the order tables in the context's session, runs the bill of `czak` and prints it.
// False, with nothing printed, when the installation has no such order.
bool print_bill(Context& context, const Text& czak, std::ostream& out);

}  // namespace dilna::devhost
