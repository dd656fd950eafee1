// Packages, the contract price and the bill by job, each on a whole order worked out by hand.
#include <gtest/gtest.h>

#include <tuple>

#include "host/common_module.h"
#include "job_order/bill/bill_by_job.h"
#include "job_order/bill/contract_price.h"
#include "job_order/bill/packages.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/order_jobs.h"
#include "schema/settings.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace b = rekapitu;

// Amounts are given as text so that a value such as 871.2 or 302.5 is compared as a decimal and
// never passes through a binary floating-point literal.
Decimal dec(const char* text) { return Decimal::from_text(text); }

// One expected bill row, cell by cell.
struct Cells {
  Int kod, nadpis;
  Text bpol, ctext;
  Decimal ccena, cenavcdph;
  // The two defaults are expectations too: a row that leaves them out must have job 0 and an empty
  // package code. In the same way {} for an amount expects zero, not "not checked".
  Int ajobs_id = 0;
  Text paket = "";
};

// Compares the rows in order, so a row in the wrong place fails even when the set of rows is
// right. The size check is an ASSERT because the loop indexes both vectors; it leaves only this
// helper, and the calling test goes on after it.
void expect_rows(const std::vector<Row>& rows, const std::vector<Cells>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Cells& e = expected[i];
    EXPECT_EQ(rows[i][b::kod], e.kod);
    EXPECT_EQ(rows[i][b::nadpis], e.nadpis);
    EXPECT_EQ(rows[i][b::bpol], e.bpol);
    // Only ctext is trimmed on the right, so padding after the text does not count. The other text
    // cells must match as they are stored.
    EXPECT_EQ(text::rtrim(rows[i][b::ctext]), e.ctext);
    EXPECT_EQ(rows[i][b::ccena], e.ccena);
    EXPECT_EQ(rows[i][b::cenavcdph], e.cenavcdph);
    EXPECT_EQ(rows[i][b::ajobs_id], e.ajobs_id);
    EXPECT_EQ(rows[i][b::paket], e.paket);
  }
}

// Collects the rows in the order the table yields them, which the tests then check as the print
// order. A negative kod takes the whole table. Since the result is a vector of its own, a caller
// can write to the table while walking it.
std::vector<Row> rows_of(Table& table, Int kod = -1) {
  std::vector<Row> rows;
  for (const Row& row : table.all())
    if (kod < 0 || row[b::kod] == kod) rows.push_back(row);
  return rows;
}

// A labour position of `hours` at its rate, billed in full.
RowBuilder hour_at(RowBuilder builder, const char* hours, const char* rate, const char* price) {
  // The same hours go into all three quantity fields, and the same price into bscnc and bkcnc, so
  // the position has no discount. Nothing is multiplied here: the caller must pass a price that
  // fits, as in 2 x 500 = 1000. The builder comes back unstored, so the caller can add package,
  // job or VAT type before store().
  builder.set(a::bvyx, dec("1"))
      .set(a::bnh, dec(hours))
      .set(a::bskut, dec(hours))
      .set(a::bskut1, dec(hours))
      .set(a::bhodc, dec(rate))
      .set(a::bscnc, dec(price))
      .set(a::bkcnc, dec(price))
      .set(a::bmj, "h");
  return builder;
}

// The common module's contract-price adjuster, as a test sets it up: it bills the agreed price
// at the standard rate, and says so or not.
class AgreedPrice final : public ContractPriceAdjuster {
 public:
  // The counter is a reference into the module because the adjuster itself is handed over as a
  // unique_ptr: the test can still read the number of calls when the adjuster is gone. The module
  // must therefore outlive it.
  AgreedPrice(std::optional<bool> report, int& calls) : report_(report), calls_(calls) {}
  void _adjust_price(JobOrder& order) override {
    ++calls_;
    BillTotals& t = order.s.order.totals;
    // Both families are emptied first. Otherwise the labour already summed, such as A200 at the
    // reduced rate, would stay beside the agreed price and be billed on top of it.
    t.zaka = TotalsFamily{};
    t.reob = TotalsFamily{};
    // The amount is read from the totals themselves, so ySmluvniCena has to be filled before the
    // adjuster is called. Only the standard class gets a base, in both of its fields; no tax is
    // written here.
    t.zaka.zakl_of(VatClass::basic) = t.zaka.posleve_of(VatClass::basic) = t.ySmluvniCena;
  }
  // Three answers are possible: true, false, or an empty optional for an adjuster that reports
  // nothing. The tests use the empty one and true.
  std::optional<bool> lAdjustChanged() const override { return report_; }

 private:
  std::optional<bool> report_;
  int& calls_;
};

