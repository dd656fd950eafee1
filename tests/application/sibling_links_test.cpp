#include <gtest/gtest.h>

#include <stdexcept>

#include <filesystem>
#include <fstream>

#include "application/app_serw.h"
#include "application/module_inventory.h"
#include "application/sibling_links.h"
#include "devhost/main_window.h"
#include "host/sibling_programs.h"
#include "sample_company.h"
#include "schema/settings.h"
#include "schema/workshop_admin.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A program file whose version resource holds the file version `version`.
void write_program(const fs::path& path, const std::string& version) {
  fs::create_directories(path.parent_path());
  std::string bytes = "MZ\x90\0"s;
  if (!version.empty()) {
    auto word = [&](std::size_t w) { bytes += {static_cast<char>(w & 0xff), static_cast<char>(w >> 8)}; };
    word(32 + 2 * (version.size() + 1));  // the entry's length
    word(version.size() + 1);             // the value's length in characters, with its zero
    word(1);                              // a text value
    for (char c : std::string("FileVersion")) bytes += {c, '\0'};
    bytes += std::string(2 + 2, '\0');  // the key's zero, then padding to four bytes
    for (char c : version) bytes += {c, '\0'};
    bytes += std::string(2, '\0');
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SampleCompany, InventoryListsProgramsBelowTheFolderWithTheirVersions) {
  app_serw app(context());
  const fs::path modules = layout.root / "moduly";
  write_program(modules / "b" / "a.exe", "1.2.3");
  write_program(modules / "Plain.EXE", "");
  write_program(modules / "b" / "readme.txt", "9.9.9");
  write_program(modules / ".hidden" / "x.exe", "1.0.0");
  fs::create_directory_symlink(modules, modules / "b" / "loop");  // a link back up is not followed

  app.check_moduls(context(), "..\\moduly");

  ASSERT_EQ(app.oModuly.size(), 2u);
  const ModuleRecord& a = app.oModuly.at("..\\MODULY\\B\\A.EXE");
  EXPECT_EQ(a.cName, "A.EXE");
  EXPECT_EQ(a.cRelativePath, "..\\MODULY\\B\\");
  EXPECT_EQ(a.cVersion, "1.2.3");
  EXPECT_EQ(a.cStrictVersion, "0001.0002.0003");
  const ModuleRecord& plain = app.oModuly.at("..\\MODULY\\PLAIN.EXE");
  EXPECT_EQ(plain.cVersion, "");
  EXPECT_EQ(plain.cStrictVersion, "");

  // The collection is not emptied: a second inventory meets its own keys, which is an error.
  app.ierror = 0;
  app.check_moduls(context(), "..\\moduly");
  EXPECT_EQ(app.oModuly.size(), 2u);
  EXPECT_NE(app.ierror, 0);
}

TEST(ModuleVersions, FixedWidthOrdersVersionsNumerically) {
  EXPECT_EQ(strict_version_number("40.0.2"), "0040.0000.0002");
  EXPECT_EQ(strict_version_number("44.0.21"), "0044.0000.0021");
  EXPECT_EQ(strict_version_number("1.2.3.4"), "0001.0002.03.4");  // the third part is the rest
  EXPECT_LT(strict_version_number("9.0.1"), strict_version_number("10.0.0"));
}

class FakeLink final : public WarrantyLink {
 public:
  explicit FakeLink(bool initialised) : initialised_(initialised) {}
  bool lInitialized() const override { return initialised_; }

 private:
  bool initialised_;
};

// A brand module that makes a link object of the given readiness, or none.
class FakeBrandModule final : public ModuleClasses {
 public:
  std::optional<bool> initialised = true;  // none: making the link fails
  std::vector<std::string> asked;
  std::unique_ptr<HostObject> create_object(std::string_view class_name, std::string_view library, ClassSource,
                                            Context&) override {
    asked.push_back(std::string(class_name) + " " + std::string(library));
    if (!initialised) throw Error(error_number::file_missing, "no class library");
    return std::make_unique<FakeLink>(*initialised);
  }
};

class FakeBrandModules final : public BrandWarrantyModule {
 public:
  std::map<int, FakeBrandModule> modules;
  ModuleClasses* brand_module(int brand) override {
    auto it = modules.find(brand);
    return it == modules.end() ? nullptr : &it->second;
  }
};

class WarrantyLinks : public SampleCompany {
 protected:
  WarrantyLinks() {
    context().modules.brand_warranty = &brands;
    for (int brand : {16, 10, 18, 17}) brands.modules[brand];
  }
  void linked(const char* record, Int p_saga2) {
    Record r;
    r.set(nast_znacky::p_saga2, p_saga2);
    app.brands.records[record] = r;
  }
  void right(Int application, const std::string& rights) {
    Table& t = session.exists(data("uzivatel/uzivpp_d"))
                   ? open("uzivatel/uzivpp_d", "rights")
                   : session.create(data("uzivatel/uzivpp_d"), uzivpp_d::table, {.alias = "rights"});
    Row row = t.append();
    t.set(row, uzivpp_d::uzi_id, context().goTC.uzi_id);
    t.set(row, uzivpp_d::apl_id, application);
    t.set(row, uzivpp_d::upp_1id, Int{1});
    t.set(row, uzivpp_d::upp_2id, Int{1});
    t.set(row, uzivpp_d::upp_3id, Int{0});
    t.set(row, uzivpp_d::upp_sezn, rights);
    ASSERT_TRUE(t.commit());
    session.close("rights");
  }
  static std::string right_at_101(char c) { return std::string(100, '0') + c; }

  FakeBrandModules brands;
  app_serw app{context()};
};

TEST_F(WarrantyLinks, BlocksFollowTheirBrandRecordsModulesAndRights) {
  linked("goSet016", 1);
  linked("goSet010", 1);
  linked("goSet018", 0);  // not set up
  // goSet017 undefined
  right(250, right_at_101('1'));
  right(255, right_at_101('0'));
  context().goTC.uzi_stat = "1";

  app.check_saga2_multi(context());

  const auto& w = app.links.warranty;
  EXPECT_EQ(w.saga2.state, warranty_state::ready_with_right);
  EXPECT_EQ(w.saga2.link->iZnac_id, 0);
  EXPECT_EQ(w.saga2_016.state, warranty_state::ready_with_right);
  EXPECT_EQ(w.saga2_016.link->iZnac_id, 16);
  EXPECT_EQ(w.saga2_010.state, warranty_state::ready);  // a zero at position 101
  EXPECT_EQ(w.saga2_010.link->iZnac_id, 10);
  EXPECT_EQ(w.saga2_018.state, warranty_state::not_set_up);
  EXPECT_EQ(w.saga2_018.link, nullptr);
  EXPECT_EQ(w.saga2_017.state, warranty_state::not_set_up);
  // Brand 010's own module, with the library path that names brand 016.
  EXPECT_EQ(brands.modules[10].asked, std::vector<std::string>{"qor_saga2 ..\\_016\\classlbs\\qor_saga2"});
  EXPECT_TRUE(brands.modules[18].asked.empty());
}

TEST_F(WarrantyLinks, AnAdministratorHasTheRightWithOrWithoutARow) {
  linked("goSet016", 1);
  right(999, right_at_101('1'));  // the rights table holds no row of application 250
  context().goTC.uzi_stat = "10";
  app.check_saga2(context());
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::ready_with_right);
  EXPECT_EQ(app.links.warranty.saga2_016.state, warranty_state::not_set_up);  // check_saga2 runs the first block only

  context().goTC.uzi_stat = "1";
  app.check_saga2(context());
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::ready);  // no row, a user id above 0
  context().goTC.uzi_id = -1;
  app.check_saga2(context());
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::ready_with_right);

  // A rights table that does not open leaves the link ready without the right.
  Connections others;
  DataSession station{others};
  station.open(data("uzivatel/uzivpp_d"), {.alias = "held", .exclusive = true});
  context().goTC.uzi_stat = "10";
  app.check_saga2(context());
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::ready);
}

