/*
 * Opens a host session on the finished installation, with a preset clock and its output discarded,
 * and stores one deposit of 1000 plus 21 percent VAT through it.
 */
#include "devhost/sample_documents.h"

#include <ostream>

#include "devhost/clocks.h"
#include "devhost/host_session.h"
#include "devhost/order_deposits.h"
#include "devhost/sample_company.h"
#include "devhost/sample_workshop.h"

namespace dilna::devhost {

void store_sample_documents(const InstallationLayout& layout) {
  // The time is given in seconds: 8 * 3600 is 28800, eight in the morning.
  HostSession host(layout.root, std::make_unique<FakeClock>(DateTime(sample_orders_received, 8 * 3600)),
                   discarded_output());
  store_paid_deposit(host.context(), {.czak = sample_orders::with_deposit,
                                      .customer = sample_customer::company,
                                      .paid_on = sample_orders_received,
                                      .base = Decimal(1000),
                                      .vat_rate = Decimal(21)});
}

}  // namespace dilna::devhost
