// The internal document's own account and centre rules. The item kind alone chooses the
// branch, for every application; list 204 is searched by the person's number alone, list 205 by
// fixed step tables, and only the labour account looks at the document's type and payment form.
#include "accounting/posting/rule_cascade.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {

namespace {

using namespace rule_cascade;

constexpr Series S2 = Series::two, S1 = Series::one, S0 = Series::none, Sany = Series::any;
constexpr Kind own = Kind::own, gen = Kind::generic, anyk = Kind::any;
constexpr Document each = Document::each_key, empty = Document::empty, anyd = Document::any;
constexpr Warehouse anyw = Warehouse::any;
constexpr Made grp = Made::with_group;

const std::vector<Step> labour_typed_steps = {
    {S2, own, true, each, anyw, grp},  // T1
    {S1, own, true, each, anyw, grp},  // T2
    {S2, gen, true, each, anyw, grp},  // T3
    {S1, gen, true, each, anyw, grp},  // T4
    {S2, own, false, each},            // T5
    {S1, own, false, each},            // T6
    {S2, gen, false, each},            // T7
    {S1, gen, false, each},            // T8
};

const std::vector<Step> labour_untyped_steps = {
    {S2, own, true, empty, anyw, grp},    // U1
    {S1, own, true, empty, anyw, grp},    // U2
    {S0, own, true, empty, anyw, grp},    // U3
    {S2, gen, true, empty, anyw, grp},    // U4
    {S1, gen, true, empty, anyw, grp},    // U5
    {S2, anyk, true, empty, anyw, grp},   // U6
    {S1, anyk, true, empty, anyw, grp},   // U7
    {Sany, own, true, empty, anyw, grp},  // U8
    {S2, own, false, empty},              // U9
    {S1, own, false, empty},              // U10
    {S2, gen, false, empty},              // U11
    {S1, gen, false, empty},              // U12
    {S0, own, false, anyd},               // U13
    {S2, anyk, false, anyd},              // U14
    {S1, anyk, false, anyd},              // U15
    {Sany, own, false, anyd},             // U16
    {Sany, gen, false, anyd},             // U17
    {S0, anyk, false, anyd},              // U18
};

// The labour-centre search: unlike the cash document's, the generic labour kind of the order's
// series comes before the default rule of the row's own kind.
const std::vector<Step> labour_centre_steps = {
    {S2, own},    // C1
    {S1, own},    // C2
    {S2, gen},    // C3
    {S1, gen},    // C4
    {S0, own},    // C5
    {S2, anyk},   // C6
    {S1, anyk},   // C7
    {Sany, own},  // C8
    {Sany, gen},  // C9
    {S0, anyk},   // C10
};

enum class Branch { none, subcontracting, labour, material, surcharge, new_car, rental };

Branch branch_of(const RuleRow& row) {
  const Int k = row.kind;
  if (is_subcontracting(row)) return Branch::subcontracting;
  if (is_labour(k)) return Branch::labour;
  if (is_material(k, 99)) return Branch::material;
  if (k == 5) return Branch::surcharge;
  if (k >= 11 && k <= 109) return Branch::new_car;
  if (k >= 110) return Branch::rental;
  return Branch::none;
}

// The generic labour kind "1" is tried only for the other labour kinds, never for kind 1 itself
// or the labour classes.
bool generic_allowed(Int kind) { return (kind >= 6 && kind <= 8) || (kind >= 50 && kind <= 79); }

struct InternalRules {
  const AccountRuleBooks& books;
  const RuleDocument& document;
  const RuleRow& row;
  CostLine& cost;
  RowAccounts out;

