/*
 * Drives app_serw through the host's session: the planner right, the end of the program and its
 * release, help pages, the help button and brand messages. The fixture puts a headless main window
 * into the context, and results are read from that window, from goApp's fields, from files and
 * from the errors recorded. Small local classes play the outside components and are attached as
 * raw pointers before the call that uses them. User, version and paths are set on the host first,
 * because goApp reads them when called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "application/app_serw.h"
#include "application/host_session.h"
#include "devhost/main_window.h"
#include "host/progress_window.h"
#include "host/sibling_programs.h"
#include "io/files.h"
#include "sample_company.h"
#include "schema/workshop_admin.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

// window is declared before goApp and so outlives it; both are built before the constructor body
// hands window to the context.
class HostSession : public SampleCompany {
 protected:
  HostSession() { context().main_window = &window; }
  // Gives the user a rights row with apl_id 128 and upp_1id 1, then closes the table so that goApp
  // has to open it itself.
  void planner_row(Int user) {
    Table& t = session.exists(data("uzivatel/uzivpp_d"))
                   ? open("uzivatel/uzivpp_d", "rights")
                   : session.create(data("uzivatel/uzivpp_d"), uzivpp_d::table, {.alias = "rights"});
    Row row = t.append();
    t.set(row, uzivpp_d::uzi_id, user);
    t.set(row, uzivpp_d::apl_id, Int{128});
    t.set(row, uzivpp_d::upp_1id, Int{1});
    ASSERT_TRUE(t.commit());
    session.close("rights");
  }

  devhost::HeadlessMainWindow window;
  app_serw goApp{context()};
};

TEST_F(HostSession, PlannerRightOnlyWhenThePlannerIsInstalled) {
  planner_row(7);
  host.tc.uzi_id = -1;
  goApp.pravo_na_planovac(context());
  EXPECT_FALSE(goApp.lPlanovac.has_value());  // no planner: not touched

  PlannerModule planner;
  context().modules.planner = &planner;
  struct Case {
    Int user;
    const char* status;
    bool right;
  };
  // User -1 and status 10 have the right without a row, user 7 has it by his row, and user 8 with
  // status 1 has neither.
  for (const Case& c : {Case{-1, "1", true}, Case{8, "10", true}, Case{7, "1", true}, Case{8, "1", false}}) {
    host.tc.uzi_id = c.user;
    host.tc.uzi_stat = c.status;
    goApp.pravo_na_planovac(context());
    EXPECT_EQ(goApp.lPlanovac, c.right) << c.user << " " << c.status;
  }
  EXPECT_FALSE(session.is_open("uzivpp_d"));

  // A rights table that cannot be opened leaves the right as it was.
  Connections others;
  DataSession station{others};
  // This session has its own connections and holds the table exclusively, so goApp cannot open it.
  // User 7's row would give true; the false left by the last case shows that the right was not
  // touched.
  station.open(data("uzivatel/uzivpp_d"), {.alias = "held", .exclusive = true});
  host.tc.uzi_id = 7;
  goApp.pravo_na_planovac(context());
  EXPECT_EQ(goApp.lPlanovac, false);
}

TEST_F(HostSession, TheHostEndsWhenNothingIsLeftOpen) {
  window.forms = 1;
  EXPECT_EQ(goApp._check_close_app(context(), Value(Int{close_app_without_caller})), 0);  // no shut-down test
  int asked = 0;
  host.tc.autoShutDown = [&] { return ++asked, 1; };
  // Without the flag one open form keeps the host running and autoShutDown is not even asked. With
  // close_app_without_caller the same single form no longer holds it.
  EXPECT_EQ(goApp._check_close_app(context(), Value(Int{0})), 0);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(window.ended);
  EXPECT_EQ(goApp._check_close_app(context(), Value(Text("1024"))), 0);  // flags not a number count as 0
  EXPECT_EQ(goApp._check_close_app(context(), Value(Int{close_app_without_caller})), 1);
  EXPECT_TRUE(window.ended);

  window.ended = false;
  window.forms = 0;
  // No form is open now, but a shut-down test that returns 0 still keeps the host running.
  host.tc.autoShutDown = [] { return 0; };
  EXPECT_EQ(goApp._check_close_app(context(), Value()), 0);
  EXPECT_FALSE(window.ended);
}

TEST_F(HostSession, TheEndOfTheProgramAndTheRelease) {
  struct Warehouses final : WarehouseContext {
    int saved = 0;
    void save_inf() override { ++saved; }
  } warehouses;
  context().goSklad = &warehouses;
  goApp.ukonci_program(context());
  EXPECT_EQ(warehouses.saved, 1);
  EXPECT_TRUE(window.ended);

  struct Client final : DocumentClient {
    std::vector<std::vector<std::string>> starts;
    void start(const std::vector<std::string>& arguments) override { starts.push_back(arguments); }
  } client;
  context().modules.document_client = &client;
  // Index n belongs to function key n + 1, so 0 restores F1 and 11 restores F12; empty entries are
  // left out.
  goApp.laonkey[0] = "do help";
  goApp.laonkey[11] = "do menu";
  goApp.Destroy(context());
  EXPECT_EQ(client.starts, (std::vector<std::vector<std::string>>{{"/q"}}));
  EXPECT_TRUE(window.key_handler_cancelled);
  EXPECT_EQ(window.function_keys, (std::map<int, std::string>{{1, "do help"}, {12, "do menu"}}));  // F5 empty
}

// A warehouse context that cannot store, or a document client that does not start, goes to
// goApp's error event: the host still ends, and still gets its function keys back.
TEST_F(HostSession, TheEndAndTheReleaseGoOnPastAComponentThatRaises) {
  struct Warehouses final : WarehouseContext {
    // A plain standard exception is stored as the general number, while the client's Error below
    // keeps its own number.
    void save_inf() override { throw std::runtime_error("warehouse"); }
  } warehouses;
  context().goSklad = &warehouses;
  EXPECT_NO_THROW(goApp.ukonci_program(context()));
  EXPECT_TRUE(window.ended);
  EXPECT_EQ(goApp.ierror, error_number::general);

  struct Client final : DocumentClient {
    void start(const std::vector<std::string>&) override { throw Error(error_number::file_missing, "client"); }
  } client;
  context().modules.document_client = &client;
  goApp.laonkey[0] = "do help";
  EXPECT_NO_THROW(goApp.Destroy(context()));
  EXPECT_EQ(goApp.ierror, error_number::file_missing);
  EXPECT_EQ(window.function_keys, (std::map<int, std::string>{{1, "do help"}}));
  ASSERT_EQ(recorded_errors().size(), 2u);
  for (const auto& [number, quiet] : recorded_errors()) EXPECT_FALSE(quiet);  // the error event's dialog
}

TEST_F(HostSession, HelpPagesAreWrittenOncePerVersion) {
  host.errors._apl_vrs = "24.1.7";
  const fs::path help = layout.system_folder() / "106" / "Help";
  fs::create_directories(help);
  // A marker of another version makes the pages due; the call deletes it and writes one named
  // after _apl_vrs.
  io::write_file((help / "24.1.6.VRS").string(), "24.1.6");

  EXPECT_TRUE(goApp.vyplkni_helpy(context()));
  EXPECT_FALSE(fs::exists(help / "24.1.6.VRS"));
  EXPECT_EQ(io::read_file((help / "24.1.7.VRS").string()), "24.1.7");
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(help)) pages += entry.path().extension() == ".htm";
  EXPECT_EQ(pages, 7);
  EXPECT_NE(io::read_file((help / "Jak_rezervovat_dil.htm").string()).find("rezervovat díl"), std::string::npos);

  // The page is deleted to show that a current marker stops the writing: it stays missing.
  fs::remove(help / "Stejne_jako_posledne.htm");
  EXPECT_FALSE(goApp.vyplkni_helpy(context()));  // current: nothing is written
  EXPECT_FALSE(fs::exists(help / "Stejne_jako_posledne.htm"));

  // In developer mode they are copied from the sources every time, and no marker is written.
  host.tc.lDevMode = true;
  const fs::path sources = layout.root / "qor_libs" / "help";
  fs::create_directories(sources);
  // Copies the six pages still there. The seventh is written below with a text of its own, which
  // proves that the page came from the sources.
  for (const auto& entry : fs::directory_iterator(help))
    if (entry.path().extension() == ".htm") fs::copy_file(entry.path(), sources / entry.path().filename());
  io::write_file((sources / "Stejne_jako_posledne.htm").string(), "<p>zdroj</p>");
  EXPECT_TRUE(goApp.vyplkni_helpy(context()));
  EXPECT_EQ(io::read_file((help / "Stejne_jako_posledne.htm").string()), "<p>zdroj</p>");
  EXPECT_FALSE(fs::exists(help / "24.1.7.VRS"));
}

TEST_F(HostSession, HelpButtonOfTheNamedFormOnly) {
  struct Form final : HelpForm {
    int clicks = 0;
    std::string Name() const override { return "frmZakazka"; }
    void cmdNapoveda_Click() override { ++clicks; }
  } form;
  // The name matches in either case; another form's name or a null form does nothing, so one click
  // remains.
  goApp.napoveda_f1(&form, "FRMZAKAZKA");
  goApp.napoveda_f1(&form, "frmFaktura");
  goApp.napoveda_f1(nullptr, "frmZakazka");
  EXPECT_EQ(form.clicks, 1);
}

TEST_F(HostSession, TheProgressWindowStepsAsideForEachBrandMessage) {
  struct Progress final : ProgressWindow {
    const devhost::ScriptedUserInterface* ui;
    std::vector<std::string> calls;
    // Logging the number of boxes shown so far fixes the order: hide 0, first box, show 2 1, hide
    // 1, second box.
    void hide() override { calls.push_back("hide " + std::to_string(ui->boxes().size())); }
    void show(int mode) override {
      calls.push_back("show " + std::to_string(mode) + " " + std::to_string(ui->boxes().size()));
    }
  } progress;
  progress.ui = &host.ui;
  // The brand tables are missing under this root, so messages appear. _cfn_data_nastav must run
  // after the change to carry it into goApp's paths.
  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  goApp._cfn_data_nastav(context());
  goApp._naplnobjektyznacek(context(), &progress);
  const std::size_t boxes = host.ui.boxes().size();
  ASSERT_GT(boxes, 0u);
  ASSERT_EQ(progress.calls.size(), 2 * boxes);
  for (std::size_t i = 0; i < boxes; ++i) {
    EXPECT_EQ(progress.calls[2 * i], "hide " + std::to_string(i));
    EXPECT_EQ(progress.calls[2 * i + 1], "show 2 " + std::to_string(i + 1));
  }
}

}  // namespace
}  // namespace dilna::testing