class AdjusterModule final : public CommonModule {
 public:
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return nullptr; }
  std::unique_ptr<TabletValues> zak_tablet() override { return nullptr; }
  // Both the class name and the library path must match exactly; for anything else the module
  // answers null. The doubled backslashes are single ones in the path that is compared.
  std::unique_ptr<HostObject> create_object(std::string_view class_name, std::string_view library, ClassSource,
                                            Context&) override {
    if (class_name != "zak_smlc" || library != "..\\qor_libs\\classlbs\\zak_smlc") return nullptr;
    // The report is copied into the adjuster at this moment, so changing it later affects only
    // adjusters created afterwards. The count is shared by all of them.
    return std::make_unique<AgreedPrice>(report, calls);
  }
  std::optional<bool> report;
  int calls = 0;
};

// An order at a contract price of 10 000 with two packages and a loose position, billed
// negative. Packages (the negative bill negates their items):
//  PK-BRZDY-PRE: A100 2 h x 500 = -1000.00 (-1210.00 with 21 %), job 7; A200 at 12 %,
//                1 h x 400 = -400.00 (-448.00), job 3 -> -1400.00, -1658.00, job 7
//  PK-OLEJ:      B300 1 h x 250 = -250.00 (-302.50), job 0
// Contract lines, positive whatever the sign: type 0 and type 7 at 21 %, type 4 at 0 %.
class ContractPrice : public ::testing::Test {
 protected:
  ContractPrice() {
    // The constant is a bit position, not a mask, hence the shift. All tests of this fixture run
    // with this flag on.
    shop.setting(zakazky::z_flags, Int{1} << bill_flag::package_section);
    shop.taxable_order("ZA000001").store();
    const auto root = shop.host.folder.path() / "inst";
    Table& list = shop.session.create(root / "data/servis/ciselnik/cp_sezn_rek", cp_sezn_rek::table);
    Row entry = list.append();
    // Only the brake package is entered in the list. PK-OLEJ has no entry, which is why its row is
    // expected under the default name unless the order's own package list names it.
    list.set(entry, cp_sezn_rek::ps_kod, Text("PK-BRZDY-PRE"));
    list.set(entry, cp_sezn_rek::ps_popis, Text("Brzdy komplet"));
    // price() writes through this pointer, so it has to be set before the first price() call
    // below.
    prices = &shop.session.create(root / "data/servis/zakazky/zak_smlc", zak_smlc::table);
    // Row 0 is the head with the agreed total and has no code or text. The three lines below add
    // up to it: 6000 + 500 + 3500 = 10 000.
    price(0, "", "", "10000", 0, 0);
    price(1, "SMLC1", "Servis brzd", "6000", 0, 1);
    // Row 3 is entered before row 2, so a section sorted by row number would differ from one in
    // order of entry, and AgreedLinesStayPositiveAtTheRateOfTheirType can tell them apart.
    price(3, "SMLC3", "Mimo DPH", "500", 4, 3);
    price(2, "SMLC2", "Díly", "3500", 7, 2);
    hour_at(shop.position("ZA000001", "A100"), "2", "500", "1000")
        .set(a::paket, "PK-BRZDY-PRE")
        .set(a::ajobs_id, Int{7})
        .store();
    hour_at(shop.position("ZA000001", "A200"), "1", "400", "400")
        .set(a::paket, "PK-BRZDY-PRE")
        .set(a::typdph, Int{2})
        .set(a::ajobs_id, Int{3})
        .store();
    hour_at(shop.position("ZA000001", "B300"), "1", "250", "250").set(a::paket, "PK-OLEJ").store();
    // This is the loose position: it has neither package nor job, so it must not show among the
    // package rows, and in the bill by job it belongs to job 0.
    hour_at(shop.position("ZA000001", "C400"), "1", "600", "600").store();
  }
  void price(Int row_number, const char* code, const char* text, const char* amount, Int vat_type, Int kind) {
    Row r = prices->append();
    prices->set(r, zak_smlc::czak, Text("ZA000001"));
    prices->set(r, zak_smlc::zm_radek, row_number);
    prices->set(r, zak_smlc::zm_kod, Text(code));
    prices->set(r, zak_smlc::zm_popis, Text(text));
    prices->set(r, zak_smlc::zm_cena, dec(amount));
    prices->set(r, zak_smlc::zm_typdph, vat_type);
    prices->set(r, zak_smlc::zm_kodoper, kind);
  }
  // Each call bills again on the same order object, so a test can change a table or the module
  // between two calls and compare the results.
  void bill(int action) {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = action;
    rekapitu_run(order, arguments);
  }
  Text default_name(const char* code) { return shop.host.texts.PS("QOR30724") + " " + code; }

