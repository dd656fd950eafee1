// Workshop rows of an invoice and of a cash document: where their account, centre and
// cost-line values come from under each switch. Expected values are read off the rules by hand.
#include "account_rules_fixture.h"

namespace dilna::testing {
namespace {

// A table of cases drives one parameterless test: each case holds rule rows, switches and the
// fields of one document row, together with the outcome they must give. The test loads the rows
// and switches into the fixture first, then builds the document and row and passes them to the
// invoice or the cash assignment function. Both functions get the same kind of input, so a pair of
// cases that differs only in the document shows where their searches part. The shared rule vectors
// are copied into the table during static initialisation, which is why they are defined above it.
enum class Doc { invoice, cash };

// Cases are written with designated initialisers, which must follow the order of declaration: a
// new field goes where the existing cases can still name theirs in sequence. A field that a case
// leaves out takes the default here, so changing a default changes the input of every case that
// does not set it.
struct WorkshopCase {
  const char* name;
  Doc doc = Doc::invoice;
  std::vector<Code> codes;
  Switches switches;
  // Decides which group of rules applies: for example 1 and 53 go through the labour switches, 2
  // and 98 through the material ones, 5 is a surcharge, and 9 belongs to no group on the invoice.
  Int kind = 1;
  // Compared with the code of the list 204 rows, so 7 finds the rows coded "7" and 9 ends at the
  // row with an empty code, if there is one.
  Int person = 7;
  // 0 stands for no warehouse: a rule that names warehouse 5 in h11 is then passed over in favour
  // of one that names none.
  Int warehouse = 0;
  // Left empty, the kind alone decides. With 96 even a row of the default kind 1 is treated as
  // subcontracting.
  std::optional<Int> category;
  // The item's own stock account. Its last three characters are the analytic part: "132100" turns
  // the rule's 604000 into 604100, while an empty value leaves just 604.
  const char* own_account = "";
  // Matched against h5 of the list 204 rows and against the code of the list 206 rows, so the
  // default 106 fits both mechanic_7 and warehouse_5.
  Int application = 106;
  // Its first two characters are the series that rules are looked up by, here "ZA"; some searches
  // then try the first character alone, "Z".
  const char* job_order = "ZA123456";
  const char* group = "";
  // With the payment below this would make the key "FH" that rules carry in h10. The cash document
  // uses F and FH even when a case sets another type.
  const char* type = "F";
  const char* payment = "H";
  // In order: account, centre, a value no case expects to be set, cost account, cost centre, stock
  // account. The cases write {} where nothing is assigned and "" where an empty value is. 131000
  // stands in no rule row, so where it is expected the lists have not replaced the stock account.
  Outcome expected;
};

// In list 204 h1 is the centre, h2 the account and h5 may hold an application id. The row for 108
// comes first on purpose: a search for application 106 has to pass it to reach 602706, while one
// for 110 finds no match and takes 602807 from it. One case uses element 0 by index, so a row put
// in front would change that case.
const std::vector<Code> mechanic_7 = {
    {.list = 204, .code = "7", .h1 = "S7B", .h2 = "602807", .h5 = "108"},
    {.list = 204, .code = "7", .h1 = "S7A", .h2 = "602706", .h5 = "106"},
    {.list = 204, .code = "7", .h1 = "S7", .h2 = "602700"},
    {.list = 204, .code = "", .h1 = "S0", .h2 = "602000"},
};
// In list 206 the code is the application, name the warehouse and h7 the series. The shorter
// series "Z" stands first, so taking the first row that fits would fail: order ZA123456 must give
// 604501 from the "ZA" row, and ZB000001, which has no "ZB" row, falls to "Z" and 604500.
const std::vector<Code> warehouse_5 = {
    {.list = 206,
     .code = "106",
     .h1 = "604500",
     .h2 = "S5Z",
     .h3 = "501500",
     .h4 = "N5Z",
     .h5 = "132500",
     .h7 = "Z",
     .name = "5"},
    {.list = 206,
     .code = "106",
     .h1 = "604501",
     .h2 = "S5ZA",
     .h3 = "501501",
     .h4 = "N5ZA",
     .h5 = "132501",
     .h7 = "ZA",
     .name = "5"},
};
// Account and centre differ between the two rows, so the result shows its source: 602700 can come
// only from the mechanic, 648000 and S5 only from the list 205 rule, whose h1 is the row kind 5.
const std::vector<Code> surcharge_rules = {
    {.list = 204, .code = "7", .h1 = "S7", .h2 = "602700"},
    {.list = 205, .code = "ZA", .h1 = "5", .h2 = "S5", .h3 = "648000"},
};
// The columns mean different things in the two lists: the cost account is h4 in the mechanic's row
// but h5 in the rule, and the stock account is h5 in the first but h6 in the second. Mixed sources
// are therefore visible, as in 602800 with S3. Element 0 is also used alone, to have a mechanic
// without any rule.
const std::vector<Code> subcontracting = {
    {.list = 204, .code = "8", .h1 = "S8", .h2 = "602800", .h4 = "518800", .h5 = "131500"},
    {.list = 205, .code = "ZA", .h1 = "3", .h2 = "S3", .h3 = "602300", .h4 = "N3", .h5 = "518300", .h6 = "325000"},
};
const Switches by_mechanic{.vykon_uc = 1, .vykon_st = 1};
// The account comes from the rules and the centre is not assigned at all, so the cases using this
// expect {} as their centre, not "".
const Switches material_account_only{.mat_uc = 2, .mat_st = 0};

// The order of rows inside a case is part of its input. Where a search must prefer a later row,
// the less fitting one is listed first: 604000 without a warehouse precedes 604005 for warehouse
// 5, and the second is expected. Most cases hold only the rows that decide them, so that a wrong
// step of the search gives a different or an empty account.
const std::vector<WorkshopCase> cases = {
    // The mechanic (list 204).
    {.name = "the mechanic's row for the document's application",
     .codes = mechanic_7,
     .switches = by_mechanic,
     .expected = {"602706", "S7A", {}, "", "", "131000"}},
    {.name = "invoice: another application's row gives the account, the row without one the labour centre",
     .codes = mechanic_7,
     .switches = by_mechanic,
     .application = 110,
     .expected = {"602807", "S7", {}, "", "", "131000"}},
    {.name = "cash: another application's row gives account and centre",
     .doc = Doc::cash,
     .codes = mechanic_7,
     .switches = by_mechanic,
     .application = 110,
     .expected = {"602807", "S7B", {}, "", "", "131000"}},
    {.name = "a mechanic without rows takes the default row",
     .codes = mechanic_7,
     .switches = by_mechanic,
     .person = 9,
     .expected = {"602000", "S0", {}, "", "", "131000"}},
    {.name = "no row and no default row: empty account and centre",
     .codes = {mechanic_7[0]},
     .switches = by_mechanic,
     .person = 9,
     .expected = {"", "", {}, "", "", "131000"}},
    {.name = "labour category 96 is subcontracting; the mechanic's stock account",
     .codes = {subcontracting[0]},
     .switches = {.vykon_uc = 1},
     .person = 8,
     .category = 96,
     .expected = {"602800", "", {}, "518800", "", "131500"}},
    {.name = "an application id in the mechanic's row is no stock account",
     .codes = {{.list = 204, .code = "8", .h1 = "S8", .h2 = "602800", .h4 = "518800", .h5 = "106"}},
     .switches = {.vykon_uc = 1},
     .kind = 4,
     .person = 8,
     .expected = {"602800", "", {}, "518800", "", "131000"}},
    {.name = "kind 53 is labour",
     .codes = mechanic_7,
     .switches = by_mechanic,
     .kind = 53,
     .expected = {"602706", "S7A", {}, "", "", "131000"}},
    // Subcontracting switches: the labour ones on the invoice, their own in cash.
    {.name = "invoice subcontracting by the labour switches: the rules",
     .codes = subcontracting,
     .switches = {.koo_uc = 1},
     .kind = 3,
     .person = 8,
     .expected = {"602300", "S3", {}, "518300", "N3", "325000"}},
    {.name = "cash subcontracting by its own switches: account by the mechanic, centre by the rules",
     .doc = Doc::cash,
     .codes = subcontracting,
     .switches = {.koo_uc = 1},
     .kind = 3,
     .person = 8,
     .expected = {"602800", "S3", {}, "518800", "N3", "131500"}},
    // Material.
    {.name = "stock card: the rule's synthetic account with the item's analytic part",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000"}},
     .switches = {.mat_uc = 1, .mat_st = 0},
     .kind = 2,
     .own_account = "132100",
     .expected = {"604100", {}, {}, "501100", "", "132100"}},
    {.name = "stock card of an item without account: the rule's three characters",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000"}},
     .switches = {.mat_uc = 1, .mat_st = 0},
     .kind = 2,
     .expected = {"604", {}, {}, "501", "", ""}},
    {.name = "invoice stock card: a rule of the one-character series",
     .codes = {{.code = "Z", .h1 = "2", .h3 = "604000", .h5 = "501000"}},
     .switches = {.mat_uc = 1, .mat_st = 0},
     .kind = 2,
     .own_account = "132100",
     .expected = {"604100", {}, {}, "501100", "", "132100"}},
    {.name = "cash stock card has no one-character series step",
     .doc = Doc::cash,
     .codes = {{.code = "Z", .h1 = "2", .h3 = "604000", .h5 = "501000"}},
     .switches = {.mat_uc = 1, .mat_st = 0},
     .kind = 2,
     .own_account = "132100",
     .expected = {"", {}, {}, "", "", "132100"}},
    {.name = "warehouse: the rule of the order's two-character series",
     .codes = warehouse_5,
     .switches = {.mat_uc = 3, .mat_st = 3},
     .kind = 2,
     .warehouse = 5,
     .expected = {"604501", "S5ZA", {}, "501501", "N5ZA", "132501"}},
    {.name = "warehouse: the rule of the order's first character",
     .codes = warehouse_5,
     .switches = {.mat_uc = 3, .mat_st = 3},
     .kind = 2,
     .warehouse = 5,
     .job_order = "ZB000001",
     .expected = {"604500", "S5Z", {}, "501500", "N5Z", "132500"}},
    {.name = "warehouse without rule or default row: everything empty",
     .codes = warehouse_5,
     .switches = {.mat_uc = 3, .mat_st = 3},
     .kind = 2,
     .warehouse = 6,
     .expected = {"", "", {}, "", "", ""}},
    {.name = "account by the rules, centre and cost centre by the mechanic",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000"},
               {.list = 204, .code = "7", .h1 = "S7", .h3 = "N7"}},
     .switches = {.mat_uc = 2, .mat_st = 2},
     .kind = 2,
     .expected = {"604000", "S7", {}, "501000", "N7", "131000"}},
    {.name = "free issue is material",
     .codes = {{.code = "ZA", .h1 = "98", .h3 = "604098"}},
     .switches = material_account_only,
     .kind = 98,
     .expected = {"604098", {}, {}, "", "", "131000"}},
    {.name = "invoice: no material rule empties the stock account",
     .switches = material_account_only,
     .kind = 2,
     .expected = {"", {}, {}, "", "", ""}},
    {.name = "cash: no material rule keeps the stock account",
     .doc = Doc::cash,
     .switches = material_account_only,
     .kind = 2,
     .expected = {"", {}, {}, "", "", "131000"}},
    // Rows outside the groups.
    {.name = "a deposit row of kind 9 is left alone",
     .codes = mechanic_7,
     .switches = by_mechanic,
     .kind = 9,
     .expected = {{}, {}, {}, "", "", "131000"}},
    {.name = "a cash deposit row of kind 99 is left alone",
     .doc = Doc::cash,
     .codes = mechanic_7,
     .switches = by_mechanic,
     .kind = 99,
     .expected = {{}, {}, {}, "", "", "131000"}},
    // Surcharge.
    {.name = "invoice surcharge with a labour-account switch outside 2 to 9: nothing",
     .codes = surcharge_rules,
     .switches = {.vykon_uc = 12},
     .kind = 5,
     .expected = {{}, {}, {}, "", "", "131000"}},
    {.name = "cash surcharge with that switch: the rules",
     .doc = Doc::cash,
     .codes = surcharge_rules,
     .switches = {.vykon_uc = 12},
     .kind = 5,
     .expected = {"648000", "S5", {}, "", "", "131000"}},
    {.name = "invoice surcharge by the rules: the account's rule gives the centre too",
     .codes = surcharge_rules,
     .kind = 5,
     .expected = {"648000", "S5", {}, "", "", "131000"}},
    {.name = "invoice surcharge account by the mechanic, centre by the rules",
     .codes = surcharge_rules,
     .switches = {.vykon_uc = 1},
     .kind = 5,
     .expected = {"602700", "S5", {}, "", "", "131000"}},
    // The cash document's searches.
    {.name = "cash: other labour takes its series' labour rule for centre and account",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "1", .h2 = "S1", .h3 = "602001"}},
     .kind = 6,
     .expected = {"602001", "S1", {}, "", "", "131000"}},
    {.name = "cash: a labour class takes a type-key rule at the generic step",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "1", .h2 = "S1", .h3 = "602001", .h10 = "F"},
               {.code = "QQ", .h1 = "9", .h3 = "602999", .h10 = "FH"}},
     .kind = 10005,
     .expected = {"602001", "S1", {}, "", "", "131000"}},
    {.name = "cash: the keys are F and FH whatever the document's type",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "1", .h2 = "SZH", .h3 = "602011", .h10 = "ZH"},
               {.code = "ZA", .h1 = "1", .h2 = "SFH", .h3 = "602012", .h10 = "FH"}},
     .type = "Z",
     .expected = {"602012", "SZH", {}, "", "", "131000"}},
    {.name = "cash: a type-key rule at an earlier step beats a type-and-payment rule at a later one",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "1", .h2 = "SA", .h3 = "602021", .h8 = "KAR", .h10 = "F"},
               {.code = "ZA", .h1 = "1", .h2 = "SB", .h3 = "602022", .h10 = "FH"}},
     .group = "KAR",
     .expected = {"602021", "SA", {}, "", "", "131000"}},
    {.name = "cash material: a group without rules falls to the series, kind and warehouse",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000"},
               {.code = "ZA", .h1 = "2", .h2 = "S5", .h3 = "604005", .h4 = "N5", .h11 = "5"}},
     .switches = {.mat_uc = 2, .mat_st = 1},
     .kind = 2,
     .warehouse = 5,
     .group = "KAR",
     .expected = {"604005", "S5", {}, "", "N5", "131000"}},
    {.name = "cash material falls back to a labour rule of its series and group",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602000", .h8 = "KAR"}},
     .switches = material_account_only,
     .kind = 2,
     .group = "KAR",
     .expected = {"602000", {}, {}, "", "", "131000"}},
    {.name = "cash material without warehouse takes only a rule without one",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604005", .h11 = "5"}, {.code = "ZA", .h1 = "2", .h3 = "604000"}},
     .switches = material_account_only,
     .kind = 2,
     .expected = {"604000", {}, {}, "", "", "131000"}},
    {.name = "cash material, switch N, item without account: the rule's stock account",
     .doc = Doc::cash,
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h6 = "132900"}},
     .switches = {.mat_uc = 2, .mat_st = 0, .cost_rows = "N"},
     .kind = 2,
     .expected = {"604000", {}, {}, "", "", "132900"}},
};

// Adds nothing to the fixture; it gives the test a suite name of its own.
class WorkshopRules : public AccountRulesTest {};

// The whole table runs on a single fixture object, so state set for one case is still there when
// the next begins.
TEST_F(WorkshopRules, AssignAccountCentreAndCostLineBySwitchAndList) {
  for (const WorkshopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Called even for a case without rows: the cases that expect no rule to be found depend on the
    // previous case's rows being gone.
    lists(c.codes);
    settings(c.switches);
    const RuleDocument document{._id_aplikace = c.application,
                                ._zakazka = c.job_order,
                                ._skupina = c.group,
                                .typ_fak = c.type,
                                ._zp_platby = c.payment};
    const RuleRow row{.kind = c.kind,
                      .person = c.person,
                      .own_account = c.own_account,
                      .warehouse = c.warehouse,
                      .kategorie_prace = c.category};
    const Outcome got = c.doc == Doc::invoice ? run(invoice_workshop_accounts, document, row)
                                              : run(cash_workshop_accounts, document, row);
    // Compares all the values at once, including those a case expects to stay untouched. As an
    // EXPECT it lets the loop go on, so one run reports every failing case under its name.
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace dilna::testing