TEST_F(WarrantyLinks, FailedAndUninitialisedLinks) {
  linked("goSet016", 1);
  linked("goSet010", 1);
  linked("goSet018", 1);
  brands.modules[16].initialised = std::nullopt;
  brands.modules[10].initialised = false;
  brands.modules.erase(18);  // brand 018's module is not installed

  app.check_saga2_multi(context());

  const auto& w = app.links.warranty;
  EXPECT_EQ(w.saga2.state, warranty_state::creation_failed);
  EXPECT_EQ(w.saga2_016.state, warranty_state::creation_failed);
  EXPECT_EQ(w.saga2_010.state, warranty_state::not_initialised);
  EXPECT_EQ(w.saga2_010.link->iZnac_id, 0);  // only a ready link is told its brand
  EXPECT_EQ(w.saga2_018.state, warranty_state::creation_failed);
  // Each failure is recorded quietly.
  const auto errors = recorded_errors();
  ASSERT_EQ(errors.size(), 3u);
  for (const auto& [number, quiet] : errors) {
    EXPECT_EQ(number, error_number::file_missing);
    EXPECT_TRUE(quiet);
  }
}

// A check that cannot make the link again leaves no link from the check before it.
TEST_F(WarrantyLinks, AFailedCheckDropsTheLinkOfTheCheckBefore) {
  linked("goSet016", 1);
  app.check_saga2(context());
  ASSERT_NE(app.links.warranty.saga2.link, nullptr);
  brands.modules.erase(16);
  app.check_saga2(context());
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::creation_failed);
  EXPECT_EQ(app.links.warranty.saga2.link, nullptr);
}