  BillWorkshop shop;
  Table* prices = nullptr;
  // It is declared after shop because it is built from shop's context and must be destroyed before
  // it. It is also built before the constructor body runs, so a setting that is read at
  // construction comes too late for it.
  cuszakazka order{shop.host.context};
};

// After the two opening rows each package gives rows 2, 7 and 8 and then one row 3 per item. The
// code in the price row is cut to ten characters, PK-BRZDY-PRE becoming PK-BRZDY-P, while the
// paket cell keeps it whole on every row of the package.
TEST_F(ContractPrice, PackagesOnANegativeBill) {
  bill(bill_action::negative);
  const Text brakes = "PK-BRZDY-PRE";
  const Text oil = "PK-OLEJ";
  // A closed table of the orders' packages names nothing: the oil package keeps the default.
  expect_rows(rows_of(*shop.session.find("REKAPITU"), 13),
              {
                  {13, 9, "", "", {}, {}},
                  {13, 1, "", "", {}, {}},
                  {13, 2, "", "", {}, {}, 7, brakes},
                  {13, 7, "PK-BRZDY-P", "Brzdy komplet", dec("-1400"), dec("-1658"), 7, brakes},
                  {13, 8, "", "", {}, {}, 7, brakes},
                  {13, 3, "A100", "", dec("-1000"), dec("-1210"), 7, brakes},
                  {13, 3, "A200", "", dec("-400"), dec("-448"), 3, brakes},
                  {13, 2, "", "", {}, {}, 0, oil},
                  {13, 7, oil, default_name("PK-OLEJ"), dec("-250"), dec("-302.5"), 0, oil},
                  {13, 8, "", "", {}, {}, 0, oil},
                  {13, 3, "B300", "", dec("-250"), dec("-302.5"), 0, oil},
              });
}

TEST_F(ContractPrice, AnOpenOrderPackageListNamesAPackageTheListLacks) {
  Table& own = shop.session.create(shop.host.folder.path() / "inst/data/servis/zakazky/zak_pakety", zak_pakety::table);
  // The other order's row comes first and has the same package code, so a lookup by code alone
  // would find the wrong name. The text ends in the order number, which shows whose row was used.
  for (const char* czak : {"ZA000002", "ZA000001"}) {
    Row r = own.append();
    own.set(r, zak_pakety::czak, Text(czak));
    own.set(r, zak_pakety::ps_kod, Text("PK-OLEJ"));
    own.set(r, zak_pakety::ps_popis, Text("Olej zakázky ") + czak);
  }
  bill(bill_action::complete);
  const std::vector<Row> lines = rows_of(*shop.session.find("REKAPITU"), 13);
  // This must be an ASSERT, since the next lines index into the vector.
  ASSERT_EQ(lines.size(), 11u);
  // Row 8 is the price row of the oil package: rows 0 and 1 open the section, rows 2 to 6 are the
  // brake package with its two items, row 7 is the oil package's first row.
  EXPECT_EQ(lines[8][b::ctext], "Olej zakázky ZA000001");
  EXPECT_EQ(lines[8][b::ccena], dec("250"));
}

TEST_F(ContractPrice, AgreedLinesStayPositiveAtTheRateOfTheirType) {
  bill(bill_action::negative);
  const std::vector<Row> rows = rows_of(*shop.session.find("REKAPISMLC"));
  // Lines in the order they were entered; type 0 and the unknown type 7 at the standard rate.
  struct Line {
    // A local row type is used instead of Cells because this section is checked for its VAT rate,
    // and because one price is expected in both bsazba and ccena.
    Int kod, nadpis;
    Text bpol, ctext;
    Decimal cdph, price;
  };
  const std::vector<Line> expected = {
      {17, 1, "", "", {}, {}},
      {17, 0, "SMLC1", "Servis brzd", dec("21"), dec("6000")},
      {17, 0, "SMLC3", "Mimo DPH", dec("0"), dec("500")},
      {17, 0, "SMLC2", "Díly", dec("21"), dec("3500")},
      {9, 9, "", "", {}, {}},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Line& e = expected[i];
    EXPECT_EQ(rows[i][b::kod], e.kod);
    EXPECT_EQ(rows[i][b::nadpis], e.nadpis);
    EXPECT_EQ(rows[i][b::bpol], e.bpol);
    EXPECT_EQ(text::rtrim(rows[i][b::ctext]), e.ctext);
    EXPECT_EQ(rows[i][b::cdph], e.cdph);
    EXPECT_EQ(rows[i][b::bsazba], e.price);
    EXPECT_EQ(rows[i][b::ccena], e.price);
    // Only the agreed lines themselves carry a quantity of 1, the unit "x" and position 98. The
    // heading row (17,1) and the closing row (9,9) must have these cells empty, which is why kod
    // is tested as well as nadpis.
    const bool line = e.nadpis == 0 && e.kod == 17;
    EXPECT_EQ(rows[i][b::bskut], line ? dec("1") : Decimal());
    EXPECT_EQ(rows[i][b::cmj], line ? "x" : "");
    EXPECT_EQ(rows[i][b::bpoz], line ? "98" : "");
  }
}

