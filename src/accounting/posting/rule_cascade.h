#pragma once
// The ordered searches behind the account rules. A cascade is a table of steps, each naming
// the tests that a code-list row must pass; the table is expanded into the search steps of
// `first_match` for one row's keys. The person lookup of list 204, the warehouse lookups of
// list 206 and the rule values shared by several rule sets live here too.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "accounting/foundation/code_lists.h"
#include "accounting/posting/account_rules.h"

namespace dilna::rule_cascade {

// The job-order series a rule's code must have.
enum class Series {
  any,   // not tested
  two,   // the code's first two characters are the order number's first two
  one,   // the code is the order number's first character
  none,  // the code is empty: a default rule
};
enum class Kind {
  any,
  own,      // hod1 is the row's kind
  generic,  // hod1 is the generic kind code; the step is made only where the keys allow it
};
enum class Document {
  any,
  empty,       // hod10 is empty
  each_key,    // hod10 is each document key in turn
  first_key,   // hod10 is the first document key
  second_key,  // hod10 is the second key; the step is made only when there are two
};
enum class Warehouse {
  any,
  row,             // hod11 is the row's warehouse; the step is made only when the row has one
  empty,           // hod11 is empty
  row_then_empty,  // the row's warehouse (when it has one), then empty
  row_or_empty,    // the row's warehouse when it has one, else empty
};
enum class Made { always, with_group, without_group };

struct Step {
  Series series = Series::any;
  Kind kind = Kind::any;
  bool group = false;  // hod8 is the document's group
  Document document = Document::any;
  Warehouse warehouse = Warehouse::any;
  Made made = Made::always;
};

// A document key of the typed stage. The cash document tries its generic steps with the type
// key even for kinds that otherwise skip them.
struct DocumentKey {
  std::string text;
  bool generic_for_every_kind = false;
};

// What a row's search compares with.
struct Keys {
  std::string job_order;  // trimmed
  std::string kind;       // the row's kind in digits
  std::string generic;    // the generic kind code
  bool generic_allowed = false;
  std::string group;  // trimmed; empty: the steps made with a group are left out
  std::vector<DocumentKey> document_keys;
  std::optional<std::string> warehouse;  // in digits; none when the row has none
};

// The keys as one text, each part led by its length, so that no two keys give the same text.
std::string text_of(const Keys& keys);

// The single search for the reserved key "qxygq", which marks no rule: what a typed stage is
// when the document has no keys.
SearchStep reserved_key_search();

// The first rule that the steps of `table` find for `keys`, in order: within a step each key,
// within a key each warehouse search. A step's searches are made only when the steps before it
// found no rule, as most rows find theirs among the first few.
std::optional<Row> first_rule(const CodeList& list, std::span<const Step> table, const Keys& keys);
// The same for a typed stage, then the untyped steps. The typed stage is the table's steps with
// the document keys, or, when there are none, the single search for the reserved key "qxygq"
// that marks no rule.
std::optional<Row> first_rule(const CodeList& list, std::span<const Step> typed_table,
                              std::span<const Step> untyped_table, const Keys& keys);

// The six-step series search: series two, one and none with the row's kind, then without it.
extern const std::vector<Step> series_six;
// The three-step series search (also the cash and internal stock-card rule): series two and
// none with the row's kind, then the first default rule.
extern const std::vector<Step> series_three;

// Document keys from a stored type and payment form: the type alone when it is one character
// (else `default_type`), type and payment form when two (else `default_pair`); in that order
// when both switches are on.
std::vector<DocumentKey> document_keys(const DocumentKeySwitches& on, std::string_view type,
                                       std::string_view payment_form, std::string_view default_type,
                                       std::string_view default_pair);

// The cash document's four searches of list 205. Its document keys are always "FH" and "F", its
// generic kind is always "1", and only material rows compare warehouses.
enum class CashSearch {
  short_cascade,  // subcontracting and surcharge rows
  typed,          // labour account
  labour_centre,  // labour centre
  material,       // material account and centre
};
std::optional<Row> cash_rule(CashSearch search, const AccountRuleBooks& books, const RuleDocument& document,
                             const RuleRow& row);

// ---- List 204: people.

// How a person's row is looked up. Steps, in order: the person's row for the document's
// application; the person's row for another application (or, with `second_without_application`,
// without any); any row of the person; with `prefix`, the first row whose code begins with the
// person's number; the default row with an empty code.
struct PersonLookup {
  std::optional<Int> application;  // none: the application is not looked at
  bool second_without_application = false;
  bool prefix = false;
};
std::optional<Row> find_person(const CodeList& people, Int person, const PersonLookup& how);

// The stock account that a person's row carries in hod5, a column that also names the
// application the row holds for: taken only when, trimmed, it is longer than three characters,
// so that an application id never becomes an account.
void take_person_stock_account(const Row& person, CostLine& cost);

// ---- List 206: warehouses.

// The workshop's warehouse lookup: by application and warehouse, preferring a rule of the
// order's series in hod7; else the first rule without application.
std::optional<Row> find_workshop_warehouse(const CodeList& warehouses, Int application, Int warehouse,
                                           const std::string& job_order);

// ---- Values taken from rules.

// The values that a rule of list 205 gives in `mode`, or, without a rule, the values of no rule.
struct ValueOptions {
  bool internal_orders = false;     // a rule may name an internal order's counter account (invoice)
  bool keep_stock_account = false;  // a material account without a rule keeps the stock account
};
RowAccounts rule_values(Rule205Mode mode, const std::optional<Row>& rule, const RuleDocument& document,
                        const RuleRow& row, const std::string& cost_row_switch, CostLine& cost,
                        const ValueOptions& options);

// A trimmed text of a rule row; empty when there is no row.
std::string value(const std::optional<Row>& row, const Field<Text>& field);

// The stock account of material assigned by job-order rules: with "N" the row's own account
// first; the rule's hod6 then always with "A", and otherwise only where none is set yet.
void take_rule_stock_account(const std::string& cost_row_switch, const std::string& own_account,
                             const std::string& hod6, CostLine& cost);

// An account made of the rule's first three characters and the own account's remainder.
std::string synthetic_with_analytic(const std::string& rule_account, const std::string& own_account);

// Item-kind groups.
bool is_subcontracting(const RuleRow& row);
bool is_labour(Int kind);
bool is_material(Int kind, Int last_other);

}  // namespace dilna::rule_cascade
