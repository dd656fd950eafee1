// Internal documents written on the sample workshop's tables: the document in its cursors, its
// posting under "SKL" stored, the number confirmed, and nothing left in the invoice tables or the
// deposit register.
#include <gtest/gtest.h>

#include "accounting/documents/interni_doklad.h"
#include "accounting/exports/xml/export_failures.h"
#include "accounting/foundation/folders.h"
#include "invoice_fixture.h"
#include "schema/cash.h"
#include "schema/ledger.h"
#include "support/host_pending_rows.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

class InternalDocumentTest : public InvoiceTest {
 protected:
  InternalDocumentTest() {
    // The installation's VAT accounts per rate, which a deposit row takes.
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.all().all()) {
      if (row[ci_polo::cislo_ci] != 12) continue;
      const Text rate = text::trim(row[ci_polo::cislo_po]);
      if (rate == "21" || rate == "12") lists.set(row, ci_polo::hod2, "3430" + rate);
    }
    session.close("ci_polo");
  }

  // A labour document of 2 hours at 500 without VAT, at 21 %, kept open for inspection.
  void fill(interni_doklad& doc) {
    InvoiceInputs& in = doc.state.in;
    doc.state.common._zavritabulky = false;
    doc.state.common.tichy_chod = true;
    in._dan_udaj = "D";
    in._dat_pr_od = in._dat_zd_pl = Date::ymd(2024, 3, 15);
    in._cislo_fak = devhost::sample_series::internal;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._id_organ = devhost::sample_customer::company;
    in._zakazka = "Z000123";
    in._druh_vyp_dph = 0;
    in._dph_zak_z = Decimal(1000);
    in._dph_zak_d = Decimal(210);
    in._cast_cel = Decimal(1210);
    doc.writer._uzi_id = 1;
    doc.state._polozky.push_back({.kind = LineKind::item,
                                  .name = Text("Oprava služebního vozu"),
                                  .unit = Text("hod"),
                                  .quantity = Decimal(2),
                                  .unit_price = Decimal(500),
                                  .vat_rate = Decimal(21),
                                  .plant = Text("1"),
                                  .job_order = Text("Z000123"),
                                  .kind_code = item_kind::labour,
                                  .mechanic = 101,
                                  .costing_order = Text("Z000123")});
  }

  std::vector<Row> cursor(std::string_view alias) { return session.table(alias).all().all(); }

  // The stored journal of the document balances and carries its number.
  void expect_balanced_journal(const Text& number) {
    std::vector<Row> journals;
    for (const Row& journal : stored("uc_hlav"))
      if (text::trim(journal[uc_hlav::cis_dok]) == number) journals.push_back(journal);
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(text::trim(journals[0][uc_hlav::subsystem]), "SKL");
    Decimal debit, credit;
    for (const Row& line : stored("uc_radky")) {
      EXPECT_EQ(text::at(line[uc_radky::text], "New"), std::nullopt) << line[uc_radky::text];
      if (line[uc_radky::id_uct] != journals[0][uc_hlav::id_uct]) continue;
      EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), number);
      (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
    }
    EXPECT_FALSE(debit.is_zero());
    EXPECT_EQ(debit, credit);
  }

  // Nothing of an internal document reaches the invoice tables or the register.
  void expect_no_invoice_records() {
    EXPECT_TRUE(stored("fi_hlav").empty() || stored("fi_hlav").size() == stored_invoices);
    EXPECT_EQ(stored_rows("fi_radky"), 0u);
    EXPECT_EQ(stored_rows("fi_parov"), 0u);
    EXPECT_EQ(stored_rows("fi_karty"), 0u);
    for (std::string_view alias : {"fi_zaloh", "fi_parov", "fi_karty"})
      if (Table* t = session.find(alias)) {
        EXPECT_FALSE(t->changed()) << alias;
      }
  }

  std::size_t stored_invoices = 0;
};

TEST_F(InternalDocumentTest, IsPostedUnderItsNumberAndKeptInItsCursors) {
  interni_doklad doc(context);
  fill(doc);
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
  EXPECT_EQ(doc.result().kodchyby, 0);
  const Text* number = doc.result().number_text();
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(text::starts_with(*number, "ID24")) << *number;
  const std::vector<Row> journals = stored("uc_hlav");
  ASSERT_EQ(journals.size(), 1u);
  EXPECT_EQ(doc.result().noveID, journals[0][uc_hlav::id_uct]);  // the posting's id, not the cursor's

  const std::vector<Row> headers = cursor("cfi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0][fi_hlav::id_fak], 0);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::cis_fak]), *number);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::evc_fak]), *number);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::ucet]), "311000");
  EXPECT_EQ(headers[0][fi_hlav::cast_cel], Decimal(1000));
  EXPECT_EQ(headers[0][fi_hlav::cast_dane], Decimal(210));
  EXPECT_EQ(headers[0][fi_hlav::dat_ucto], Date::ymd(2024, 3, 1));

  const std::vector<Row> rows = cursor("cfi_radky");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal(500));
  EXPECT_EQ(rows[0][fi_radky::cast_b_d], Decimal(1000));
  EXPECT_EQ(rows[0][fi_radky::cast_dph], Decimal(210));
  EXPECT_EQ(text::trim(rows[0][fi_radky::dph_kod]), "21");
  EXPECT_EQ(text::trim(rows[0][fi_radky::ucet_dph]), "343021");
  EXPECT_EQ(text::trim(rows[0][fi_radky::cis_fak]), *number);

  expect_balanced_journal(*number);
  expect_no_invoice_records();
  // The number is confirmed: the next document takes the next one.
  interni_doklad next(context);
  fill(next);
  ASSERT_TRUE(next.zapispohledavku()) << next.result().popischyby;
  EXPECT_NE(*next.result().number_text(), *number);
}

