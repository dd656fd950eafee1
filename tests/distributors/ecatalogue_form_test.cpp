#include <gtest/gtest.h>

#include "devhost/sample_workshop.h"
#include "distributors/catalogue/frmisconnector.h"
#include "distributors/catalogue/isconnector.h"
#include "distributors/catalogue/login_refresh.h"
#include "host/table_homes.h"
#include "io/files.h"
#include "schema/ecatalogue.h"
#include "schema/vehicles.h"
#include "schema/warehouses.h"
#include "support/http_server.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

using testing::CannedReply;
using testing::ReceivedRequest;
using Rows = std::vector<std::pair<std::string, std::string>>;

class RecordingShell final : public Shell {
 public:
  void execute(const ShellRequest& request) override { opened.push_back(request.file); }
  std::vector<std::string> opened;
};

std::string reply(const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GetVehicleRegistrationResponse "
         "xmlns=\"http://catalogue.example.test/wsISConnector\"><GetVehicleRegistrationResult>" +
         result + "</GetVehicleRegistrationResult></GetVehicleRegistrationResponse></soap:Body></soap:Envelope>";
}

const std::string registered = reply(
    "<ResultCode>0</ResultCode><VehicleTypeId>31</VehicleTypeId><VehicleId>4711</VehicleId>"
    "<VehicleName>Octavia III</VehicleName><VehicleDetail>"
    "<VehicleDetailItem><Key>Motor</Key><Value>1.5 TSI</Value></VehicleDetailItem>"
    "<VehicleDetailItem><Key>Převodovka</Key><Value>DSG</Value></VehicleDetailItem></VehicleDetail>");
const std::string register_again = reply("<ResultCode>1001</ResultCode>");
const std::string not_found = reply("<ResultCode>1000</ResultCode>");

struct CatalogueForm : ::testing::Test {
  CatalogueForm() {
    host.tc.oFirma.f_ico = "28456712";
    host.context.shell = &shell;
    isconnector describer(host.context);
    describer.cBaseUrl = "http://catalogue.example.test";
    host.tc.cfl_apptemp = (sample.host.folder.path() / "temp").string();
    description = io::read_file(describer.createwsdl());
    server.reply_with([this](const ReceivedRequest& r) -> CannedReply {
      if (r.method == "GET") return {.body = r.target.ends_with("?WSDL") ? description : "<html/>"};
      return {.body = soap_reply};
    });
    settings.ecat_czech = {server.url(), "https://pages.example.test"};
    session.open(table_path(host.tc, vozid_ev::table), {.order = "V_ID"});
  }
  std::unique_ptr<frmisconnector> open(Int v_id, std::optional<int> flags = catalogue_flag::show_stored) {
    return frmisconnector::create(host.context, settings, {.czak = "ZK000123", .v_id = v_id}, flags);
  }
  Table& stored(const TableDef& def) {
    if (!session.is_open(std::string(def.name) + "_t")) {
      session.open(table_path(host.tc, def), {.alias = std::string(def.name) + "_t"});
    }
    return session.table(std::string(def.name) + "_t");
  }
  std::vector<std::tuple<Int, Int, Int, std::string>> registrations() {
    std::vector<std::tuple<Int, Int, Int, std::string>> out;
    for (const Row& r : stored(isc_reg::table).all())
      out.emplace_back(r[isc_reg::v_id], r[isc_reg::e_id], r[isc_reg::e_typeid], r[isc_reg::e_name]);
    return out;
  }
  Rows items() {
    Rows out;
    for (const Row& r : stored(isc_par::table).all()) out.emplace_back(r[isc_par::parametr], r[isc_par::hodnota]);
    return out;
  }
  int posts() const {
    int n = 0;
    for (const auto& r : server.requests()) n += r.method == "POST";
    return n;
  }
  std::string system_file(const std::string& name) const {
    return io::read_file((sample.layout.system_folder() / "service" / name).string());
  }

  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  RecordingShell shell;
  testing::TestHttpServer server;
  DistributorSettings settings;
  std::string description;
  std::string soap_reply = registered;
};

constexpr Int octavia = devhost::sample_vehicle::octavia;

