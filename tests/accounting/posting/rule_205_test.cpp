// The invoice's rule of code list 205, case by case: which rule the cascade finds for a row
// and what the mode takes from it. Every expected value is read off the step tables by hand.
#include "account_rules_fixture.h"

namespace dilna::testing {
namespace {

// One table row: the rules to store, the document and row to ask about, and the outcome. The
// defaults describe a plain labour row of order ZA123456, so a case names only what differs.
// Designated initializers must follow the declaration order, which a new field has to respect.
struct Case205 {
  const char* name;
  // As the cases use them, code is the order series, h1 the row kind, h2 the centre, h3 the
  // account, h4 the cost centre, h5 the cost account, h6 the stock account, h8 the document's
  // group, h9 the internal order, h10 the type or type-and-payment key and h11 the warehouse. An
  // empty code makes a default rule.
  std::vector<Code> codes;
  Rule205Mode mode = Rule205Mode::labour_account;
  Int kind = 1;
  // 0 means no warehouse: with rules for warehouse 12 and for none, a row of 0 gets 604001 and a
  // row of 12 gets 604012.
  Int warehouse = 0;
  const char* job_order = "ZA123456";
  const char* group = "";
  const char* payment = "H";
  // Goes to the document's header_type, while typ_fak stays "F" in the loop below; the cases with
  // "I" are the ones where h9 can be taken.
  const char* header_type = "F";
  const char* own_account = "";
  // Decides the stock account of a material row. With own account 132100, rule account 132900 and
  // 131000 already in place, "N" gives 132100, "A" gives 132900 and "-" leaves 131000.
  const char* cost_rows = "-";
  // Read in order: account, centre, internal order, cost account, cost centre, stock account. In
  // the first three, {} stands for a value the mode did not write and "" for one written empty.
  // 131000 is the stock account held before the rule runs, so seeing it means that nothing
  // replaced it.
  Outcome expected;
};

using Mode = Rule205Mode;

// Several cases store rules that differ in one column, so the account tells which step won: with
// 602010 untyped, 602011 for "F" and 602012 for "FH", payment "H" must give 602012. When no rule
// fits, the modes part ways: material empties the stock account, subcontracting leaves 131000. The
// surcharge case expects the centre S1 along with the account 648001, although its mode names only
// the account.
const std::vector<Case205> cases = {
    {.name = "the order's two-character series beats its one-character series",
     .codes = {{.code = "Z", .h1 = "1", .h3 = "602001"}, {.code = "ZA", .h1 = "1", .h3 = "602002"}},
     .expected = {"602002", {}, {}, "", "", "131000"}},
    {.name = "the one-character series when the two-character one has no rule",
     .codes = {{.code = "Z", .h1 = "1", .h3 = "602001"}},
     .expected = {"602001", {}, {}, "", "", "131000"}},
    {.name = "an order without number matches only default rules in the series steps",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602002"}, {.code = "", .h1 = "1", .h3 = "602003"}},
     .job_order = "",
     .expected = {"602003", {}, {}, "", "", "131000"}},
    {.name = "the type-and-payment key before the type key and the untyped rule",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602010"},
               {.code = "ZA", .h1 = "1", .h3 = "602011", .h10 = "F"},
               {.code = "ZA", .h1 = "1", .h3 = "602012", .h10 = "FH"}},
     .expected = {"602012", {}, {}, "", "", "131000"}},
    {.name = "a payment form of two characters gives the key FP, so the type key serves",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602010"},
               {.code = "ZA", .h1 = "1", .h3 = "602011", .h10 = "F"},
               {.code = "ZA", .h1 = "1", .h3 = "602012", .h10 = "FH"}},
     .payment = "HH",
     .expected = {"602011", {}, {}, "", "", "131000"}},
    {.name = "without a group the first key is tried with the row's warehouse only",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602070", .h10 = "FH"},
               {.code = "ZA", .h1 = "1", .h3 = "602071", .h10 = "F"}},
     .warehouse = 12,
     .expected = {"602071", {}, {}, "", "", "131000"}},
    {.name = "a rule of the document's group first",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602020"}, {.code = "ZA", .h1 = "1", .h3 = "602021", .h8 = "KAR"}},
     .group = "KAR",
     .expected = {"602021", {}, {}, "", "", "131000"}},
    {.name = "a surcharge without a rule of its kind takes the series' labour rule before the default",
     .codes = {{.code = "", .h2 = "S0", .h3 = "648000"}, {.code = "ZA", .h1 = "1", .h2 = "S1", .h3 = "648001"}},
     .mode = Mode::surcharge_account,
     .kind = 5,
     .expected = {"648001", "S1", {}, "", "", "131000"}},
    {.name = "other labour tries the generic labour kind",
     .codes = {{.code = "ZA", .h1 = "7", .h3 = "602031"}, {.code = "ZA", .h1 = "1", .h3 = "602030"}},
     .kind = 8,
     .expected = {"602030", {}, {}, "", "", "131000"}},
    {.name = "a labour class never tries the generic kind: the series' first rule",
     .codes = {{.code = "ZA", .h1 = "7", .h3 = "602031"}, {.code = "ZA", .h1 = "1", .h3 = "602030"}},
     .kind = 10005,
     .expected = {"602031", {}, {}, "", "", "131000"}},
    {.name = "material: the row's warehouse before a rule without one",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604001", .h5 = "501001"},
               {.code = "ZA", .h1 = "2", .h3 = "604012", .h5 = "501012", .h11 = "12"}},
     .mode = Mode::material_account,
     .kind = 2,
     .warehouse = 12,
     .expected = {"604012", {}, {}, "501012", "", "131000"}},
    {.name = "material without warehouse takes the rule without one",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604001", .h5 = "501001"},
               {.code = "ZA", .h1 = "2", .h3 = "604012", .h5 = "501012", .h11 = "12"}},
     .mode = Mode::material_account,
     .kind = 2,
     .expected = {"604001", {}, {}, "501001", "", "131000"}},
    {.name = "no material rule empties the account, the cost account and the stock account",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604012", .h11 = "12"}},
     .mode = Mode::material_account,
     .kind = 2,
     .expected = {"", {}, {}, "", "", ""}},
    {.name = "no subcontracting rule keeps the stock account of the row before",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604012", .h11 = "12"}},
     .mode = Mode::subcontracting_account,
     .kind = 3,
     .expected = {"", {}, {}, "", "", "131000"}},
    {.name = "a subcontracting rule names the stock account",
     .codes = {{.code = "ZA", .h1 = "3", .h3 = "602300", .h5 = "518300", .h6 = "325000"}},
     .mode = Mode::subcontracting_account,
     .kind = 3,
     .expected = {"602300", {}, {}, "518300", "", "325000"}},
    {.name = "material with switch N: the row's own account is the stock account",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000", .h6 = "132900"}},
     .mode = Mode::material_account,
     .kind = 2,
     .own_account = "132100",
     .cost_rows = "N",
     .expected = {"604000", {}, {}, "501000", "", "132100"}},
    {.name = "material with switch A: the rule's stock account",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000", .h6 = "132900"}},
     .mode = Mode::material_account,
     .kind = 2,
     .own_account = "132100",
     .cost_rows = "A",
     .expected = {"604000", {}, {}, "501000", "", "132900"}},
    {.name = "material with another switch: the rule's stock account only fills an empty one",
     .codes = {{.code = "ZA", .h1 = "2", .h3 = "604000", .h5 = "501000", .h6 = "132900"}},
     .mode = Mode::material_account,
     .kind = 2,
     .own_account = "132100",
     .expected = {"604000", {}, {}, "501000", "", "131000"}},
    {.name = "the material centre and its cost centre",
     .codes = {{.code = "ZA", .h1 = "2", .h2 = "S20", .h4 = "N20"}},
     .mode = Mode::material_centre,
     .kind = 2,
     .expected = {{}, "S20", {}, "", "N20", "131000"}},
    {.name = "an internal invoice takes a rule's internal order",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602040", .h9 = "395100"}},
     .header_type = "I",
     .expected = {"602040", {}, "395100", "", "", "131000"}},
    {.name = "an internal order needs six characters",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602040", .h9 = "39510"}},
     .header_type = "I",
     .expected = {"602040", {}, {}, "", "", "131000"}},
    {.name = "an internal order needs a number above 10000",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602040", .h9 = "010000"}},
     .header_type = "I",
     .expected = {"602040", {}, {}, "", "", "131000"}},
    {.name = "an ordinary invoice takes no internal order",
     .codes = {{.code = "ZA", .h1 = "1", .h3 = "602040", .h9 = "395100"}},
     .expected = {"602040", {}, {}, "", "", "131000"}},
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class InvoiceRule205 : public AccountRulesTest {};

