// What the cash writer takes from outside the document: the list-205 rules for the item kinds
// no workshop rule covers, the document's centre, a foreign currency, and the exports run once
// the document is stored.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "accounting/foundation/folders.h"
#include "cash_fixture.h"

namespace dilna::testing {
namespace {

// Amounts with a fraction are given as text, so a value such as 48.02 never passes through a
// binary floating-point number on its way into a test.
Decimal d(const char* text) { return Decimal::from_text(text); }

class CashRulesTest : public CashTest {
 protected:
  // Changes one integer column of the first settings row and closes the table again. Callers run
  // it before they build the writer whose behaviour depends on the setting, and the value stays
  // for the rest of the test.
  void setting(const Field<Int>& field, Int value) {
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    settings.set(row, field, value);
    session.close("uc_nast");
  }

  // A receipt line of `kind`, 100 without VAT at 21 %, from warehouse 5.
  static CashLine line_of(Int kind, const char* own_account) {
    // The line carries warehouse 5 and no cost centre, so a centre found in the stored row came
    // from a list rule or from the document, not from the line. The account is the caller's, to
    // show whether the writer kept or replaced it.
    return {.name = Text("Položka"),
            .amount = Decimal(100),
            .vat_rate = Decimal(21),
            .plant = Text("1"),
            .job_order = Text("Z1000001"),
            .account = Text(own_account),
            .kind_code = kind,
            .warehouse = 5};
  }

