// The currency of a cash document and the strict check of its stated totals, by the rules the
// invoice writer applies too.
#include "accounting/writers/cash_write.h"
#include "accounting/writers/currency_checks.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"

namespace dilna {

bool check_currency_and_totals(CashWrite& write) {
  CashWriterInputs& x = write.writer;
  const DocumentCurrency currency{x._mena, x._kurz, x._jednotka, x._cast_kc_z};
  write.foreign = is_foreign_currency(currency, HomeCurrencyInputs::cleared);
  if (write.cash.common.kontrol) {
    const Texts& texts = write.context.goLn;
    std::optional<CurrencyRefusal> refusal;
    if (write.foreign) refusal = check_listed_currency(write.context.data->find(csmeny_f::table.name), currency, texts);
    if (!refusal) refusal = check_stated_total(write.in(), currency, write.foreign, texts);
    if (refusal) return refuse(write, refusal->code, refusal->text);
  }
  if (!x._cast_kc_z) x._cast_kc_z = Decimal{};  // no strict checks: a missing total is 0
  return true;
}

}  // namespace dilna