// 2 h at 500 at 21 % on a tax document: the item's base is not posted, its VAT of 210.00 is
// owed by the header's account under the job order and credited to the rate's VAT account
// with the row's base, text and VAT code.
TEST_F(InternalDocumentTest, IsPostedLineByLine) {
  interni_doklad doc(context);
  fill(doc);
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
  const std::vector<Row> lines = stored("uc_radky");
  ASSERT_EQ(lines.size(), 2u);
  const Row& debit = lines[0];
  EXPECT_EQ(text::trim(debit[uc_radky::strana]), "M");
  EXPECT_EQ(text::trim(debit[uc_radky::ucet]), "311000");
  EXPECT_EQ(debit[uc_radky::castka], Decimal(210));
  EXPECT_EQ(text::trim(debit[uc_radky::text]), "zak č.: Z000123");
  const Row& credit = lines[1];
  EXPECT_EQ(text::trim(credit[uc_radky::strana]), "D");
  EXPECT_EQ(text::trim(credit[uc_radky::ucet]), "343021");
  EXPECT_EQ(credit[uc_radky::castka], Decimal(210));
  EXPECT_EQ(credit[uc_radky::dan_zakl], Decimal(1000));
  EXPECT_EQ(text::trim(credit[uc_radky::text]), "Oprava služebního vozu");
  EXPECT_EQ(text::trim(credit[uc_radky::zakazka]), "Z000123");
  EXPECT_EQ(text::trim(credit[uc_radky::dph_kod]), "21");
  EXPECT_EQ(credit[uc_radky::duzp_dat], Date::ymd(2024, 3, 15));
}

// A deposit applied at 12 % is taxed at 12 %, as the line sums counted it; the basic rate of the
// document's items would tax it at 21 % and leave the stated totals short.
TEST_F(InternalDocumentTest, AppliedDepositIsTaxedAtItsOwnRate) {
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row deposit = headers.append();
  headers.set(deposit, fi_hlav::subsystem, "VYF");
  headers.set(deposit, fi_hlav::cis_fak, "ZF2400001");
  headers.set(deposit, fi_hlav::dan_udaj, "D");
  const Int deposit_id = deposit[fi_hlav::id_fak];
  session.close("fi_hlav");
  stored_invoices = 1;
  Table& deposits = open_as_host("fi_zaloh", Buffering::none);
  Row unapplied = deposits.append();
  deposits.set(unapplied, fi_zaloh::id_zal, deposit_id);
  deposits.set(unapplied, fi_zaloh::subsystem_zal, "VYF");
  deposits.set(unapplied, fi_zaloh::cis_zal, "ZF2400001");
  deposits.set(unapplied, fi_zaloh::datum_zal, Date::ymd(2024, 3, 1));
  deposits.set(unapplied, fi_zaloh::ucet, "324000");
  deposits.set(unapplied, fi_zaloh::castka, Decimal(1120));
  session.close("fi_zaloh");

  interni_doklad doc(context);
  fill(doc);
  InvoiceInputs& in = doc.state.in;
  doc.state._polozky.push_back({.kind = LineKind::deposit_application,
                                .name = Text("Záloha"),
                                .unit = Text("VYF"),
                                .quantity = Decimal(1),
                                .unit_price = Decimal(-1000),
                                .vat_rate = Decimal(12),
                                .plant = Text("1"),
                                .mechanic = deposit_id});
  in._dph_sni_z = Decimal(-1000);
  in._dph_sni_d = Decimal(-120);
  in._cast_cel = Decimal(90);
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;

  const std::vector<Row> rows = cursor("cfi_radky");
  ASSERT_EQ(rows.size(), 2u);  // the stated total matches the rows: no rounding row
  const Row& applied = rows[1];
  EXPECT_EQ(text::trim(applied[fi_radky::druh_radku]), "U");
  EXPECT_EQ(text::trim(applied[fi_radky::pol_text]), "Odpočet zálohy ZF2400001 ze dne: 01.03.2024");
  EXPECT_EQ(applied[fi_radky::cast_b_d], Decimal(-1000));
  EXPECT_EQ(applied[fi_radky::dph_proc], Decimal(12));
  EXPECT_EQ(applied[fi_radky::cast_dph], Decimal(-120));
  EXPECT_EQ(applied[fi_radky::cast_kc], Decimal(-1120));
  EXPECT_EQ(text::trim(applied[fi_radky::ucet_dph]), "343012");
  EXPECT_EQ(text::trim(applied[fi_radky::dph_kod]), "12");
  EXPECT_EQ(text::trim(applied[fi_radky::ucet_pol]), "324000");
  // The header totals leave the deposit out.
  EXPECT_EQ(cursor("cfi_hlav")[0][fi_hlav::cast_cel], Decimal(1000));

  expect_balanced_journal(*doc.result().number_text());
  // The deposit's VAT at 12 % goes back on the reduced rate's account.
  bool deposit_posted = false;
  for (const Row& line : stored("uc_radky"))
    deposit_posted =
        deposit_posted || (text::trim(line[uc_radky::ucet]) == "343012" && text::trim(line[uc_radky::strana]) == "M" &&
                           line[uc_radky::castka] == Decimal(120));
  EXPECT_TRUE(deposit_posted);
  // The register still holds the deposit whole: the internal document is stored nowhere.
  const std::vector<Row> register_rows = stored("fi_zaloh");
  ASSERT_EQ(register_rows.size(), 1u);
  EXPECT_EQ(register_rows[0][fi_zaloh::castka], Decimal(1120));
  expect_no_invoice_records();
}

