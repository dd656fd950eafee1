#pragma once
// Reading the code lists of `ci_polo` and searching them.
//
// A list is read by its number through the list's key: no filter is set on the table and its
// current row does not move. An operation reads a list once into a `CodeList`, in the order
// its rows were stored, and asks it for codes. A search is data: a list of steps, each a set of
// conditions, tried in order; the first row that the first successful step finds wins. The
// search of list 202 (application and operation settings) states its steps as plain values,
// so that the header check, the rounding rows and the posting each give their own chain.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/value.h"
#include "schema/code_lists.h"
#include "tables/row.h"
#include "tables/row_range.h"
#include "tables/table.h"

namespace dilna {

inline constexpr Int account_rules_list = 205;  // code list 205: account rules of the invoices

// The applications that call the writers (`_id_aplikace`, a row's `id_apl`): they key list 202.
namespace application {
inline constexpr Int workshop = 106;
inline constexpr Int new_cars = 108;
inline constexpr Int used_cars = 110;
inline constexpr Int used_cars_too = 118;  // the second used-car application

// The workshop and the applications 200 to 299 tell their list-202 rows apart by the job
// order's series.
inline bool by_series(Int id) { return id == workshop || (id >= 200 && id <= 299); }
// The used-car applications tell them apart by cost centre.
inline bool by_cost_centre(Int id) { return id == used_cars || id == used_cars_too; }
}  // namespace application

// ---- Keyed reads. A list is read in the order its rows were stored ("the table's order"),
// rows appended and not yet committed after the stored ones; its rows are found through the
// list's key, so no filter applies and the current row does not move.

// The rows of one list, in stored order.
std::vector<Row> code_list_rows(const Table& code_lists, Int list);
// The rows of a list whose code equals `code`, both trimmed and compared whole, in stored order.
std::vector<Row> code_list_rows(const Table& code_lists, Int list, std::string_view code);
// The first row, in stored order, of a list whose code equals `code`, both trimmed and compared whole.
std::optional<Row> code_list_row(const Table& code_lists, Int list, std::string_view code);

// ---- A list read once, in stored order.

// The first of `rows` whose trimmed code equals the trimmed `code`.
std::optional<Row> first_row_with_code(std::span<const Row> rows, std::string_view code);

class CodeList {
 public:
  CodeList() = default;
  explicit CodeList(std::vector<Row> rows) : rows_(std::move(rows)) {}
  std::span<const Row> rows() const { return rows_; }
  std::vector<Row> take_rows() && { return std::move(rows_); }
  bool empty() const { return rows_.empty(); }
  // The first row whose trimmed code equals `code` exactly.
  std::optional<Row> with_code(std::string_view code) const;
  // The first row whose trimmed code begins with the trimmed `prefix`.
  std::optional<Row> code_beginning(std::string_view prefix) const;
  // Whether some row's trimmed code begins with `code`.
  bool any_code_begins_with(std::string_view code) const { return code_beginning(code).has_value(); }

 private:
  std::vector<Row> rows_;
};

// Reads list `number` of the code-list table: its rows in the order in which they were stored.
CodeList read_code_list(const Table& ci_polo, Int number);
// The rows of a list read before, in the order in which they were stored.
CodeList in_stored_order(std::vector<Row> rows);

// A trimmed text of a code-list row.
std::string value_of(const Row& row, const Field<Text>& field);

// The rate that a code of list 12 (VAT rates) stands for: its leading number, with "," or "."
// as the decimal point, so that "21", "21,0" and "+21" read as 21 and "10,5" and "10.5" as
// 10.5; a code without a leading number reads as 0. Every writer checks its rows' rates
// against the list by this one reading.
Decimal vat_rate_of_code(std::string_view code);
// The rates that the codes of rows of list 12 stand for, in the rows' order.
std::vector<Decimal> vat_rates_of(std::span<const Row> vat_rate_rows);

// ---- The ordered search.

// One step: conditions that a row must all fulfil. A step may be left out altogether (`made`
// false), as when it asks for a group that the document does not have.
struct SearchStep {
  std::vector<std::function<bool(const Row&)>> conditions;
  bool made = true;
};

// The first row that the first successful step finds, steps tried in order.
std::optional<Row> first_match(const CodeList& list, std::span<const SearchStep> steps);
bool fulfils(const Row& row, const SearchStep& step);

// ---- The search of list 202.

// What a list-202 row's `hod6` must hold in one search step.
enum class SeriesTest {
  any,             // not tested
  two,             // its first two characters equal those of the trimmed job-order number
  one,             // it equals the first character of the trimmed job-order number
  cost_centre,     // it equals the trimmed cost centre
  empty,           // it is empty
  operation_head,  // it equals the operation id without its last two digits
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
  bool operator==(const ApplicationKey&) const = default;
};

// The first row that the first successful step finds among the rows of the application.
std::optional<Row> search_application_rows(const Table& code_lists, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps);
// The same search among the rows of list 202 read before, in code order.
std::optional<Row> search_application_rows(std::span<const Row> list_rows, const ApplicationKey& key,
                                           std::span<const ApplicationRowStep> steps);

// The word that marks a rule for a fleet class, in a list-202 row's `hod9` and in the vehicle-sale
// rules of list 205: "DEALER", "SUBDEALER" or "FLEET"; empty for a document of no fleet class.
std::string_view fleet_row_kind(bool fleet, Int fleet_number);

// The tries of an application's own rows, before the general rows of the operation: by the job
// order's series; on the showroom by the fleet kind `fleet_kind` (no such try when it is empty)
// and then by the operation alone; for used cars by cost centre; none for other applications.
std::vector<ApplicationRowStep> application_steps(Int application, std::string_view fleet_kind);

// The chain of the header check and of the invoice's rounding rows up to their fallbacks.
std::vector<ApplicationRowStep> receivable_kind_steps(const ApplicationKey& key, bool fleet, Int fleet_number);

}  // namespace dilna
