/*
 * Checks the loaders that fill goApp: ini flags, brand and identity records, currencies, dealer
 * numbers, the operations classifier and a user's own settings. A test changes the host's
 * settings, a table or the ini file, calls the loader and compares what goApp then holds. Failures
 * are staged mainly by a data root that does not exist or by a second session holding a table
 * exclusively; the result is then a blank, a default or no value. The brand tests call
 * _cfn_data_nastav after changing the root, while the loaders of currencies, dealers and
 * operations take the new root without it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "application/app_serw.h"
#include "sample_company.h"
#include "schema/code_lists.h"
#include "schema/settings.h"

namespace dilna::testing {
namespace {

// Both cfn_tcdisk and cfl_tcdisk point at one folder, so the network loader and the local one read
// the same HOXA.INI. They are set after goApp is built, which works because the loaders look at
// them when called.
class Loaders : public SampleCompany {
 protected:
  Loaders() {
    site = host.folder.path() / "site";
    std::filesystem::create_directories(site);
    host.tc.cfn_tcdisk = site.string() + "/";
    host.tc.cfl_tcdisk = site.string() + "/";
  }
  // Replaces the whole file. Binary mode keeps the line ends as the case wrote them, and the
  // temporary stream closes with the statement, before a loader reads.
  void write_ini(const std::string& text) { std::ofstream(site / "HOXA.INI", std::ios::binary) << text; }

  std::filesystem::path site;
  app_serw goApp{context()};
};

TEST_F(Loaders, SiteIniKeysCountAnywhereInTheText) {
  struct Case {
    const char* ini;
    int tirvak, volny_vydej, orvik;
    bool marketing;
  };
  // For the numeric flags it is enough that the key occurs, in either case: SKLADPNEU2=1 and even
  // skladpneu=0 give 1. Marketing is stricter: the word must start a line and be followed by a
  // digit, so the leading space, the X and the bare word of the fourth case all fail.
  const Case cases[] = {
      {"; skladpneu=0 in a comment still counts\n", 1, 0, 0, false},
      {"SKLADPNEU2=1\nSimpleDistribution=1\n", 1, 1, 0, false},
      {"ORVIK_POZICE=1\r\nMARKETING1=x\r\n", 0, 0, 1, true},
      {" MARKETING1=x\nMARKETINGX=1\nMARKETING\n", 0, 0, 0, false},
      {"", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // A reload does not clear lViceMarketingu, so a shared goApp would carry true from the third
    // case into the fourth.
    app_serw fresh(context());
    write_ini(c.ini);
    fresh.nacti_sitovy_hoxa_ini(context());
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(fresh.flags.iTirvak, c.tirvak);
    EXPECT_EQ(fresh.flags.iVolnyVydej, c.volny_vydej);
    EXPECT_EQ(fresh.flags.iOrvik_pozice, c.orvik);
    EXPECT_EQ(fresh.flags.lViceMarketingu, c.marketing);
  }
}

TEST_F(Loaders, SiteIniFlagsAreRebuiltButMarketingStays) {
  write_ini("SKLADPNEU\nMARKETING2=a\n");
  goApp.nacti_sitovy_hoxa_ini(context());
  EXPECT_EQ(goApp.flags.cHoxa_ini_sit, "SKLADPNEU\nMARKETING2=A\n");
  // A missing file is no error: the flag returns to 0 and the stored text, which is kept in
  // capitals, becomes empty.
  std::filesystem::remove(site / "HOXA.INI");
  goApp.nacti_sitovy_hoxa_ini(context());
  EXPECT_EQ(goApp.flags.iTirvak, 0);
  EXPECT_EQ(goApp.flags.cHoxa_ini_sit, "");
  EXPECT_TRUE(goApp.flags.lViceMarketingu);
  EXPECT_TRUE(recorded_errors().empty());
}

TEST_F(Loaders, LocalIniSwitchesAutomaticReturns) {
  write_ini("[x]\nnavraty_automat=1\n");
  goApp.nacti_lokalni_hoxa_ini(context());
  EXPECT_EQ(goApp.flags.iNavratyAutomat, 1);
  write_ini("[x]\n");
  goApp.nacti_lokalni_hoxa_ini(context());
  EXPECT_EQ(goApp.flags.iNavratyAutomat, 0);
}

TEST_F(Loaders, BrandRecordsOfTheSampleCompany) {
  goApp._cfn_data_nastav(context());
  goApp._naplnobjektyznacek(context());
  // Brand numbers are padded to three digits and each is followed by a comma; the same three
  // digits end the goSet names.
  EXPECT_EQ(goApp.brands._znacpodpory, "016,400,");
  const Record* skoda = goApp.brands.find("goSet016");
  ASSERT_NE(skoda, nullptr);
  EXPECT_EQ((*skoda)[nast_znacky::p_saga2], 1);
  EXPECT_NE(goApp.brands.find("goSet400"), nullptr);
  EXPECT_FALSE(goApp.brands.defined("goSet001"));
  ASSERT_TRUE(goApp.brands._system.has_value());
  EXPECT_EQ((*goApp.brands._system)[identtc::worksid], "0421");
  EXPECT_TRUE((*goApp.brands._system)[identtc::cebia]);
  EXPECT_TRUE(host.ui.boxes().empty());
  EXPECT_FALSE(session.is_open("Nast_016"));
}

TEST_F(Loaders, BrandTablesMissingOrWithoutTheCompanysRow) {
  // Brands 28 and 5 without tables, 16 and 400 without a row of company 7.
  host.tc.aZnacPodpory = {"16", "28", "3", "400"};
  host.tc.iZnacPodpory = 4;
  host.tc.oFirma.f_id = 7;
  // Brand 28 gets a table without rows, while brand 3 gets no table.
  session.create(data("028/free/nast_028"), nast_znacky::table, {.alias = "n28"});
  session.close("n28");
  goApp._cfn_data_nastav(context());
  goApp._naplnobjektyznacek(context());
  // A company-keyed table without the company's row holds false, or a blank record where
  // the brand asks for one.
  EXPECT_TRUE(goApp.brands.defined("goSet016"));
  // Defined but not found means that the name holds false: the table was there without a row for
  // company 7.
  EXPECT_EQ(goApp.brands.find("goSet016"), nullptr);
  ASSERT_NE(goApp.brands.find("goSet028"), nullptr);
  EXPECT_EQ((*goApp.brands.find("goSet028"))[nast_znacky::f_id], 0);
  // A missing brand-003 table is silent and leaves no record.
  EXPECT_FALSE(goApp.brands.defined("goSet003"));
  EXPECT_TRUE(host.ui.boxes().empty());
}

TEST_F(Loaders, APerUserRecordKeepsToItsUserEvenWithoutAUserId) {
  // The brand-026 table holds only user 5's row; the host names company 1 and no user.
  host.tc.aZnacPodpory = {"26"};
  host.tc.iZnacPodpory = 1;
  host.tc.oFirma.f_id = 1;
  Table& asa = session.exists(data("026/free/asa"))
                   ? open("026/free/asa", "asa")
                   : session.create(data("026/free/asa"), nast_uzivatele::table, {.alias = "asa"});
  // Clears whatever rows the table holds, so that a dealer found below can come only from user 5's
  // row.
  for (Row row : asa.all().all()) asa.remove(row);
  Row other = asa.append();
  asa.set(other, nast_uzivatele::uzi_id, 5);
  asa.set(other, nast_uzivatele::dealer, Text("CIZI"));
  asa.commit();
  session.close("asa");
  struct Case {
    Int user;
    const char* dealer;
  };
  // Neither 0 nor the unknown user 6 may fall back to another user's row, or CIZI would show up
  // for them.
  const Case cases[] = {{0, ""}, {6, ""}, {5, "CIZI"}};
  goApp._cfn_data_nastav(context());
  for (const Case& c : cases) {
    host.tc.uzi_id = c.user;
    goApp._naplnobjektyznacek(context());
    const Record* record = goApp.brands.find("ASA_NET");
    ASSERT_NE(record, nullptr) << c.user;
    EXPECT_EQ((*record)[nast_uzivatele::dealer], c.dealer) << c.user;
  }
}

TEST_F(Loaders, AMissingBrandTableIsShownWithItsPathAndDropsTheOldRecord) {
  goApp._cfn_data_nastav(context());
  goApp._naplnobjektyznacek(context());
  ASSERT_TRUE(goApp.brands.defined("goSet016"));
  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  // Carries the new root into goApp.paths, from which the path expected in the message is built.
  goApp._cfn_data_nastav(context());
  goApp._naplnobjektyznacek(context());
  EXPECT_FALSE(goApp.brands.defined("goSet016"));
  ASSERT_EQ(host.ui.boxes().size(), 2u);
  const MessageBox& box = host.ui.boxes()[0];
  EXPECT_EQ(box.text, context().goLn.PS("10631885") + "\n" + goApp.paths.cfn_dataroot + "016\\Free\\Nastnora.dbf");
  EXPECT_EQ(box.style, box_style::information_icon);
  EXPECT_EQ(box.timeout, std::chrono::milliseconds(5000));
}

TEST_F(Loaders, TheIdentityRecordDefaultsWithoutItsTable) {
  host.tc.cfn_systemroot = (layout.root / "nosystem").string() + "/";
  host.tc.oFirma.f_ico = " 28456712 ";
  goApp._naplnobjektyznacek(context());
  ASSERT_TRUE(goApp.brands._system.has_value());
  const Record& identity = *goApp.brands._system;
  // Taken from the company's f_ico with the outer spaces cut; the two fields below are blank by
  // their type, false and 0.
  EXPECT_EQ(identity.value("ICO"), Value("28456712"));
  EXPECT_EQ(identity.value("BD000CZ"), Value(false));
  EXPECT_EQ(identity.value("Tech1_ID"), Value(Int{0}));
}

TEST_F(Loaders, CurrenciesOfACzechInstallation) {
  goApp.nacti_meny(context());
  ASSERT_TRUE(goApp.oMeny.has_value());
  const Currencies& m = *goApp.oMeny;
  // CZK in the list is the home currency and is not added twice; EUR comes before USD by me_ord.
  ASSERT_EQ(m.iPocetMen, 3);
  EXPECT_EQ(m.oVlastni[csmeny_f::me_kod], "CZK");
  EXPECT_EQ(m.oVlastni[csmeny_f::me_symbol], "Kč");
  // Index 0 holds the home currency, so the listed ones start at 1.
  EXPECT_EQ(m.aMena[1][csmeny_f::me_kod], "EUR");
  EXPECT_EQ(m.aMena[2][csmeny_f::me_kod], "USD");
  ASSERT_NE(m.find("eur"), nullptr);
  EXPECT_EQ((*m.find("EUR"))[csmeny_f::me_kurz], Decimal::from_text("25.34"));
  EXPECT_EQ((*m.find("EUR"))[csmeny_f::me_nazev], "Euro");
  EXPECT_FALSE(session.is_open("csmeny_f"));

  // A code and a rate passed in replace the rate of that currency alone; USD keeps its own.
  goApp.nacti_meny(context(), Date{}, "EUR", Decimal::from_text("25.5"));
  EXPECT_EQ((*goApp.oMeny->find("EUR"))[csmeny_f::me_kurz], Decimal::from_text("25.5"));
  EXPECT_EQ((*goApp.oMeny->find("USD"))[csmeny_f::me_kurz], Decimal::from_text("23.10"));

  rates.rates.erase("USD");  // a currency without a rate is left out
  goApp.nacti_meny(context());
  EXPECT_EQ(goApp.oMeny->iPocetMen, 2);
  EXPECT_EQ(goApp.oMeny->find("USD"), nullptr);
}

TEST_F(Loaders, ACurrencyListThatCannotBeOpenedLeavesTheHomeCurrency) {
  Connections others;
  DataSession station{others};
  // A session with its own connections acts as another workstation, and its exclusive hold makes
  // goApp's open fail with file_in_use.
  station.open(data("free/csmeny_f"), {.alias = "held", .exclusive = true});
  goApp.nacti_meny(context());
  ASSERT_EQ(goApp.oMeny->iPocetMen, 1);
  EXPECT_EQ(goApp.oMeny->aMena[0][csmeny_f::me_kod], "CZK");
  EXPECT_EQ(goApp.oMeny->find("EUR"), nullptr);
  EXPECT_EQ(goApp.ierror, error_number::file_in_use);
  // Ends the hold, so that the next failure comes from the missing folder and not from the lock.
  station.close_all();

  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  goApp.nacti_meny(context());
  EXPECT_EQ(goApp.oMeny->iPocetMen, 1);
  EXPECT_EQ(goApp.ierror, error_number::file_missing);
  EXPECT_FALSE(session.is_open("csmeny_f"));
}

TEST_F(Loaders, AnIniFileThatCannotBeReadLeavesItsFlagsOff) {
  // Unlike a missing file, a path that exists but cannot be read is an error: the two loaders
  // record one each and store an empty text.
  std::filesystem::create_directories(site / "HOXA.INI");  // a folder where the file should be
  goApp.nacti_sitovy_hoxa_ini(context());
  goApp.nacti_lokalni_hoxa_ini(context());
  EXPECT_EQ(goApp.flags.iTirvak, 0);
  EXPECT_EQ(goApp.flags.cHoxa_ini_sit, "");
  EXPECT_EQ(goApp.flags.iNavratyAutomat, 0);
  EXPECT_EQ(goApp.flags.cHoxa_ini_lokal, "");
  EXPECT_EQ(recorded_errors().size(), 2u);  // each through goApp's error event
}

TEST_F(Loaders, TheSlovakHomeCurrencyFollowsTheEuroDate) {
  host.tc.iNarodSpec = 2;
  host.tc.op_knm2e = true;
  // The second date decides and the day itself counts: with the clock on it the home currency is
  // EUR at rate 1; with the date one day ahead it is still SKK.
  host.tc.a_datDZC = {Date{}, Date::ymd(2024, 3, 15)};  // the clock stands at 15 March 2024
  goApp.nacti_meny(context());
  EXPECT_EQ(goApp.oMeny->oVlastni[csmeny_f::me_kod], "EUR");
  ASSERT_NE(goApp.oMeny->find("EUR"), nullptr);
  EXPECT_EQ((*goApp.oMeny->find("EUR"))[csmeny_f::me_kurz], Decimal(1));
  host.tc.a_datDZC = {Date{}, Date::ymd(2024, 3, 16)};
  goApp.nacti_meny(context());
  EXPECT_EQ(goApp.oMeny->oVlastni[csmeny_f::me_kod], "SKK");
  EXPECT_EQ(goApp.oMeny->oVlastni[csmeny_f::me_nazev], "Slovenská koruna");
}

TEST_F(Loaders, DealerNumbersTakeTheLastWarehouseOfTheBrand) {
  {
    Table& w = open("sklady/sklady", "w");
    Row a = w.append();
    w.set(a, sklady::znacka_id, Int{400});
    w.set(a, sklady::jwsklm, Text("  B2 "));
    // A later warehouse without a number does not replace B2, which is stored without its spaces.
    Row empty = w.append();
    w.set(empty, sklady::znacka_id, Int{400});
    session.close("w");
  }
  host.tc.aZnacPodpory = {"16", "400", "28"};
  host.tc.iZnacPodpory = 3;
  goApp.zjisti_dealerska_cisla(context());
  EXPECT_EQ(goApp.dealers.cDealer(16), "CZ016-0421");
  EXPECT_EQ(goApp.dealers.cDealer(400), "B2");
  EXPECT_EQ(goApp.dealers.cDealer(28), std::string(10, ' '));
  EXPECT_FALSE(session.is_open("sklady"));

  // With the table gone, the number found before is blanked to ten spaces too, and no error is
  // recorded.
  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  goApp.zjisti_dealerska_cisla(context());
  EXPECT_EQ(goApp.dealers.cDealer(16), std::string(10, ' '));
  EXPECT_TRUE(recorded_errors().empty());
}

TEST_F(Loaders, TheOperationsClassifierKeepsEveryRowAndTheLastOfANumber) {
  {
    Table& t = open("servis/ciselnik/tr_oper", "t");
    // Repeats operation 2. The row still counts, which makes 4, but a lookup by number returns
    // this later one.
    Row again = t.append();
    t.set(again, tr_oper::oper_id, Int{2});
    t.set(again, tr_oper::popis, Text("Klempířské práce"));
    session.close("t");
  }
  open("servis/free/zakazky", "selected_before");
  // The loader must leave the selection as it found it; this alias shows whether it does.
  session.select("selected_before");
  ASSERT_TRUE(goApp.napln_tr_oper(context()));
  const OperationsClassifier& c = *goApp.oTridnikOperaci;
  EXPECT_EQ(c.iPocetOperaci, 4);
  ASSERT_NE(c.oOperace(2), nullptr);
  EXPECT_EQ((*c.oOperace(2))[tr_oper::popis], "Klempířské práce");
  EXPECT_EQ((*c.oOperace(1))[tr_oper::kodoperpoz], "SP");
  EXPECT_EQ(c.oOperace(9), nullptr);
  EXPECT_EQ(session.selected_alias(), "selected_before");
  EXPECT_FALSE(session.is_open("tr_oper"));

  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  EXPECT_FALSE(goApp.napln_tr_oper(context()));
  EXPECT_EQ(goApp.oTridnikOperaci->iPocetOperaci, 0);
  ASSERT_EQ(recorded_errors().size(), 1u);
  // The true marks an error recorded quietly, without a dialog.
  EXPECT_EQ(recorded_errors()[0], std::make_pair(error_number::file_missing, true));
}

TEST_F(Loaders, ANewUserGetsASettingsRowFromTheDefaults) {
  host.tc.uzi_id = 5;
  goApp.osobni_nastaveni(context());
  ASSERT_TRUE(goApp.oZakOsna.has_value());
  const Record& own = *goApp.oZakOsna;
  EXPECT_EQ(own[osnaza_f::uzi_id], 5);
  EXPECT_EQ(own[osnaza_f::o_otevzakk], 3);
  EXPECT_EQ(own[osnaza_f::o_dluhuzav], 1);
  EXPECT_EQ(own[osnaza_f::o_nastav], 0b10001);  // bits 0 and 4
  EXPECT_FALSE(session.is_open("osnaza_f"));

  // The row is made once: a changed default does not touch it later.
  {
    // Value 0 for bit 0 clears that bit: user 6 below gets 0b10000 instead of 0b10001, while user
    // 5 already has a row and keeps 0b10001.
    Table& d = open("servis/ciselnik/defset", "d");
    Row row = d.append();
    d.set(row, defset::ds_typ, Int{1});
    d.set(row, defset::property, Text("o_nastav"));
    d.set(row, defset::value, Text("0"));
    d.set(row, defset::bit, Text("0"));
    session.close("d");
  }
  // With this alias closed, the next load has to open the table itself.
  session.close("defset");
  goApp.osobni_nastaveni(context());
  EXPECT_EQ((*goApp.oZakOsna)[osnaza_f::o_nastav], 0b10001);

  // A later default clears the bit of the next new user; a field the table lacks is ignored.
  {
    Table& d = open("servis/ciselnik/defset", "d");
    Row row = d.append();
    d.set(row, defset::ds_typ, Int{1});
    d.set(row, defset::property, Text("o_neni"));
    d.set(row, defset::value, Text("1"));
    Row capitals = d.append();  // a field named in capitals is the same field
    d.set(capitals, defset::ds_typ, Int{1});
    d.set(capitals, defset::property, Text(" O_POHLED "));
    d.set(capitals, defset::value, Text("2"));
    session.close("d");
  }
  session.close("defset");
  host.tc.uzi_id = 6;
  goApp.osobni_nastaveni(context());
  EXPECT_EQ((*goApp.oZakOsna)[osnaza_f::o_nastav], 0b10000);
  EXPECT_EQ((*goApp.oZakOsna)[osnaza_f::o_pohled], 2);
  EXPECT_TRUE(recorded_errors().empty());
}

TEST_F(Loaders, PersonalSettingsWithoutTheirTablesAreFalseOrBlank) {
  Connections others;
  DataSession station{others};
  // A new user's row is built from defset, so holding that table keeps the row for user 8 from
  // being made.
  station.open(data("servis/ciselnik/defset"), {.alias = "defset", .exclusive = true});
  host.tc.uzi_id = 8;
  goApp.osobni_nastaveni(context());
  ASSERT_TRUE(goApp.oZakOsna.has_value());  // the row could not be made: a blank record
  EXPECT_EQ((*goApp.oZakOsna)[osnaza_f::uzi_id], 0);
  EXPECT_TRUE(goApp.oZakOsna->has(osnaza_f::o_nastav));

  std::string error;
  EXPECT_FALSE(goApp.zaloz_uzivatele_osnazak(context(), Int{8}, nullptr, error));
  EXPECT_TRUE(error.starts_with("Konflikt:\r\nP: ")) << error;
  // An alias still open here would stand in the way of the exclusive open that follows.
  session.close("osnaza_f");  // the direct call leaves it open

  station.open(data("servis/free/osnaza_f"), {.alias = "osnaza_f", .exclusive = true});
  goApp.osobni_nastaveni(context());
  // With osnaza_f itself out of reach there is no record at all, not even a blank one.
  EXPECT_FALSE(goApp.oZakOsna.has_value());
}

}  // namespace
}  // namespace dilna::testing
