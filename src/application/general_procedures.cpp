#include "application/general_procedures.h"

#include <algorithm>

#include "application/app_paths.h"
#include "application/application_object.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/job_orders.h"
#include "schema/parts.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr Int rates_on_the_position = 99;

namespace direction {
inline constexpr Int away_from_zero = 3;
inline constexpr Int towards_zero = 4;
}  // namespace direction

bool counts(const Row& row) { return row[snahrady::n_kodn] == 1 || row[snahrady::n_kodn] == 10; }

bool listed(const Substitutes& s, const std::string& part) {
  return std::any_of(s.list.begin(), s.list.end(), [&](const SubstitutePart& p) { return p.part == part; });
}

// One direction of the chain: the first counting row from each part leads to the next.
void follow(const Table& table, Substitutes& s, std::string part, const Tag& from, const FieldInfo& to, int step) {
  for (int level = step;; level += step) {
    std::optional<Row> row = table.first(from, part);
    if (!row || !counts(*row)) return;
    const std::string next = text::rtrim(row->value(to.name).get<Text>());
    if (listed(s, next)) return;
    s.list.push_back({next, level});
    if (step > 0) s.last = next;
    part = next;
  }
}

}  // namespace

Decimal OKRC(const Row& settings, const Decimal& amount) {
  const Int how = settings[nastav::y_ncdz];
  const Int decimals = settings[nastav::y_ncds];
  // Up for a positive amount and down for a negative one is away from zero; the opposite
  // pair is towards zero. A zero amount under direction 3 is rounded arithmetically.
  const bool away = how == direction::away_from_zero && !amount.is_zero();
  if (away || how == direction::towards_zero) {
    if (decimals < 0 || decimals > 2) return amount;
    return amount.rounded(2, Rounding::half_away_from_zero)
        .rounded(static_cast<int>(decimals), away ? Rounding::away_from_zero : Rounding::toward_zero);
  }
  return amount.rounded(static_cast<int>(decimals), Rounding::half_away_from_zero);
}

HourlyRates HOD_SAZBA(const Row& position, Table& rate_types, const std::string& variant) {
  if (variant.empty()) return {};
  if (position[aopozice::bkods] == rates_on_the_position) return {position[aopozice::bhodc], position[aopozice::bhodm]};
  // The caller's rate table is left in the order of its rate types, as it always was.
  rate_types.set_order(typsazby::PROFESE.name);
  for (const Row& rate : rate_types.find(typsazby::PROFESE, position[aopozice::bkods])) {
    const std::string list = rate[typsazby::yy_rcc];
    for (auto at = text::at(list, variant); at; at = text::at(list, variant, *at + 1))
      if (*at % 2 == 0) return {rate[typsazby::yy_psc], rate[typsazby::yy_pmc]};
  }
  return {};
}

Substitutes POCET_NAHRAD(Context& context, const std::string& part) {
  Substitutes s{0, {{part, 0}}, part};
  // The host's error handling tells a caller of a table that did not open through ierror.
  if (context.goApp != nullptr) context.goApp->ierror = 0;
  try {
    TableCloser tables(*context.data);
    const Table& table =
        tables.use(snahrady::table.name, real_path_below(context, context.goTC.cfn_dataroot, "SKLADY\\SNAHRADY.DBF"));
    follow(table, s, part, snahrady::SJKPOV, snahrady::n_jkpon, 1);
    follow(table, s, part, snahrady::N_JKPON, snahrady::sjkpov, -1);
  } catch (const Error& e) {
    host_error(context, e);
    return {-1, {{part, 0}}, part};
  }
  s.count = static_cast<int>(s.list.size()) - 1;
  return s;
}

std::string FPROPER(std::string_view t) { return text::upper(text::left(t, 1)) + text::lower(text::mid(t, 1)); }

}  // namespace dilna