  Keys keys() const {
    return {.job_order = text::trim(document._zakazka),
            .kind = std::to_string(row.kind),
            .generic = "1",
            .generic_allowed = generic_allowed(row.kind),
            .group = text::trim(document._skupina),
            .document_keys = document_keys(document.keys, document.typ_fak, document._zp_platby, "I", "IN")};
  }
  std::optional<Row> series(const std::vector<Step>& steps) const { return first_rule(books.rules, steps, keys()); }
  std::optional<Row> labour_account_rule() const {
    const Keys k = keys();
    return first_rule(books.rules, labour_typed_steps, labour_untyped_steps, k);
  }
  // List 205 by the vehicle's warehouse: its rule of the row's kind, the default rule of the
  // kind, the first default rule.
  std::optional<Row> stock_rule() const {
    const std::string warehouse = std::to_string(row.warehouse), kind = std::to_string(row.kind);
    auto code = [](std::string wanted) {
      return [wanted = std::move(wanted)](const Row& r) { return value_of(r, ci_polo::cislo_po) == wanted; };
    };
    auto of_kind = [kind](const Row& r) { return value_of(r, ci_polo::hod1) == kind; };
    const std::vector<SearchStep> steps = {
        {.conditions = {code(warehouse), of_kind}},
        {.conditions = {code(""), of_kind}},
        {.conditions = {code("")}},
    };
    return first_match(books.rules, steps);
  }
  // List 206 by application and warehouse; for an account a code that begins with them will do
  // when no row has them exactly. Else the first default row.
  std::optional<Row> warehouse_rule(bool for_account) const {
    const std::string app = std::to_string(document._id_aplikace), warehouse = std::to_string(row.warehouse);
    std::vector<SearchStep> steps = {{.conditions = {[app, warehouse](const Row& r) {
                                        return value_of(r, ci_polo::cislo_po) == app &&
                                               value_of(r, ci_polo::nazev_po) == warehouse;
                                      }}}};
    if (for_account)
      steps.push_back({.conditions = {[app, warehouse](const Row& r) {
                         return text::starts_with(value_of(r, ci_polo::cislo_po), app) &&
                                text::starts_with(value_of(r, ci_polo::nazev_po), warehouse);
                       }}});
    steps.push_back({.conditions = {[](const Row& r) { return value_of(r, ci_polo::cislo_po).empty(); }}});
    return first_match(books.warehouses, steps);
  }
  std::optional<Row> person(bool prefix) const { return find_person(books.people, row.person, {.prefix = prefix}); }

  void subcontracting() {
    if (books.settings.vy_koo_uc == 1) {
      const std::optional<Row> p = person(false);
      out.ucet_pol = value(p, ci_polo::hod2);
      cost.nakl_ucet = value(p, ci_polo::hod4);
      if (p) take_person_stock_account(*p, cost);
    } else {
      const std::optional<Row> rule = series(series_six);
      out.ucet_pol = value(rule, ci_polo::hod3);
      cost.nakl_ucet = value(rule, ci_polo::hod5);
      if (rule)
        cost.sklad_ucet = value(rule, ci_polo::hod6).empty() ? value(rule, ci_polo::hod5) : value(rule, ci_polo::hod6);
    }
    const std::optional<Row> rule = series(series_six);
    out.stredisko = value(rule, ci_polo::hod2);
    cost.nakl_stred = value(rule, ci_polo::hod4);
  }

  void labour() {
    const RuleSettings& s = books.settings;
    if (s.vy_vykon_uc == 1)
      out.ucet_pol = value(person(true), ci_polo::hod2);
    else if (s.vy_vykon_uc >= 2 && s.vy_vykon_uc <= 9)
      out.ucet_pol = value(labour_account_rule(), ci_polo::hod3);
    if (s.vy_vykon_st == 1)
      out.stredisko = value(person(true), ci_polo::hod1);
    else
      out.stredisko = value(series(labour_centre_steps), ci_polo::hod2);
  }

