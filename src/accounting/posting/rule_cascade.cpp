/*
 * Finds the row of a code list that fits a document row best, by trying searches from the most
 * specific to the most general and taking the first hit. A table of steps is data: first_rule
 * expands each step with the keys of the row into concrete searches, one per document key and
 * warehouse variant, and hands them to first_match. Lookups of persons and workshop warehouses
 * build their searches directly in the same style. The order of steps and of searches within a
 * step is therefore the priority, and nothing is remembered between calls.
 */
#include "accounting/posting/rule_cascade.h"

#include <functional>

#include "accounting/foundation/item_lines.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna::rule_cascade {

namespace {

using Condition = std::function<bool(const Row&)>;

// The tests are not symmetrical. For order 12345, the two-character test cuts the rule's text as
// well, so "12" and "123" both fit; the one-character test wants the whole text to be "1".
// Series::any gives an empty function, which expand_step leaves out.
Condition series_test(Series series, const std::string& job_order) {
  switch (series) {
    case Series::two:
      return [two = text::left(job_order, 2)](const Row& r) {
        return text::left(value_of(r, ci_polo::cislo_po), 2) == two;
      };
    case Series::one:
      return [one = text::left(job_order, 1)](const Row& r) { return value_of(r, ci_polo::cislo_po) == one; };
    case Series::none:
      return [](const Row& r) { return value_of(r, ci_polo::cislo_po).empty(); };
    case Series::any:
      break;
  }
  return nullptr;
}

// The field is captured by reference, so it must outlive the condition; pass a lasting schema
// field, not a temporary. The wanted text is owned by the condition.
Condition equals(const Field<Text>& field, std::string wanted) {
  return [&field, wanted = std::move(wanted)](const Row& r) { return value_of(r, field) == wanted; };
}

// The warehouse tests of one step: one entry per search, none when the search is not made.
std::vector<std::optional<Condition>> warehouse_searches(Warehouse how, const std::optional<std::string>& own) {
  // An empty list and an empty condition differ: the first means no search at all, the second one
  // search without a warehouse test.
  const Condition empty = equals(ci_polo::hod11, "");
  switch (how) {
    case Warehouse::any:
      return {std::optional<Condition>{Condition{}}};
    case Warehouse::row:
      if (!own) return {};
      return {equals(ci_polo::hod11, *own)};
    case Warehouse::empty:
      return {empty};
    case Warehouse::row_then_empty:
      if (!own) return {empty};
      return {equals(ci_polo::hod11, *own), empty};
    case Warehouse::row_or_empty:
      // One search only: a row with a warehouse does not fall back to rules without one, as
      // row_then_empty does.
      return {own ? equals(ci_polo::hod11, *own) : empty};
  }
  return {};
}

bool made(Made when, const Keys& keys) {
  switch (when) {
    case Made::with_group:
      return !keys.group.empty();
    case Made::without_group:
      return keys.group.empty();
    case Made::always:
      break;
  }
  return true;
}

// The document keys of one step: a key, or none for a step without a document test.
std::vector<std::optional<DocumentKey>> document_searches(Document how, const Keys& keys) {
  // nullopt leaves hod10 untested, while a default DocumentKey demands that it is empty.
  switch (how) {
    case Document::any:
      return {std::nullopt};
    case Document::empty:
      return {DocumentKey{}};
    case Document::each_key:
      // Without document keys this list is empty and the step produces no search.
      return {keys.document_keys.begin(), keys.document_keys.end()};
    case Document::first_key:
      if (keys.document_keys.empty()) return {};
      return {keys.document_keys.front()};
    case Document::second_key:
      if (keys.document_keys.size() < 2) return {};
      return {keys.document_keys[1]};
  }
  return {};
}

void expand_step(const Step& step, const Keys& keys, std::vector<SearchStep>& out) {
  if (!made(step.made, keys)) return;
  for (const std::optional<DocumentKey>& key : document_searches(step.document, keys)) {
    const bool for_every_kind = key && key->generic_for_every_kind;
    // Skips this key only, since a later key may allow the generic kind for every row kind.
    if (step.kind == Kind::generic && !keys.generic_allowed && !for_every_kind) continue;
    for (const std::optional<Condition>& in_warehouse : warehouse_searches(step.warehouse, keys.warehouse)) {
      SearchStep s;
      if (Condition c = series_test(step.series, keys.job_order)) s.conditions.push_back(std::move(c));
      if (step.kind == Kind::own) s.conditions.push_back(equals(ci_polo::hod1, keys.kind));
      if (step.kind == Kind::generic) s.conditions.push_back(equals(ci_polo::hod1, keys.generic));
      if (step.group) s.conditions.push_back(equals(ci_polo::hod8, keys.group));
      if (key) s.conditions.push_back(equals(ci_polo::hod10, key->text));
      // Each entry holds a condition object, so the dereference is valid; the object itself is
      // empty when the warehouse is not tested.
      if (*in_warehouse) s.conditions.push_back(*in_warehouse);
      out.push_back(std::move(s));
    }
  }
}

}  // namespace

