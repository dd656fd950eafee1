/*
 * Runs the folder setup, the minimal app object and the fuller app_serw against a test host whose
 * fields in host.tc are filled first, because construction reads them. The early tests need just a
 * TestHost; the GeneralSettings ones also work on the sample company's tables through a data
 * session. Constructing app_serw loads the settings row into oObecneNastaveni, and later loaders
 * such as nacti_meny depend on that record. A failure shows up in two places, the object's ierror
 * and the host's list of recorded errors, so the tests reset the first and count the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "application/app.h"
#include "application/app_serw.h"
#include "application/site_flags.h"
#include "sample_company.h"
#include "schema/settings.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// The first two fields go into the host, the other four are the folders expected back.
struct PathCase {
  const char* dataroot;
  int apl_id;
  const char* cfn_hoxa;
  const char* cfn_data;
  const char* cfn_system;
  const char* cfn_reports;
};

TEST(AppPaths, FollowTheHostsFolders) {
  const PathCase cases[] = {
      {"C:\\ROOT\\DATA\\", 106, "C:\\ROOT\\", "C:\\ROOT\\DATA\\SERVIS\\", "S:\\SYS\\106\\", "S:\\SYS\\106\\REPORTS\\"},
      // The cut counts the backslashes of the host's own text.
      {"C:\\ROOT\\DATA", 7, "C:\\", "C:\\ROOT\\DATA\\SERVIS\\", "S:\\SYS\\007\\", "S:\\SYS\\007\\REPORTS\\"},
      {"/srv/dilna/data/", 106, "/srv/dilna/", "/srv/dilna/data/SERVIS\\", "S:\\SYS\\106\\", "S:\\SYS\\106\\REPORTS\\"},
  };
  for (const PathCase& c : cases) {
    TestHost host;
    host.tc.cfn_dataroot = c.dataroot;
    host.tc.cfn_systemroot = "S:\\SYS";
    host.tc.apl_id = c.apl_id;
    host.tc.cfl_appdata = "D:\\APP";
    host.tc.cfl_apptemp = "D:\\TEMP\\";
    AppPaths p;
    // Set before the call, because the local reports folder is built from it.
    p.cfl_home = "D:\\MEKORAW";
    _cfn_data_nastav(p, host.context);
    SCOPED_TRACE(c.dataroot);
    EXPECT_EQ(p.cfn_hoxa, c.cfn_hoxa);
    EXPECT_EQ(p.cfn_data, c.cfn_data);
    EXPECT_EQ(p.cfn_system, c.cfn_system);
    EXPECT_EQ(p.cfn_reports, c.cfn_reports);
    EXPECT_EQ(p.cfn_tcdata, p.cfn_dataroot);
    EXPECT_EQ(p.cfl_data, "D:\\APP\\DATA\\");
    EXPECT_EQ(p.cfl_system, "D:\\APP\\SYSTEM\\");
    EXPECT_EQ(p.cfl_temp, "D:\\TEMP\\");
    EXPECT_EQ(p.cfl_reports, "D:\\MEKORAW\\Reports\\");
    EXPECT_EQ(p.cfn_Orvik, std::string(c.cfn_hoxa) + "Lavonta\\");
  }
}

TEST(MinimalApp, ChoosesTheAccountingLibraryBySqlSupport) {
  TestHost host;
  host.tc.cfn_dataroot = "C:\\ROOT\\DATA\\";
  // Bit 0 of the number decides: 3 is binary 11 and selects nuvelwsql, while 2 further down is
  // binary 10 and selects nuvelw.
  host.tc.i_SqlVersions = 3;
  app with_sql(host.context);
  EXPECT_EQ(with_sql.iNuvel_libs, 1);
  EXPECT_EQ(with_sql.cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelwsql");
  EXPECT_EQ(with_sql.paths.cfn_data, "C:\\ROOT\\DATA\\SERVIS\\");
  EXPECT_EQ(with_sql.paths.cfl_home, host.tc.program_folder.string());
  EXPECT_FALSE(with_sql.oObecneNastaveni.has_value());
  EXPECT_FALSE(with_sql.iServerMachineSeconds.has_value());  // the minimal object has no such member

  // The library is chosen during construction, so the changed number needs a second object to show
  // its effect.
  host.tc.i_SqlVersions = 2;
  app without(host.context);
  EXPECT_EQ(without.cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelw");

  // Either object serves where the module reads goApp.
  host.context.goApp = &without;
  EXPECT_EQ(host.context.goApp->cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelw");
}

TEST(MinimalApp, WithoutAHostNumberTheSqlConnectionSettingsDecide) {
  TestHost host;
  host.tc.cfn_dataroot = "C:\\ROOT\\DATA\\";
  const std::filesystem::path disk = host.folder.path() / "disk";
  std::filesystem::create_directories(disk / "DataSQL");
  host.tc.cfn_tcdisk = disk.string();

  // The DataSQL folder already exists here, which shows that the folder without Connection.ini
  // does not count as SQL support.
  EXPECT_EQ(app(host.context).iNuvel_libs, 0);  // no number, no settings file

  // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the next object looks for it.
  std::ofstream(disk / "DataSQL" / "Connection.ini") << "[SQL]\n";
  app found(host.context);
  EXPECT_EQ(found.iNuvel_libs, 1);
  EXPECT_EQ(found.cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelwsql");

  // A number, even one without bit 0, decides over the file.
  host.tc.i_SqlVersions = 0;
  EXPECT_EQ(app(host.context).iNuvel_libs, 0);
  host.tc.i_SqlVersions = 1;
  EXPECT_EQ(app(host.context).iNuvel_libs, 1);
}

using GeneralSettings = SampleCompany;

TEST_F(GeneralSettings, ConstructionLoadsTheSampleCompanysRecord) {
  app_serw goApp(context());
  ASSERT_TRUE(goApp.oObecneNastaveni.has_value());
  const Record& s = *goApp.oObecneNastaveni;
  EXPECT_EQ(s[zakazky::z_cizimena], 1);
  EXPECT_EQ(s[zakazky::z_iddrzvyz], 2);
  EXPECT_EQ(s[zakazky::z_validduz], 0);  // brands 7 and 77 are not served
  EXPECT_EQ(goApp.iServerMachineSeconds, Int{0});
  EXPECT_TRUE(recorded_errors().empty());
  // The tables it opened are closed again.
  EXPECT_FALSE(session.is_open("zakazky"));
  EXPECT_FALSE(session.is_open("zal_dr_prov"));
}

TEST_F(GeneralSettings, AnEmptyTableGetsOneUnfilledRow) {
  {
    Table& t = open("servis/free/zakazky", "z");
    Row row = t.all().all().front();
    t.remove(row);
    session.close("z");
  }
  app_serw goApp(context());
  ASSERT_TRUE(goApp.oObecneNastaveni.has_value());
  EXPECT_EQ((*goApp.oObecneNastaveni)[zakazky::z_plnituct], 1);
  EXPECT_EQ((*goApp.oObecneNastaveni)[zakazky::z_cizimena], 0);
  // The removed row may still lie in the table marked as deleted, so hidden rows are made visible
  // and the loop counts those without the mark.
  session.set_hide_deleted(false);
  Table& t = open("servis/free/zakazky", "z");
  int live = 0;
  for (const Row& row : t.all()) live += row.deleted() ? 0 : 1;
  EXPECT_EQ(live, 1);
}

TEST_F(GeneralSettings, ToyotaMarksTheStoredRow) {
  host.tc.aZnacPodpory = {"77"};
  host.tc.iZnacPodpory = 1;
  app_serw goApp(context());
  EXPECT_EQ((*goApp.oObecneNastaveni)[zakazky::z_validduz], 1);
  // Reading the table again proves that the marks reached the stored row and not just the record
  // in memory.
  Row stored = open("servis/free/zakazky", "z").all().all().front();
  EXPECT_EQ(stored[zakazky::z_validduz], 1);
  EXPECT_EQ(stored[zakazky::z_rezobnew], 1);
}

// An override needs both the branch switch and a branch that sets the kind. Company kinds 1, 2, 3
// with branch kinds 11, 0, 13 give 11, 2, 13: the 0 leaves the company's value in place. With the
// switch off, company 2 keeps 1, 2, 3.
TEST_F(GeneralSettings, ABranchOverridesTheDepositKindsItSets) {
  struct Case {
    bool branches;
    Int company;
    Int fak, vyz, kar;
  };
  // The sample branch 2 sets 11 and 13 and leaves the second kind 0.
  const Case cases[] = {{true, 2, 11, 2, 13}, {false, 2, 1, 2, 3}, {true, 1, 1, 2, 3}};
  for (const Case& c : cases) {
    host.tc.lProvozovny = c.branches;
    host.tc.oFirma.f_id = c.company;
    app_serw goApp(context());
    const Record& s = *goApp.oObecneNastaveni;
    SCOPED_TRACE(c.company);
    EXPECT_EQ(s[zakazky::z_iddrzfak], c.fak);
    EXPECT_EQ(s[zakazky::z_iddrzvyz], c.vyz);
    EXPECT_EQ(s[zakazky::z_iddrzkar], c.kar);
  }
}

TEST_F(GeneralSettings, WithoutTheTableLoadingGoesOnAndLaterLoadersFailThroughTheErrorEvent) {
  // Another station holds the settings exclusively: the table cannot be opened.
  Connections others;
  DataSession station{others};
  // This hold is not released within the test, so it covers the construction and the later loader
  // alike.
  station.open(data("servis/free/zakazky"), {.alias = "zakazky", .exclusive = true});

  app_serw goApp(context());
  EXPECT_FALSE(goApp.oObecneNastaveni.has_value());
  ASSERT_EQ(recorded_errors().size(), 1u);
  // The second half of the pair is true for an error recorded without a dialog; construction
  // reports the locked table that way.
  EXPECT_EQ(recorded_errors()[0], std::make_pair(error_number::file_in_use, true));
  EXPECT_FALSE(session.is_open("zal_dr_prov"));

  goApp.ierror = 0;
  goApp.nacti_meny(context());
  // nacti_meny reads a member of the settings record that was not made, hence this number instead
  // of a file error.
  EXPECT_EQ(goApp.ierror, error_number::unknown_member);
  ASSERT_TRUE(goApp.oMeny.has_value());
  EXPECT_EQ(goApp.oMeny->iPocetMen, 1);  // the home currency only
  ASSERT_EQ(recorded_errors().size(), 2u);
  EXPECT_FALSE(recorded_errors()[1].second);  // the error event shows its dialog
}

// The settings row that construction stores (the row added to an empty table, Toyota's marks)
// cannot be stored: that write goes to the error event and the loading goes on, so that the
// record is made and the loaders that read it run.
TEST_F(GeneralSettings, ASettingsRowThatCannotBeStoredStillGivesTheRecord) {
  struct Case {
    const char* name;
    bool empty_table;  // else Toyota marks the sample's row
    bool full_disk;    // else the store refuses the row
    Int z_cizimena;    // what the record holds: the sample's row, or the blank record
  };
  // The order matters: the empty-table cases remove the sample's row and nothing puts it back, so
  // the cases that mark that row come first.
  const Case cases[] = {{"Toyota, full disk", false, true, 1},
                        {"Toyota, refused row", false, false, 1},
                        {"empty table, full disk", true, true, 0},
                        {"empty table, refused row", true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.empty_table) {
      Table& t = open("servis/free/zakazky", "z");
      for (Row row : t.all().all()) t.remove(row);
      session.close("z");
    }
    // Brand 7 makes construction mark the existing row, while 16 does not, so each case has one
    // failing write and one error to expect.
    host.tc.aZnacPodpory = {c.empty_table ? "16" : "7"};
    host.tc.iZnacPodpory = 1;
    // The recorded errors pile up over the cases, so each one compares with the count before it.
    const std::size_t before = recorded_errors().size();
    const auto installation = Installation::containing(data("servis/free/zakazky"));
    if (c.full_disk)
      faults(*installation).full_disk_at_write = true;
    else
      faults(*installation).fail_commit_of = "data/servis/free/zakazky";
    // The optional lets the object be built inside the no-throw check and still be used after it.
    std::optional<app_serw> goApp;
    EXPECT_NO_THROW(goApp.emplace(context()));
    // Faults are cleared before the checks, which open the table again and run another loader.
    faults(*installation) = Faults{};
    ASSERT_TRUE(goApp && goApp->oObecneNastaveni.has_value());
    EXPECT_EQ((*goApp->oObecneNastaveni)[zakazky::z_cizimena], c.z_cizimena);
    EXPECT_EQ(goApp->ierror, c.full_disk ? error_number::disk_full : error_number::update_conflict);
    ASSERT_EQ(recorded_errors().size(), before + 1);
    EXPECT_FALSE(recorded_errors().back().second);  // the error event shows its dialog
    // Nothing was stored, and the loaders that read the record run.
    Table& stored = open("servis/free/zakazky", "z");
    int live = 0;
    for (const Row& row : stored.all()) {
      live += row.deleted() ? 0 : 1;
      EXPECT_EQ(row[zakazky::z_validduz], 0);
    }
    EXPECT_EQ(live, c.empty_table ? 0 : 1);
    session.close("z");
    goApp->ierror = 0;
    goApp->vlastnosti_verze(context());
    EXPECT_EQ(goApp->ierror, 0);
    EXPECT_EQ(recorded_errors().size(), before + 1);
  }
}

TEST_F(GeneralSettings, TheTagSilencesTheErrorEvent) {
  app_serw goApp(context());
  goApp.Tag = context().goLn.PS("1069");
  goApp.Error(context(), 1234, "some_method", 7);
  // The number is still kept in ierror, so a caller can detect a failure that the tag kept out of
  // the record.
  EXPECT_EQ(goApp.ierror, 1234);
  EXPECT_TRUE(recorded_errors().empty());
}

TEST_F(GeneralSettings, AnInstallationWithoutStockAllowsFreeIssue) {
  {
    Table& t = open("servis/free/zakazky", "z");
    Row row = t.all().all().front();
    // With this field at 1 the version object reports stock as disabled, which in turn sets the
    // free-issue bits checked below.
    t.set(row, zakazky::z_odlev, Int{1});
    session.close("z");
  }
  app_serw goApp(context());
  goApp.nacti_sitovy_hoxa_ini(context());  // clears iVolnyVydej, so it runs first
  goApp.vlastnosti_verze(context());
  ASSERT_TRUE(goApp.oVersion.has_value());
  EXPECT_FALSE(goApp.oVersion->lSkladEnabled);
  // Masking first means that other bits in iVolnyVydej do not affect the result.
  EXPECT_EQ(goApp.flags.iVolnyVydej & free_issue::by_site_or_no_stock, free_issue::by_site_or_no_stock);
}

TEST_F(GeneralSettings, ClosingAliasesStopsAtTheFirstArgumentThatIsNoText) {
  app_serw goApp(context());
  open("servis/free/zakazky", "A");
  open("servis/free/zal_dr_prov", "B");
  session.select("B");
  // A is closed, the number 5 ends the run, and B after it stays open and selected.
  goApp.zavri_dbf(context(), nullptr, {Value("A"), Value(5), Value("B")});
  EXPECT_FALSE(session.is_open("A"));
  EXPECT_TRUE(session.is_open("B"));
  EXPECT_EQ(session.selected_alias(), "B");
  // The alias was opened as B, so finding it as b shows that the lookup ignores case.
  EXPECT_TRUE(goApp.je_otevren(context(), "b"));
  EXPECT_FALSE(goApp.je_otevren(context(), "a"));
}

}  // namespace
}  // namespace dilna::testing
