#pragma once
// Code lists 204, 205 and 206 on the real code-list table, a case at a time, and what one rule
// call gives: the row's account, centre and internal-order account, and the cost-line values.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "accounting/posting/account_rules.h"
#include "ledger_fixture.h"

namespace dilna::testing {

// A code-list row; the columns as the list's readers name them.
struct Code {
  Int list = 205;
  const char* code = "";
  const char* h1 = "";
  const char* h2 = "";
  const char* h3 = "";
  const char* h4 = "";
  const char* h5 = "";
  const char* h6 = "";
  const char* h7 = "";
  const char* h8 = "";
  const char* h9 = "";
  const char* h10 = "";
  const char* h11 = "";
  const char* name = "";  // list 206: the warehouse
};

// What a rule call gives; a centre or account that is not written stays none.
struct Outcome {
  std::optional<std::string> ucet_pol, stredisko, ucet_pom;
  std::string nakl_ucet, nakl_stred, sklad_ucet;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  auto v = [](const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : std::string("unset"); };
  return os << "{ucet_pol " << v(o.ucet_pol) << ", stredisko " << v(o.stredisko) << ", ucet_pom " << v(o.ucet_pom)
            << ", nakl_ucet \"" << o.nakl_ucet << "\", nakl_stred \"" << o.nakl_stred << "\", sklad_ucet \""
            << o.sklad_ucet << "\"}";
}

// The stock account that an earlier row of the write left behind.
inline constexpr const char* carried_stock_account = "131000";

class AccountRulesTest : public LedgerTest {
 protected:
  // Replaces the rows of lists 204 to 206 by `codes`, stored in this order.
  void lists(const std::vector<Code>& codes) {
    Table& t = table("ci_polo");
    for (Int list : {204, 205, 206})
      for (Row r : t.find(ci_polo::CI_PO, list).all()) t.remove(r);
    for (const Code& c : codes) {
      Row r = t.append();
      t.set(r, ci_polo::cislo_ci, c.list);
      t.set(r, ci_polo::cislo_po, c.code);
      t.set(r, ci_polo::nazev_po, c.name);
      const std::pair<const Field<Text>*, const char*> values[] = {
          {&ci_polo::hod1, c.h1}, {&ci_polo::hod2, c.h2},   {&ci_polo::hod3, c.h3},  {&ci_polo::hod4, c.h4},
          {&ci_polo::hod5, c.h5}, {&ci_polo::hod6, c.h6},   {&ci_polo::hod7, c.h7},  {&ci_polo::hod8, c.h8},
          {&ci_polo::hod9, c.h9}, {&ci_polo::hod10, c.h10}, {&ci_polo::hod11, c.h11}};
      for (auto [field, value] : values) t.set(r, *field, value);
    }
  }

  // The settings switches; the fourth character of ob_dorov_tx is the cost-row switch.
  struct Switches {
    Int vykon_uc = 2, vykon_st = 2, mat_uc = 2, mat_st = 2, koo_uc = 2, koo_st = 2;
    const char* cost_rows = "-";
  };
  void settings(const Switches& s) {
    setting(uc_nast::vy_vykon_uc, s.vykon_uc);
    setting(uc_nast::vy_vykon_st, s.vykon_st);
    setting(uc_nast::vy_mat_uc, s.mat_uc);
    setting(uc_nast::vy_mat_st, s.mat_st);
    setting(uc_nast::vy_koo_uc, s.koo_uc);
    setting(uc_nast::vy_koo_st, s.koo_st);
    Table& t = table("uc_nast");
    Row r = t.all().all().front();
    t.set(r, uc_nast::ob_dorov_tx, std::string("AAA") + s.cost_rows);
  }

  AccountRuleBooks books() { return AccountRuleBooks::read(table("ci_polo"), table("uc_nast").all().all().front()); }

  // Runs one rule on the books as they stand, the document keys taken from list 205 as a write
  // takes them, from a cost line whose stock account an earlier row set.
  template <class Rule>
  Outcome run(Rule rule, RuleDocument document, const RuleRow& row) {
    const AccountRuleBooks b = books();
    document.keys = document_key_switches(b.rules);
    CostLine cost{.sklad_ucet = carried_stock_account};
    const RowAccounts a = rule(b, document, row, cost);
    return {a.ucet_pol, a.stredisko, a.ucet_pom, cost.nakl_ucet, cost.nakl_stred, cost.sklad_ucet};
  }
};

}  // namespace dilna::testing