TEST_F(ContractPrice, AnExportOrderShowsEveryLineWithoutVat) {
  Row stored = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
  // The export mark has to be on the stored order before the bill is made, as the bill is asked
  // for by order number only.
  shop.aozak->set(stored, aozak::avyvoz, Int{1});
  bill(bill_action::complete);
  // Makes sure first that the order was really prepared as an export; without that the rates below
  // would say nothing about the export rule.
  ASSERT_GT(order.s.prepared.zak_vyvoz, 0);
  for (const Row& row : rows_of(*shop.session.find("REKAPISMLC"), 17)) {
    // Heading rows are left out. SMLC3 has a zero rate in any case, so it is SMLC1 and SMLC2, at
    // 21 % on a home order, that show the effect.
    if (row[b::nadpis] == 0) {
      EXPECT_EQ(row[b::cdph], Decimal()) << row[b::bpol];
    }
  }
}

TEST_F(ContractPrice, TheAdjustersReportDecidesWhetherTheFinalTotalsFollow) {
  AdjusterModule common;
  // The context now points at a local of this test, while the fixture that holds the context lives
  // longer; the pointer is taken back at the end of the test.
  shop.host.context.modules.common = &common;
  // Without the adjuster the negative bill is its labour: -(1000 + 250 + 600) at 21 % and
  // -400 at 12 %: -2238.50 - 448.00 = -2686.50.
  bill(bill_action::negative);
  // The adjuster is called even though it reports nothing. Its changes to the totals must then
  // leave the final price alone, which the next check shows with the plain labour sum.
  EXPECT_EQ(common.calls, 1);
  EXPECT_EQ(order.s.order.totals.koncova_cena, dec("-2686.5"));
  // Reported: 10 000 at 21 % with the negative bill's sign on nothing but the deposits.
  common.report = true;
  bill(bill_action::negative);
  EXPECT_EQ(order.s.order.totals.zaro.posleve_sum, dec("10000"));
  EXPECT_EQ(order.s.order.totals.zaro.dan_sum, dec("2100"));
  EXPECT_EQ(order.s.order.totals.koncova_cena, dec("12100"));
  // The pointer must be cleared before common goes out of scope. The checks above are EXPECTs, so
  // a failing one does not skip this line.
  shop.host.context.modules.common = nullptr;
}

TEST_F(ContractPrice, AHeadRowWithoutPriceIsNoContractPrice) {
  // Only the head row loses its price. The three lines keep theirs, so the empty section shows
  // that the head alone decides whether there is a contract price.
  Row head = *prices->first(zak_smlc::CZAK_RADEK, Text("ZA000001"), Int{0});
  prices->set(head, zak_smlc::zm_cena, Decimal());
  bill(bill_action::complete);
  EXPECT_TRUE(rows_of(*shop.session.find("REKAPISMLC")).empty());
}