TEST_F(InvoiceRule205, FindsTheRuleOfTheStepTablesAndTakesTheModesValues) {
  for (const Case205& c : cases) {
    SCOPED_TRACE(c.name);
    // The rules of the case before must be gone after this call: the second case stores only "Z"
    // and expects 602001, but would get 602002 if the first case's "ZA" rule were still there.
    lists(c.codes);
    settings({.cost_rows = c.cost_rows});
    const RuleDocument document{._id_aplikace = 106,
                                ._zakazka = c.job_order,
                                ._skupina = c.group,
                                .typ_fak = "F",
                                ._zp_platby = c.payment,
                                .header_type = c.header_type};
    const RuleRow row{.kind = c.kind, .own_account = c.own_account, .warehouse = c.warehouse};
    // The kind text handed to the rule follows the mode, not the row: material modes pass "2" and
    // the rest pass "1". The subcontracting case therefore passes "1" with a row of kind 3 and
    // still expects the rule whose h1 is "3".
    const bool material = c.mode == Mode::material_account || c.mode == Mode::material_centre;
    // The lambda must use the b, d and r it is given rather than the outer document and row, and
    // it has to fill the cost line passed by reference, because the cost and stock values of the
    // outcome are not among what the mode returns.
    const Outcome got =
        run([&](const AccountRuleBooks& b, const RuleDocument& d, const RuleRow& r,
                CostLine& cost) { return invoice_rule_205(b, d, r, c.mode, material ? "2" : "1", cost); },
            document, row);
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the trace names
    // the one that failed.
    EXPECT_EQ(got, c.expected);
  }
}

