// Fiskal.ini as the fiscal front end reads it: Windows-1250 bytes decoded, then the settings.
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "base/codepage.h"
#include "fuzz/readers.h"

void dilna::fuzz::fiskal_ini(std::string_view input) {
  const FiscalContext settings = read_fiscal_settings(codepage::from_cp1250(input));
  (void)settings.status_test_on();
  expect(settings.time_wait() > std::chrono::milliseconds(0));
  expect(settings.NUMB_CYCL >= 1 && settings.NUMB_CYCL <= 1000000);
  expect(settings.lgNoRouding >= Decimal() && settings.lgNoRouding <= Decimal(2));
}