SearchStep reserved_key_search() {
  return {.conditions = {[](const Row& r) { return text::starts_with(value_of(r, ci_polo::hod10), "qxygq"); }}};
}

// Steps are expanded one at a time, so a hit on an early step saves building the rest. The buffer
// is reused and must be cleared, because expand_step appends.
std::optional<Row> first_rule(const CodeList& list, std::span<const Step> table, const Keys& keys) {
  std::vector<SearchStep> searches;
  for (const Step& step : table) {
    searches.clear();
    expand_step(step, keys, searches);
    if (std::optional<Row> rule = first_match(list, searches)) return rule;
  }
  return std::nullopt;
}

std::optional<Row> first_rule(const CodeList& list, std::span<const Step> typed_table,
                              std::span<const Step> untyped_table, const Keys& keys) {
  std::optional<Row> rule;
  // Steps that loop over document keys would yield nothing here, so the search for the reserved
  // prefix takes the place of the typed stage.
  if (keys.document_keys.empty()) {
    const SearchStep reserved = reserved_key_search();
    rule = first_match(list, std::span(&reserved, 1));
  } else {
    rule = first_rule(list, typed_table, keys);
  }
  // The untyped stage runs only after the first stage found nothing.
  return rule ? rule : first_rule(list, untyped_table, keys);
}

// Each part is preceded by its length, so neighbouring parts cannot run together: "ab" and "c"
// give 2:ab1:c, "a" and "bc" give 1:a2:bc. A field of Keys that affects the search must be added
// here, or different keys would share one stored rule.
std::string text_of(const Keys& keys) {
  std::string text;
  const auto part = [&text](std::string_view value) {
    text += std::to_string(value.size());
    text += ':';
    text += value;
  };
  part(keys.job_order);
  part(keys.kind);
  part(keys.generic);
  part(keys.generic_allowed ? "1" : "0");
  part(keys.group);
  // No warehouse gives 0: and warehouse 5 gives 2:w5.
  part(keys.warehouse ? "w" + *keys.warehouse : "");
  for (const DocumentKey& key : keys.document_keys) {
    part(key.text);
    part(key.generic_for_every_kind ? "1" : "0");
  }
  return text;
}

// The row's own kind goes through all three series before the steps that leave the kind at its
// default, so a match on kind outweighs a match on series.
const std::vector<Step> series_six = {
    {.series = Series::two, .kind = Kind::own},
    {.series = Series::one, .kind = Kind::own},
    {.series = Series::none, .kind = Kind::own},
    {.series = Series::two},
    {.series = Series::one},
    {.series = Series::none},
};

const std::vector<Step> series_three = {
    {.series = Series::two, .kind = Kind::own},
    {.series = Series::none, .kind = Kind::own},
    {.series = Series::none},
};

// Type F with payment form P gives the pair FP and the type F. A text of another length is
// replaced by its default. The pair comes first, so it wins over the type when both switches are
// on; with both off the list is empty.
std::vector<DocumentKey> document_keys(const DocumentKeySwitches& on, std::string_view type,
                                       std::string_view payment_form, std::string_view default_type,
                                       std::string_view default_pair) {
  const std::string t = text::trim(type);
  const std::string pair = t + text::trim(payment_form);
  const DocumentKey type_key{text::length(t) == 1 ? t : std::string(default_type)};
  const DocumentKey pair_key{text::length(pair) == 2 ? pair : std::string(default_pair)};
  std::vector<DocumentKey> keys;
  if (on._ucto_plat) keys.push_back(pair_key);
  if (on._ucto_typ) keys.push_back(type_key);
  return keys;
}

// ---- List 204.

