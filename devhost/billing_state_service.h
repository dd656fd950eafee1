#pragma once
// A stand-in of the first distributor's billing-state service, on a loopback port, for the
// fleet invoice batch of the sample workshop: it knows no invoice as billed, so the batch sends
// every invoice of the range.
#include <ostream>

namespace dilna::devhost {

// Serves on 127.0.0.1 at `port` (0: a free one) for `seconds`, then stops. Its address goes to
// `out` as the first line, as --fleet-services takes it; each question it answers, a line more.
// Returns 1 when the port cannot be had.
int serve_billing_state(int port, int seconds, std::ostream& out);

}  // namespace dilna::devhost
