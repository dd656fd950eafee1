// The cash document's searches of code list 205: fixed step tables from the order's series
// and the row's kind down to the default rules.
#include "accounting/posting/rule_cascade.h"
#include "base/text.h"

namespace dilna::rule_cascade {

namespace {

constexpr Series S2 = Series::two, S1 = Series::one, S0 = Series::none, Sany = Series::any;
constexpr Kind own = Kind::own, gen = Kind::generic, anyk = Kind::any;
constexpr Document anyd = Document::any;
constexpr Warehouse anyw = Warehouse::any, row = Warehouse::row, empty = Warehouse::empty;
constexpr Made grp = Made::with_group, all = Made::always;

const std::vector<Step> short_steps = {
    {S2, own}, {S1, own}, {S0, own}, {S2, anyk}, {S1, anyk}, {S0, anyk},
};

// The labour-centre search: the series with the row's kind, then with the generic kind, then
// the series alone, any rule of the kind or the generic kind, the first default rule.
const std::vector<Step> labour_centre_steps = {
    {Series::two, Kind::own},
    {Series::one, Kind::own},
    {Series::none, Kind::own},
    {Series::two, Kind::generic},
    {Series::one, Kind::generic},
    {Series::two},
    {Series::one},
    {Series::any, Kind::own},
    {Series::any, Kind::generic},
    {Series::none},
};

// Base steps A to M of the typed cascade; each stage adds its own test of hod10.
std::vector<Step> base_steps(Document document) {
  return {
      {S2, own, true, document, anyw, grp},    // A
      {S1, own, true, document, anyw, grp},    // B
      {S0, own, true, document, anyw, grp},    // C
      {S2, gen, true, document, anyw, grp},    // D
      {S1, gen, true, document, anyw, grp},    // E
      {S2, anyk, true, document, anyw, grp},   // F
      {S1, anyk, true, document, anyw, grp},   // G
      {Sany, own, true, document, anyw, grp},  // H
      {S2, own, false, document, anyw, all},   // I
      {S1, own, false, document, anyw, all},   // J
      {S0, own, false, document, anyw, all},   // K
      {S2, gen, false, document, anyw, all},   // L
      {S1, gen, false, document, anyw, all},   // M
  };
}

std::vector<Step> untyped_steps() {
  std::vector<Step> steps = base_steps(Document::empty);
  for (Step s : std::initializer_list<Step>{{S2, anyk}, {S1, anyk}, {Sany, own}, {Sany, gen}, {S0, anyk}})  // N to R
    steps.push_back(s);
  return steps;
}

const std::vector<Step> typed_base = base_steps(Document::each_key);
const std::vector<Step> untyped = untyped_steps();

const std::vector<Step> material_steps = {
    {S2, own, true, anyd, row, grp},      // 1
    {S2, own, true, anyd, empty, grp},    // 2
    {S1, own, true, anyd, row, grp},      // 3
    {S1, own, true, anyd, empty, grp},    // 4
    {S0, own, true, anyd, row, grp},      // 5
    {S0, own, true, anyd, empty, grp},    // 6
    {S2, gen, true, anyd, anyw, grp},     // 7
    {S1, gen, true, anyd, anyw, grp},     // 8
    {S2, anyk, true, anyd, anyw, grp},    // 9
    {S1, anyk, true, anyd, anyw, grp},    // 10
    {Sany, own, true, anyd, row, grp},    // 11
    {Sany, own, true, anyd, empty, grp},  // 12
    {S2, own, false, anyd, row, all},     // 13
    {S2, own, false, anyd, empty, all},   // 14
    {S1, own, false, anyd, row, all},     // 15
    {S1, own, false, anyd, empty, all},   // 16
    {S0, own, false, anyd, row, all},     // 17
    {S0, own, false, anyd, empty, all},   // 18
    {S2, anyk, false, anyd, anyw, all},   // 19
    {S1, anyk, false, anyd, anyw, all},   // 20
    {S0, anyk, false, anyd, anyw, all},   // 21
};

Keys cash_keys(const RuleDocument& d, const RuleRow& r) {
  const std::string kind = std::to_string(r.kind);
  Keys keys{.job_order = text::trim(d._zakazka),
            .kind = kind,
            .generic = "1",
            .generic_allowed = !text::starts_with(kind, "1"),
            .group = text::trim(d._skupina),
            .warehouse = r.warehouse > 0 ? std::optional(std::to_string(r.warehouse)) : std::nullopt};
  if (d.keys._ucto_plat) keys.document_keys.push_back({"FH"});
  if (d.keys._ucto_typ) keys.document_keys.push_back({"F", true});
  return keys;
}

std::optional<Row> search(CashSearch which, const AccountRuleBooks& books, const Keys& keys) {
  switch (which) {
    case CashSearch::short_cascade:
      return first_rule(books.rules, short_steps, keys);
    case CashSearch::typed:
      return first_rule(books.rules, typed_base, untyped, keys);
    case CashSearch::labour_centre:
      return first_rule(books.rules, labour_centre_steps, keys);
    case CashSearch::material:
      return first_rule(books.rules, material_steps, keys);
  }
  return std::nullopt;
}

}  // namespace

// A search reads nothing but the books, so the same search with the same keys finds the same
// rule again: a document's rows of one kind search once.
std::optional<Row> cash_rule(CashSearch which, const AccountRuleBooks& books, const RuleDocument& document,
                             const RuleRow& r) {
  const Keys keys = cash_keys(document, r);
  std::string text = std::to_string(static_cast<int>(which)) + ';' + text_of(keys);
  if (auto known = books.cash_rules_found.find(text); known != books.cash_rules_found.end()) return known->second;
  return books.cash_rules_found.emplace(std::move(text), search(which, books, keys)).first->second;
}

}  // namespace dilna::rule_cascade