// With jobs on, each package goes into the block of its smallest job, whole and with its own
// jobs; a job missing from the jobs table has no title. Blocks 3, 7, then 0:
//  job 3: only the brake package (its labour items are no lines of the job): total -400.00
//  job 7: no line of its own, nothing but the marker row: total -1000.00
//  job 0: C400 at -600.00; the labour subtotal -850.00 less the oil package -250.00; total -850.00
TEST_F(ContractPrice, PackagesInTheBillByJob) {
  shop.setting(zakazky::z_flags1, Int{1} << 8);
  // A second order object is needed: the fixture's own was built before the setting above, and
  // jobs are switched on at construction.
  cuszakazka by_job_order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  arguments.tiAkce = bill_action::negative;
  rekapitu_run(by_job_order, arguments);
  const Text brakes = "PK-BRZDY-PRE", oil = "PK-OLEJ";
  const Text heading = shop.host.texts.PS("QOR74");
  const Text captions = text::left(shop.host.texts.PS("QOR75"), 10);
  // The block of job 0 takes its title from the host's texts and not from the jobs table, so it
  // has one here even though jobs 3 and 7 have none.
  const Text unassigned = shop.host.texts.PS("QOR30725");
  expect_rows(rows_of(*shop.session.find("rekapitu_joby")),
              {
                  {14, 14, "", "", {}, {}, 3},
                  {13, 2, "", "", {}, {}, 7, brakes},
                  {13, 7, "PK-BRZDY-P", "Brzdy komplet", dec("-1400"), dec("-1658"), 7, brakes},
                  {13, 8, "", "", {}, {}, 7, brakes},
                  {13, 3, "A100", "", dec("-1000"), dec("-1210"), 7, brakes},
                  {13, 3, "A200", "", dec("-400"), dec("-448"), 3, brakes},
                  {9, 10, "", "", dec("-400"), {}, 3},
                  {14, 14, "", "", {}, {}, 7},
                  {9, 10, "", "", dec("-1000"), {}, 7},
                  {16, 1, "", unassigned, {}, {}, 0},
                  {1, 0, "", "", {}, {}, 0},
                  {3, 1, "", heading, {}, {}, 0},
                  {3, 2, captions, "", {}, {}, 0},
                  {3, 0, "C400", "", dec("-600"), dec("-726"), 0},
                  {3, 9, "", "˙", {}, {}, 0},
                  {3, 3, "", "", {}, {}, 0},
                  {3, 4, "", "", dec("-600"), {}, 0},
                  {14, 14, "", "", {}, {}, 0},
                  {13, 9, "", "", {}, {}, 0},  // the section's opening row has no job but no detail either
                  {13, 2, "", "", {}, {}, 0, oil},
                  {13, 7, oil, default_name("PK-OLEJ"), dec("-250"), dec("-302.5"), 0, oil},
                  {13, 8, "", "", {}, {}, 0, oil},
                  {13, 3, "B300", "", dec("-250"), dec("-302.5"), 0, oil},
                  {9, 10, "", unassigned, dec("-850"), {}, 0},
              });
}

// The bill by job with "MJ" positions split off (z_tisklakm 1) and discounts shown:
//  A100 job 3,  2 h x 500 less 10 %  =  900.00, discount 100.00
//  M200 job 3,  1 "MJ" x 800 less 10 % = 720.00, discount  80.00, in MJ 720.00
//  M300 job 12, 1.5 "mj" x 600          = 900.00,                 in MJ 900.00
//  X400 job 0,  1 h x 400 less 25 %     = 300.00, discount 100.00
// Whole order: 2820 printed, 1620 in MJ, so (3,4) 1200, (3,6) 280 - 80 = 200, (3,7) 1620, (3,8) 80.
class BillByJob : public ::testing::Test {
 protected:
  BillByJob() {
    shop.setting(zakazky::z_flags1, Int{1} << 8);
    shop.setting(zakazky::z_tisklakm, Int{1});
    shop.setting(zakazky::z_tiskslkc, Int{1});
    shop.taxable_order("ZA000001").store();
    Table& jobs = shop.session.create(shop.host.folder.path() / "inst/data/servis/zakazky/zak_jobs", zak_jobs::table);
    // The jobs get an id and a title but no job number. Only the test of the host's variant needs
    // the numbers and fills them in itself.
    for (auto [id, title] : {std::pair{Int{3}, "Brzdy"}, std::pair{Int{12}, "Motor"}}) {
      Row r = jobs.append();
      jobs.set(r, zak_jobs::ajobs_id, id);
      jobs.set(r, zak_jobs::czak, Text("ZA000001"));
      jobs.set(r, zak_jobs::nadpis, Text(title));
    }
    // The amounts before and after discount are both passed in, 1000 and 900 at 10 %, and stored
    // as given. "MJ" and "mj" both occur, so the split has to ignore case.
    position("A100", "2", "500", "1000", "900", "10", "h", 3);
    position("M200", "1", "800", "800", "720", "10", "MJ", 3);
    position("M300", "1.5", "600", "900", "900", "0", "mj", 12);
    position("X400", "1", "400", "400", "300", "25", "h", 0);
    order.emplace(shop.host.context);  // after the settings: jobs are switched on at construction
  }
  void position(const char* code, const char* hours, const char* rate, const char* base, const char* price,
                const char* discount, const char* unit, Int job) {
    // Unlike hour_at, this stores different values in bscnc and bkcnc and the percentage between
    // them. The three must agree, because the expected discounts are the difference of the two
    // amounts: 800 - 720 = 80.00 for M200.
    shop.position("ZA000001", code)
        .set(a::bvyx, dec("1"))
        .set(a::bnh, dec(hours))
        .set(a::bskut, dec(hours))
        .set(a::bskut1, dec(hours))
        .set(a::bhodc, dec(rate))
        .set(a::bscnc, dec(base))
        .set(a::bkcnc, dec(price))
        .set(a::bslevc, dec(discount))
        .set(a::bmj, unit)
        .set(a::ajobs_id, job)
        .store();
  }
  // Bills through the order's own method and leaves the action at its default, so the amounts come
  // out positive.
  void bill() {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    order->rekapitu(arguments);
  }
  BillWorkshop shop;
  // It is optional so that the constructor can put the settings in place first and build the order
  // last.
  std::optional<cuszakazka> order;
};