// The common module's classes: an ISDOC service and the e-history, each made in the data
// session current at the time.
class FakeIsdoc final : public IsdocService {
 public:
  int _check_enabled() override { return 3; }
};
class FakeHistory final : public EHistory {
 public:
  std::vector<std::pair<Int, int>>* calls;
  explicit FakeHistory(std::vector<std::pair<Int, int>>* c) : calls(c) {}
  void _rebuild_history(Int customer, JobOrderView* order, HistoryDocument* invoice, HistoryDocument* cash,
                        HistoryDocument* internal) override {
    calls->emplace_back(customer,
                        (order != nullptr) + (invoice != nullptr) + (cash != nullptr) + (internal != nullptr));
  }
};
class FakeCommon final : public CommonModule {
 public:
  std::vector<std::pair<Int, int>> rebuilt;
  DataSession* made_in = nullptr;
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return nullptr; }
  std::unique_ptr<TabletValues> zak_tablet() override { return nullptr; }
  std::unique_ptr<HostObject> create_object(std::string_view class_name, std::string_view, ClassSource,
                                            Context& context) override {
    made_in = context.data;
    if (class_name == "isdoc") return std::make_unique<FakeIsdoc>();
    if (class_name == "qor_ehistorie") return std::make_unique<FakeHistory>(&rebuilt);
    throw Error(error_number::general, "no such class");
  }
};

TEST_F(SampleCompany, ObjectsFromOtherModules) {
  app_serw app(context());
  FakeCommon common;
  DataSession other(connections);

  EXPECT_EQ(_newobject(context(), "nothing", "lib", &common, &other), nullptr);
  EXPECT_EQ(common.made_in, &other);
  EXPECT_EQ(context().data, &session);                                 // the caller's data session is current again
  EXPECT_EQ(_newobject(context(), "isdoc", "lib", nullptr), nullptr);  // the module is absent

  app.check_isdoc(context());
  EXPECT_EQ(app.links.iIsDoc, isdoc_missing);
  context().modules.common = &common;
  app.check_isdoc(context());
  EXPECT_EQ(app.links.iIsDoc, 3);

  // The e-history gets the four objects of the module's registry by class name.
  app.ehistorie_rebuild_history(context(), 42);
  EXPECT_EQ(common.rebuilt, (std::vector<std::pair<Int, int>>{{42, 4}}));
  // Without the common module the call fails through the error event.
  context().modules.common = nullptr;
  app.ierror = 0;
  app.ehistorie_rebuild_history(context(), 42);
  EXPECT_NE(app.ierror, 0);
  EXPECT_EQ(common.rebuilt.size(), 1u);
}

class FakeCrm final : public BrandCrm {
 public:
  std::string installed_version;
  bool raises = false;  // its panel raises an exception of its own when it is created
  explicit FakeCrm(std::string v) : installed_version(std::move(v)) {}
  std::string version() const override { return installed_version; }
  std::unique_ptr<HostObject> create_object(std::string_view, std::string_view, ClassSource, Context&) override {
    auto panel = std::make_unique<Panel>();
    panel->raises = raises;
    return panel;
  }
  struct Panel final : CrmPanel {
    bool raises = false;
    void _create() override {
      if (raises) throw std::runtime_error("crm panel");
      Width = 120, Height = 40;
    }
  };
};
class FakeCrms final : public BrandCrmModule {
 public:
  std::map<int, FakeCrm> modules;
  BrandCrm* brand_module(int brand) override {
    auto it = modules.find(brand);
    return it == modules.end() ? nullptr : &it->second;
  }
};

