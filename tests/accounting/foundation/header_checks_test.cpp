// The input defaults and the header validation of an invoice and a cash document, on the sample
// workshop's tables: each refusal with its code and text, and nothing stored by any of them.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/header_checks.h"
#include "accounting/foundation/input_defaults.h"
#include "devhost/numbering.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// Shared ground for the invoice and cash header tests. The helpers store the code-list rows and
// closed months a check looks up, and each closes its table again, so the document under test
// opens its tables itself.
class HeaderChecksTest : public AccountingTest {
 protected:
  // The service must be in host.tc before a header is checked, because check() gets its numbering
  // object through host.tc. The host receives a plain pointer; the fixture's unique_ptr owns the
  // service.
  HeaderChecksTest() {
    numbering_service = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering_service.get();
  }

  // A valid invoice header of the sample workshop.
  void fill(InvoiceInputs& in) {
    // A complete tax document, so a test can spoil one value and know that the refusal comes from
    // it. Application 106 and operation 0 are the pair that tests store in list 202 as code "106"
    // with hod1 "0". Issue date and tax date are equal, and a test that needs them in different
    // months moves one of them.
    in._dan_udaj = "D";
    in._dat_pr_od = Date::ymd(2024, 3, 15);
    in._dat_zd_pl = Date::ymd(2024, 3, 15);
    in._cislo_fak = devhost::sample_series::invoices;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._id_organ = devhost::sample_customer::company;
    in._zp_platby = "P";
    in._zakazka = "Z000123";
  }

  // Appends one row per call, so the order of the calls is the stored order, which decides the
  // month when a subsystem has several rows.
  void close_month(std::string_view subsystem, Date month) {
    Table& state = open_as_host("stav_sys", Buffering::none);
    Row row = state.append();
    state.set(row, stav_sys::subsystem, Text(subsystem));
    state.set(row, stav_sys::uzav_mesic, month);
    session.close("stav_sys");
  }

  // The values are set by column name, because each list gives its hod columns its own use.
  // Columns that are not named keep what append() gave them.
  void add_code_row(Int list, const Text& code, const std::vector<std::pair<std::string, Text>>& values) {
    Table& lists = open_as_host("ci_polo", Buffering::none);
    Row row = lists.append();
    lists.set(row, ci_polo::cislo_ci, list);
    lists.set(row, ci_polo::cislo_po, code);
    for (const auto& [name, value] : values) lists.set_value(row, name, Value(value));
    session.close("ci_polo");
  }

  // Clears the error code first, so the code read afterwards belongs to this check and not to an
  // earlier step. The invoice's header check also takes a numbering object, which is fetched anew
  // for each call; the cash check has no such argument.
  bool check(pohledavka& invoice) {
    auto numbering = host.tc.DoklRady_Cislovac(session);
    invoice.state.common.result.kodchyby = 0;
    return poc_kont_hlav(context, invoice.state, *numbering);
  }

  // Kept as the concrete type so that a test can script a failure of the service. It owns the
  // object host.tc.numbering points to.
  std::unique_ptr<devhost::SeriesNumbering> numbering_service;
};

