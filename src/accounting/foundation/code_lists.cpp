#include "accounting/foundation/code_lists.h"

#include "base/text.h"
#include "schema/code_lists.h"
#include "tables/table.h"

namespace dilna {
namespace {

bool series_holds(SeriesTest test, const Row& row, const ApplicationKey& key) {
  const Text series = text::trim(row[ci_polo::hod6]);
  const Text job_order = text::trim(key.job_order);
  switch (test) {
    case SeriesTest::any:
      return true;
    case SeriesTest::two:
      return text::left(series, 2) == text::left(job_order, 2);
    case SeriesTest::one:
      return series == text::left(job_order, 1);
    case SeriesTest::cost_centre:
      return series == text::trim(key.cost_centre);
    case SeriesTest::empty:
      return series.empty();
  }
  return false;
}

bool step_holds(const ApplicationRowStep& step, const Row& row, const ApplicationKey& key) {
  if (step.operation && text::trim(row[ci_polo::hod1]) != std::to_string(key.operation)) return false;
  if (!series_holds(step.series, row, key)) return false;
  if (step.customer_group && text::trim(row[ci_polo::hod9]) != text::trim(key.customer_group)) return false;
  if (!step.hod9_prefix.empty() && !text::starts_with(text::upper(text::trim(row[ci_polo::hod9])), step.hod9_prefix))
    return false;
  return true;
}

}  // namespace

RowRange code_list_rows(const Table& code_lists, Int list) { return code_lists.find(ci_polo::CI_PO, list); }

std::optional<Row> code_list_row(const Table& code_lists, Int list, std::string_view code) {
  return code_lists.first(ci_polo::CI_PO, list, text::trim(code));
}

std::optional<Row> search_application_rows(const Table& code_lists, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps) {
  const Text application = std::to_string(key.application);
  for (const ApplicationRowStep& step : steps)
    for (const Row& row : code_lists.find(ci_polo::CI_PO, code_list::application_settings, application))
      if (step_holds(step, row, key)) return row;
  return std::nullopt;
}

std::string_view fleet_row_kind(bool fleet, Int fleet_number) {
  if (fleet_number == 3) return "DEALER";
  if (fleet_number == 2) return "SUBDEALER";
  if (fleet_number == 1 || fleet) return "FLEET";
  return "";
}

std::vector<ApplicationRowStep> receivable_kind_steps(const ApplicationKey& key, bool fleet, Int fleet_number) {
  const Int app = key.application;
  if (app == 106) {
    std::vector<ApplicationRowStep> steps;
    if (!text::trim(key.customer_group).empty()) {
      steps.push_back({.series = SeriesTest::two, .customer_group = true});
      steps.push_back({.series = SeriesTest::one, .customer_group = true});
    }
    steps.push_back({.series = SeriesTest::two});
    steps.push_back({.series = SeriesTest::one});
    return steps;
  }
  if (app == 108) {
    // A dealer, subdealer or fleet row counts only on a fleet invoice: otherwise the search by
    // application and operation that follows would find its row anyway.
    std::vector<ApplicationRowStep> steps;
    if (fleet) steps.push_back({.hod9_prefix = fleet_row_kind(fleet, fleet_number)});
    steps.push_back({});
    return steps;
  }
  if (app == 110 || app == 118) return {{.series = SeriesTest::cost_centre}};
  if (app >= 200 && app <= 299) return {{.series = SeriesTest::two}, {.series = SeriesTest::one}};
  return {{}};
}

}  // namespace dilna