TEST_F(SampleCompany, CrmPanelsStandBesideTheCommunicationPanel) {
  devhost::HeadlessMainWindow window;
  window.communication = CommunicationPanel{100, 200, {"img4", "img28"}};
  FakeCrms crms;
  crms.modules.emplace(4, FakeCrm("40.0.2"));
  crms.modules.emplace(28, FakeCrm("44.0.21"));
  context().main_window = &window;
  context().modules.brand_crm = &crms;

  context().goTC.aZnacPodpory = {"028"};
  context().goTC.iZnacPodpory = 1;
  app_serw app(context());
  app.vytvor_spec_kontejnery(context());
  ASSERT_NE(window.panel("oCrm_028"), nullptr);
  EXPECT_EQ(window.panel("oCrm_004"), nullptr);
  EXPECT_EQ(window.panel("oCrm_028")->Left, 305);
  EXPECT_EQ(window.panel("oCrm_028")->Top, 600 - 40 - 8);
  EXPECT_TRUE(window.panel("oCrm_028")->Visible);
  EXPECT_FALSE(window.locked);

  context().goTC.aZnacPodpory = {"004", "028"};
  context().goTC.iZnacPodpory = 2;
  app.vytvor_spec_kontejnery(context());
  EXPECT_EQ(window.panel("oCrm_004")->Left, 305);
  EXPECT_EQ(window.panel("oCrm_028")->Left, 305 + 120 + 5);

  // A module below its minimum version gets no panel, and the old one is gone.
  crms.modules.at(28).installed_version = "44.0.20";
  app.vytvor_spec_kontejnery(context());
  EXPECT_EQ(window.panel("oCrm_028"), nullptr);
  // Without the panel's image on the communication panel, neither.
  window.communication->images = {"img28"};
  app.vytvor_spec_kontejnery(context());
  EXPECT_EQ(window.panel("oCrm_004"), nullptr);
}

// Outside components that raise an exception of their own while goApp loads its links: each
// goes to goApp's error event, and the loading goes on with its next step.
TEST_F(SampleCompany, LinkedComponentsThatRaiseGoToTheErrorEvent) {
  app_serw app(context());
  // Brand 4's panel fails; brand 28's is still placed, and the window draws again.
  devhost::HeadlessMainWindow window;
  window.communication = CommunicationPanel{100, 200, {"img4", "img28"}};
  FakeCrms crms;
  crms.modules.emplace(4, FakeCrm("40.0.2"));
  crms.modules.emplace(28, FakeCrm("44.0.21"));
  crms.modules.at(4).raises = true;
  context().main_window = &window;
  context().modules.brand_crm = &crms;
  context().goTC.aZnacPodpory = {"004", "028"};
  context().goTC.iZnacPodpory = 2;
  EXPECT_NO_THROW(app.vytvor_spec_kontejnery(context()));
  EXPECT_FALSE(window.locked);
  ASSERT_NE(window.panel("oCrm_028"), nullptr);
  EXPECT_TRUE(window.panel("oCrm_028")->Visible);
  EXPECT_EQ(app.ierror, error_number::general);
  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_FALSE(recorded_errors()[0].second);  // the error event shows its dialog

  // An ISDOC service object whose test raises stays not enabled.
  struct RaisingIsdoc final : IsdocService {
    int _check_enabled() override { throw std::runtime_error("isdoc"); }
  };
  struct Common final : CommonModule {
    std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
    std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return nullptr; }
    std::unique_ptr<TabletValues> zak_tablet() override { return nullptr; }
    std::unique_ptr<HostObject> create_object(std::string_view, std::string_view, ClassSource, Context&) override {
      return std::make_unique<RaisingIsdoc>();
    }
  } common;
  context().modules.common = &common;
  EXPECT_NO_THROW(app.check_isdoc(context()));
  EXPECT_EQ(app.links.iIsDoc, 0);
  EXPECT_EQ(recorded_errors().size(), 2u);

  // A warranty link whose readiness cannot be read is not set up, and the next block runs.
  struct RaisingLink final : WarrantyLink {
    bool lInitialized() const override { throw std::runtime_error("saga2"); }
  };
  struct Module final : ModuleClasses {
    bool raising = true;
    std::unique_ptr<HostObject> create_object(std::string_view, std::string_view, ClassSource, Context&) override {
      if (raising) return std::make_unique<RaisingLink>();
      return std::make_unique<FakeLink>(true);
    }
  };
  struct Modules final : BrandWarrantyModule {
    Module brand_016, brand_010;
    ModuleClasses* brand_module(int brand) override {
      if (brand == 16) return &brand_016;
      return brand == 10 ? &brand_010 : nullptr;
    }
  } modules;
  modules.brand_010.raising = false;
  context().modules.brand_warranty = &modules;
  for (const char* name : {"goSet016", "goSet010"}) {
    Record r;
    r.set(nast_znacky::p_saga2, Int{1});
    app.brands.records[name] = r;
  }
  EXPECT_NO_THROW(app.check_saga2_multi(context()));
  EXPECT_EQ(app.links.warranty.saga2.state, warranty_state::not_set_up);
  EXPECT_EQ(app.links.warranty.saga2_016.state, warranty_state::not_set_up);
  EXPECT_GT(app.links.warranty.saga2_010.state, 0);
  EXPECT_EQ(recorded_errors().size(), 4u);
}

