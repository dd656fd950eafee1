// The sample company's order at a contract price, as dilna-host prints it.
#include <gtest/gtest.h>

#include <sstream>

#include "devhost/bill_print.h"
#include "devhost/cards.h"
#include "devhost/sample_workshop.h"
#include "support/sample_installation.h"

namespace dilna::testing {
namespace {

TEST(SampleContractBill, ListsTheAgreedLinesBesideTheWorkAndParts) {
  SampleInstallation sample;
  devhost::TableCards cards{sample.session, sample.layout};
  sample.host.tc.customers = &cards;
  sample.host.tc.companies = &cards;
  std::ostringstream out;
  ASSERT_TRUE(devhost::print_bill(sample.host.context, devhost::sample_orders::contract_price, out));
  const std::string printed = out.str();
  for (const char* line : {
           "Smluvní cena                                                                 4500.00",
           "  SC-PRACE      Výměna brzd vpředu, práce                      1 x  21 %     2000.00",
           "  SC-DILY       Brzdové destičky a kotouče                     1 x  21 %     2500.00",
           // No adjuster is installed, so the totals stay those of the work and parts:
           // 1.5 h and 1.2 h at 950 = 2565, 1890 + 2 x 1150 = 4190, 6755 with 21 % = 1418.55.
           "  Celkem bez DPH                                                             6755.00",
           "  DPH                                                                        1418.55",
           "  K úhradě                                                                   8173.55 Kč",
       })
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
}

}  // namespace
}  // namespace dilna::testing
