// Vehicle-sale rows of the new-car application and the internal document's own rules, case by
// case. Expected values are read off the rules by hand.
#include "account_rules_fixture.h"

namespace dilna::testing {
namespace {

// Serves both tables below. The defaults suit a vehicle sale: kind 11 and warehouse 3 match the
// rules made by sale(), and person 17 matches the salesperson rows of list 204. The internal
// document's cases set their own kind.
struct RuleCase {
  const char* name;
  std::vector<Code> codes;
  // Chooses the source of each value, with _uc for the account and _st for the centre. In these
  // cases koo_ at 1 reads the salesperson and vykon_ at 1 the mechanic, both from list 204; mat_uc
  // at 1 combines the rule with the item's own account, at 2 uses the rules and at 3 the warehouse
  // list 206. Account and centre can thus come from different places for one row.
  Switches switches;
  Int kind = 11;
  Int person = 17;
  Int warehouse = 3;
  // Has two uses here: with mat_uc at 1 it supplies the analytic part and the stock account, and
  // in internal mode it is the account itself, with the blanks around it removed.
  const char* own_account = "";
  const char* own_centre = "";
  // The first two characters, then the first alone, select the series. When it is empty the
  // internal table still expects 602Z, the first of the stored rules, from the steps that ignore
  // the series.
  const char* job_order = "ZA123456";
  const char* type = "F";
  const char* model = "";
  bool fleet = false;
  // Class 3 selects the rules marked DEALER. Class 5 has no word of its own, so together with
  // fleet it falls to those marked FLEET.
  Int fleet_class = 0;
  bool internal_mode = false;
  // The order is account, centre, internal order, cost account, cost centre, stock account. An
  // account or centre of "" was looked up and not found, while {} was not written at all: compare
  // the vehicle row without rules with the internal row of kind 9.
  Outcome expected;
};

class AccountRuleCases : public AccountRulesTest {
 protected:
  // Rule is whatever run() can call with books, document, row and cost line, so both rule
  // functions go through the same loop. The application number is fixed for a whole table, not for
  // a case.
  template <class Rule>
  void check(const std::vector<RuleCase>& cases, Rule rule, Int application) {
    for (const RuleCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Rules and switches are stored anew for each case before run() is called, so a case without
      // codes is meant to find no rules at all.
      lists(c.codes);
      settings(c.switches);
      // The payment form is always "H", so with the default type "F" the type-and-payment key is
      // "FH", the one the 604FH rule carries.
      const RuleDocument document{._id_aplikace = application,
                                  ._zakazka = c.job_order,
                                  .typ_fak = c.type,
                                  ._zp_platby = "H",
                                  ._interni = c.internal_mode,
                                  ._modrada = c.model,
                                  ._fleet = c.fleet,
                                  ._fleet_numer = c.fleet_class};
      const RuleRow row{.kind = c.kind,
                        .person = c.person,
                        .own_account = c.own_account,
                        .own_centre = c.own_centre,
                        .warehouse = c.warehouse};
      EXPECT_EQ(run(rule, document, row), c.expected);
    }
  }
};

// Rules of warehouse 3 and kind 11.
Code sale(const char* account, const char* centre, const char* model = "", const char* word = "",
          const char* key = "") {
  // In these rules h8 holds the model line or its pattern and h9 the fleet word, unlike the
  // invoice rules, where they hold the group and the internal order. sale("604DLR", "SDLR",
  // "KAP*", "DEALER") sets both. Columns h4 to h6 stay unset, so cases built from it expect empty
  // cost values and the stock account 131000.
  return {.code = "3", .h1 = "11", .h2 = centre, .h3 = account, .h8 = model, .h9 = word, .h10 = key};
}

// Account and centre are searched separately and may come from different rules. For model KAPA
// with a KAPA rule and an FH rule, the account is 604FH but the centre is SKAPA.
TEST_F(AccountRuleCases, VehicleSaleRows) {
  // Rules are often stored with the weaker match first, so taking the first hit would fail: "kapa"
  // fits both K* and KAP*, ignoring case, and must give 604KAP. The last resorts differ too: for
  // kind 13 the account comes from the first default rule, 604D, while the centre comes from the
  // default of kind 11, S11.
  const std::vector<RuleCase> cases = {
      {.name = "the longest pattern of the model line",
       .codes = {sale("604K", "SK", "K*"), sale("604KAP", "SKAP", "KAP*")},
       .model = "kapa",
       .expected = {"604KAP", "SKAP", {}, "", "", "131000"}},
      {.name = "the exact model line before its patterns",
       .codes = {sale("604K", "SK", "K*"), sale("604KAP", "SKAP", "KAP*"), sale("604KAPA", "SKAPA", "KAPA")},
       .model = "KAPA",
       .expected = {"604KAPA", "SKAPA", {}, "", "", "131000"}},
      {.name = "a pattern of * alone matches no model line",
       .codes = {sale("604STAR", "SSTAR", "*"), sale("604E", "SE")},
       .model = "KAPA",
       .expected = {"604E", "SE", {}, "", "", "131000"}},
      {.name = "a one-character model line counts as none",
       .codes = {sale("604K", "SK", "K")},
       .model = "K",
       .expected = {"604K", "SK", {}, "", "", "131000"}},
      {.name = "a dealer's fleet sale takes the dealer's rule of the model pattern",
       .codes = {sale("604GEN", "SGEN", "KAPA"), sale("604DLR", "SDLR", "KAP*", "DEALER")},
       .model = "KAPA",
       .fleet = true,
       .fleet_class = 3,
       .expected = {"604DLR", "SDLR", {}, "", "", "131000"}},
      {.name = "a dealer class without fleet and model: the account takes the class, the centre not",
       .codes = {sale("604E", "SE"), sale("604DLR", "SDLR", "", "DEALER")},
       .fleet_class = 3,
       .expected = {"604DLR", "SE", {}, "", "", "131000"}},
      {.name = "a fleet sale of an unknown class counts as FLEET",
       .codes = {sale("604FLT", "SFLT", "", "FLEET"), sale("604E", "SE")},
       .fleet = true,
       .fleet_class = 5,
       .expected = {"604FLT", "SFLT", {}, "", "", "131000"}},
      {.name = "the type-and-payment key beats the exact model line for the account only",
       .codes = {sale("604KAPA", "SKAPA", "KAPA"), sale("604FH", "SFH", "", "", "FH")},
       .model = "KAPA",
       .expected = {"604FH", "SKAPA", {}, "", "", "131000"}},
      {.name = "no rule for the warehouse: the default rule of the kind",
       .codes = {{.code = "", .h2 = "SD", .h3 = "604D"}, {.code = "", .h1 = "12", .h2 = "S12", .h3 = "604D12"}},
       .kind = 12,
       .expected = {"604D12", "S12", {}, "", "", "131000"}},
      {.name = "no default rule of the kind: the first default, and for the centre the default of kind 11",
       .codes = {{.code = "", .h2 = "SD", .h3 = "604D"}, {.code = "", .h1 = "11", .h2 = "S11", .h3 = "604D11"}},
       .kind = 13,
       .expected = {"604D", "S11", {}, "", "", "131000"}},
      {.name = "warehouse 0 matches the rules of code 0",
       .codes = {{.code = "0", .h1 = "11", .h2 = "SW0", .h3 = "604W0"}},
       .warehouse = 0,
       .expected = {"604W0", "SW0", {}, "", "", "131000"}},
      {.name = "a rule's stock account",
       .codes = {{.code = "3", .h1 = "11", .h3 = "604300", .h6 = "132300"}},
       .expected = {"604300", "", {}, "", "", "132300"}},
      {.name = "account by the salesperson, another application's row first; centre by the rules",
       .codes = {{.list = 204, .code = "17", .h2 = "604S106", .h4 = "504S106", .h5 = "106"},
                 {.list = 204, .code = "17", .h2 = "604S", .h4 = "504S"},
                 {.code = "3", .h1 = "11", .h2 = "SR", .h3 = "604R", .h4 = "NR"}},
       .switches = {.koo_uc = 1},
       .expected = {"604S106", "SR", {}, "504S106", "NR", "131000"}},
      {.name = "centre by the salesperson",
       .codes = {{.list = 204, .code = "17", .h1 = "S17", .h3 = "N17"}, {.code = "3", .h1 = "11", .h3 = "604R"}},
       .switches = {.koo_st = 1},
       .expected = {"604R", "S17", {}, "", "N17", "131000"}},
      {.name = "nothing found anywhere", .expected = {"", "", {}, "", "", "131000"}},
  };
  // 108 matters to the salesperson case: its row with h5 "106" belongs to a different application
  // and is still expected to win over the row with an empty h5.
  check(cases, vehicle_sale_accounts, 108);
}

// Covers the dispatch by row kind: labour, surcharge, subcontracting, material, vehicle and rental
// rows each follow their own path, and a kind such as 9 gets neither account nor centre.
TEST_F(AccountRuleCases, InternalDocumentRows) {
  // The one-character series stands first on purpose: ZA must win by the order of the steps, not
  // by its place in the list.
  const std::vector<Code> series = {{.code = "Z", .h1 = "1", .h2 = "SZ", .h3 = "602Z"},
                                    {.code = "ZA", .h1 = "1", .h2 = "SZA", .h3 = "602ZA"}};
  // In list 204, h1 is the centre and h2 the account, the reverse of list 206. Number 12 is stored
  // before 1, so a search that took the first number beginning with "1" would give 602012 instead
  // of 602001 for mechanic 1. Mechanic 3 has no exact row and reaches 31, but only for labour; a
  // surcharge finds nothing.
  const std::vector<Code> people = {{.list = 204, .code = "12", .h1 = "S12", .h2 = "602012"},
                                    {.list = 204, .code = "1", .h1 = "S1", .h2 = "602001"},
                                    {.list = 204, .code = "31", .h1 = "S31", .h2 = "602031"}};
  // Person 17 has a centre but no cost centre here. With koo_st at 1 the centre becomes S17, while
  // the cost centre NSC still comes from the rule that gave the account.
  const std::vector<Code> new_car = {
      {.list = 204, .code = "17", .h1 = "S17"},
      {.code = "3", .h1 = "45", .h2 = "SNC", .h3 = "604450", .h4 = "NSC", .h5 = "504450", .h6 = "132450"}};
  // Worked values: on the stock card, rule account 604000 and own account 132150 give 604150, and
  // cost account 501000 gives 501150. Subcontracting without h6 uses h5, so 518300 is both cost
  // and stock account. In list 206 the code is the application and name the warehouse; 1061 with
  // 51 only begins with 106 and 5, so it serves the account and leaves the centre empty. The
  // rental rule has 132120 in h6, yet the stock account remains 131000.
  const std::vector<RuleCase> cases = {
      {.name = "the order's two-character series first",
       .codes = series,
       .kind = 1,
       .expected = {"602ZA", "SZA", {}, "", "", "131000"}},
      {.name = "the one-character series",
       .codes = {series[0]},
       .kind = 1,
       .expected = {"602Z", "SZ", {}, "", "", "131000"}},
      {.name = "without an order number only steps without a series find a rule",
       .codes = series,
       .kind = 1,
       .job_order = "",
       .expected = {"602Z", "SZ", {}, "", "", "131000"}},
      {.name = "labour: the mechanic's exact number before a number that begins with it",
       .codes = people,
       .switches = {.vykon_uc = 1, .vykon_st = 1},
       .kind = 1,
       .person = 1,
       .expected = {"602001", "S1", {}, "", "", "131000"}},
      {.name = "labour: a number that begins with the mechanic's when none is exact",
       .codes = people,
       .switches = {.vykon_uc = 1, .vykon_st = 1},
       .kind = 1,
       .person = 3,
       .expected = {"602031", "S31", {}, "", "", "131000"}},
      {.name = "surcharge: the exact number only",
       .codes = people,
       .switches = {.vykon_uc = 1, .vykon_st = 1},
       .kind = 5,
       .person = 3,
       .expected = {"", "", {}, "", "", "131000"}},
      {.name = "other labour reaches the labour kind 1",
       .codes = {{.code = "", .h2 = "S0", .h3 = "A0"}, {.code = "", .h1 = "1", .h2 = "S1", .h3 = "A1"}},
       .kind = 53,
       .expected = {"A1", "S1", {}, "", "", "131000"}},
      {.name = "labour centre: the series' labour kind 1 before the default rule of the row's kind",
       .codes = {{.code = "", .h1 = "7", .h2 = "S0K", .h3 = "6020K"},
                 {.code = "ZA", .h1 = "1", .h2 = "SZA1", .h3 = "602ZA1"}},
       .kind = 7,
       .expected = {"602ZA1", "SZA1", {}, "", "", "131000"}},
      {.name = "a labour class never does",
       .codes = {{.code = "", .h2 = "S0", .h3 = "A0"}, {.code = "", .h1 = "1", .h2 = "S1", .h3 = "A1"}},
       .kind = 10001,
       .expected = {"A0", "S0", {}, "", "", "131000"}},
      {.name = "the typed steps of the generic kind compare with the labour kind 1",
       .codes = {{.code = "ZA", .h1 = "1", .h3 = "B1", .h10 = "I"},
                 {.code = "ZA", .h1 = "1", .h3 = "B0"},
                 {.code = "QQ", .h1 = "9", .h10 = "IN"}},
       .kind = 7,
       .type = "",
       .expected = {"B1", "", {}, "", "", "131000"}},
      {.name = "a labour-account switch of 10 writes no account",
       .codes = series,
       .switches = {.vykon_uc = 10},
       .kind = 1,
       .expected = {{}, "SZA", {}, "", "", "131000"}},
      {.name = "subcontracting by the rules: the cost account stands in for a missing stock account",
       .codes = {{.code = "ZA", .h1 = "3", .h2 = "S3", .h3 = "602300", .h4 = "N3", .h5 = "518300"}},
       .kind = 3,
       .expected = {"602300", "S3", {}, "518300", "N3", "518300"}},
      {.name = "stock card: the rule's synthetic account with the item's analytic part",
       .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000"}},
       .switches = {.mat_uc = 1, .mat_st = 0},
       .kind = 2,
       .own_account = "132150",
       .expected = {"604150", {}, {}, "501150", "", "132150"}},
      {.name = "warehouse list: the exact application and warehouse before a prefix",
       .codes = {{.list = 206, .code = "1061", .h1 = "604X", .h2 = "SX", .name = "5"},
                 {.list = 206,
                  .code = "106",
                  .h1 = "604Y",
                  .h2 = "SY",
                  .h3 = "501Y",
                  .h4 = "NY",
                  .h5 = "132Y",
                  .name = "5"}},
       .switches = {.mat_uc = 3, .mat_st = 3},
       .kind = 2,
       .warehouse = 5,
       .expected = {"604Y", "SY", {}, "501Y", "NY", "132Y"}},
      {.name = "warehouse list: a prefix serves the account, not the centre",
       .codes = {{.list = 206,
                  .code = "1061",
                  .h1 = "604X",
                  .h2 = "SX",
                  .h3 = "501X",
                  .h4 = "NX",
                  .h5 = "132X",
                  .name = "51"}},
       .switches = {.mat_uc = 3, .mat_st = 3},
       .kind = 2,
       .warehouse = 5,
       .expected = {"604X", "", {}, "501X", "", "132X"}},
      {.name = "material by the rules without a rule keeps the stock account",
       .switches = {.mat_uc = 2, .mat_st = 0},
       .kind = 2,
       .expected = {"", {}, {}, "", "", "131000"}},
      {.name = "kind 99 is material here",
       .codes = {{.code = "ZA", .h1 = "99", .h3 = "604099"}},
       .switches = {.mat_uc = 2, .mat_st = 0},
       .kind = 99,
       .expected = {"604099", {}, {}, "", "", "131000"}},
      {.name = "kind 9 gets neither account nor centre",
       .codes = series,
       .kind = 9,
       .expected = {{}, {}, {}, "", "", "131000"}},
      {.name = "a workshop document's vehicle row takes the vehicle rules",
       .codes = new_car,
       .kind = 45,
       .expected = {"604450", "SNC", {}, "504450", "NSC", "132450"}},
      {.name = "vehicle row, centre by the seller, cost centre from the account's rule",
       .codes = new_car,
       .switches = {.koo_st = 1},
       .kind = 45,
       .expected = {"604450", "S17", {}, "504450", "NSC", "132450"}},
      {.name = "rental: one rule gives both, the stock account stays",
       .codes = {{.code = "3", .h1 = "120", .h2 = "SR", .h3 = "604120", .h4 = "NR", .h5 = "504120", .h6 = "132120"}},
       .kind = 120,
       .expected = {"604120", "SR", {}, "504120", "NR", "131000"}},
      {.name = "internal mode: the row's own account and centre",
       .codes = series,
       .kind = 1,
       .own_account = " 604999 ",
       .own_centre = "S99",
       .internal_mode = true,
       .expected = {"604999", "S99", {}, "", "", "131000"}},
  };
  // The warehouse-list cases depend on 106: it equals the code of the exact row and is the
  // beginning of 1061. With a different application neither row would match as the cases expect.
  check(cases, internal_document_accounts, 106);
}

}  // namespace
}  // namespace dilna::testing
