// The invoice's rule of code list 205: a typed stage that looks for rules of the document's
// type and payment form, then an untyped stage, each from the order's two-character series
// down to the default rules.
#include "accounting/posting/rule_cascade.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {

namespace {

using namespace rule_cascade;

// Short names keep each step below on one line. The columns are series, kind, whether the group is
// tested, document key, warehouse, and when the step is made.
constexpr Series S2 = Series::two, S1 = Series::one, S0 = Series::none, Sany = Series::any;
constexpr Kind own = Kind::own, gen = Kind::generic, anyk = Kind::any;
constexpr Document each = Document::each_key, empty = Document::empty, anyd = Document::any;
constexpr Warehouse rte = Warehouse::row_then_empty, anyw = Warehouse::any;
constexpr Made grp = Made::with_group, nogrp = Made::without_group, all = Made::always;

// Order is priority: the first step that finds a rule wins. With document keys FP and F and
// warehouse 5, T1 searches FP with 5, FP with no warehouse, F with 5, then F with no warehouse. A
// row without a group skips T1 to T5 and starts at T5a, where a row with a warehouse gets no
// fallback to rules without one.
const std::vector<Step> typed_steps = {
    {S2, own, true, each, rte, grp},                                        // T1
    {S1, own, true, each, rte, grp},                                        // T2
    {S2, gen, true, each, anyw, grp},                                       // T3
    {S1, gen, true, each, anyw, grp},                                       // T4
    {S2, own, false, each, rte, grp},                                       // T5
    {S2, own, false, Document::first_key, Warehouse::row_or_empty, nogrp},  // T5a
    {S2, own, false, Document::second_key, rte, nogrp},                     // T5b
    {S1, own, false, each, rte, all},                                       // T6
    {S2, gen, false, each, anyw, all},                                      // T7
    {S1, gen, false, each, anyw, all},                                      // T8
};

// Most steps want a rule whose document key is empty; U8 and U13 to U15 do not test it, so they
// can also take a typed rule. The conditions loosen towards the end: U11 and U12 drop the kind,
// U13 and U14 the series, and U15 asks only for an empty series, which makes it the last default.
const std::vector<Step> untyped_steps = {
    {S2, own, true, empty, rte, grp},     // U1
    {S1, own, true, empty, rte, grp},     // U2
    {S0, own, true, empty, rte, grp},     // U3
    {S2, gen, true, empty, anyw, grp},    // U4
    {S1, gen, true, empty, anyw, grp},    // U5
    {S2, own, false, empty, anyw, grp},   // U6
    {S2, own, false, empty, rte, nogrp},  // U6a
    {S1, own, false, empty, rte, all},    // U7
    {S0, own, false, anyd, rte, all},     // U8
    {S2, gen, false, empty, anyw, all},   // U9
    {S1, gen, false, empty, anyw, all},   // U10
    {S2, anyk, false, empty, rte, all},   // U11
    {S1, anyk, false, empty, rte, all},   // U12
    {Sany, own, false, anyd, rte, all},   // U13
    {Sany, gen, false, anyd, anyw, all},  // U14
    {S0, anyk, false, anyd, anyw, all},   // U15
};

// The generic test looks at the first digit of the kind, not at a range: 1, 12, 25 and 10500 all
// rule it out, while 55 allows it. A warehouse of zero or below counts as none, so the steps that
// test a warehouse then look only for rules without one.
Keys invoice_keys(const RuleDocument& d, const RuleRow& row, std::string_view generic) {
  const std::string kind = std::to_string(row.kind);
  return {.job_order = text::trim(d._zakazka),
          .kind = kind,
          .generic = std::string(generic),
          .generic_allowed = !text::starts_with(kind, "1") && !text::starts_with(kind, "2"),
          .group = text::trim(d._skupina),
          .document_keys = document_keys(d.keys, d.typ_fak, d._zp_platby, "F", "FP"),
          .warehouse = row.warehouse > 0 ? std::optional(std::to_string(row.warehouse)) : std::nullopt};
}

// The rule of the cascade for the keys, searched once per keys for the books.
const std::optional<Row>& rule_for(const AccountRuleBooks& books, const Keys& keys) {
  // The mode is not part of the key because it only decides which values are read from the rule
  // afterwards; calls for account and centre of the same row share one search. A search without a
  // result is stored as well. Entries are not dropped here when books.rules changes.
  std::string text = text_of(keys);
  if (auto known = books.invoice_rules_found.find(text); known != books.invoice_rules_found.end()) return known->second;
  std::optional<Row> rule = first_rule(books.rules, typed_steps, untyped_steps, keys);
  return books.invoice_rules_found.emplace(std::move(text), std::move(rule)).first->second;
}

// Leading digits read as a number; 0 when the text begins with none.
long long leading_number(const std::string& s) {
  // The loop stops once the number passes this bound, so n stays near ten billion at most and
  // fits. A longer number comes back cut short, which is enough for a comparison with a small
  // limit.
  constexpr long long enough_to_compare = 1000000000;
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > enough_to_compare) break;  // and no overflow
  }
  return n;
}