TEST_F(BillByJob, EachJobCarriesItsOwnLinesSubtotalsAndTotal) {
  bill();
  const std::vector<Row> whole = rows_of(*shop.session.find("REKAPITU"), 3);
  std::vector<Decimal> order_subtotals;
  for (const Row& row : whole)
    if (row[b::nadpis] >= 4 && row[b::nadpis] <= 8) order_subtotals.push_back(row[b::ccena]);
  // The whole order's subtotals are also the sums of the job blocks expected below: 900 + 0 + 300
  // = 1200, 100 + 0 + 100 = 200, 720 + 900 + 0 = 1620 and 80 + 0 + 0 = 80. Four values also mean
  // that there is no row (3,5).
  EXPECT_EQ(order_subtotals, (std::vector<Decimal>{dec("1200"), dec("200"), dec("1620"), dec("80")}));

  Table* by_job = shop.session.find("rekapitu_joby");
  ASSERT_NE(by_job, nullptr);
  const Text heading = shop.host.texts.PS("QOR74");
  const Text captions = text::left(shop.host.texts.PS("QOR75"), 10);
  const Text unassigned = shop.host.texts.PS("QOR30725");
  // Builds one job's expected block in print order: title, headings, labour lines, subtotals,
  // marker row and total. Every row carries the job's number, and the title appears again on the
  // total.
  auto labour_block = [&](Int job, const Text& title, std::vector<Cells> lines, const char* printed,
                          const char* discount, const char* in_mj, const char* mj_discount, const char* total) {
    std::vector<Cells> rows = {{16, 1, "", title, {}, {}, job}};
    // The closing row of the order texts has no job: only the unassigned block keeps it.
    if (job == 0) rows.push_back({1, 0, "", "", {}, {}, 0});
    rows.push_back({3, 1, "", heading, {}, {}, job});
    rows.push_back({3, 2, captions, "", {}, {}, job});
    rows.insert(rows.end(), lines.begin(), lines.end());
    const std::vector<Cells> tail = {{3, 3, "", "", {}, {}, job},
                                     {3, 4, "", "", dec(printed), {}, job},
                                     {3, 6, "", "", dec(discount), {}, job},
                                     {3, 7, "", "", dec(in_mj), {}, job},
                                     {3, 8, "", "", dec(mj_discount), {}, job}};
    rows.insert(rows.end(), tail.begin(), tail.end());
    rows.push_back({14, 14, "", "", {}, {}, job});
    rows.push_back({9, 10, "", title, dec(total), {}, job});
    return rows;
  };
  // Each labour line is followed by a (3,9) row with a dot. The gross price is the net one at 21
  // %: 900 gives 1089, 720 gives 871.2.
  auto line = [](const char* code, const char* price, const char* gross, Int job) {
    return std::vector<Cells>{{3, 0, code, "", dec(price), dec(gross), job}, {3, 9, "", "˙", {}, {}, job}};
  };
  auto join = [](std::vector<Cells> x, const std::vector<Cells>& y) {
    x.insert(x.end(), y.begin(), y.end());
    return x;
  };
  std::vector<Cells> expected;
  // In job 3 the printed labour leaves out the "MJ" part, 1620 - 720 = 900, while the total keeps
  // it. Motor has nothing but "MJ" labour, so its subtotal is 0 and its total 900. Blocks go by
  // job id, with the unassigned one last although its id is 0.
  for (const std::vector<Cells>& block :
       {labour_block(3, "Brzdy", join(line("A100", "900", "1089", 3), line("M200", "720", "871.2", 3)), "900", "100",
                     "720", "80", "1620"),
        labour_block(12, "Motor", line("M300", "900", "1089", 12), "0", "0", "900", "0", "900"),
        labour_block(0, unassigned, line("X400", "300", "363", 0), "300", "100", "0", "0", "300")})
    expected = join(expected, block);
  std::vector<Row> rows = rows_of(*by_job);
  expect_rows(rows, expected);
  // Every row of the bill by job must carry this mark, headings and totals included.
  for (const Row& row : rows) EXPECT_EQ(row[b::pres_joby], 1);
}