// A stated VAT that the rows miss by a little gets a VAT rounding row per class: the host's
// reduced rate, unless it is the basic one, and the document's basic rate. What the VAT rows do
// not make up, the total rounding row does.
// A deposit that the register does not hold is an ordinary deduction: a priced row of kind 9
// that the header totals count and the posting books as an item.
TEST_F(InternalDocumentTest, AnUnknownDepositIsAnOrdinaryDeduction) {
  interni_doklad doc(context);
  fill(doc);
  InvoiceInputs& in = doc.state.in;
  doc.state._polozky.push_back({.kind = LineKind::deposit_application,
                                .name = Text("ZF999"),
                                .unit = Text("VYF"),
                                .quantity = Decimal(1),
                                .unit_price = Decimal(-400),
                                .vat_rate = Decimal(21),
                                .plant = Text("1"),
                                .mechanic = 999});
  in._dph_zak_z = Decimal(600);
  in._dph_zak_d = Decimal(126);
  in._cast_cel = Decimal(726);
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
  const std::vector<Row> rows = cursor("cfi_radky");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(text::trim(rows[1][fi_radky::druh_radku]), "P");
  EXPECT_EQ(rows[1][fi_radky::druh_rad], 9);
  EXPECT_EQ(text::trim(rows[1][fi_radky::pol_text]), "*Odpočet zálohy ZF999");
  EXPECT_EQ(rows[1][fi_radky::cast_dph], Decimal(-84));
  const Row header = cursor("cfi_hlav")[0];
  EXPECT_EQ(header[fi_hlav::cast_cel], Decimal(600));
  EXPECT_EQ(header[fi_hlav::cast_dane], Decimal(126));
  expect_balanced_journal(*doc.result().number_text());
  // The deduction lowers the VAT that the customer owes; nothing goes to a deposit account.
  bool customer_owes_rest = false;
  for (const Row& line : stored("uc_radky")) {
    EXPECT_NE(text::trim(line[uc_radky::ucet]), "324000");
    customer_owes_rest =
        customer_owes_rest || (text::trim(line[uc_radky::ucet]) == "311000" && line[uc_radky::castka] == Decimal(126));
  }
  EXPECT_TRUE(customer_owes_rest);
}

// The internal document costs material classes and not labour classes: an item of a labour
// class with a purchase price gets no cost row, one of a material class does.
TEST_F(InternalDocumentTest, OnlyMaterialClassesGetCostRows) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  Row s = settings.all().all().front();
  settings.set(s, uc_nast::vy_naklad, true);
  session.close("uc_nast");
  struct Case {
    Int kind;
    std::size_t cost_rows;
  };
  for (const Case& c : {Case{10001, 0}, Case{20001, 1}}) {
    SCOPED_TRACE(c.kind);
    interni_doklad doc(context);
    fill(doc);
    doc.state._polozky[0].kind_code = c.kind;
    doc.state._polozky[0].purchase_price = Decimal(50);
    doc.state._polozky[0].account = Text("501000");
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    std::size_t cost_rows = 0;
    for (const Row& row : cursor("cfi_radky")) cost_rows += text::trim(row[fi_radky::druh_radku]) == "N" ? 1 : 0;
    EXPECT_EQ(cost_rows, c.cost_rows);
    session.close_all();
  }
}