std::optional<Row> find_person(const CodeList& people, Int person, const PersonLookup& how) {
  const std::string id = std::to_string(person);
  const Condition is_person = equals(ci_polo::cislo_po, id);
  std::vector<SearchStep> steps;
  if (how.application) {
    const std::string app = std::to_string(*how.application);
    steps.push_back({.conditions = {is_person, equals(ci_polo::hod5, app)}});
    // The second search accepts either a row without an application or a row with some
    // application, never both; the plain person search after it takes what is left.
    if (how.second_without_application)
      steps.push_back({.conditions = {is_person, equals(ci_polo::hod5, "")}});
    else
      steps.push_back({.conditions = {is_person, [](const Row& r) { return !value_of(r, ci_polo::hod5).empty(); }}});
  }
  steps.push_back({.conditions = {is_person}});
  // A prefix search runs only when no row has the exact number, so mechanic 1 never takes the
  // row of mechanic 12.
  if (how.prefix)
    steps.push_back(
        {.conditions = {[id](const Row& r) { return text::starts_with(value_of(r, ci_polo::cislo_po), id); }}});
  // The default row, with no person number, comes last so that it cannot hide a real match.
  steps.push_back({.conditions = {equals(ci_polo::cislo_po, "")}});
  return first_match(people, steps);
}

// hod5 serves two purposes: find_person compares it with an application number, and here a text
// longer than three characters is taken as an account. "132100" replaces the stock account, "12"
// leaves it.
void take_person_stock_account(const Row& person, CostLine& cost) {
  const std::string hod5 = value_of(person, ci_polo::hod5);
  if (text::length(hod5) > 3) cost.sklad_ucet = hod5;
}

// ---- List 206.

std::optional<Row> find_workshop_warehouse(const CodeList& warehouses, Int application, Int warehouse,
                                           const std::string& job_order) {
  // In this list cislo_po holds the application and nazev_po the warehouse, while the order series
  // is in hod7. The series is given up first; the row without an application is the last resort.
  const Condition of_application = equals(ci_polo::cislo_po, std::to_string(application));
  const Condition of_warehouse = equals(ci_polo::nazev_po, std::to_string(warehouse));
  const std::string two = text::left(job_order, 2), one = text::left(job_order, 1);
  const std::vector<SearchStep> steps = {
      {.conditions = {[two](const Row& r) { return text::left(value_of(r, ci_polo::hod7), 2) == two; }, of_application,
                      of_warehouse}},
      {.conditions = {equals(ci_polo::hod7, one), of_application, of_warehouse}},
      {.conditions = {of_application, of_warehouse}},
      {.conditions = {equals(ci_polo::cislo_po, "")}},
  };
  return first_match(warehouses, steps);
}

// ---- Values.

std::string value(const std::optional<Row>& row, const Field<Text>& field) {
  // A missing row and an empty field look the same to the caller.
  return row ? value_of(*row, field) : std::string();
}

void take_rule_stock_account(const std::string& cost_row_switch, const std::string& own_account,
                             const std::string& hod6, CostLine& cost) {
  // With own account 132100 and hod6 131000, "N" gives 132100 and "A" gives 131000. Any other
  // switch value only fills an empty stock account. Under "N" the earlier account is overwritten
  // even when both sources are empty.
  if (cost_row_switch == "N") cost.sklad_ucet = own_account.empty() ? hod6 : own_account;
  if (!hod6.empty() && (cost_row_switch == "A" || cost.sklad_ucet.empty())) cost.sklad_ucet = hod6;
}

std::string synthetic_with_analytic(const std::string& rule_account, const std::string& own_account) {
  return text::left(rule_account, 3) + text::mid(own_account, 3);
}

// The work category alone is enough, even when the row's kind is not a subcontracting one.
bool is_subcontracting(const RuleRow& row) {
  return item_kind::subcontracting(row.kind) || row.kategorie_prace == work_category::own_subcontracting ||
         row.kategorie_prace == work_category::outside_subcontracting;
}

// Kinds 2 to 5, 9 to 49 and 80 to 9999 are outside these ranges.
bool is_labour(Int kind) {
  return kind == 1 || (kind >= 6 && kind <= 8) || (kind >= 50 && kind <= 79) || (kind >= 10000 && kind <= 19999);
}

// last_other is the inclusive end of the range that starts at 80; a value below 80 makes that
// range empty.
bool is_material(Int kind, Int last_other) {
  return kind == 2 || (kind >= 80 && kind <= last_other) || (kind >= 20000 && kind <= 29999);
}

}  // namespace dilna::rule_cascade