  // Replaces the single line made by `fill` with the given ones, under a header computed for the
  // same sum: four lines of 100 give 400 + 84 VAT = 484. The order matters, because `fill` clears
  // the lines and puts in its own.
  void receipt_of(pokladna& cash, std::vector<CashLine> lines) {
    fill(cash, Date::ymd(2024, 3, 15), Decimal(100) * Decimal(static_cast<int>(lines.size())), true);
    cash.state._polozky = std::move(lines);
  }
};

TEST_F(CashRulesTest, KindsOutsideTheWorkshopRulesTakeTheirListRuleFromTheMostSpecificKey) {
  // In list 205 `cislo_po` is the key a rule is stored under (a warehouse here, or empty), `hod1`
  // the item kind, `hod2` the centre and `hod3` the account, as the expected rows below show.
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // The rule of warehouse 5 for kind 120 wins over the general rule of the kind.
  add(lists, {{"cislo_ci", Int{205}},
              {"cislo_po", Text("")},
              {"hod1", Text("120")},
              {"hod2", Text("200")},
              {"hod3", Text("604000")}});
  // This key equals the warehouse of every line from `line_of`, so kind 120 has two candidates,
  // 604000/200 and 604500/300, and the expected result tells which one was taken.
  add(lists, {{"cislo_ci", Int{205}},
              {"cislo_po", Text("5")},
              {"hod1", Text("120")},
              {"hod2", Text("300")},
              {"hod3", Text("604500")}});
  // Kind 135 has a rule only under another warehouse's key: any key of the kind is taken.
  add(lists, {{"cislo_ci", Int{205}},
              {"cislo_po", Text("7")},
              {"hod1", Text("135")},
              {"hod2", Text("100")},
              {"hod3", Text("604700")}});
  session.close("ci_polo");

  pokladna cash(context);
  // Each line takes a different way through the lookup: 120 matches by kind and warehouse, 135 by
  // kind alone, 215 falls back to the empty key, and 140 finds nothing to apply.
  receipt_of(cash, {line_of(120, "601000"), line_of(135, "601000"), line_of(215, "601000"), line_of(140, "601000")});
  const Text number = written(cash);
  struct Assigned {
    Int kind;
    Text account, centre;
    bool operator==(const Assigned&) const = default;
  };
  std::vector<Assigned> assigned;
  // Rows numbered 999997 and above are left out, so only the rows below that number are compared
  // with the four lines entered.
  for (const Row& r : stored_rows_of(number))
    if (r[fi_polo::cis_radku] < 999997)
      assigned.push_back({r[fi_polo::druh_rad], text::trim(r[fi_polo::ucet_pol]), text::trim(r[fi_polo::stredisko])});
  // Sorting by kind makes the comparison independent of the order in the store: the lines were
  // entered as 120, 135, 215, 140 but are expected in ascending order.
  std::sort(assigned.begin(), assigned.end(), [](const Assigned& a, const Assigned& b) { return a.kind < b.kind; });
  EXPECT_EQ(assigned, (std::vector<Assigned>{
                          {120, "604500", "300"},
                          {135, "604700", "100"},
                          {140, "601000", ""},     // no rule covers kind 140: the line's own account
                          {215, "604000", "200"},  // no rule of its kind: the rule of an empty key
                      }));
}

TEST_F(CashRulesTest, TheDocumentsCentreWinsWhereTheSettingsSaySo) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // The only rule added here belongs to warehouse 5 and gives centre 300. The document will state
  // centre 200, so the two possible winners cannot be confused.
  add(lists, {{"cislo_ci", Int{205}},
              {"cislo_po", Text("5")},
              {"hod1", Text("120")},
              {"hod2", Text("300")},
              {"hod3", Text("604500")}});
  session.close("ci_polo");
  // The setting is stored before each writer is built. Both documents stay in the store, which is
  // why their rows are looked up by number. The loop ends with the switch at 1, and the document
  // after it is written under that value.
  for (const Int bits : {0, 1}) {
    setting(uc_nast::uc_ipar1, bits);
    pokladna cash(context);
    receipt_of(cash, {line_of(120, "601000")});
    cash.state.in._stredisko = "200";
    const Text number = written(cash);
    // Without the switch the centre key finds nothing and the warehouse's rule stands.
    EXPECT_EQ(text::trim(stored_rows_of(number).front()[fi_polo::stredisko]), bits == 1 ? "200" : "300") << bits;
  }
  // A covered kind that no rule names loses the line's own account: the posting then refuses it.
  pokladna cash(context);
  // Unlike kind 140 in the test above, which keeps 601000, kind 125 ends with an empty account.
  // `written` asks only that the document was stored and does not check the error code, so a
  // posting refusal does not fail the test here.
  receipt_of(cash, {line_of(125, "601000")});
  const Text number = written(cash);
  EXPECT_EQ(text::trim(stored_rows_of(number).front()[fi_polo::ucet_pol]), "");
}

class CashCurrencyTest : public CashTest {
 protected:
  // The base constructor has already set these two fields for desk 211000; the euro desk 211100
  // gets the same values, so both desks are set up alike.
  CashCurrencyTest() {
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211100")).all()) {
      lists.set(row, ci_polo::hod2, Text("2"));
      lists.set(row, ci_polo::hod3, Text("2"));
    }
    session.close("ci_polo");
  }

  // A document of the euro desk at 25.20 CZK per euro: `amount` CZK, `euros` in the currency.
  void in_euros(pokladna& cash, const Decimal& amount, bool receipt, const Decimal& euros) {
    // `fill` has to come first: it sets desk 211000 and rebuilds the lines, and the statements
    // after it override the desk and complete the one line with its currency amount.
    fill(cash, Date::ymd(2024, 3, 15), amount, receipt);
    cash.state.in._pokladna_cis = "211100";
    cash.writer._mena = "EUR";
    cash.writer._kurz = d("25.20");
    cash.writer._jednotka = 1;
    // The currency total covers VAT as well. For a receipt of 1000 the crowns are 1210, and 1210 /
    // 25.20 = 48.02; for an expense of 500 without VAT it is 500 / 25.20 = 19.84.
    cash.writer._cast_kc_z = euros;
    cash.state._polozky[0].currency_amount = euros;
  }
};

