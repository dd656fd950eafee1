// Account and centre of a workshop row of an invoice or a cash document. Switches of the
// settings choose, for the account and the centre of each group of item kinds, the mechanic
// (list 204), the job-order rules (list 205) or the warehouse (list 206). The two documents
// share the plan and differ where their variant says.
#include "accounting/posting/rule_cascade.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {

namespace {

using namespace rule_cascade;

enum class Group { none, subcontracting, labour, material, surcharge };

Group group_of(const RuleRow& row) {
  if (is_subcontracting(row)) return Group::subcontracting;
  if (is_labour(row.kind)) return Group::labour;
  if (is_material(row.kind, 98)) return Group::material;
  if (row.kind == 5) return Group::surcharge;
  return Group::none;
}

// Where the invoice and the cash document differ.
struct Variant {
  bool cash;

  // The switches of subcontracting rows: the labour ones on the invoice, their own in cash.
  Int subcontracting_account(const RuleSettings& s) const { return cash ? s.vy_koo_uc : s.vy_vykon_uc; }
  Int subcontracting_centre(const RuleSettings& s) const { return cash ? s.vy_koo_st : s.vy_vykon_st; }
  // The invoice takes labour and surcharge accounts from the rules only for the values 2 to 9.
  bool labour_account_by_rules(Int vy_vykon_uc) const {
    return cash ? vy_vykon_uc != 1 : vy_vykon_uc >= 2 && vy_vykon_uc <= 9;
  }
  // The invoice's card rule also tries the order's one-character series.
  std::vector<Step> card_steps() const {
    if (cash) return series_three;
    return {{Series::two, Kind::own}, {Series::one, Kind::own}, {Series::none, Kind::own}, {Series::none}};
  }
};

struct Assignment {
  const AccountRuleBooks& books;
  const RuleDocument& document;
  const RuleRow& row;
  CostLine& cost;
  Variant variant;
  RowAccounts out;

  const RuleSettings& settings() const { return books.settings; }

  // A rule of list 205 for one use. The invoice runs its one cascade with the mode and generic
  // kind; the cash document picks one of its four searches and takes the values of that use.
  void by_rules(Rule205Mode mode) {
    if (!variant.cash) {
      const bool material = mode == Rule205Mode::material_account || mode == Rule205Mode::material_centre;
      merge(invoice_rule_205(books, document, row, mode, material ? "2" : "1", cost));
      return;
    }
    CashSearch search = CashSearch::short_cascade;
    Rule205Mode values = mode;
    switch (mode) {
      case Rule205Mode::labour_account:
        search = CashSearch::typed;
        break;
      case Rule205Mode::labour_centre:
        search = CashSearch::labour_centre;
        break;
      case Rule205Mode::material_account:
      case Rule205Mode::material_centre:
        search = CashSearch::material;
        break;
      case Rule205Mode::surcharge_account:  // the account alone
        values = Rule205Mode::labour_account;
        break;
      default:
        break;
    }
    const std::optional<Row> rule = cash_rule(search, books, document, row);
    merge(rule_values(values, rule, document, row, settings().cost_row_switch, cost,
                      {.internal_orders = false, .keep_stock_account = true}));
  }

  std::optional<Row> person(bool second_without_application = false) const {
    return find_person(
        books.people, row.person,
        {.application = document._id_aplikace, .second_without_application = second_without_application});
  }

  std::optional<Row> warehouse() const {
    return find_workshop_warehouse(books.warehouses, document._id_aplikace, row.warehouse,
                                   text::trim(document._zakazka));
  }

  void merge(const RowAccounts& a) {
    if (a.ucet_pol) out.ucet_pol = a.ucet_pol;
    if (a.stredisko) out.stredisko = a.stredisko;
    if (a.ucet_pom) out.ucet_pom = a.ucet_pom;
  }

  // ---- Accounts.

  void person_account() { out.ucet_pol = value(person(), ci_polo::hod2); }

  void subcontracting_account_of_person() {
    const std::optional<Row> p = person();
    out.ucet_pol = value(p, ci_polo::hod2);
    cost.nakl_ucet = value(p, ci_polo::hod4);
    if (p) take_person_stock_account(*p, cost);
  }