TEST_F(InternalDocumentTest, StatedVatIsMetByRoundingRowsPerClass) {
  struct Expected {
    const char* kind;
    Decimal rate, vat, kc;
    const char* text;
    const char* code;
    const char* account;
    const char* plant;
  };
  struct Case {
    const char* what;
    Decimal host_reduced;
    std::vector<Expected> rounding;
  };
  const Case cases[] = {
      {"reduced and basic rows",
       Decimal(12),
       {{"D", Decimal(12), Decimal::from_text("0.02"), Decimal::from_text("0.02"), "zaokrouhlení DPH 12%", "12",
         "343012", ""},
        {"D", Decimal(21), Decimal::from_text("0.01"), Decimal::from_text("0.01"), "zaokrouhlení DPH 21%", "21",
         "343021", "1"}}},
      {"no reduced class when the host's reduced rate is the basic one",
       Decimal(21),
       {{"D", Decimal(21), Decimal::from_text("0.01"), Decimal::from_text("0.01"), "zaokrouhlení DPH 21%", "21",
         "343021", "1"},
        {"Z", Decimal(0), Decimal(0), Decimal::from_text("0.02"), "zaokrouhlení částky", "", "", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context.goTC.ats_dph[2] = c.host_reduced;
    interni_doklad doc(context);
    fill(doc);
    doc.state.in._dph_zak_d = Decimal::from_text("210.01");
    doc.state.in._dph_sni_d = Decimal::from_text("0.02");
    doc.state.in._cast_cel = Decimal::from_text("1210.03");
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    const std::vector<Row> rows = cursor("cfi_radky");
    ASSERT_EQ(rows.size(), 1 + c.rounding.size());
    for (std::size_t i = 0; i < c.rounding.size(); ++i) {
      const Expected& e = c.rounding[i];
      const Row& row = rows[i + 1];
      SCOPED_TRACE(e.text);
      EXPECT_EQ(text::trim(row[fi_radky::druh_radku]), e.kind);
      EXPECT_EQ(row[fi_radky::cis_radku], 999999);
      EXPECT_EQ(text::trim(row[fi_radky::pol_text]), e.text);
      EXPECT_EQ(row[fi_radky::dph_proc], e.rate);
      EXPECT_EQ(row[fi_radky::cast_dph], e.vat);
      EXPECT_EQ(row[fi_radky::cast_kc], e.kc);
      EXPECT_EQ(row[fi_radky::cast_b_d], e.kc - e.vat);
      EXPECT_EQ(text::trim(row[fi_radky::dph_kod]), e.code);
      EXPECT_EQ(text::trim(row[fi_radky::ucet_dph]), e.account);
      EXPECT_EQ(text::trim(row[fi_radky::zavod]), e.plant);
      EXPECT_EQ(text::trim(row[fi_radky::cis_fak]), *doc.result().number_text());
    }
    // The header's VAT is now the stated one.
    EXPECT_EQ(cursor("cfi_hlav")[0][fi_hlav::cast_dane],
              c.host_reduced == Decimal(12) ? Decimal::from_text("210.03") : Decimal::from_text("210.01"));
    expect_balanced_journal(*doc.result().number_text());
    session.close_all();
  }
}

// The header checks, in the internal document's order: each case spoils one input.
TEST_F(InternalDocumentTest, HeaderChecksRefuseWithTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(interni_doklad&, WriteArguments&)> spoil;
    Int code;
  };
  const Case cases[] = {
      {"correction", [](interni_doklad&, WriteArguments& a) { a.oprava = true, a.cis_opr_fa = "ID2400001"; }, 2},
      {"correction without number", [](interni_doklad&, WriteArguments& a) { a.oprava = true; }, 1},
      {"cancellation", [](interni_doklad&, WriteArguments& a) { a.storno = true, a.cis_opr_fa = "ID2400001"; }, 2},
      {"history without number", [](interni_doklad& d, WriteArguments&) { d.state._nezapsat = true; }, 1},
      {"no issue date", [](interni_doklad& d, WriteArguments&) { d.state.in._dat_pr_od.reset(); }, 25},
      {"unknown tax flag", [](interni_doklad& d, WriteArguments&) { d.state.in._dan_udaj = "X"; }, 11},
      {"no tax flag, strict", [](interni_doklad& d, WriteArguments&) { d.state.in._dan_udaj.reset(); }, 10},
      {"tax document without tax date", [](interni_doklad& d, WriteArguments&) { d.state.in._dat_zd_pl.reset(); }, 8},
      {"no series", [](interni_doklad& d, WriteArguments&) { d.state.in._cislo_fak.reset(); }, 12},
      {"unknown series", [](interni_doklad& d, WriteArguments&) { d.state.in._cislo_fak = 77; }, 13},
      {"no application", [](interni_doklad& d, WriteArguments&) { d.state.in._id_aplikace.reset(); }, 14},
      {"no operation", [](interni_doklad& d, WriteArguments&) { d.state.in._id_operace.reset(); }, 15},
      {"no customer", [](interni_doklad& d, WriteArguments&) { d.state.in._id_organ.reset(); }, 20},
      {"unknown VAT mode", [](interni_doklad& d, WriteArguments&) { d.state.in._druh_vyp_dph = 7; }, 24},
      {"no user", [](interni_doklad& d, WriteArguments&) { d.writer._uzi_id.reset(); }, 18},
      {"plant not listed", [](interni_doklad& d, WriteArguments&) { d.state._polozky[0].plant = Text("7"); }, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    interni_doklad doc(context);
    fill(doc);
    WriteArguments args;
    c.spoil(doc, args);
    EXPECT_FALSE(doc.zapispohledavku(args));
    EXPECT_EQ(doc.result().kodchyby, c.code) << doc.result().popischyby;
    EXPECT_EQ(doc.result().noveID, -1);
  }
  EXPECT_EQ(stored_rows("uc_hlav"), 0u);
}

// In internal mode the application and operation may be missing, and the closed month of "SKL"
// refuses an empty tax date under strict checks; without strict checks it passes.
TEST_F(InternalDocumentTest, InternalModeAndClosedMonth) {
  {
    interni_doklad doc(context);
    fill(doc);
    doc.state.in._interni = true;
    doc.state.in._id_aplikace.reset();
    doc.state.in._id_operace.reset();
    doc.state._polozky[0].account = Text("602000");
    doc.state._polozky[0].cost_centre = Text("100");
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    EXPECT_EQ(doc.state.in._id_aplikace, 0);
    const std::vector<Row> rows = cursor("cfi_radky");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text::trim(rows[0][fi_radky::ucet_pol]), "602000");
    EXPECT_EQ(text::trim(rows[0][fi_radky::stredisko]), "100");
  }
  Table& states = open_as_host("stav_sys", Buffering::none);
  Row skl = states.append();
  states.set(skl, stav_sys::subsystem, "SKL");
  states.set(skl, stav_sys::uzav_mesic, Date::ymd(2024, 3, 1));
  session.close("stav_sys");
  interni_doklad doc(context);
  fill(doc);
  EXPECT_FALSE(doc.zapispohledavku());
  EXPECT_EQ(doc.result().kodchyby, 8);
  EXPECT_EQ(stored_rows("uc_hlav"), 1u);  // only the first document's posting
}

// In internal mode the kind is the list-201 row of the series: a row whose series is exactly the
// document's wins over an earlier one whose series only begins with it (3 and 31).
TEST_F(InternalDocumentTest, InternalModeKindPrefersTheExactSeries) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  add(lists, {{"cislo_ci", Int{201}}, {"cislo_po", Text("A31")}, {"hod1", Text("311031")}, {"hod2", Text("31")}});
  add(lists, {{"cislo_ci", Int{201}}, {"cislo_po", Text("B3")}, {"hod1", Text("311003")}, {"hod2", Text("3")}});
  session.close("ci_polo");
  interni_doklad doc(context);
  fill(doc);
  doc.state.in._interni = true;
  doc.state._polozky[0].account = Text("602000");
  doc.state._polozky[0].cost_centre = Text("100");
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
  const std::vector<Row> headers = cursor("cfi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::druh_fak]), "B3");
  EXPECT_EQ(text::trim(headers[0][fi_hlav::ucet]), "311003");
  bool customer_line = false;
  for (const Row& line : stored("uc_radky"))
    customer_line = customer_line || text::trim(line[uc_radky::ucet]) == "311003";
  EXPECT_TRUE(customer_line);
}

// Who owns the transaction decides who ends it; a failed store leaves nothing and says so.
TEST_F(InternalDocumentTest, TransactionOutcomes) {
  enum class Owner { writer, caller, left_open };
  struct Case {
    const char* what;
    Owner owner;
    bool fail_journal;
    bool result;
    std::size_t journals;  // stored once the caller has ended its transaction
  };
  const Case cases[] = {
      {"writer's own", Owner::writer, false, true, 1},
      {"writer's own, journal not stored", Owner::writer, true, false, 0},
      {"caller's, committed by the caller", Owner::caller, false, true, 1},
      {"caller's, journal not stored", Owner::caller, true, false, 0},
      {"left open for the caller", Owner::left_open, false, true, 1},
  };
  std::size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faults(installation()).fail_commit_of = c.fail_journal ? stored_name("uc_radky") : "";
    interni_doklad doc(context);
    fill(doc);
    doc.state.in._end_my_trans = c.owner == Owner::left_open;
    if (c.owner == Owner::caller) connections.begin();
    EXPECT_EQ(doc.zapispohledavku(), c.result) << doc.result().popischyby;
    if (c.owner == Owner::writer) {
      EXPECT_EQ(connections.level(), 0);
    } else {
      EXPECT_EQ(connections.level(), 1);  // the writer ended nothing of it
      if (c.result) {
        connections.end();
      } else {
        connections.rollback();
        for (std::string_view alias : {"uc_hlav", "uc_radky"})
          if (Table* t = session.find(alias)) t->revert();
      }
    }
    if (!c.result) {
      EXPECT_EQ(doc.result().kodchyby, writer_code::not_stored);
      EXPECT_EQ(doc.result().noveID, -1);
      EXPECT_EQ(doc.result().radekchyby, -1);
    }
    before += c.journals;
    EXPECT_EQ(stored_rows("uc_hlav"), before);
    faults(installation()).fail_commit_of.clear();
    session.close_all();
  }
}

// The writer runs the history export at the end of every save, also after a failed commit, into
// the object's own folder. A failed export leaves its code 201, never the document's number or
// posting id.
TEST_F(InternalDocumentTest, TheHistoryFollowsEverySaveAndItsFailureKeepsTheDocument) {
  struct NoCard final : VehicleCards {
    std::vector<std::pair<Text, Value>> card(Int) override { return {}; }
  } vehicles;
  struct Case {
    const char* what;
    bool fail_journal;
    bool module;
    bool result;
    Int code;
    bool file;
  };
  const Case cases[] = {
      {"stored", false, true, true, 0, true},
      {"journal not stored", true, true, false, writer_code::not_stored, true},
      {"no vehicle module", false, false, true, history_failure_code, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faults(installation()).fail_commit_of = c.fail_journal ? stored_name("uc_radky") : "";
    interni_doklad doc(context);
    fill(doc);
    doc.state.in._xml_gener_history = true;
    doc.state.in._xml_path_history = (layout.root / "out" / c.what).string() + "/";
    doc.writer.exports.vehicles = c.module ? &vehicles : nullptr;
    EXPECT_EQ(doc.zapispohledavku(), c.result) << doc.result().popischyby;
    EXPECT_EQ(doc.result().kodchyby, c.code);
    EXPECT_EQ(doc.state.in._xml_file_history.empty(), !c.file);
    if (c.file) {
      const Text number = text::trim(cursor("cfi_hlav")[0][fi_hlav::cis_fak]);
      EXPECT_TRUE(doc.state.in._xml_file_history.starts_with(doc.state.in._xml_path_history));
      EXPECT_TRUE(doc.state.in._xml_file_history.ends_with("_" + number + ".xml")) << doc.state.in._xml_file_history;
      EXPECT_TRUE(io::exists(real_suite_path(context, doc.state.in._xml_file_history)));
    }
    if (c.result) {
      ASSERT_NE(doc.result().number_text(), nullptr);
      EXPECT_TRUE(text::starts_with(*doc.result().number_text(), "ID24"));
      EXPECT_GT(doc.result().noveID, 0);
      EXPECT_EQ(doc.result().radekchyby, 0);
    }
    faults(installation()).fail_commit_of.clear();
    if (c.result && c.module) {
      // The host's own call of the export sets -1 in place of the document after a failure.
      doc.writer.exports.vehicles = nullptr;
      EXPECT_FALSE(doc.export_xml_history());
      EXPECT_EQ(doc.result().kodchyby, history_failure_code);
      EXPECT_EQ(doc.result().noveID, -1);
      EXPECT_EQ(doc.result().radekchyby, -1);
    }
    session.close_all();
  }
}

// The refusal is shown to a person unless the document runs silently.
TEST_F(InternalDocumentTest, ARefusalIsShownUnlessSilent) {
  interni_doklad doc(context);
  fill(doc);
  doc.state.common.tichy_chod = false;
  doc.state.in._dat_pr_od.reset();
  EXPECT_FALSE(doc.zapispohledavku());
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, doc.result().popischyby);
  EXPECT_EQ(host.ui.boxes()[0].title, host.texts.PS("NUV2"));

  // Tables that cannot be opened are a refusal like the others.
  session.close_all();
  host.tc.cfn_tcdata = (host.folder.path() / "nowhere").string() + "/";
  interni_doklad lost(context);
  fill(lost);
  lost.state.common.tichy_chod = false;
  EXPECT_FALSE(lost.zapispohledavku());
  EXPECT_EQ(lost.result().kodchyby, 91);
  ASSERT_EQ(host.ui.boxes().size(), 2u);
  EXPECT_EQ(host.ui.boxes()[1].text, lost.result().popischyby);
}

// Some refusals word their message box otherwise than `popischyby`; the internal document's
// refusals of the stated total name no amounts.
TEST_F(InternalDocumentTest, SomeBoxesSayMoreThanTheRefusal) {
  struct Case {
    const char* what;
    std::function<void(interni_doklad&)> spoil;
    Int code;
    std::string text;
    std::string box;
  };
  const Case cases[] = {
      {"total short by 0.20 with rounding kind 1",
       [](interni_doklad& d) { d.state.in._zaok = 1, d.state.in._cast_cel = Decimal::from_text("1209.80"); }, 41,
       host.texts.PS("NUV45"), host.texts.PS("NUV82")},
      {"total short by 2 with rounding kind 2",
       [](interni_doklad& d) { d.state.in._zaok = 2, d.state.in._cast_cel = Decimal(1208); }, 42,
       host.texts.PS("NUV46"), host.texts.PS("NUV83")},
      {"basic base off by 0.51", [](interni_doklad& d) { d.state.in._dph_zak_z = Decimal::from_text("1000.51"); }, 70,
       host.texts.PS("NUV85"), host.texts.PS("NUV85")},
      {"unknown VAT mode", [](interni_doklad& d) { d.state.in._druh_vyp_dph = 7; }, 24,
       "Neznámý příznak Druhu výpočtu DPH.", "Neznámý příznak Druhu výpočtu DPH [7]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t shown = host.ui.boxes().size();
    interni_doklad doc(context);
    fill(doc);
    doc.state.common.tichy_chod = false;
    c.spoil(doc);
    EXPECT_FALSE(doc.zapispohledavku());
    EXPECT_EQ(doc.result().kodchyby, c.code);
    EXPECT_EQ(doc.result().popischyby, c.text);
    ASSERT_EQ(host.ui.boxes().size(), shown + 1);
    EXPECT_EQ(host.ui.boxes().back().text, c.box);
  }
}

// The header takes plant and centre from the caller; a card payment leaves no record behind.
TEST_F(InternalDocumentTest, PlantAndCentreComeFromTheCaller) {
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "given" : "not given");
    interni_doklad doc(context);
    fill(doc);
    if (given) doc.state._zavod = Text("3"), doc.state.in._stredisko = Text("200");
    doc.state.in._zp_platby = "K";
    doc.writer._karta_cis = Text("4111111111111111");
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    const std::vector<Row> headers = cursor("cfi_hlav");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(text::trim(headers[0][fi_hlav::zavod]), given ? "3" : "");
    EXPECT_EQ(text::trim(headers[0][fi_hlav::stredisko]), given ? "200" : "");
    expect_no_invoice_records();
    session.close_all();
  }
}