TEST_F(CashCurrencyTest, AForeignDocumentKeepsTheDesksBalanceInItsCurrencyAndIsNotRounded) {
  pokladna receipt(context);
  in_euros(receipt, d("1000"), true, d("48.02"));  // 1210 CZK
  receipt.state.in._zaok = 2;
  receipt.state.in._cast_cel = d("1210.40");  // a rounded total is not taken in a foreign currency
  const Text first = written(receipt);
  // `value()` throws when the header is missing, so the test stops here instead of reading an
  // empty optional.
  const Row h = stored_header(first).value();
  EXPECT_EQ(text::trim(h[fi_plat::mena]), "EUR");
  EXPECT_EQ(h[fi_plat::kurz], d("25.20"));
  EXPECT_EQ(h[fi_plat::jednotka], 1);
  EXPECT_EQ(h[fi_plat::cast_kc_z], d("48.02"));
  // The header holds the sum of its rows, 1000 + 210, and not the 1210.40 that was passed in.
  EXPECT_EQ(h[fi_plat::cast_cel], d("1210"));
  const std::vector<Row> rows = stored_rows_of(first);
  ASSERT_EQ(rows.size(), 1u);  // no total-rounding row
  EXPECT_EQ(rows[0][fi_polo::cast_cm], d("48.02"));
  EXPECT_EQ(rows[0][fi_polo::kurz], d("25.20"));

  pokladna expense(context);
  in_euros(expense, d("500"), false, d("19.84"));
  const Text second = written(expense);
  // The desk keeps two running balances side by side. After the receipt they are 48.02 EUR and
  // 1210 CZK; the expense takes them to 48.02 - 19.84 = 28.18 and 1210 - 500 = 710.
  std::vector<Decimal> in_currency, in_crowns;
  for (const Row& r : stored("fi_fina")) {
    in_currency.push_back(r[fi_fina::kon_stavcm]);
    in_crowns.push_back(r[fi_fina::kon_stav]);
  }
  EXPECT_EQ(in_currency, (std::vector<Decimal>{d("48.02"), d("28.18")}));
  EXPECT_EQ(in_crowns, (std::vector<Decimal>{d("1210"), d("710")}));
  EXPECT_EQ(desk_lines("211100").back().number, second);
  EXPECT_TRUE(desk_lines("211000").empty());
}

// The posting moves the desk's account by the header's total, the rows' sum; a back-dated
// document moves the desk's later lines by that same sum, not by the total it was given.
TEST_F(CashCurrencyTest, ABackDatedForeignDocumentMovesLaterLinesByItsRowsSum) {
  // The later document is written first, so its line starts from an empty desk and closes at -500
  // CZK and -19.84 EUR until the earlier receipt is put in front of it.
  pokladna expense(context);
  in_euros(expense, d("500"), false, d("19.84"));
  expense.state.in._datum = Date::ymd(2024, 3, 20);
  const Text later = written(expense);

  pokladna receipt(context);
  in_euros(receipt, d("1000"), true, d("48.02"));  // 1210 CZK in its rows
  receipt.state.in._zaok = 2;
  receipt.state.in._cast_cel = d("1210.40");
  const Text earlier = written(receipt);
  EXPECT_EQ(stored_header(earlier).value()[fi_plat::cast_cel], d("1210"));
  // The receipt opens at 0 and closes at 1210; the expense's line is moved by 1210, from 0/-500 to
  // 1210/710. Had it moved by the stated total, it would close at 710.40. Both positions are 1
  // because the dates differ.
  EXPECT_EQ(desk_lines("211100"),
            (std::vector<Line>{{earlier, 1, d("0"), d("1210")}, {later, 1, d("1210"), d("710")}}));
  std::vector<Decimal> in_currency;
  // These rows are read without the date index that `desk_lines` uses, hence the other order. The
  // expense's currency balance moved as well: -19.84 + 48.02 = 28.18.
  for (const Row& r : stored("fi_fina")) in_currency.push_back(r[fi_fina::kon_stavcm]);
  EXPECT_EQ(in_currency, (std::vector<Decimal>{d("28.18"), d("48.02")}));  // the expense's line first
}