class FakeGateway final : public SmsGateway {
 public:
  int verify = 0;
  std::vector<std::string>* calls;
  explicit FakeGateway(std::vector<std::string>* c) : calls(c) {}
  int VerifyInstallation() override { return verify; }
  void SetApplicationName(std::string_view n) override { calls->push_back("name " + std::string(n)); }
  void SetAccessType(std::string_view t) override { calls->push_back("access " + std::string(t)); }
  void SetProxy(std::string_view n, std::string_view u, std::string_view p) override {
    calls->push_back("proxy " + std::string(n) + "|" + std::string(u) + "|" + std::string(p));
  }
};
class FakeGateways final : public SmsGatewayFactory {
 public:
  std::vector<std::string> calls;
  int verify = 0;
  bool makes_none = false;  // the component is registered but its object does not start
  std::unique_ptr<SmsGateway> create() override {
    if (makes_none) return nullptr;
    auto g = std::make_unique<FakeGateway>(&calls);
    g->verify = verify;
    return g;
  }
};

TEST_F(SampleCompany, SmsGatewayIsUsableWithAUserAndAPassword) {
  app_serw app(context());
  app.checksms(context());
  EXPECT_FALSE(app.links.lSMSInstallReady);
  EXPECT_FALSE(app.links.lSMSEnable);
  EXPECT_EQ(app.links.oSMSUtility, nullptr);

  FakeGateways gateways;
  context().modules.sms_gateway = &gateways;
  Record& settings = *app.oObecneNastaveni;
  settings.set(zakazky::z_smsuz, Text("dilna"));
  settings.set(zakazky::z_proxy, Int{1});
  settings.set(zakazky::z_proxyjm, Text(" proxy.local "));
  settings.set(zakazky::z_proxyuz, Text(" u "));
  settings.set(zakazky::z_proxyhsl, Text(" p "));
  app.checksms(context());
  EXPECT_TRUE(app.links.lSMSInstallReady);
  EXPECT_FALSE(app.links.lSMSEnable);  // no password
  EXPECT_EQ(gateways.calls, (std::vector<std::string>{"name Hoxa Servis", "access 3", "proxy proxy.local|u|p"}));

  gateways.calls.clear();
  settings.set(zakazky::z_smshsl, Text("tajne"));
  settings.set(zakazky::z_proxy, Int{0});
  app.checksms(context());
  EXPECT_TRUE(app.links.lSMSEnable);
  EXPECT_EQ(gateways.calls, (std::vector<std::string>{"name Hoxa Servis", "access 1"}));

  gateways.verify = 5;  // not installed correctly
  app.checksms(context());
  EXPECT_FALSE(app.links.lSMSEnable);

  gateways.verify = 0;
  gateways.makes_none = true;
  EXPECT_NO_THROW(app.checksms(context()));
  EXPECT_FALSE(app.links.lSMSEnable);
  EXPECT_TRUE(recorded_errors().empty());  // without a record
}

class FakeSupport final : public SupportModule {
 public:
  std::vector<int> flags;
  std::unique_ptr<PartnerXmlExport> create_xml() override { return nullptr; }
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int f) override {
    flags.push_back(f);
    struct Made final : Communication {
      int iZnackaID() const override { return 400; }
    };
    return std::make_unique<Made>();
  }
};

TEST_F(SampleCompany, CommunicationObjectOfTheSupportModule) {
  app_serw app(context());
  app.nacti_komunikace(context(), Value(Int{3}));
  EXPECT_EQ(app.links.oKomunik, nullptr);  // no support module: untouched
  FakeSupport support;
  context().modules.support = &support;
  app.nacti_komunikace(context(), Value(Int{3}));
  app.nacti_komunikace(context(), Value(Text("x")));
  EXPECT_EQ(support.flags, (std::vector<int>{3, 0}));
  ASSERT_NE(app.links.oKomunik, nullptr);
  EXPECT_EQ(app.links.oKomunik->iZnackaID(), 400);

  app.vytvor_objekt_prohlidek();
  EXPECT_EQ(app.links.oProhlidka->iAkce, inspection_action::none);
}

}  // namespace
}  // namespace dilna::testing
