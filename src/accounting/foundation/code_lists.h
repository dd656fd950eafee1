#pragma once
// Reading the code lists of `ci_polo`: the rows of one list by its number, a row by list and
// code, and the search of list 202 (application and operation settings) whose steps are data,
// so that the header check, the rounding rows and the posting each state their own chain.
//
// Every read goes through the list's key: no filter is set on the table and its current row
// does not move.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "tables/row.h"
#include "tables/row_range.h"

namespace dilna {

class Table;

inline constexpr Int account_rules_list = 205;  // code list 205: account rules of the invoices

// The rows of one list, in code order.
RowRange code_list_rows(const Table& code_lists, Int list);
// The row of a list whose code equals `code`, both trimmed and compared whole.
std::optional<Row> code_list_row(const Table& code_lists, Int list, std::string_view code);

// What a list-202 row's `hod6` must hold in one search step.
enum class SeriesTest {
  any,          // not tested
  two,          // its first two characters equal those of the trimmed job-order number
  one,          // it equals the first character of the trimmed job-order number
  cost_centre,  // it equals the trimmed cost centre
  empty,        // it is empty
};

// One step of a list-202 search. A row matches when its code is the application and every
// test the step names holds.
struct ApplicationRowStep {
  bool operation = true;  // `hod1` equals the operation
  SeriesTest series = SeriesTest::any;
  bool customer_group = false;        // `hod9` equals the job order's customer group
  std::string_view hod9_prefix = {};  // the trimmed upper-case `hod9` begins with this (fleet kind)
};

// What the steps compare a row with.
struct ApplicationKey {
  Int application = 0;
  Int operation = 0;
  Text job_order;       // `_zakazka`
  Text customer_group;  // `_skup_zak`
  Text cost_centre;     // `_stredisko`
};

// The first row that the first successful step finds, trying the steps in order.
std::optional<Row> search_application_rows(const Table& code_lists, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps);

// The fleet kind that a fleet invoice's list-202 row names in `hod9`: "DEALER", "SUBDEALER" or
// "FLEET"; empty for an invoice that is no fleet invoice.
std::string_view fleet_row_kind(bool fleet, Int fleet_number);

// The chain of the header check and of the invoice's rounding rows up to their fallbacks.
std::vector<ApplicationRowStep> receivable_kind_steps(const ApplicationKey& key, bool fleet, Int fleet_number);

}  // namespace dilna