TEST_F(CashCurrencyTest, AStornoGivesTheDesksCurrencyBalanceBack) {
  pokladna receipt(context);
  in_euros(receipt, d("1000"), true, d("48.02"));
  const Text number = written(receipt);
  // The storno is given no desk, currency, rate or amount, only its date and the two ids. The
  // currency figures checked below therefore have to come from the stored source document.
  pokladna storno(context);
  storno.state.in._datum = Date::ymd(2024, 3, 16);
  storno.state.in._id_aplikace = 106;
  storno.state.in._id_operace = 0;
  ASSERT_TRUE(storno.zapisdoklad(false, number, true)) << storno.result().popischyby;
  const Text reversal = *storno.result().number_text();
  std::vector<Decimal> in_currency, in_crowns;
  for (const Row& r : stored("fi_fina")) {
    in_currency.push_back(r[fi_fina::kon_stavcm]);
    in_crowns.push_back(r[fi_fina::kon_stav]);
  }
  // The reversal takes off exactly what the receipt added, 48.02 EUR and 1210 CZK, so both
  // balances close at zero with no exchange remainder.
  EXPECT_EQ(in_currency, (std::vector<Decimal>{d("48.02"), d("0")}));
  EXPECT_EQ(in_crowns, (std::vector<Decimal>{d("1210"), d("0")}));
  EXPECT_EQ(stored_header(reversal).value()[fi_plat::cast_kc_z], d("-48.02"));
}

// A euro advance of 1000 + 210 VAT (48.02 EUR), of which a later euro receipt deducts 400
// (19.21 EUR): the register keeps both amounts, the deduction row its own.
TEST_F(CashCurrencyTest, AForeignDeductionKeepsTheDepositsCurrencyAmounts) {
  pokladna advance(context);
  in_euros(advance, d("1000"), true, d("48.02"));
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z240017");
  const Text advance_number = written(advance);
  // The deduction line refers to the advance by this stored id, placed in `mechanic`, together
  // with the subsystem "POK" in `issue_slip`.
  const Int advance_id = stored_header(advance_number).value()[fi_plat::id_doklad];
  ASSERT_EQ(stored("fi_zaloh").size(), 1u);
  EXPECT_EQ(stored("fi_zaloh")[0][fi_zaloh::castka_cm], d("48.02"));

  pokladna cash(context);
  in_euros(cash, d("3000"), true, d("124.84"));
  cash.state.in._datum = Date::ymd(2024, 3, 20);
  // `in_euros` gave the line the whole document total, 124.84. The line alone is 3000 + 630 = 3630
  // CZK, or 144.05 EUR, and with the deduction of 484 CZK, or 19.21 EUR, the lines add up to
  // 124.84 again.
  cash.state._polozky[0].currency_amount = d("144.05");
  cash.state._polozky.push_back({.name = Text("Záloha"),
                                 .amount = d("-400"),
                                 .vat_rate = d("21"),
                                 .plant = Text("1"),
                                 .kind_code = item_kind::cash_deposit_application,
                                 .mechanic = advance_id,
                                 .issue_slip = Text("POK"),
                                 .currency_amount = d("-19.21")});
  // The header must be restated after the deduction, as `fill` computed it for 3000: 3000 - 400 =
  // 2600, VAT 546, together 3146 CZK, which at 25.20 is 124.84 EUR.
  cash.state.in._dph_zak_z = d("2600");
  cash.state.in._dph_zak_d = d("546");
  cash.state.in._cast_cel = d("3146");
  const Text number = written(cash);
  std::optional<Row> deduction;
  // The deduction is recognised by row type "U"; the assertion after the loop keeps the optional
  // from being read when no such row was stored.
  for (const Row& r : stored_rows_of(number))
    if (text::trim(r[fi_polo::druh_radku]) == "U") deduction = r;
  ASSERT_TRUE(deduction);
  EXPECT_EQ((*deduction)[fi_polo::cast_cm], d("-19.21"));
  EXPECT_EQ((*deduction)[fi_polo::kurz], d("25.20"));

  struct Register {
    Decimal free, free_cm, applied, applied_cm;
    bool operator==(const Register&) const = default;
  };
  std::vector<Register> rows;
  for (const Row& r : stored("fi_zaloh"))
    rows.push_back({r[fi_zaloh::castka], r[fi_zaloh::castka_cm], r[fi_zaloh::zapocteno], r[fi_zaloh::zapocteno_cm]});
  std::sort(rows.begin(), rows.end(), [](const Register& a, const Register& b) { return a.free > b.free; });
  // Applying part of a deposit splits it. The first row keeps 1000 and 48.02 and records 400 and
  // 19.21 as applied; a second row carries the rest, 600 and 48.02 - 19.21 = 28.81. Sorting by the
  // free amount puts the original first.
  EXPECT_EQ(rows, (std::vector<Register>{{d("1000"), d("48.02"), d("400"), d("19.21")},
                                         {d("600"), d("28.81"), d("0"), d("0")}}));

  // A deduction line of a foreign document without its currency amount is refused before writing.
  pokladna without(context);
  in_euros(without, d("3000"), true, d("124.84"));
  // The register still has 600 free, enough for another 400, so the deposit is not what stands in
  // the way. The line differs from the accepted one above in having no `currency_amount`, and 81
  // is the code for that.
  without.state._polozky.push_back({.name = Text("Záloha"),
                                    .amount = d("-400"),
                                    .vat_rate = d("21"),
                                    .plant = Text("1"),
                                    .kind_code = item_kind::cash_deposit_application,
                                    .mechanic = advance_id,
                                    .issue_slip = Text("POK")});
  EXPECT_FALSE(without.zapisdoklad());
  EXPECT_EQ(without.result().kodchyby, 81);
}