// The inputs mix values out of range, values to be kept and values left unset, so one run shows
// the three treatments: correction, no change and default.
TEST_F(HeaderChecksTest, InvoiceDefaultsFillWhatIsMissingAndBringValuesIntoRange) {
  add_code_row(205, "F1", {{"hod10", " F "}});
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  InvoiceInputs& in = invoice.state.in;
  // 9 is out of range and falls back to 2. The range reaches at least to 5, which the next test
  // shows being kept; in the same way _zaok_dph falls back from 3 but keeps -1.
  in._zaok = 9;
  in._zaok_dph = 3;
  in._zp_zaok_dph = 0;
  in._zp_vyp_dph = 7;
  // Type "I" is remembered in typ_fak_I while _typ_fak itself becomes "F", so code that needs the
  // original type must read typ_fak_I.
  in._typ_fak = "I";
  // The leading blank makes this no allowed value and it is emptied; "EU" without the blank is
  // kept in the next test.
  in._typ_zah_fak = " EU";
  in._stredisko = "0";
  // A given base stays at 5, while _dph_sni_baz, which is not set here, becomes zero.
  in._dph_zak_baz = Decimal(5);
  in._fak_text2 = "text";
  in._protokol = 1;
  // A leftover ID from an earlier document must not survive: pocat_kontrol sets it back to 0 on
  // success and to -1 when it refuses.
  invoice.state.common.result.noveID = 77;
  ASSERT_TRUE(pocat_kontrol(context, invoice.state));
  EXPECT_EQ(in._zaok, 2);
  EXPECT_EQ(in._zaok_dph, host.tc.idph_desm);
  EXPECT_EQ(in._zp_zaok_dph, host.tc.idph_zaok);
  EXPECT_EQ(in._zp_vyp_dph, host.tc.idph_tcal);
  EXPECT_EQ(in.typ_fak_I, "I");
  EXPECT_EQ(in._typ_fak, "F");
  EXPECT_EQ(in._typ_zah_fak, "");
  EXPECT_EQ(in._stredisko, " ");
  EXPECT_EQ(in._dph_zak_baz, Decimal(5));
  EXPECT_EQ(in._dph_sni_baz, Decimal());
  EXPECT_EQ(in._fak_text2, "text");
  EXPECT_EQ(in._fak_text3, "");
  EXPECT_EQ(in._cis_u_plat, " ");
  EXPECT_EQ(in._tisk_eet_rezim, "Běžný");
  EXPECT_EQ(in._eet_timeout, 3000);
  EXPECT_EQ(in._id_aplikace, 106);
  EXPECT_EQ(in._protokol_file, host.tc.cfn_dblsystemservice + "NuvelLibsF.txt");
  EXPECT_EQ(invoice.state.common.result.noveID, 0);
  EXPECT_TRUE(in._ucto_typ);
  EXPECT_FALSE(in._ucto_plat);
  // pocat_kontrol leaves fi_hlav as the selected table, which counts for code that works on the
  // current selection.
  EXPECT_EQ(session.selected_alias(), "fi_hlav");
  invoice.konec_lokal(false);
}

// "X" is unknown and turns into "F" in both fields, while "Z" and "R" pass unchanged into both.
// Compare "I" in the test above, where the two fields differ.
TEST_F(HeaderChecksTest, InvoiceTypesAndRangesKeepTheirAllowedValues) {
  struct Case {
    Text type;
    Text stored;
    Text seen;
  };
  for (const Case& c : {Case{"Z", "Z", "Z"}, Case{"X", "F", "F"}, Case{"R", "R", "R"}}) {
    InvoiceState state;
    state.in._typ_fak = c.type;
    state.in._zaok = 5;
    state.in._zaok_dph = -1;
    state.in._typ_zah_fak = "EU";
    // The result is ignored because zacatek() was not called.
    pocat_kontrol(context, state);  // the tables are not open: defaults are still applied
    EXPECT_EQ(state.in.typ_fak_I, c.stored);
    EXPECT_EQ(state.in._typ_fak, c.seen);
    EXPECT_EQ(state.in._zaok, 5);
    EXPECT_EQ(state.in._zaok_dph, -1);
    EXPECT_EQ(state.in._typ_zah_fak, "EU");
  }
}

// Closing one needed table is enough for a refusal with code 99. The defaults are filled in before
// the tables are checked, so _uhrada has its "N" although the call fails.
TEST_F(HeaderChecksTest, InvoiceDefaultsRefuseWhenATableIsMissing) {
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  session.close("fi_karty");
  EXPECT_FALSE(pocat_kontrol(context, invoice.state));
  const DocumentResult& r = invoice.result();
  EXPECT_EQ(r.kodchyby, 99);
  EXPECT_EQ(r.popischyby, "Nejsou otevřeny všechny soubory");
  EXPECT_EQ(r.noveID, -1);
  EXPECT_EQ(invoice.state.in._uhrada, "N");  // the defaults are in place
  invoice.konec_lokal(false);
}