TEST_F(CatalogueForm, ARegisteredVehicleIsStoredShownAndLaterOpenedFromStore) {
  auto form = open(octavia);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->iStatus, catalogue_state::stored);
  EXPECT_EQ(form->txtReference, "ZK000123");
  EXPECT_EQ(form->txtID, "4711");
  EXPECT_EQ(form->txtTypeID, "31");
  EXPECT_EQ(form->edtPopis, "Octavia III");
  EXPECT_EQ(form->grid_rows(), (Rows{{"Motor", "1.5 TSI"}, {"Převodovka", "DSG"}}));
  EXPECT_EQ(form->lblNadpis, "- ELI73");
  EXPECT_EQ(form->cmdInfo.image, "ecatelit.bmp");
  EXPECT_TRUE(form->cmdPreregistrovat.visible);
  EXPECT_TRUE(form->white_fields);
  // The sample user of the distributor is the catalogue user.
  const auto sent = server.requests().back();
  EXPECT_NE(sent.body.find("<Username>horak.kolin</Username>"), std::string::npos);
  EXPECT_NE(sent.body.find("<CarReference>ZK000123</CarReference>"), std::string::npos);
  form.reset();

  EXPECT_EQ(registrations(), (std::vector<std::tuple<Int, Int, Int, std::string>>{{octavia, 4711, 31, "Octavia III"}}));
  EXPECT_EQ(items(), (Rows{{"Motor", "1.5 TSI"}, {"Převodovka", "DSG"}}));

  // Stored now: without bit 0 the detail page opens and no form is shown; the catalogue is
  // not asked again.
  EXPECT_FALSE(open(octavia, 0));
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0],
            "https://pages.example.test/CarDetail.aspx?TT=car&VehicleID=4711&VehicleTypeID=31&CarReference=ZK000123");
  auto again = open(octavia);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->iStatus, catalogue_state::stored);
  EXPECT_EQ(again->grid_rows(), (Rows{{"Motor", "1.5 TSI"}, {"Převodovka", "DSG"}}));
  EXPECT_EQ(posts(), 1);

  // Re-registration drops what is stored and opens the registration page.
  again->cmdPreregistrovat_click();
  EXPECT_EQ(again->iStatus, catalogue_state::registration_opened);
  EXPECT_EQ(again->txtID, "");
  EXPECT_TRUE(again->grid_rows().empty());
  EXPECT_FALSE(again->cmdPreregistrovat.visible);
  EXPECT_EQ(shell.opened.back(),
            "https://pages.example.test/CarRegistration.aspx?CarReference=ZK000123&Username=horak.kolin");
  EXPECT_TRUE(registrations().empty());
  EXPECT_TRUE(items().empty());
}

// The catalogue user is the first complete supplier in the order the host keeps the table in.
TEST_F(CatalogueForm, TheCatalogueUserFollowsTheSuppliersTableOrder) {
  Table& suppliers = session.open(table_path(host.tc, skdoda::table), {.alias = "skdoda"});
  Row r = suppliers.append();
  suppliers.set(r, skdoda::dodavatel, std::string("AAAA"));
  suppliers.set(r, skdoda::znacka_id, brand::first_distributor);
  suppliers.set(r, skdoda::jwsklm, std::string("CZ30003"));
  suppliers.set(r, skdoda::wwwlogin, std::string("prvni.podle.klice"));
  suppliers.set(r, skdoda::wwwpasw, std::string("heslo"));
  ASSERT_TRUE(suppliers.commit());
  suppliers.set_order("DODAVATEL");
  auto form = open(octavia);
  ASSERT_TRUE(form);
  EXPECT_NE(server.requests().back().body.find("<Username>prvni.podle.klice</Username>"), std::string::npos);
}

TEST_F(CatalogueForm, ACatalogueThatAsksForRegistrationOpensItsPageOnce) {
  soap_reply = register_again;
  auto form = open(octavia);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->iStatus, catalogue_state::registration_opened);
  EXPECT_TRUE(form->lblProdleva_visible);
  EXPECT_EQ(form->cmdInfo.tooltip, "ELI76");
  ASSERT_EQ(shell.opened.size(), 1u);

  form->cmdInfo_click();  // still not registered: the state and the notice stay
  EXPECT_EQ(form->iStatus, catalogue_state::registration_opened);
  EXPECT_TRUE(form->lblProdleva_visible);
  EXPECT_EQ(shell.opened.size(), 2u);

  soap_reply = not_found;
  form->cmdInfo_click();
  EXPECT_EQ(form->iStatus, catalogue_state::registration_opened);

  soap_reply = registered;
  form->cmdInfo_click();
  EXPECT_EQ(form->iStatus, catalogue_state::stored);
  EXPECT_EQ(registrations().size(), 1u);
}

TEST_F(CatalogueForm, AnUnknownVehicleShowsItsCard) {
  soap_reply = not_found;
  auto form = open(octavia);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->iStatus, catalogue_state::not_registered);
  EXPECT_EQ(form->lblNadpis, "- ELI74");
  EXPECT_FALSE(form->lblProdleva_visible);
  // Fields that the register lacks (version, drive, ...) and empty ones show no row.
  EXPECT_EQ(
      form->grid_rows(),
      (Rows{
          {"ELI58", "Škoda"}, {"ELI59", "Octavia Combi"}, {"ELI64", "1498"}, {"ELI65", "benzin"}, {"ELI67", "2018"}}));
  form->cmdInfo_click();
  EXPECT_EQ(posts(), 1);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(registrations().empty());
}

TEST_F(CatalogueForm, AnOrderWithoutAVehicleNeverSharesStoredRows) {
  // A row under vehicle 0, as another order without a vehicle might have left it.
  Table& reg = stored(isc_reg::table);
  Row r = reg.append();
  reg.set(r, isc_reg::v_id, Int{0});
  reg.set(r, isc_reg::e_id, Int{5});
  reg.set(r, isc_reg::e_name, "Cizí vůz");
  reg.commit();

  auto form = open(0, 0);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->iStatus, catalogue_state::stored);
  EXPECT_EQ(form->edtPopis, "Octavia III");
  EXPECT_EQ(form->txtID, "4711");
  EXPECT_EQ(form->grid_rows(), (Rows{{"Motor", "1.5 TSI"}, {"Převodovka", "DSG"}}));
  form->cmdPreregistrovat_click();
  EXPECT_EQ(registrations(), (std::vector<std::tuple<Int, Int, Int, std::string>>{{0, 5, 0, "Cizí vůz"}}));
  EXPECT_TRUE(items().empty());
}