// Without the split (z_tisklakm 0) the labour subtotal is the printed labour, 2820.00, with the
// discount 280.00; each job's block shows its own: 1620.00 and 180.00, 900.00 and 0.00, 300.00
// and 100.00.
TEST_F(BillByJob, WithoutTheSplitEachJobShowsItsPrintedLabour) {
  // This setting may change after the order object was built, since it takes effect when the bill
  // is made; the switch for jobs does not.
  shop.setting(zakazky::z_tisklakm, Int{0});
  bill();
  std::vector<std::tuple<Int, Int, Decimal>> subtotals;
  for (const Row& row : rows_of(*shop.session.find("rekapitu_joby")))
    if ((row[b::kod] == 3 && row[b::nadpis] >= 4 && row[b::nadpis] <= 8) || row[b::kod] == 9)
      subtotals.emplace_back(row[b::ajobs_id], row[b::nadpis], row[b::ccena]);
  using T = std::tuple<Int, Int, Decimal>;
  // Rows (3,7) and (3,8) are gone without the split, but Motor keeps its discount row at zero: a
  // zero subtotal is still printed.
  EXPECT_EQ(subtotals, (std::vector<T>{T{3, 4, dec("1620")}, T{3, 6, dec("180")}, T{3, 10, dec("1620")},
                                       T{12, 4, dec("900")}, T{12, 6, dec("0")}, T{12, 10, dec("900")},
                                       T{0, 4, dec("300")}, T{0, 6, dec("100")}, T{0, 10, dec("300")}}));
  std::vector<Decimal> whole;
  for (const Row& row : rows_of(*shop.session.find("REKAPITU"), 3))
    if (row[b::nadpis] >= 4 && row[b::nadpis] <= 8) whole.push_back(row[b::ccena]);
  EXPECT_EQ(whole, (std::vector<Decimal>{dec("2820"), dec("280")}));
}

// The host's variant of the bill by job takes the order's own jobs by job number (Motor 1,
// Brzdy 2, Karoserie 3, which has no line; a job of another order stays out), then the
// unassigned block, and writes only the after-discount subtotal per job: the discount and "MJ"
// rows keep the whole order's 200.00, 1620.00 and 80.00.
//  Motor:  M300 900.00 in MJ: (3,4) 900 - 900 = 0.00, total 900.00
//  Brzdy:  A100 900.00, M200 720.00 in MJ: (3,4) 1620 - 720 = 900.00, total 1620.00
//  Karoserie: no section with a line of its own, total 0.00
//  unassigned: X400 300.00: (3,4) 300.00, total 300.00
TEST_F(BillByJob, TheHostsVariantBlocksTheOrdersOwnJobsAndKeepsTheWholeDiscounts) {
  Table& jobs = *shop.session.find("zak_jobs");
  // The numbers run against the ids: job 12 becomes number 1 and job 3 number 2. Blocks sorted by
  // id would therefore come out in a different order than blocks sorted by job number.
  for (Row& row : rows_of(jobs)) jobs.set(row, zak_jobs::cis_job, row[zak_jobs::ajobs_id] == 12 ? Int{1} : Int{2});
  auto add_job = [&](Int id, const char* czak, Int number, const char* title) {
    Row r = jobs.append();
    jobs.set(r, zak_jobs::ajobs_id, id);
    jobs.set(r, zak_jobs::czak, Text(czak));
    jobs.set(r, zak_jobs::cis_job, number);
    jobs.set(r, zak_jobs::nadpis, Text(title));
  };
  add_job(20, "ZA000001", 3, "Karoserie");
  // The other order's job has number 0 and would come first of all if jobs were not limited to the
  // order being billed.
  add_job(30, "ZA000002", 0, "Cizí");
  bill();
  // The variant is run after a finished bill and works on its result. What is checked afterwards
  // is rekapitu_joby as this call leaves it.
  ASSERT_TRUE(order->rekapitu_tisk_joby_new());

  const Text heading = shop.host.texts.PS("QOR74");
  const Text captions = text::left(shop.host.texts.PS("QOR75"), 10);
  const Text unassigned = shop.host.texts.PS("QOR30725");
  // Only the (3,4) amount and the total are parameters here, as the other subtotals are the same
  // in every block.
  auto labour_block = [&](Int job, const Text& title, const std::vector<Cells>& lines, const char* printed,
                          const char* total) {
    std::vector<Cells> rows = {{16, 1, "", title, {}, {}, job}};
    if (job == 0) rows.push_back({1, 0, "", "", {}, {}, 0});
    rows.push_back({3, 1, "", heading, {}, {}, job});
    rows.push_back({3, 2, captions, "", {}, {}, job});
    for (const Cells& line : lines) {
      rows.push_back(line);
      rows.push_back({3, 9, "", "˙", {}, {}, job});
    }
    const std::vector<Cells> tail = {{3, 3, "", "", {}, {}, job},
                                     {3, 4, "", "", dec(printed), {}, job},
                                     {3, 6, "", "", dec("200"), {}, job},
                                     {3, 7, "", "", dec("1620"), {}, job},
                                     {3, 8, "", "", dec("80"), {}, job},
                                     {14, 14, "", "", {}, {}, job},
                                     {9, 10, "", title, dec(total), {}, job}};
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
  };
  std::vector<Cells> expected;
  // Blocks follow the job numbers 1, 2, 3, that is ids 12, 3 and 20, and then the unassigned one.
  // Karoserie has no labour, so it gets no heading or subtotal rows, only title, marker and a zero
  // total.
  for (const std::vector<Cells>& block :
       {labour_block(12, "Motor", {{3, 0, "M300", "", dec("900"), dec("1089"), 12}}, "0", "900"),
        labour_block(3, "Brzdy",
                     {{3, 0, "A100", "", dec("900"), dec("1089"), 3}, {3, 0, "M200", "", dec("720"), dec("871.2"), 3}},
                     "900", "1620"),
        std::vector<Cells>{{16, 1, "", "Karoserie", {}, {}, 20},
                           {14, 14, "", "", {}, {}, 20},
                           {9, 10, "", "Karoserie", dec("0"), {}, 20}},
        labour_block(0, unassigned, {{3, 0, "X400", "", dec("300"), dec("363"), 0}}, "300", "300")})
    expected.insert(expected.end(), block.begin(), block.end());
  const std::vector<Row> rows = rows_of(*shop.session.find("rekapitu_joby"));
  expect_rows(rows, expected);
  for (const Row& row : rows) EXPECT_EQ(row[b::pres_joby], 1);
}