TEST_F(CashCurrencyTest, StrictChecksHoldTheCurrencyToItsListAndItsTotal) {
  // Each case starts from a complete euro receipt and `spoil` changes it in one respect, so the
  // expected code belongs to that change alone.
  struct Case {
    const char* what;
    std::function<void(pokladna&)> spoil;
    Int code;
  };
  const std::vector<Case> cases = {
      {"unknown currency", [](pokladna& c) { c.writer._mena = "XYZ"; }, 31},
      {"units not the currency's", [](pokladna& c) { c.writer._jednotka = 100; }, 34},
      {"no total in the currency", [](pokladna& c) { c.writer._cast_kc_z.reset(); }, 35},
      {"stated breakdown off by a crown", [](pokladna& c) { c.state.in._cast_cel = d("1211"); }, 40},
      {"cost line without its foreign amount",
       [](pokladna& c) {
         // The kind is changed along with the amount because this case is about a cost line;
         // `fill` gave the line kind 300.
         c.state._polozky[0].kind_code = item_kind::stock_material;
         c.state._polozky[0].currency_amount.reset();
       },
       81},
  };
  for (const Case& c : cases) {
    pokladna cash(context);
    in_euros(cash, d("1000"), true, d("48.02"));
    // The change has to follow `in_euros`, which would otherwise overwrite the spoiled field with
    // a valid value.
    c.spoil(cash);
    EXPECT_FALSE(cash.zapisdoklad()) << c.what;
    EXPECT_EQ(cash.result().kodchyby, c.code) << c.what << ": " << cash.result().popischyby;
  }
  // Checked once after all the cases: none of the refusals left a header or a desk line behind.
  EXPECT_EQ(stored_rows("fi_plat"), 0u);
  EXPECT_EQ(stored_rows("fi_fina"), 0u);
}

// The vehicle module, which the history export requires; it knows no vehicle.
class NoVehicles final : public VehicleCards {
 public:
  std::vector<std::pair<Text, Value>> card(Int) override { return {}; }
};

class CashExportsTest : public CashTest {
 protected:
  // The writer is handed a pointer to this object, so it lives in the fixture and outlasts the
  // writers created inside a test.
  NoVehicles vehicles;

  Text folder(std::string_view name) const { return (layout.root / "out" / name).string() + "/"; }