// The card record that the document leaves in a card table the host holds is dropped, and the
// host's own pending record stays the host's to store.
TEST_F(InternalDocumentTest, ItsCardRecordGoesAndTheHostsOwnStays) {
  Table& host_cards = open_as_host("fi_karty", Buffering::table_optimistic, "");
  Row own = host_cards.append();
  host_cards.set(own, fi_karty::doklad, Text("HOST1"));
  interni_doklad doc(context);
  fill(doc);
  doc.state.in._zp_platby = "K";
  doc.writer._karta_cis = Text("4111111111111111");
  ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
  ASSERT_TRUE(host_cards.changed());
  ASSERT_TRUE(host_cards.commit());
  const std::vector<Row> cards = stored("fi_karty");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(text::trim(cards[0][fi_karty::doklad]), "HOST1");
}

// A COMMIT that the disk refuses takes back the posting and what the write's commits had stored
// of the host's own pending journal changes: those are pending again, the posting is gone.
TEST_F(InternalDocumentTest, AFailedCommitLeavesTheHostsPendingChangesPending) {
  Table& journals = open_as_host("uc_hlav", Buffering::table_optimistic, "");
  hold_host_rows(journals, "cis_dok");
  faults(installation()).full_disk_at_commit = true;
  interni_doklad doc(context);
  fill(doc);
  EXPECT_FALSE(doc.zapispohledavku());
  EXPECT_EQ(doc.result().kodchyby, 99);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(stored("uc_radky").empty());
  EXPECT_EQ(texts_of(stored("uc_hlav"), "cis_dok"), (std::vector<Text>{"HOST0"}));
  ASSERT_TRUE(journals.changed());
  ASSERT_TRUE(journals.commit());
  EXPECT_EQ(texts_of(stored("uc_hlav"), "cis_dok"), (std::vector<Text>{"HOST1", "HOST2"}));
}