// Centre "0" stays "0" here but becomes a blank on an invoice; a missing application ID becomes 0
// instead of 106, and the EET timeout is 5000 instead of 3000. An unknown document type falls back
// to "F" in both. The call succeeds although the test has not started a document with zacatek().
TEST_F(HeaderChecksTest, CashDefaultsDifferFromTheInvoice) {
  CashState cash;
  cash.in._stredisko = "0";
  cash.in._evc_dok = "EV1";
  cash.in._typ_dok = "Q";
  cash.in._warning = "earlier";
  EXPECT_TRUE(pocat_kontrol(context, cash));
  EXPECT_EQ(cash.in._stredisko, "0");
  EXPECT_EQ(cash.in._evc_dok, "EV1");
  EXPECT_EQ(cash.in._typ_dok, "F");
  EXPECT_EQ(cash.in._id_aplikace, 0);
  EXPECT_EQ(cash.in._smer_k_ban, "");
  EXPECT_EQ(cash.in._eet_timeout, 5000);
  EXPECT_EQ(cash.in._zaok_zalohy, Decimal());
  EXPECT_EQ(cash.in._warning, "earlier");
  EXPECT_FALSE(cash.in._cast_cel);  // the header check refuses a missing total
}

// Follows the constant symbol through two lists: row "106" of list 202 names kind "KS" in hod2,
// and row "KS" of list 201 holds " 0308 " in hod3, which arrives trimmed as "0308". The accounting
// date is the first day of the tax date's month, so 15 March gives 1 March.
TEST_F(HeaderChecksTest, AValidInvoiceHeaderPassesAndSettlesItsMonthAndSymbol) {
  add_code_row(201, "KS", {{"hod3", " 0308 "}});
  add_code_row(202, "106", {{"hod1", "0"}, {"hod2", "KS"}, {"hod6", "Z0"}});
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  // Strict checks are needed for the lookup in list 202; without them the constant symbol would
  // stay empty.
  invoice.state.common.kontrol = true;
  fill(invoice.state.in);
  pocat_kontrol(context, invoice.state);
  EXPECT_TRUE(check(invoice)) << invoice.result().popischyby;
  EXPECT_EQ(invoice.state.in._dat_ucto, Date::ymd(2024, 3, 1));
  EXPECT_EQ(invoice.state.in._konst_sym, "0308");
  invoice.konec_lokal(false);
}

// The closed month is that of the first row of the subsystem in stored order; a subsystem
// without a row has no closed month.
TEST_F(HeaderChecksTest, TheClosedMonthIsTheFirstRowOfTheSubsystem) {
  // The SKL row is stored first and carries the latest month, so a search that ignored the
  // subsystem would give April for VYF. Of the two VYF rows the earlier stored one counts,
  // February, even though March is later.
  close_month("SKL", Date::ymd(2024, 4, 1));
  close_month("VYF", Date::ymd(2024, 2, 1));
  close_month("VYF", Date::ymd(2024, 3, 1));
  const Table& states = open_as_host("stav_sys", Buffering::none);
  EXPECT_EQ(last_closed_month(states, "VYF"), Date::ymd(2024, 2, 1));
  EXPECT_EQ(last_closed_month(states, "SKL"), Date::ymd(2024, 4, 1));
  EXPECT_EQ(last_closed_month(states, "POK"), std::nullopt);
  session.close("stav_sys");
}