  void material() {
    const RuleSettings& s = books.settings;
    const std::string own = text::trim(row.own_account);
    if (s.vy_mat_uc == 1) {
      const std::optional<Row> rule = series(series_three);
      out.ucet_pol = rule ? synthetic_with_analytic(value(rule, ci_polo::hod3), own) : "";
      cost.nakl_ucet = rule ? synthetic_with_analytic(value(rule, ci_polo::hod5), own) : "";
      cost.sklad_ucet = own;
    } else if (s.vy_mat_uc == 3) {
      const std::optional<Row> w = warehouse_rule(true);
      out.ucet_pol = value(w, ci_polo::hod1);
      cost.nakl_ucet = value(w, ci_polo::hod3);
      cost.sklad_ucet = value(w, ci_polo::hod5);
    } else if (s.vy_mat_uc >= 2) {
      const std::optional<Row> rule = series(series_six);
      out.ucet_pol = value(rule, ci_polo::hod3);
      cost.nakl_ucet = value(rule, ci_polo::hod5);
      if (rule) take_rule_stock_account(s.cost_row_switch, own, value(rule, ci_polo::hod6), cost);
    }
    std::optional<Row> source;
    const Field<Text>*centre = &ci_polo::hod2, *cost_centre = &ci_polo::hod4;
    if (s.vy_mat_st == 1) {
      source = series(series_six);
    } else if (s.vy_mat_st == 3) {
      source = warehouse_rule(false);
    } else if (s.vy_mat_st >= 2) {
      source = person(false);
      centre = &ci_polo::hod1;
      cost_centre = &ci_polo::hod3;
    } else {
      return;
    }
    out.stredisko = value(source, *centre);
    cost.nakl_stred = value(source, *cost_centre);
  }

  void surcharge() {
    const RuleSettings& s = books.settings;
    if (s.vy_vykon_uc == 1)
      out.ucet_pol = value(person(false), ci_polo::hod2);
    else if (s.vy_vykon_uc >= 2 && s.vy_vykon_uc <= 9)
      out.ucet_pol = value(series(series_three), ci_polo::hod3);
    if (s.vy_vykon_st == 1)
      out.stredisko = value(person(false), ci_polo::hod1);
    else
      out.stredisko = value(series(series_three), ci_polo::hod2);
  }

  void new_car() {
    const std::optional<Row> rule = stock_rule();
    out.ucet_pol = value(rule, ci_polo::hod3);
    cost.nakl_ucet = value(rule, ci_polo::hod5);
    cost.nakl_stred = value(rule, ci_polo::hod4);
    if (!value(rule, ci_polo::hod6).empty()) cost.sklad_ucet = value(rule, ci_polo::hod6);
    if (books.settings.vy_koo_st == 1) {
      // The cost centre stays as the account's rule gave it.
      out.stredisko = value(person(true), ci_polo::hod1);
    } else {
      out.stredisko = value(rule, ci_polo::hod2);
      cost.nakl_stred = value(rule, ci_polo::hod4);
    }
  }

  // Rental and used cars: one rule gives both; the stock account is left alone.
  void rental() {
    const std::optional<Row> rule = stock_rule();
    out.ucet_pol = value(rule, ci_polo::hod3);
    out.stredisko = value(rule, ci_polo::hod2);
    cost.nakl_ucet = value(rule, ci_polo::hod5);
    cost.nakl_stred = value(rule, ci_polo::hod4);
  }
};

}  // namespace

RowAccounts internal_document_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                       CostLine& cost) {
  if (document._interni) return {.ucet_pol = text::trim(row.own_account), .stredisko = text::trim(row.own_centre)};
  InternalRules r{books, document, row, cost, {}};
  switch (branch_of(row)) {
    case Branch::subcontracting:
      r.subcontracting();
      break;
    case Branch::labour:
      r.labour();
      break;
    case Branch::material:
      r.material();
      break;
    case Branch::surcharge:
      r.surcharge();
      break;
    case Branch::new_car:
      r.new_car();
      break;
    case Branch::rental:
      r.rental();
      break;
    case Branch::none:
      break;
  }
  return r.out;
}

}  // namespace dilna
