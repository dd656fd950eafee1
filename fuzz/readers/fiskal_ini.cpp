// Fiskal.ini as the fiscal front end reads it: Windows-1250 bytes decoded, then the settings.
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "base/codepage.h"
#include "fuzz/readers.h"

void dilna::fuzz::fiskal_ini(std::string_view input) {
  const std::string_view bytes = input;
  const dilna::FiscalContext settings = dilna::read_fiscal_settings(dilna::codepage::from_cp1250(bytes));
  (void)settings.status_test_on();
  (void)settings.time_wait();
}
