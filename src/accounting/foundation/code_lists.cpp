#include "accounting/foundation/code_lists.h"

#include <algorithm>

#include "base/text.h"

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
    case SeriesTest::operation_head: {
      const Text operation = std::to_string(key.operation);
      const std::size_t length = text::length(operation);
      return series == text::left(operation, length > 2 ? length - 2 : 0);
    }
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

// The first row of the application's rows, in the order of their key, that the steps find.
std::optional<Row> search_among(const CodeList& rows, const ApplicationKey& key,
                                std::span<const ApplicationRowStep> steps) {
  std::vector<SearchStep> search;
  for (const ApplicationRowStep& step : steps)
    search.push_back({{[&step, &key](const Row& row) { return step_holds(step, row, key); }}});
  return first_match(rows, search);
}

}  // namespace

std::vector<Row> code_list_rows(const Table& code_lists, Int list) {
  return in_stored_order(code_lists.find(ci_polo::CI_PO, list).all()).take_rows();
}

std::vector<Row> code_list_rows(const Table& code_lists, Int list, std::string_view code) {
  return in_stored_order(code_lists.find(ci_polo::CI_PO, list, text::trim(code)).all()).take_rows();
}

std::optional<Row> code_list_row(const Table& code_lists, Int list, std::string_view code) {
  std::vector<Row> rows = code_list_rows(code_lists, list, code);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::string value_of(const Row& row, const Field<Text>& field) { return text::trim(row[field]); }

std::optional<Row> first_row_with_code(std::span<const Row> rows, std::string_view code) {
  const std::string wanted = text::trim(code);
  for (const Row& row : rows)
    if (value_of(row, ci_polo::cislo_po) == wanted) return row;
  return std::nullopt;
}

std::optional<Row> CodeList::with_code(std::string_view code) const { return first_row_with_code(rows_, code); }

std::optional<Row> CodeList::code_beginning(std::string_view prefix) const {
  const std::string wanted = text::trim(prefix);
  for (const Row& row : rows_)
    if (text::starts_with(value_of(row, ci_polo::cislo_po), wanted)) return row;
  return std::nullopt;
}

CodeList read_code_list(const Table& ci_polo, Int number) { return CodeList(code_list_rows(ci_polo, number)); }

CodeList in_stored_order(std::vector<Row> rows) {
  // Stored rows carry their rowid; rows appended and not yet committed carry -1, -2, ... and
  // come after every stored row, in the order they were appended.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool a_stored = a.recno() > 0, b_stored = b.recno() > 0;
    if (a_stored != b_stored) return a_stored;
    return a_stored ? a.recno() < b.recno() : a.recno() > b.recno();
  });
  return CodeList(std::move(rows));
}

Decimal vat_rate_of_code(std::string_view code) {
  std::string digits;
  bool point = false;
  for (char c : text::trim(code)) {
    if (c == ',' || c == '.') {
      if (point) break;
      point = true;
      digits += '.';
    } else if ((c >= '0' && c <= '9') || (digits.empty() && (c == '-' || c == '+'))) {
      digits += c;
    } else {
      break;
    }
  }
  while (!digits.empty() && (digits.back() == '.' || digits.back() == '-' || digits.back() == '+')) digits.pop_back();
  return Decimal::parse(digits).value_or(Decimal{});
}

std::vector<Decimal> vat_rates_of(std::span<const Row> vat_rate_rows) {
  std::vector<Decimal> rates;
  rates.reserve(vat_rate_rows.size());
  for (const Row& row : vat_rate_rows) rates.push_back(vat_rate_of_code(row[ci_polo::cislo_po]));
  return rates;
}

bool fulfils(const Row& row, const SearchStep& step) {
  return std::all_of(step.conditions.begin(), step.conditions.end(), [&](const auto& c) { return c(row); });
}

std::optional<Row> first_match(const CodeList& list, std::span<const SearchStep> steps) {
  for (const SearchStep& step : steps) {
    if (!step.made) continue;
    for (const Row& row : list.rows())
      if (fulfils(row, step)) return row;
  }
  return std::nullopt;
}

std::optional<Row> search_application_rows(const Table& code_lists, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps) {
  // The rows of one code come in key order, which for equal keys is the order they were stored.
  return search_among(
      CodeList(code_list_rows(code_lists, code_list::application_settings, std::to_string(key.application))), key,
      steps);
}

std::optional<Row> search_application_rows(std::span<const Row> list_rows, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps) {
  const std::string application = std::to_string(key.application);
  std::vector<Row> rows;
  for (const Row& row : list_rows)
    if (value_of(row, ci_polo::cislo_po) == application) rows.push_back(row);
  return search_among(CodeList(std::move(rows)), key, steps);
}

std::string_view fleet_row_kind(bool fleet, Int fleet_number) {
  if (fleet_number == 3) return "DEALER";
  if (fleet_number == 2) return "SUBDEALER";
  if (fleet_number == 1 || fleet) return "FLEET";  // not a table: a fleet kind
  return "";
}

std::vector<ApplicationRowStep> application_steps(Int application, std::string_view fleet_kind) {
  if (application::by_series(application)) return {{.series = SeriesTest::two}, {.series = SeriesTest::one}};
  if (application == application::new_cars) {
    // A dealer, subdealer or fleet row counts only on a fleet invoice: otherwise the search by
    // application and operation that follows would find its row anyway.
    std::vector<ApplicationRowStep> steps;
    if (!fleet_kind.empty()) steps.push_back({.hod9_prefix = fleet_kind});
    steps.push_back({});
    return steps;
  }
  if (application::by_cost_centre(application)) return {{.series = SeriesTest::cost_centre}};
  return {};
}

std::vector<ApplicationRowStep> receivable_kind_steps(const ApplicationKey& key, bool fleet, Int fleet_number) {
  if (key.application == application::workshop) {
    // The workshop tries the customer group's rows of each series first.
    std::vector<ApplicationRowStep> steps;
    if (!text::trim(key.customer_group).empty()) {
      steps.push_back({.series = SeriesTest::two, .customer_group = true});
      steps.push_back({.series = SeriesTest::one, .customer_group = true});
    }
    steps.push_back({.series = SeriesTest::two});
    steps.push_back({.series = SeriesTest::one});
    return steps;
  }
  std::vector<ApplicationRowStep> steps =
      application_steps(key.application, fleet ? fleet_row_kind(fleet, fleet_number) : std::string_view{});
  if (steps.empty()) steps.push_back({});
  return steps;
}

}  // namespace dilna
