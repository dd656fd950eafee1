/*
 * Picks one rule for an item row by running pairs of tests, one on the key and one on the kind,
 * over the list until a pair hits. The revenue account and centre of that rule are returned, while
 * its cost-line values are written straight into the caller's cost line.
 */
#include "accounting/writers/item_kind_rules.h"

#include <functional>

#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {
namespace {

using RuleTest = std::function<bool(const Row&)>;

// Where several rules fit, the one that stands first in the list wins.
std::optional<Row> first_rule(const CodeList& rules, const RuleTest& key_fits, const RuleTest& kind_fits) {
  for (const Row& rule : rules.rows())
    if (key_fits(rule) && kind_fits(rule)) return rule;
  return std::nullopt;
}

}  // namespace

RowAccounts item_kind_rule_205(const CodeList& rules, const ItemKindRuleKeys& keys, CostLine& cost) {
  const std::string kind = std::to_string(keys.kind);
  const std::string warehouse = std::to_string(keys.warehouse);
  const std::string order = text::trim(keys.job_order);
  const auto key = [](const Row& rule) { return value_of(rule, ci_polo::cislo_po); };
  const auto key_is = [&](const std::string& wanted) {
    return RuleTest([=](const Row& r) { return key(r) == wanted; });
  };
  const RuleTest of_kind = [&](const Row& r) { return value_of(r, ci_polo::hod1) == kind; };
  const RuleTest any = [](const Row&) { return true; };

  // The specific keys, most specific first; each is tried with the row's kind.
  std::vector<RuleTest> specific;
  const std::size_t order_length = text::length(order);
  // Order 21001234 under application 205 tries keys beginning with 21, then the key 2. An order of
  // another length falls through to the cost centre, even under these applications.
  if (keys.application >= 201 && keys.application <= 269 && (order_length == 8 || order_length == 2)) {
    const std::string series = text::left(order, 2);
    specific.push_back([=](const Row& r) { return text::left(key(r), 2) == series; });
    specific.push_back(key_is(text::left(order, 1)));
  } else if (!text::trim(keys.cost_centre).empty()) {
    specific.push_back(key_is(text::trim(keys.cost_centre)));
  }
  // A row without a warehouse looks for the key 0 here, not for an empty key.
  specific.push_back(key_is(warehouse));

  std::optional<Row> found;
  // A key found only under another kind does not end the search; the next key is tried.
  for (const RuleTest& fits : specific)
    if ((found = first_rule(rules, fits, of_kind))) break;
  if (!found) found = first_rule(rules, key_is(""), of_kind);
  if (!found) found = first_rule(rules, any, of_kind);
  if (!found) found = first_rule(rules, key_is(""), any);

  if (!found) {
    cost.nakl_ucet.clear();
    cost.nakl_stred.clear();
    return {.ucet_pol = std::string{}, .stredisko = std::string{}};
  }
  cost.nakl_ucet = value_of(*found, ci_polo::hod5);
  cost.nakl_stred = value_of(*found, ci_polo::hod4);
  if (const std::string stock = value_of(*found, ci_polo::hod6); !stock.empty()) cost.sklad_ucet = stock;
  return {.ucet_pol = value_of(*found, ci_polo::hod3), .stredisko = value_of(*found, ci_polo::hod2)};
}

}  // namespace dilna