// Each case spoils one point of a valid header. The last changes nothing and fails through the
// stored row alone, whose kind "XX" is in no list of receivable kinds.
TEST_F(HeaderChecksTest, InvoiceRefusalsCarryTheirCodesAndTexts) {
  add_code_row(202, "106", {{"hod1", "0"}, {"hod2", "XX"}, {"hod6", "Z0"}});
  // The closed month is stored here as its last day. 10 February is refused, and the 15 March of
  // the valid header lies after it.
  close_month("VYF", Date::ymd(2024, 2, 29));
  struct Case {
    const char* what;
    std::function<void(InvoiceInputs&)> change;
    Int code;
    std::string text;
  };
  // The text for a missing application row is put together from the header's own numbers,
  // application 300 and operation 0, between fixed pieces of text.
  const Case cases[] = {
      {"no tax flag", [](InvoiceInputs& in) { in._dan_udaj.reset(); }, 10, host.texts.PS("NUV13")},
      {"unknown tax flag", [](InvoiceInputs& in) { in._dan_udaj = "X"; }, 11, host.texts.PS("NUV14")},
      {"no issue date", [](InvoiceInputs& in) { in._dat_pr_od = Date(); }, 25, host.texts.PS("NUV50")},
      {"empty tax date", [](InvoiceInputs& in) { in._dat_zd_pl = Date(); }, 8, host.texts.PS("NUV16")},
      {"closed month", [](InvoiceInputs& in) { in._dat_zd_pl = Date::ymd(2024, 2, 10); }, 7, host.texts.PS("NUV16")},
      {"non-tax in closed month",
       [](InvoiceInputs& in) {
         // For a non-tax document the issue date decides, not the tax date: the tax date is still
         // 15 March here, yet the issue date of 1 February is refused, with code 9 instead of 7.
         in._dan_udaj = "N";
         in._dat_pr_od = Date::ymd(2024, 2, 1);
       },
       9, host.texts.PS("NUV17")},
      {"no series", [](InvoiceInputs& in) { in._cislo_fak.reset(); }, 12, host.texts.PS("NUV18")},
      {"no operation", [](InvoiceInputs& in) { in._id_operace.reset(); }, 15, host.texts.PS("NUV22")},
      {"no application row", [](InvoiceInputs& in) { in._id_aplikace = 300; }, 16,
       host.texts.PS("NUV23") + "300" + host.texts.PS("NUV26") + "0" + host.texts.PS("NUV25")},
      {"unknown receivable kind", [](InvoiceInputs&) {}, 17, host.texts.PS("NUV27") + "XX" + host.texts.PS("NUV28")},
  };
  for (const Case& c : cases) {
    pohledavka invoice(context);
    ASSERT_TRUE(invoice.zacatek());
    invoice.state.common.kontrol = true;
    fill(invoice.state.in);
    pocat_kontrol(context, invoice.state);
    // The change comes after pocat_kontrol, so its defaults cannot refill or correct the spoiled
    // value before the header check sees it.
    c.change(invoice.state.in);
    EXPECT_FALSE(check(invoice)) << c.what;
    EXPECT_EQ(invoice.result().kodchyby, c.code) << c.what;
    EXPECT_EQ(invoice.result().popischyby, c.text) << c.what;
    // -1 says that no line is at fault, since the header itself was refused, and that no document
    // ID was given out.
    EXPECT_EQ(invoice.result().radekchyby, -1);
    EXPECT_EQ(invoice.result().noveID, -1);
    invoice.konec_lokal(false);
  }
  // Counted once after the loop, so it covers all the cases together.
  EXPECT_EQ(stored_rows("fi_hlav"), 0u);
}

// An unknown payment mode and an unknown way of computing VAT share code 24, so a caller can tell
// them apart by the text alone. That is why the text is compared as well as the code.
TEST_F(HeaderChecksTest, InvoiceRefusalsOfPaymentModeAndLeasing) {
  add_code_row(202, "106", {{"hod1", "0"}, {"hod2", "FV"}, {"hod6", "Z0"}});
  struct Case {
    std::function<void(InvoiceInputs&)> change;
    Int code;
    std::string text;
  };
  const Case cases[] = {
      {[](InvoiceInputs& in) { in._zp_platby.reset(); }, 23, host.texts.PS("NUV33")},
      {[](InvoiceInputs& in) { in._zp_platby = "Q"; }, 24, host.texts.PS("NUV34")},
      {[](InvoiceInputs& in) { in._druh_vyp_dph = 3; }, 24, "Neznámý příznak Druhu výpočtu DPH."},
      {[](InvoiceInputs& in) { in._leasing = 1; }, 29, "U leasingové faktury je povinné vyplnit ID konečného příjmce."},
  };
  for (const Case& c : cases) {
    pohledavka invoice(context);
    ASSERT_TRUE(invoice.zacatek());
    invoice.state.common.kontrol = true;
    fill(invoice.state.in);
    pocat_kontrol(context, invoice.state);
    c.change(invoice.state.in);
    EXPECT_FALSE(check(invoice));
    EXPECT_EQ(invoice.result().kodchyby, c.code);
    EXPECT_EQ(invoice.result().popischyby, c.text);
    invoice.konec_lokal(false);
  }
}