// Asks one set of books about different rows in turn. An answer found for one row must not be
// given to another that differs only in mode, warehouse or order.
TEST_F(InvoiceRule205, OneWritesBooksFindEachRowsOwnRule) {
  lists({{.code = "ZA", .h1 = "1", .h2 = "S1", .h3 = "602001"},
         {.code = "ZA", .h1 = "2", .h3 = "604001"},
         {.code = "ZA", .h1 = "2", .h3 = "604012", .h11 = "12"},
         {.code = "ZB", .h1 = "1", .h3 = "602009"}});
  settings({});
  // Built once, after the rules and settings are stored, and shared by all the calls below;
  // building it anew for each call would defeat the test.
  const AccountRuleBooks b = books();
  RuleDocument document{._zakazka = "ZA123456", .typ_fak = "F", ._zp_platby = "H"};
  // The switches are derived from the rules in the books, so the books have to exist first. The
  // copy made for the second order keeps them, which is right because the rules are the same.
  document.keys = document_key_switches(b.rules);
  const auto account = [&](const RuleDocument& d, Int kind, Int warehouse, Rule205Mode mode) {
    // A fresh cost line for each call keeps one row's cost values out of the next; here they are
    // dropped and only the returned values are checked.
    CostLine cost;
    return invoice_rule_205(b, d, {.kind = kind, .warehouse = warehouse}, mode, kind == 2 ? "2" : "1", cost);
  };
  EXPECT_EQ(account(document, 1, 0, Mode::labour_account).ucet_pol, "602001");
  EXPECT_EQ(account(document, 1, 0, Mode::labour_centre).stredisko, "S1");  // same keys, another mode
  EXPECT_EQ(account(document, 2, 0, Mode::material_account).ucet_pol, "604001");
  EXPECT_EQ(account(document, 2, 12, Mode::material_account).ucet_pol, "604012");
  // Repeats the question asked two lines earlier, now after warehouse 12 was answered with 604012:
  // the row without a warehouse must still get 604001.
  EXPECT_EQ(account(document, 2, 0, Mode::material_account).ucet_pol, "604001");
  RuleDocument other = document;
  // Only the order changes, so its series goes from ZA to ZB and the same labour row must move
  // from 602001 to 602009.
  other._zakazka = "ZB000001";
  EXPECT_EQ(account(other, 1, 0, Mode::labour_account).ucet_pol, "602009");
}

// Needs no tables, as the mode depends on the text alone. An unknown or empty text gives nullopt,
// so a caller has to test the result before using it.
TEST(Rule205Modes, OnlyTheEightModesWriteAnything) {
  EXPECT_EQ(rule_205_mode("VU"), Rule205Mode::labour_account);
  EXPECT_EQ(rule_205_mode("DS"), Rule205Mode::surcharge_centre);
  EXPECT_EQ(rule_205_mode("XU"), std::nullopt);
  EXPECT_EQ(rule_205_mode(""), std::nullopt);
}

}  // namespace
}  // namespace dilna::testing