// Outside internal mode the kind comes from list 202: the showroom's row whose series is the
// head of the operation id, the used-car desk's general row of the operation (the invoice's
// search by cost centre is not the internal document's). An advance document is not posted,
// so the kind is what its header shows.
TEST_F(InternalDocumentTest, ReceivableKindByApplication) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  auto row202 = [&](const char* app, const char* op, const char* series, const char* fleet, const char* kind) {
    add(lists, {{"cislo_ci", Int{202}},
                {"cislo_po", Text(app)},
                {"hod1", Text(op)},
                {"hod2", Text(kind)},
                {"hod4", Text("21")},
                {"hod6", Text(series)},
                {"hod9", Text(fleet)}});
  };
  row202("108", "1234", "X", "FLEET", "K0");
  row202("108", "1234", "", "", "K1");
  row202("108", "1234", "12", "", "K2");
  row202("110", "5", "200", "", "K3");
  row202("110", "5", "", "", "K4");
  session.close("ci_polo");
  struct Case {
    Int application, operation;
    const char* kind;
  };
  for (const Case& c : {Case{108, 1234, "K2"}, Case{110, 5, "K4"}}) {
    SCOPED_TRACE(c.application);
    interni_doklad doc(context);
    fill(doc);
    doc.state.in._typ_fak = "R";
    doc.state.in._id_aplikace = c.application;
    doc.state.in._id_operace = c.operation;
    doc.state.in._fleet = true;
    doc.state.in._stredisko = Text("200");
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    const std::vector<Row> headers = cursor("cfi_hlav");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(text::trim(headers[0][fi_hlav::druh_fak]), c.kind);
    session.close_all();
  }
}