  // The content of the one file in an export folder whose name ends with the document number.
  std::string exported(std::string_view name, const Text& number) const {
    // Returns an empty string when the folder does not exist and when no file name ends with the
    // number, so a test can use emptiness as proof that nothing was exported.
    const std::filesystem::path dir = layout.root / "out" / name;
    if (!std::filesystem::exists(dir)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().ends_with("_" + number + ".xml")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
    return {};
  }
};

TEST_F(CashExportsTest, TheStoredDocumentIsExportedUnderItsFinalNumberByEachSwitch) {
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._xml_gener = true;
  cash.state.in._xml_gener_history = true;
  cash.state.in._xml_path = folder("xml");
  cash.state.in._xml_path_history = folder("history");
  cash.writer.exports.vehicles = &vehicles;
  const Text number = written(cash);
  EXPECT_EQ(cash.result().kodchyby, 0) << cash.result().popischyby;
  const std::string document = exported("xml", number);
  EXPECT_NE(document.find("Version=\"1.001\""), std::string::npos) << document;
  EXPECT_NE(document.find(number), std::string::npos);
  // The total with VAT, 1000 + 210, is expected in the file with a decimal comma and two places.
  EXPECT_NE(document.find("1210,00"), std::string::npos) << document;
  EXPECT_FALSE(exported("history", number).empty());
  EXPECT_FALSE(cash.state.in._xml_file.empty());

  // Switched off, nothing is written.
  pokladna quiet(context);
  fill(quiet, Date::ymd(2024, 3, 15), Decimal(500), true);
  // The folder is given but the switch is not, which shows that the switch alone decides. The
  // folder already holds the first document's file, so the search is by the second number.
  quiet.state.in._xml_path = folder("xml");
  const Text second = written(quiet);
  EXPECT_TRUE(exported("xml", second).empty());
}

TEST_F(CashExportsTest, AFailedHistoryExportLeavesTheStoredNumbersToTheHost) {
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._xml_gener_history = true;  // no folder: the history export fails with 201
  // The call returns true although the export failed: the return value speaks for the stored
  // document, the error code for what followed. The id and number in the result have to stay
  // usable next to code 201.
  ASSERT_TRUE(cash.zapisdoklad());
  EXPECT_EQ(cash.result().kodchyby, 201);
  EXPECT_EQ(cash.result().noveID, stored("fi_plat").front()[fi_plat::id_doklad]);
  EXPECT_EQ(*cash.result().number_text(), "PP2400001");
}

TEST_F(CashExportsTest, AnUnwritableFolderIsReportedThroughTheStoredDocumentsResult) {
  std::filesystem::create_directories(layout.root / "out");
  // An ordinary file stands where the export folder should be, so no file can be created beneath
  // it. The temporary stream closes at the end of the statement, before the writer runs.
  std::ofstream(layout.root / "out" / "blocked") << "x";
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._xml_gener = true;
  cash.state.in._xml_path = folder("blocked");
  ASSERT_NO_THROW(EXPECT_TRUE(cash.zapisdoklad()));
  EXPECT_EQ(cash.result().kodchyby, 201);
  EXPECT_TRUE(cash.result().popischyby.starts_with("P: ")) << cash.result().popischyby;
  // The failed export must not leave the connection nested or the installation's gate held; the
  // document, its desk line and its number are already stored and stay as they are.
  EXPECT_EQ(connections.level(), 0);
  EXPECT_FALSE(installation().gate().held_here());
  ASSERT_TRUE(stored_header("PP2400001"));
  EXPECT_EQ(*cash.result().number_text(), "PP2400001");
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{"PP2400001", 1, Decimal(0), d("1210")}}));
  // The number was confirmed: the next document takes the one after it.
  pokladna next(context);
  fill(next, Date::ymd(2024, 3, 15), Decimal(500), true);
  EXPECT_EQ(written(next), "PP2400002");
}

}  // namespace
}  // namespace dilna::testing