// On an internal invoice a rule may name the account of an internal order: six characters whose
// number is above 10000.
void internal_order_override(const RuleDocument& d, const Row& rule, RowAccounts& out) {
  // Both tests are needed: "010001" passes with 10001, "010000" does not, and "12000A" passes
  // because only its leading digits are read.
  const std::string hod9 = value_of(rule, ci_polo::hod9);
  if (text::trim(d.header_type) == "I" && text::length(hod9) == 6 && leading_number(hod9) > 10000) out.ucet_pom = hod9;
}

// Each mode fills only its own fields of the result. `cost` belongs to the caller and is changed
// in place, so whatever a mode does not mention keeps its earlier value.
RowAccounts found(Rule205Mode mode, const RuleDocument& d, const RuleRow& row, const Row& rule,
                  const std::string& cost_row_switch, CostLine& cost, const ValueOptions& options) {
  auto v = [&rule](const Field<Text>& f) { return value_of(rule, f); };
  RowAccounts out;
  switch (mode) {
    case Rule205Mode::labour_account:
      out.ucet_pol = v(ci_polo::hod3);
      if (options.internal_orders) internal_order_override(d, rule, out);
      break;
    case Rule205Mode::labour_centre:
    case Rule205Mode::surcharge_centre:
      out.stredisko = v(ci_polo::hod2);
      break;
    case Rule205Mode::material_account:
      out.ucet_pol = v(ci_polo::hod3);
      cost.nakl_ucet = v(ci_polo::hod5);
      // What happens to the stock account depends on the cost row switch and the row's own
      // account, unlike the subcontracting case below.
      take_rule_stock_account(cost_row_switch, text::trim(row.own_account), v(ci_polo::hod6), cost);
      if (options.internal_orders) internal_order_override(d, rule, out);
      break;
    case Rule205Mode::material_centre:
    case Rule205Mode::subcontracting_centre:
      out.stredisko = v(ci_polo::hod2);
      cost.nakl_stred = v(ci_polo::hod4);
      break;
    case Rule205Mode::subcontracting_account:
      out.ucet_pol = v(ci_polo::hod3);
      cost.nakl_ucet = v(ci_polo::hod5);
      // An empty hod6 leaves the stock account the caller already had.
      if (!v(ci_polo::hod6).empty()) cost.sklad_ucet = v(ci_polo::hod6);
      if (options.internal_orders) internal_order_override(d, rule, out);
      break;
    case Rule205Mode::surcharge_account:
      out.ucet_pol = v(ci_polo::hod3);
      out.stredisko = v(ci_polo::hod2);
      break;
  }
  return out;
}

// Mirrors found for a row without a rule: the fields a mode would have filled are set to empty
// text, so values from an earlier row do not linger in `cost`.
RowAccounts not_found(Rule205Mode mode, CostLine& cost, const ValueOptions& options) {
  RowAccounts out;
  switch (mode) {
    case Rule205Mode::labour_account:
      out.ucet_pol = "";
      break;
    case Rule205Mode::labour_centre:
    case Rule205Mode::surcharge_centre:
      out.stredisko = "";
      break;
    case Rule205Mode::material_account:
      out.ucet_pol = "";
      cost.nakl_ucet.clear();
      // Only the material account mode can clear the stock account; the subcontracting account
      // mode leaves it alone.
      if (!options.keep_stock_account) cost.sklad_ucet.clear();
      break;
    case Rule205Mode::material_centre:
    case Rule205Mode::subcontracting_centre:
      out.stredisko = "";
      cost.nakl_stred.clear();
      break;
    case Rule205Mode::subcontracting_account:
      out.ucet_pol = "";
      cost.nakl_ucet.clear();
      break;
    case Rule205Mode::surcharge_account:
      out.ucet_pol = "";
      out.stredisko = "";
      break;
  }
  return out;
}

}  // namespace

namespace rule_cascade {
RowAccounts rule_values(Rule205Mode mode, const std::optional<Row>& rule, const RuleDocument& document,
                        const RuleRow& row, const std::string& cost_row_switch, CostLine& cost,
                        const ValueOptions& options) {
  if (!rule) return not_found(mode, cost, options);
  return found(mode, document, row, *rule, cost_row_switch, cost, options);
}
}  // namespace rule_cascade

// par_kod205 becomes the generic kind that the `gen` steps compare with hod1. With
// keep_stock_account off, a material row without a rule ends with an empty stock account.
RowAccounts invoice_rule_205(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                             Rule205Mode mode, std::string_view par_kod205, CostLine& cost) {
  const Keys keys = invoice_keys(document, row, par_kod205);
  return rule_values(mode, rule_for(books, keys), document, row, books.settings.cost_row_switch, cost,
                     {.internal_orders = true, .keep_stock_account = false});
}

}  // namespace dilna