TEST_F(BillByJob, AVariantWithoutBillByJobBuildsNone) {
  bill();
  // The table must exist after the first bill. Only then does its absence at the end show that the
  // second bill took it away and not that it was never built.
  ASSERT_NE(shop.session.find("rekapitu_joby"), nullptr);
  Table& variants = shop.variant("Z", "A", "Servis");
  Row variant = *variants.first(vzk::DZK_TZK, Text("Z"), Text("A"));
  variants.set(variant, vzk::vzk_flags, Int{1} << 5);
  Row stored = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
  shop.aozak->set(stored, aozak::dzk_id, Text("Z"));
  shop.aozak->set(stored, aozak::tzk_id, Text("A"));
  // The same order object bills again with jobs still switched on from construction, so it is the
  // variant, read for this bill, that turns the section off.
  bill();
  EXPECT_EQ(shop.session.find("rekapitu_joby"), nullptr);
}

TEST(JobSubtotals, SplitOrWholeByTheSetting) {
  JobValues job;
  // All seven amounts differ, so a subtotal taken from the wrong field gives a different number.
  job.yCelkemPoziceTisk = dec("1620");
  job.yCenaPaketPozice = dec("200");
  job.prac_sleva = dec("180");
  job.prac_sleva_mj = dec("80");
  job.prac_mj = dec("720");
  job.mate_posleve = dec("55.5");
  job.yCenaPaketVydanyMaterial = dec("5.5");
  struct Case {
    Int kod, nadpis;
    bool split;
    // An empty amount means that the row is no job subtotal at all, which is not the same as a
    // subtotal of zero.
    std::optional<Decimal> amount;
  };
  // With the split, (3,4) takes off both packages and "MJ" labour: 1620 - 200 - 720 = 700, and
  // (3,6) is 180 - 80 = 100. Without it only the packages go, 1620 - 200 = 1420, the discount
  // stays whole, and the "MJ" discount of 80 is expected at (3,7). Material at (6,4) is 55.5 - 5.5
  // = 50. Rows that are no subtotals give nothing.
  const Case cases[] = {
      {3, 4, true, dec("700")},   {3, 6, true, dec("100")},  {3, 7, true, dec("720")}, {3, 8, true, dec("80")},
      {3, 4, false, dec("1420")}, {3, 6, false, dec("180")}, {3, 7, false, dec("80")}, {3, 8, false, {}},
      {6, 4, true, dec("50")},    {3, 0, true, {}},          {9, 9, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kod << "," << c.nadpis << (c.split ? " split" : ""));
    EXPECT_EQ(job_subtotal(job, c.kod, c.nadpis, c.split), c.amount);
  }
  EXPECT_EQ(job_total(job), dec("1675.5"));  // 1620 + 55.5, package items included
}

}  // namespace
}  // namespace dilna::testing