TEST_F(CatalogueForm, TablesThatCannotBeOpenedGiveNoForm) {
  host.tc.cfn_dataroot = (sample.host.folder.path() / "nowhere/").string();
  EXPECT_FALSE(open(octavia));
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);
  EXPECT_EQ(host.ui.boxes().back().title, "ELI71...");
  EXPECT_EQ(posts(), 0);
}

TEST_F(CatalogueForm, TheLoginRefreshResultIsWrittenAtEachOpening) {
  // No credentials list in the sample: the refresh fails, the form goes on.
  auto form = open(octavia);
  ASSERT_TRUE(form);
  const std::string result = system_file("isc.txt");
  EXPECT_EQ(result.substr(0, 10), "        -1");
  EXPECT_GT(result.size(), 10u);
  EXPECT_EQ(result.find("Kolin-2024"), std::string::npos);
}

// ---- The login refresh.

struct LoginRefresh : CatalogueForm {
  void list(std::initializer_list<std::array<const char*, 4>> rows) {
    Table& t = session.create(table_path(host.tc, incislogin::table), incislogin::table, {.alias = "list_t"});
    for (const auto& [ico, dealer, login, pwd] : rows) {
      Row r = t.append();
      t.set(r, incislogin::ico, ico);
      t.set(r, incislogin::dealer, dealer);
      t.set(r, incislogin::login, login);
      t.set(r, incislogin::pwd, pwd);
    }
    t.commit();
    session.close("list_t");
  }
  void supplier(const char* code, Int brand, const char* dealer, const char* login, const char* password) {
    Table& t = stored(skdoda::table);
    Row r = t.append();
    t.set(r, skdoda::dodavatel, code);
    t.set(r, skdoda::znacka_id, brand);
    t.set(r, skdoda::jwsklm, dealer);
    t.set(r, skdoda::wwwlogin, login);
    t.set(r, skdoda::wwwpasw, password);
    t.commit();
  }
  std::vector<std::string> logins() {
    std::vector<std::string> out;
    for (const Row& r : stored(skdoda::table).all())
      out.push_back(std::string(r[skdoda::dodavatel]) + " " + r[skdoda::wwwlogin] + " " + r[skdoda::wwwpasw]);
    return out;
  }
  bool marked() const { return io::exists((sample.layout.system_folder() / "service/isc_refresh_login.log").string()); }
  int run() {
    isc_refresh_login refresh(host.context);
    const int result = refresh._do();
    message = refresh.cErrorMessage;
    return result;
  }
  std::string message;
};

TEST_F(LoginRefresh, CorrectsBrandSuppliersFromTheirCompanysListOnce) {
  supplier("B400", 400, "CZ20001", "", "stare");
  supplier("NODL", 400, "", "horak.kolin", "x");
  supplier("OTHR", 7, "CZ10482", "horak.kolin", "Kolin-2024");
  list({{"99999999", "CZ10482", "horak.kolin", "cizi-heslo"},
        {"28456712", "CZ10482", "Horak.Kolin", "Nove-2024"},
        {"28456712", "CZ20001", "", "prazdne"}});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(message, "");
  EXPECT_EQ(logins(), (std::vector<std::string>{"ELIT Horak.Kolin Nove-2024", "VRBA  ", "B400  prazdne",
                                                "NODL horak.kolin x", "OTHR horak.kolin Kolin-2024"}));
  EXPECT_TRUE(marked());
  EXPECT_EQ(system_file("isc_refresh_login.log"), "Provedeno");

  // Done: a second run changes nothing, even with another list.
  Table& t = stored(skdoda::table);
  Row first = *t.all().begin();
  t.set(first, skdoda::wwwpasw, "Jine");
  t.commit();
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(logins().front(), "ELIT Horak.Kolin Jine");
}

TEST_F(LoginRefresh, AnEmptyListChangesNothingAndCompletes) {
  list({});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(logins().front(), "ELIT horak.kolin Kolin-2024");
  EXPECT_TRUE(marked());
  auto form = open(octavia);
  EXPECT_EQ(system_file("isc.txt"), "         1");
}

TEST_F(LoginRefresh, IsNotDueOutsideTheCzechVariantAndFailsWithoutItsList) {
  host.tc.iNarodSpec = national_variant::slovak;
  EXPECT_EQ(run(), 1);
  EXPECT_FALSE(marked());

  host.tc.iNarodSpec = national_variant::czech;
  EXPECT_EQ(run(), -1);
  EXPECT_NE(message, "");
  EXPECT_FALSE(marked());
  EXPECT_EQ(logins().front(), "ELIT horak.kolin Kolin-2024");
}

}  // namespace
}  // namespace dilna
