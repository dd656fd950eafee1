// The item lines of a cash document checked before anything is written: every line must carry
// an amount and a VAT rate, strict checks hold rates, plants and centres to their code lists,
// and lines marked for the posting rules must name their item kind and mechanic. The amounts
// are rounded to the heller here, so that the sums and the stored rows agree.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "accounting/foundation/code_lists.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/line_codes.h"
#include "accounting/writers/missing_values.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// The code lists that the lines are checked against, each rate list and code looked up once:
// every line asks of the same lists, which nothing writes while the lines are checked.
class CheckedLists {
 public:
  explicit CheckedLists(const Table& lists) : lists_(lists) {}

  bool rate_listed(const Decimal& rate) {
    if (!rates_) rates_ = listed_rates();
    return std::find(rates_->begin(), rates_->end(), rate) != rates_->end();
  }
  bool code_listed(Int list, const Text& code) {
    const Text wanted = text::trim(code);
    auto [known, added] = codes_.try_emplace({list, wanted});
    if (added) known->second = code_list_row(lists_, list, wanted).has_value();
    return known->second;
  }

 private:
  std::vector<Decimal> listed_rates() const { return vat_rates_of(code_list_rows(lists_, code_list::vat_rates)); }

  const Table& lists_;
  std::optional<std::vector<Decimal>> rates_;
  std::map<std::pair<Int, Text>, bool> codes_;
};

struct LineCheck {
  Int code;
  std::string_view what;  // the fault, after the row number
};

// The first fault of line `n`, none when it passes.
bool bears_cost(Int k) {
  return (k >= 2 && k <= 4) || (k >= 80 && k <= 98) || (k >= 210 && k <= 229) || (k >= 20000 && k <= 29999);
}

std::optional<LineCheck> fault_of(const CashLine& line, CheckedLists& lists, bool strict, bool advance, bool foreign) {
  if (!line.amount) return LineCheck{line_code::no_amount, "částka není číslo"};
  if (!line.vat_rate) return LineCheck{line_code::no_vat_rate, "sazba DPH není číslo"};
  const Decimal rate = *line.vat_rate;
  if (strict && !rate.is_zero() && !lists.rate_listed(rate))
    return LineCheck{line_code::rate_not_listed, "sazba DPH není v číselníku"};
  if (strict && !lists.code_listed(code_list::plants, trimmed(line.plant)))
    return LineCheck{line_code::plant_not_listed, "závod není v číselníku"};
  const Text centre = trimmed(line.cost_centre);
  if (strict && !centre.empty() && !lists.code_listed(code_list::cost_centres, centre))
    return LineCheck{line_code::centre_not_listed, "středisko není v číselníku"};
  // Only lines marked for the posting rules must say who did what; others get labour and no one.
  if (trimmed(line.posting_rule) == "P" && strict) {
    if (!line.kind_code) return LineCheck{line_code::no_item_kind, "druh položky není číslo"};
    if (*line.kind_code == item_kind::labour && !line.mechanic)
      return LineCheck{line_code::no_mechanic, "mechanik není číslo"};
  }
  if (strict && !lists.rate_listed(rate))
    return LineCheck{line_code::zero_rate_not_listed, "sazba DPH není v číselníku"};
  // The cost row and the deposit deduction of a foreign document carry the line's foreign amount.
  const Int kind = line.kind_code.value_or(item_kind::labour);
  const bool carries_currency = (!advance && bears_cost(kind)) || kind == item_kind::cash_deposit_application;
  if (foreign && carries_currency && !line.currency_amount)
    return LineCheck{line_code::currency_amount_missing, "částka v cizí měně není číslo"};
  if (advance && trimmed(line.costing_order).empty())
    return LineCheck{line_code::no_costing_order, "chybí zakázka pro kalkulaci"};
  return std::nullopt;
}

}  // namespace

bool check_cash_lines(CashWrite& write) {
  std::vector<CashLine>& all = write.cash._polozky;
  const std::size_t count = lines_in_use(std::span<const CashLine>(all)).size();
  if (count == 0) return refuse(write, line_code::no_lines, cash_text::no_lines);
  CheckedLists lists(write.table(ci_polo::table.name));
  const bool strict = write.cash.common.kontrol;
  const bool advance = trimmed(write.in()._typ_dok) == "Z";
  for (std::size_t i = 0; i < count; ++i) {
    CashLine& line = all[i];
    const Int n = static_cast<Int>(i) + 1;
    if (const std::optional<LineCheck> fault = fault_of(line, lists, strict, advance, write.foreign))
      return refuse(write, fault->code, fmt::format("Řádek {}: {}.", n, fault->what), n);
    line.amount = line.amount->money();
  }
  return true;
}

}  // namespace dilna