  // The rule gives the synthetic account, the item's stock account the analytic part.
  void card_rule() {
    const std::string own = text::trim(row.own_account);
    const Keys keys{.job_order = text::trim(document._zakazka), .kind = std::to_string(row.kind)};
    const std::optional<Row> rule = first_rule(books.rules, variant.card_steps(), keys);
    out.ucet_pol = rule ? synthetic_with_analytic(value(rule, ci_polo::hod3), own) : "";
    cost.nakl_ucet = rule ? synthetic_with_analytic(value(rule, ci_polo::hod5), own) : "";
    cost.sklad_ucet = own;
  }

  void warehouse_account() {
    const std::optional<Row> w = warehouse();
    out.ucet_pol = value(w, ci_polo::hod1);
    cost.nakl_ucet = value(w, ci_polo::hod3);
    cost.sklad_ucet = value(w, ci_polo::hod5);
  }

  void account(Group group) {
    const RuleSettings& s = settings();
    switch (group) {
      case Group::subcontracting:
        if (variant.subcontracting_account(s) == 1)
          subcontracting_account_of_person();
        else
          by_rules(Rule205Mode::subcontracting_account);
        break;
      case Group::labour:
        if (s.vy_vykon_uc == 1)
          person_account();
        else if (variant.labour_account_by_rules(s.vy_vykon_uc))
          by_rules(Rule205Mode::labour_account);
        break;
      case Group::material:
        if (s.vy_mat_uc == 1)
          card_rule();
        else if (s.vy_mat_uc == 3)
          warehouse_account();
        else if (s.vy_mat_uc >= 2)
          by_rules(Rule205Mode::material_account);
        break;
      case Group::surcharge:
        if (s.vy_vykon_uc == 1)
          person_account();
        else if (variant.labour_account_by_rules(s.vy_vykon_uc))
          by_rules(Rule205Mode::surcharge_account);
        break;
      case Group::none:
        break;
    }
  }

  // ---- Centres.

  void person_centre(bool second_without_application = false) {
    out.stredisko = value(person(second_without_application), ci_polo::hod1);
  }

  void centre(Group group) {
    const RuleSettings& s = settings();
    switch (group) {
      case Group::subcontracting:
        if (variant.subcontracting_centre(s) == 1)
          person_centre();
        else
          by_rules(Rule205Mode::subcontracting_centre);
        break;
      case Group::labour:
        if (s.vy_vykon_st == 1)
          // The invoice prefers the mechanic's own row, without application, for labour centres.
          person_centre(!variant.cash);
        else
          by_rules(Rule205Mode::labour_centre);
        break;
      case Group::material:
        if (s.vy_mat_st == 1) {
          by_rules(Rule205Mode::material_centre);
        } else if (s.vy_mat_st == 3) {
          const std::optional<Row> w = warehouse();
          out.stredisko = value(w, ci_polo::hod2);
          cost.nakl_stred = value(w, ci_polo::hod4);
        } else if (s.vy_mat_st >= 2) {
          const std::optional<Row> p = person();
          out.stredisko = value(p, ci_polo::hod1);
          cost.nakl_stred = value(p, ci_polo::hod3);
        }
        break;
      case Group::surcharge:
        if (s.vy_vykon_st == 1)
          person_centre();
        else if (variant.cash)
          by_rules(Rule205Mode::surcharge_centre);
        else if (s.vy_vykon_uc == 1)  // otherwise the surcharge's account rule set the centre too
          by_rules(Rule205Mode::surcharge_centre);
        break;
      case Group::none:
        break;
    }
  }
};

RowAccounts workshop_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                              CostLine& cost, Variant variant) {
  Assignment a{books, document, row, cost, variant, {}};
  const Group group = group_of(row);
  a.account(group);
  a.centre(group);
  return a.out;
}

}  // namespace

RowAccounts invoice_workshop_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                      CostLine& cost) {
  return workshop_accounts(books, document, row, cost, {.cash = false});
}

RowAccounts cash_workshop_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                   CostLine& cost) {
  return workshop_accounts(books, document, row, cost, {.cash = true});
}

}  // namespace dilna
