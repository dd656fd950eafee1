// Account and centre of a vehicle-sale row: from the salesperson (list 204) or from the
// vehicle-sale rules of list 205, which are keyed by the vehicle's warehouse, the item kind,
// the model line (exact, or a pattern such as "KAP*"), the fleet class and the document key.
#include "accounting/foundation/code_lists.h"
#include "accounting/posting/rule_cascade.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {

namespace {

using namespace rule_cascade;
using Condition = std::function<bool(const Row&)>;

constexpr Int first_rental_kind = 110;
constexpr std::string_view default_centre_kind = "11";

struct SaleKeys {
  std::string warehouse, kind;
  std::string model;       // upper case; empty when shorter than two characters
  std::string class_word;  // the word that marks a rule for the sale's fleet class, or empty
  bool fleet = false;
};

SaleKeys sale_keys(const RuleDocument& d, const RuleRow& row) {
  std::string model = text::upper(text::trim(d._modrada));
  if (text::length(model) < 2) model.clear();
  return {.warehouse = std::to_string(row.warehouse),
          .kind = std::to_string(row.kind),
          .model = model,
          .class_word = std::string(fleet_row_kind(d._fleet, d._fleet_numer)),
          .fleet = d._fleet};
}

Condition of_warehouse_and_kind(const SaleKeys& k) {
  return [w = k.warehouse, kind = k.kind](const Row& r) {
    return value_of(r, ci_polo::cislo_po) == w && value_of(r, ci_polo::hod1) == kind;
  };
}
Condition exact_model(const std::string& model) {
  return [model](const Row& r) { return text::upper(value_of(r, ci_polo::hod8)) == model; };
}
// The first p+1 characters of hod8, untrimmed, are the model line's first p and "*".
Condition model_pattern(const std::string& model, std::size_t p) {
  return [pattern = text::left(model, p) + "*", p](const Row& r) {
    return text::upper(text::left(r[ci_polo::hod8], p + 1)) == pattern;
  };
}
Condition empty_model() {
  return [](const Row& r) { return value_of(r, ci_polo::hod8).empty(); };
}
Condition of_class(const std::string& word) {
  return [word](const Row& r) { return text::starts_with(text::upper(value_of(r, ci_polo::hod9)), word); };
}

// Steps of a search; each is the warehouse and kind plus the conditions given, and, in a typed
// stage, the document key.
struct SaleSteps {
  const SaleKeys& keys;
  std::optional<std::string> document_key;
  std::vector<SearchStep> steps;

  void add(std::vector<Condition> more) {
    SearchStep s{.conditions = {of_warehouse_and_kind(keys)}};
    for (Condition& c : more) s.conditions.push_back(std::move(c));
    if (document_key)
      s.conditions.push_back([key = *document_key](const Row& r) { return value_of(r, ci_polo::hod10) == key; });
    steps.push_back(std::move(s));
  }
  // Exact model, then the patterns from the whole model line down to its first character.
  void by_model(const std::vector<Condition>& with) {
    auto plus = [&with](Condition c) {
      std::vector<Condition> all = with;
      all.push_back(std::move(c));
      return all;
    };
    add(plus(exact_model(keys.model)));
    for (std::size_t p = text::length(keys.model); p >= 1; --p) add(plus(model_pattern(keys.model, p)));
  }
  void class_steps() {
    by_model({of_class(keys.class_word)});
    add({empty_model(), of_class(keys.class_word)});
  }
};

std::vector<SearchStep> account_sequence(const SaleKeys& keys, std::optional<std::string> document_key) {
  SaleSteps s{keys, std::move(document_key), {}};
  if (!keys.model.empty()) {
    if (keys.fleet) s.class_steps();
    s.by_model({});
  } else if (!keys.class_word.empty()) {
    s.add({empty_model(), of_class(keys.class_word)});
  } else {
    s.add({empty_model()});
  }
  s.add({empty_model()});
  if (keys.fleet) s.add({of_class("FLEET")});  // not a table: a class word
  s.add({});
  return std::move(s.steps);
}

std::vector<SearchStep> centre_sequence(const SaleKeys& keys) {
  SaleSteps s{keys, std::nullopt, {}};
  if (!keys.model.empty()) {
    if (keys.fleet) s.class_steps();
    s.by_model({});
  } else if (keys.fleet) {
    s.add({empty_model(), of_class(keys.class_word)});
  }
  s.add({empty_model()});
  s.add({});
  return std::move(s.steps);
}

Condition default_rule() {
  return [](const Row& r) { return value_of(r, ci_polo::cislo_po).empty(); };
}
Condition of_kind(std::string kind) {
  return [kind = std::move(kind)](const Row& r) { return value_of(r, ci_polo::hod1) == kind; };
}

std::optional<Row> account_rule(const AccountRuleBooks& books, const RuleDocument& d, const SaleKeys& keys) {
  std::vector<SearchStep> steps;
  if (d.keys._ucto_plat) {
    const std::vector<DocumentKey> pair = document_keys({._ucto_plat = true}, d.typ_fak, d._zp_platby, "F", "FP");
    steps = account_sequence(keys, pair.front().text);
  } else {
    steps = {reserved_key_search()};
  }
  for (SearchStep& s : account_sequence(keys, std::nullopt)) steps.push_back(std::move(s));
  steps.push_back({.conditions = {default_rule(), of_kind(keys.kind)}});
  steps.push_back({.conditions = {default_rule()}});
  return first_match(books.rules, steps);
}

std::optional<Row> centre_rule(const AccountRuleBooks& books, const SaleKeys& keys) {
  std::vector<SearchStep> steps = centre_sequence(keys);
  steps.push_back({.conditions = {default_rule(), of_kind(keys.kind)}});
  steps.push_back({.conditions = {default_rule(), of_kind(std::string(default_centre_kind))}});
  steps.push_back({.conditions = {default_rule()}});
  return first_match(books.rules, steps);
}

}  // namespace

RowAccounts vehicle_sale_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                  CostLine& cost) {
  const SaleKeys keys = sale_keys(document, row);
  const RuleSettings& s = books.settings;
  RowAccounts out;
  if (s.vy_koo_uc == 1) {
    const std::optional<Row> p = find_person(books.people, row.person, {.application = document._id_aplikace});
    out.ucet_pol = value(p, ci_polo::hod2);
    cost.nakl_ucet = value(p, ci_polo::hod4);
    if (p) take_person_stock_account(*p, cost);
  } else {
    const std::optional<Row> rule = account_rule(books, document, keys);
    out.ucet_pol = value(rule, ci_polo::hod3);
    cost.nakl_ucet = value(rule, ci_polo::hod5);
    if (!value(rule, ci_polo::hod6).empty()) cost.sklad_ucet = value(rule, ci_polo::hod6);
  }
  const std::optional<Row> centre = s.vy_koo_st == 1 && row.kind < first_rental_kind
                                        ? find_person(books.people, row.person, {.application = document._id_aplikace})
                                        : centre_rule(books, keys);
  const bool by_person = s.vy_koo_st == 1 && row.kind < first_rental_kind;
  out.stredisko = value(centre, by_person ? ci_polo::hod1 : ci_polo::hod2);
  cost.nakl_stred = value(centre, by_person ? ci_polo::hod3 : ci_polo::hod4);
  return out;
}

}  // namespace dilna