// The same gaps that give codes 10, 23 and 16 under strict checks pass here: a missing tax flag
// becomes "D", a missing payment mode "P", and application 300 is accepted without a row.
TEST_F(HeaderChecksTest, WithoutStrictChecksMissingValuesGetDefaultsAndAreNotLookedUp) {
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  fill(invoice.state.in);
  invoice.state.in._dan_udaj.reset();
  invoice.state.in._zp_platby.reset();
  invoice.state.in._id_aplikace = 300;  // no list-202 row: not looked up without strict checks
  pocat_kontrol(context, invoice.state);
  EXPECT_TRUE(check(invoice)) << invoice.result().popischyby;
  EXPECT_EQ(invoice.state.in._dan_udaj, "D");
  EXPECT_EQ(invoice.state.in._zp_platby, "P");
  EXPECT_EQ(invoice.state.in._druh_vyp_dph, 0);
  EXPECT_EQ(invoice.state.in._konst_sym, "");  // no receivable kind was looked up
  invoice.konec_lokal(false);
}

// Row "107" is stored for operation 9 while the header asks for 0. A row for the application
// exists, so this is no refusal with code 16, and its kind "XX" is not followed either, which
// would give code 17.
TEST_F(HeaderChecksTest, UnderStrictChecksAnApplicationRowWithoutOperationPassesAndPaymentNPasses) {
  add_code_row(202, "107", {{"hod1", "9"}, {"hod2", "XX"}});
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  invoice.state.common.kontrol = true;
  fill(invoice.state.in);
  invoice.state.in._id_aplikace = 107;
  invoice.state.in._zp_platby = "N";
  pocat_kontrol(context, invoice.state);
  EXPECT_TRUE(check(invoice)) << invoice.result().popischyby;
  invoice.konec_lokal(false);
}

// The failure is queued before check() asks the service for the series. The document's text starts
// with the service's own message and adds its own ending, so the user sees the cause; the middle
// part is left open by this test.
TEST_F(HeaderChecksTest, ARefusedSeriesNamesTheServiceMessage) {
  numbering_service->script().push({.kind = devhost::ScriptedNumber::Kind::failure, .message = "Řada je zamčena"});
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  fill(invoice.state.in);
  pocat_kontrol(context, invoice.state);
  EXPECT_FALSE(check(invoice));
  EXPECT_EQ(invoice.result().kodchyby, 13);
  EXPECT_TRUE(invoice.result().popischyby.starts_with("Řada je zamčena; "));
  EXPECT_TRUE(invoice.result().popischyby.ends_with("; 1" + host.texts.PS("NUV20")));
  invoice.konec_lokal(false);
}

// ---- The cash document.

class CashHeaderTest : public HeaderChecksTest {
 protected:
  // Hides the fill() of the base class, so tests of this fixture reach the cash version by its
  // plain name. The total of 500.004 is not a whole number of hundredths on purpose: the header
  // check has to settle it at 500.
  void fill(CashInputs& in) {
    in._datum = Date::ymd(2024, 3, 15);
    in._id_aplikace = 106;
    in._id_operace = 1;
    in._druh_platby = "P";
    in._cast_cel = Decimal::from_text("500.004");
    in._dan_udaj = "D";
  }

