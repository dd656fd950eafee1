// The currency of a cash document and the strict check of its stated totals: a document names
// currency, rate and units together or is in the home currency; under strict checks the
// currency must be listed with the same units, and the stated breakdown must give the total
// within the tolerance of the document's rounding kind.
#include <fmt/format.h>

#include "accounting/writers/cash_write.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

Decimal or_zero(const std::optional<Decimal>& d) { return d.value_or(Decimal{}); }

std::optional<Row> listed_currency(CashWrite& write, const Text& code) {
  const Table* list = write.context.data->find("csmeny_f");
  if (list == nullptr) return std::nullopt;
  for (const Row& row : list->all())
    if (text::starts_with(text::upper(text::trim(row[csmeny_f::me_kod])), code)) return row;
  return std::nullopt;
}

bool check_currency(CashWrite& write) {
  CashWriterInputs& x = write.writer;
  const bool code_given = x._mena && !text::trim(*x._mena).empty();
  write.foreign = code_given && x._kurz && !x._kurz->is_zero() && x._jednotka && *x._jednotka != 0;
  if (!write.foreign) {
    x._mena = Text{};
    x._kurz = Decimal{};
    x._jednotka = 0;
    return true;
  }
  if (!write.cash.common.kontrol) return true;
  const Text code = text::upper(text::trim(*x._mena));
  const std::optional<Row> currency = listed_currency(write, code);
  const auto ps = [&](std::string_view key) { return write.context.goLn.PS(key); };
  if (!currency) return refuse(write, cash_code::currency_unknown, ps("NUV36") + code + ps("NUV37"));
  const Int units = (*currency)[csmeny_f::me_jedn];
  if (units != *x._jednotka)
    return refuse(
        write, cash_code::units_differ,
        fmt::format("{}{}{}{}{}{}{}", ps("NUV40"), code, ps("NUV41"), *x._jednotka, ps("NUV42"), units, ps("NUV43")));
  return true;
}

// The stated total against the stated breakdown, with the tolerance of the rounding kind.
bool check_totals(CashWrite& write) {
  const CashInputs& in = write.in();
  const Decimal stated = or_zero(in._dph_zak_d) + or_zero(in._dph_sni_d) + or_zero(in._dph_zak_z) +
                         or_zero(in._dph_sni_z) + or_zero(in._dph_zvl_d) + or_zero(in._dph_zvl_z) +
                         or_zero(in._dph_bez_z);
  const Decimal total = or_zero(in._cast_cel);
  const Decimal difference = (stated - total).abs();
  struct Tolerance {
    Int zaok;
    Int code;
    const char* key;
    bool refused;
  };
  const Tolerance checks[] = {
      {0, 40, "NUV44", stated.money() != total.money()}, {1, 41, "NUV45", difference >= Decimal::from_text("0.10")},
      {2, 42, "NUV46", difference >= Decimal(1)},        {4, 42, "NUV46", difference >= Decimal(1)},
      {3, 43, "NUV47", difference >= Decimal(10)},       {5, 41, "NUV45", difference > Decimal::from_text("0.05")},
  };
  for (const Tolerance& t : checks)
    if (t.zaok == in._zaok.value_or(0) && t.refused) return refuse(write, t.code, write.context.goLn.PS(t.key));
  CashWriterInputs& x = write.writer;
  if (!x._cast_kc_z) {
    if (write.foreign) return refuse(write, cash_code::currency_total_missing, write.context.goLn.PS("NUV48"));
    x._cast_kc_z = Decimal{};
  } else if (write.foreign) {
    x._cast_kc_z = x._cast_kc_z->money();
  }
  return true;
}

}  // namespace

bool check_currency_and_totals(CashWrite& write) {
  if (!check_currency(write)) return false;
  if (write.cash.common.kontrol && !check_totals(write)) return false;
  if (!write.writer._cast_kc_z) write.writer._cast_kc_z = Decimal{};  // no strict checks: a missing total is 0
  return true;
}

}  // namespace dilna