// History only: the given number stays, no number is taken, nothing is checked strictly or
// posted, and the accounting month is the issue date's even in a closed month.
TEST_F(InternalDocumentTest, HistoryOnlyKeepsTheGivenNumberAndPostsNothing) {
  interni_doklad before(context);
  fill(before);
  ASSERT_TRUE(before.zapispohledavku()) << before.result().popischyby;
  const Text first = *before.result().number_text();
  session.close_all();
  auto close_month = [&](bool closed) {
    Table& states = open_as_host("stav_sys", Buffering::none);
    if (closed) {
      Row skl = states.append();
      states.set(skl, stav_sys::subsystem, "SKL");
      states.set(skl, stav_sys::uzav_mesic, Date::ymd(2024, 3, 1));
    } else {
      for (Row row : states.all().all()) states.remove(row);
    }
    session.close("stav_sys");
  };
  close_month(true);

  interni_doklad doc(context);
  fill(doc);
  doc.state._nezapsat = true;
  doc.state.in._cast_cel = Decimal(1);  // a stated total that strict checks would refuse
  WriteArguments args;
  args.cis_opr_fa = Text("ID2400007 ");
  ASSERT_TRUE(doc.zapispohledavku(args)) << doc.result().kodchyby << " " << doc.result().popischyby;
  EXPECT_FALSE(doc.state.common.kontrol);
  EXPECT_EQ(*doc.result().number_text(), "ID2400007");
  const std::vector<Row> headers = cursor("cfi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::cis_fak]), "ID2400007");
  EXPECT_EQ(headers[0][fi_hlav::dat_ucto], Date::ymd(2024, 3, 1));
  EXPECT_EQ(stored_rows("uc_hlav"), 1u);  // the first document's posting alone
  expect_no_invoice_records();
  session.close_all();

  // No number of the series was used: the next document takes the one after the first.
  close_month(false);
  interni_doklad next(context);
  fill(next);
  ASSERT_TRUE(next.zapispohledavku()) << next.result().kodchyby << " " << next.result().popischyby;
  const Text second = *next.result().number_text();
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(std::stoll(second.substr(4)), std::stoll(first.substr(4)) + 1) << first << " " << second;
}

// One labour line under each VAT mode: the row's price, base and VAT follow the mode, and the
// posting balances under the final number (worked out as for the invoice: 1250 VAT included holds
// 217.00 by the coefficient 0.1736, 1210 holds 210 by the Slovak coefficient and through its base).
TEST_F(InternalDocumentTest, EachVatModeIsPostedBalanced) {
  struct Case {
    Int mode;
    int quantity;
    const char* price;
    const char* unit_price;
    const char* base;
    const char* vat;
  };
  const Case cases[] = {{0, 2, "500", "500", "1000", "210"},    {-2, 2, "500", "500", "1000", "210"},
                        {-1, 1, "1250", "1033", "1033", "217"}, {1, 2, "605", "500", "1000", "210"},
                        {5, 1, "1250", "1033", "1033", "217"},  {6, 1, "1210", "1000", "1000", "210"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    interni_doklad doc(context);
    fill(doc);
    InvoiceLine& line = doc.state._polozky.front();
    doc.state.in._druh_vyp_dph = c.mode;
    line.quantity = Decimal(c.quantity);
    line.unit_price = Decimal::from_text(c.price);
    if (c.mode == -2) line.vat_amount = Decimal(210);
    const Decimal base = Decimal::from_text(c.base), vat = Decimal::from_text(c.vat);
    doc.state.in._dph_zak_z = base;
    doc.state.in._dph_zak_d = vat;
    doc.state.in._cast_cel = base + vat;
    ASSERT_TRUE(doc.zapispohledavku()) << doc.result().kodchyby << " " << doc.result().popischyby;
    const std::vector<Row> rows = cursor("cfi_radky");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal::from_text(c.unit_price));
    EXPECT_EQ(rows[0][fi_radky::cast_b_d], base);
    EXPECT_EQ(rows[0][fi_radky::cast_dph], vat);
    const Text number = *doc.result().number_text();
    Decimal debit, credit;
    for (const Row& l : stored("uc_radky")) {
      EXPECT_FALSE(text::starts_with(text::trim(l[uc_radky::cis_dok]), "New"));
      if (text::trim(l[uc_radky::cis_dok]) != number) continue;
      (text::trim(l[uc_radky::strana]) == "M" ? debit : credit) += l[uc_radky::castka];
    }
    EXPECT_FALSE(debit.is_zero());
    EXPECT_EQ(debit, credit);
    expect_no_invoice_records();
    session.close_all();
  }
}

// A write left open for the caller is ended through the object the host made by name: true
// stores the journal, false takes it back.
TEST_F(InternalDocumentTest, TheCallerEndsAWriteLeftOpenThroughTheObject) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    const std::size_t before = stored_rows("uc_hlav");
    std::unique_ptr<interni_doklad> doc = host.registry.create_as<interni_doklad>("interni_doklad", context);
    ASSERT_NE(doc, nullptr);
    fill(*doc);
    doc->state.in._end_my_trans = true;
    EXPECT_TRUE(doc->zapispohledavku()) << doc->result().popischyby;
    EXPECT_EQ(connections.level(), 1);
    doc->_zapis_trans(keep);
    EXPECT_EQ(connections.level(), 0);
    EXPECT_EQ(stored_rows("uc_hlav"), before + (keep ? 1 : 0));
    session.close_all();
  }
}

}  // namespace
}  // namespace dilna::testing