  // An issued invoice of 500.00 whose open item shows `open` still unpaid.
  void open_item(Int invoice_id, Decimal open) {
    // Stores two rows for the same invoice. With `open` 300 the first has 500 - 300 = 200 paid.
    // The second is appended later but dated earlier and shows 900 with nothing paid; if it were
    // taken by mistake, a payment of 500 would fit into the rest and no question would come.
    Table& pairing = open_as_host("fi_parov", Buffering::none);
    Row first = pairing.append();
    pairing.set(first, fi_parov::id_doklad_1, invoice_id);
    pairing.set(first, fi_parov::subsystem_1, "VYF");
    pairing.set(first, fi_parov::castka, Decimal(500));
    pairing.set(first, fi_parov::splaceno, Decimal(500) - open);
    pairing.set(first, fi_parov::datum_2, Date::ymd(2024, 3, 10));
    Row older = pairing.append();
    pairing.set(older, fi_parov::id_doklad_1, invoice_id);
    pairing.set(older, fi_parov::subsystem_1, "VYF");
    pairing.set(older, fi_parov::castka, Decimal(900));
    pairing.set(older, fi_parov::datum_2, Date::ymd(2024, 3, 1));
    session.close("fi_parov");
  }

  // Applies `change` after zacatek() and closes the document before it returns, so callers read
  // result and state from the closed object. It makes no pocat_kontrol call of its own, so the
  // header check gets the inputs without that step here. It returns a value, and therefore uses
  // EXPECT_TRUE: the ASSERT macros of GoogleTest work in void functions only.
  Int run(pokladna& cash, const std::function<void(CashInputs&)>& change = {}) {
    EXPECT_TRUE(cash.zacatek());
    if (change) change(cash.state.in);
    cash.state.common.result.kodchyby = 0;
    poc_kont_hlav(context, cash.state);
    const Int code = cash.result().kodchyby;
    cash.konec_lokal(false);
    return code;
  }
};

TEST_F(CashHeaderTest, CashRefusalsCarryTheirCodesAndTexts) {
  // Stored as the first day of February, yet 28 February is refused below: the whole month is
  // closed, whichever of its days is stored.
  close_month("POK", Date::ymd(2024, 2, 1));
  struct Case {
    std::function<void(CashInputs&)> change;
    Int code;
    std::string_view text;
  };
  const Case cases[] = {
      {[](CashInputs& in) { in._druh_vyp_dph = 3; }, 24, "Neznámý příznak Druhu výpočtu DPH."},
      {[](CashInputs& in) { in._datum.reset(); }, 101, "Není vyplněno datum pokladního dokladu."},
      {[](CashInputs& in) { in._datum = Date::ymd(2024, 2, 28); }, 102,
       "Nelze zapsat pokladní doklad do uzavřeného účetního měsíce s tímto Datumem."},
      {[](CashInputs& in) { in._id_aplikace.reset(); }, 14, "Není vyplněno ID volající aplikace."},
      {[](CashInputs& in) { in._id_operace.reset(); }, 15, "Není vyplněno ID operace z volající Aplikace."},
      {[](CashInputs& in) { in._druh_platby.reset(); }, 106,
       "Není vyplněn Druh pokladního dokladu. V=výdajový, P=příjmový."},
      {[](CashInputs& in) { in._druh_platby = "X"; }, 107,
       "Není vyplněn korektní Druh pokladního dokladu. V=výdajový, P=příjmový."},
      {[](CashInputs& in) { in._cast_cel.reset(); }, 110, "Není vyplněna Celková částka pokladního dokladu."},
      {[](CashInputs& in) { in._dan_udaj.reset(); }, 10, "Není vyplněna příznak daňového údaje."},
      {[](CashInputs& in) { in._id_uhraditfa = 4711; }, 152,
       "Pokladní doklad pro hotovostní úhradu musí být Nedaňového typu."},
      {[](CashInputs& in) {
         // Paying an invoice needs a non-tax document. The case before keeps "D" and stops at 152;
         // with "N" the check goes on to look for the invoice and finds none, hence 150.
         in._id_uhraditfa = 4711;
         in._dan_udaj = "N";
       },
       150, "Nenalezena faktura s ID [4711] pro hotovostní úhradu."},
  };
  for (const Case& c : cases) {
    pokladna cash(context);
    cash.state.common.kontrol = true;
    fill(cash.state.in);
    EXPECT_EQ(run(cash, c.change), c.code) << c.text;
    EXPECT_EQ(cash.result().popischyby, c.text);
    EXPECT_EQ(cash.result().noveID, -1);
  }
}

// A missing tax flag is derived from the total of 500. A zero-rate base of 500 covers all of it
// and gives "N"; a base of 80 leaves a taxed part and gives "D". A given "N" works the other way:
// the base of 80 is replaced by the whole total.
TEST_F(CashHeaderTest, APassingCashHeaderSettlesItsValues) {
  close_month("POK", Date::ymd(2024, 3, 1));
  struct Case {
    std::optional<Text> tax_flag;
    Decimal zero_base;
    Text settled_flag;
    Decimal settled_base;
  };
  for (const Case& c :
       {Case{std::nullopt, Decimal(500), "N", Decimal(500)}, Case{std::nullopt, Decimal(80), "D", Decimal(80)},
        Case{Text("N"), Decimal(80), "N", Decimal(500)}}) {
    pokladna cash(context);  // without strict checks the closed month does not refuse
    fill(cash.state.in);
    cash.state.in._dan_udaj = c.tax_flag;
    cash.state.in._dph_bez_z = c.zero_base;
    cash.state.in._druh_vyp_dph.reset();
    EXPECT_EQ(run(cash), 0) << cash.result().popischyby;
    EXPECT_EQ(cash.state.in._dat_ucto, Date::ymd(2024, 3, 1));
    EXPECT_EQ(cash.state.in._cast_cel, Decimal(500));
    EXPECT_EQ(cash.state.in._druh_vyp_dph, 0);
    EXPECT_EQ(cash.state.in._dan_udaj, c.settled_flag);
    EXPECT_EQ(cash.state.in._dph_bez_z, c.settled_base);
  }
}

// The payment of 500 exceeds the unpaid 300. The answer "no" turns into refusal 151 and "yes" lets
// the header pass. The question comes even in silent mode, because it decides about money and has
// no default.
TEST_F(CashHeaderTest, PayingMoreThanTheUnpaidRestAsksTheUser) {
  open_item(4711, Decimal(300));
  for (int answer : {box_answer::no, box_answer::yes}) {
    host.ui.answer(answer);
    pokladna cash(context);
    fill(cash.state.in);
    cash.state.in._id_uhraditfa = 4711;
    cash.state.in._dan_udaj = "N";
    cash.state.common.tichy_chod = true;  // asked all the same
    EXPECT_EQ(run(cash), answer == box_answer::yes ? 0 : 151);
  }
  // Both runs share one host, so the boxes add up to one for each answer.
  ASSERT_EQ(host.ui.boxes().size(), 2u);
  EXPECT_EQ(host.ui.boxes()[0].title, "úhrada faktury");
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::yes_no | box_style::question_icon);
}

// With nothing left to pay the item is still found: the result is the question and its 151, not
// the 150 of an unknown invoice.
TEST_F(CashHeaderTest, AFullyPaidInvoiceAsksBeforeASecondPayment) {
  open_item(4711, Decimal());
  host.ui.answer(box_answer::no);
  pokladna cash(context);
  fill(cash.state.in);
  cash.state.in._id_uhraditfa = 4711;
  cash.state.in._dan_udaj = "N";
  EXPECT_EQ(run(cash), 151);
}

// The limit itself: paying 500 of an unpaid 500 is not too much.
TEST_F(CashHeaderTest, APaymentWithinTheUnpaidRestAsksNothing) {
  open_item(4711, Decimal(500));
  pokladna cash(context);
  fill(cash.state.in);
  cash.state.in._cast_cel = Decimal(500);
  cash.state.in._id_uhraditfa = 4711;
  cash.state.in._dan_udaj = "N";
  EXPECT_EQ(run(cash), 0);
  EXPECT_TRUE(host.ui.boxes().empty());
}

}  // namespace
}  // namespace dilna::testing
