// The fleet invoice batch on the sample workshop's real tables and files, against the
// billing-state service on a loopback HTTP server: which orders go out, what the log says,
// where the control file ends up.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "application/application_object.h"
#include "devhost/billing_template.h"
#include "devhost/cards.h"
#include "devhost/clocks.h"
#include "devhost/sample_workshop.h"
#include "distributors/fleet/send_batch_fleet.h"
#include "host/distributor_settings.h"
#include "host/job_order_view.h"
#include "host/table_homes.h"
#include "io/files.h"
#include "programs/entry_programs.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "support/http_server.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

std::string reply_of(std::string_view billing) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StavResponse>"
         "<existujeChyba>false</existujeChyba><existujeFakturace>" +
         std::string(billing) + "</existujeFakturace></StavResponse></soap:Body></soap:Envelope>";
}

// The support module's fleet invoice export as the batch sees it: it records each order it
// is given and answers as the test tells it.
struct RecordingExport final : PartnerXmlExport {
  struct Shared {
    std::vector<std::pair<std::string, std::string>> sent;  // order and fleet code
    std::optional<int> result = 1;
    std::optional<std::string> message = std::string();
    bool throws = false;
  };
  explicit RecordingExport(Shared& shared) : shared(shared) {}
  bool has_method(std::string_view name) const override { return name == "Xml_Faktura_Elit"; }
  void call(std::string_view, JobOrderView& order) override {
    if (shared.throws) fail(error_number::general, "export broke");
    shared.sent.emplace_back(order.czak(), text::trim(order.zak_fleet()));
  }
  std::optional<int> iElitFleetResult() const override { return shared.result; }
  std::optional<std::string> cElitFleetErrMes() const override { return shared.message; }
  Shared& shared;
};

struct RecordingSupport final : SupportModule {
  std::unique_ptr<PartnerXmlExport> create_xml() override { return std::make_unique<RecordingExport>(exports); }
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
  RecordingExport::Shared exports;
};

constexpr const char* company_ico = "28456712";   // Autoservis Horák s.r.o.
constexpr const char* customer_ico = "27081753";  // Stavby Polák a syn s.r.o.

struct FleetBatch : ::testing::Test {
  FleetBatch() {
    host.tc.customers = &cards;
    host.tc.companies = &cards;
    host.tc.oFirma = *cards.Firma_Karta(2);
    devhost::write_billing_template(host.tc.program_folder);
    settings.fleet_services = server.url();
    host.context.distributors = &settings;
    host.context.modules.support = &support;
    register_module(host.registry);
    host.context.classes = &host.registry;
    // The billing-state service knows FV2400012 as billed already.
    server.reply_with([](const testing::ReceivedRequest& request) {
      const bool billed = request.body.find("FV2400012") != std::string::npos;
      return testing::CannedReply{.body = reply_of(billed ? "true" : "false")};
    });

    Table& orders = sample.session.open(table_path(host.tc, aozak::table), {.alias = "t_aozak"});
    Table& fleet_rows = sample.session.open(table_path(host.tc, fleet::table), {.alias = "t_fleet"});
    const auto invoice = [&](const char* czak, Date date, const char* document, const char* fleet_code) {
      Row order = *orders.first(aozak::CZAK, Text(czak));
      orders.set(order, aozak::adatfa, date);
      orders.set(order, aozak::adoklad, Text(document));
      if (fleet_code == nullptr) return;
      Row row = fleet_rows.append();
      fleet_rows.set(row, fleet::czak, Text(czak));
      fleet_rows.set(row, fleet::fleetcislo, Text(fleet_code));
      fleet_rows.set(row, fleet::customerno, Text(fleet_code));
    };
    invoice(devhost::sample_order, Date::ymd(2024, 3, 1), "FV2400011", "F-2040");
    invoice(devhost::sample_orders::with_deposit, Date::ymd(2024, 3, 31), "FV2400012", "F-2040");
    // A row whose code was cleared is no fleet order any more.
    invoice(devhost::sample_orders::paid_in_cash, Date::ymd(2024, 3, 12), "FV2400013", "");
    invoice(devhost::sample_orders::in_euros, Date::ymd(2024, 4, 1), "FV2400014", "F-2040");
    invoice(devhost::sample_orders::with_discounts, Date::ymd(2024, 3, 20), "FV2400015", nullptr);
    sample.session.close("t_aozak");
    sample.session.close("t_fleet");
  }

  fs::path system() const { return sample.layout.system_folder(); }
  fs::path control() const { return system() / "DocArch" / "ElitCFS" / "Davky" / "Davka.txt"; }
  fs::path archive() const { return system() / "DocArch" / "ElitCFS" / "Davky" / "Archiv"; }
  fs::path log() const { return system() / "DocArch" / "ElitCFS" / "Log" / "Davka.log"; }
  std::string log_text() const { return fs::exists(log()) ? io::read_file(log().string()) : std::string(); }
  std::string text(const char* key) const { return host.texts.PS(key); }
  // One entry as the clock stands: 15 March 2024, 10:00:00 at the station.
  std::string entry(const std::string& body) const { return "15.03.2024 10:00:00  -  " + body + "\r\n\r\n"; }

  // A control file last changed on 1 April 2024 at 18:05:00 station time (17:05 UTC).
  void control_file(const std::string& content) {
    fs::create_directories(control().parent_path());
    io::write_file(control().string(), content);
    const std::chrono::sys_seconds changed{std::chrono::sys_days{std::chrono::year{2024} / 4 / 1} +
                                           std::chrono::hours{17} + std::chrono::minutes{5}};
    fs::last_write_time(control(), std::chrono::file_clock::from_sys(changed));
  }
  int run() {
    send_batch_fleet batch(host.context);
    return batch._do();
  }
  std::vector<std::string> archived() const {
    std::vector<std::string> names;
    if (fs::exists(archive()))
      for (const auto& entry : io::list_folder(archive().string())) names.push_back(entry.name);
    return names;
  }
  void change_customer(const char* czak, Int customer) {
    Table& orders = sample.session.open(table_path(host.tc, aozak::table), {.alias = "t_aozak"});
    Row order = *orders.first(aozak::CZAK, Text(czak));
    orders.set(order, aozak::z_id, customer);
    orders.set(order, aozak::f_id, customer);
    sample.session.close("t_aozak");
  }

  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  devhost::TableCards cards{sample.session, sample.layout};
  testing::TestHttpServer server;
  DistributorSettings settings;
  RecordingSupport support;
};

TEST_F(FleetBatch, SendsTheUnbilledFleetInvoicesOfTheRangeAndArchivesTheControlFile) {
  control_file("Dávka fleet\r\nDAVKA_OD=01.03.2024\nDAVKA_DO = 31.03.2024\r\n");
  EXPECT_TRUE(host.registry.run("batch_fleet_automat", host.context, Value(Text("AUTO"))));

  // Z1000001 and Z1000002 are fleet orders invoiced in the range, both ends included; the
  // cleared row, the April invoice and the order without a fleet row stay out.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].body.find("FV2400011"), std::string::npos);
  EXPECT_NE(requests[0].body.find(company_ico), std::string::npos);
  EXPECT_NE(requests[0].body.find(customer_ico), std::string::npos);
  EXPECT_NE(requests[1].body.find("FV2400012"), std::string::npos);
  // Only the invoice the distributor does not hold yet goes out.
  ASSERT_EQ(support.exports.sent.size(), 1u);
  EXPECT_EQ(support.exports.sent[0], (std::pair<std::string, std::string>{"Z1000001", "F-2040"}));

  EXPECT_EQ(log_text(), entry(text("ELI47") + " FV2400011  -  " + text("ELI49")) +
                            entry(text("ELI47") + " FV2400012  -  " + text("ELI48") + "\r\nELI20\r\n" + company_ico +
                                  "\r\n" + customer_ico + "\r\nFV2400012"));
  EXPECT_FALSE(fs::exists(control()));
  EXPECT_EQ(archived(), std::vector<std::string>{"Davka_2024_04_01_18_05_00.txt"});
  EXPECT_EQ(io::read_file((archive() / "Davka_2024_04_01_18_05_00.txt").string()),
            "Dávka fleet\r\nDAVKA_OD=01.03.2024\nDAVKA_DO = 31.03.2024\r\n");
  // The minimal application object stays in place of goApp.
  ASSERT_NE(host.context.goApp, nullptr);
  EXPECT_EQ(host.context.goApp, host.context.batch_app.get());
  EXPECT_EQ(host.context.goApp->paths.cfn_dataroot, host.tc.cfn_dataroot);
  EXPECT_EQ(host.context.goApp->paths.cfn_data, host.tc.cfn_dataroot + "servis");
  EXPECT_TRUE(host.context.goApp->oObecneNastaveni.has_value());
}

TEST_F(FleetBatch, TheBillingStateArchiveTakesTheServersTimeSinceTheBatchsGoAppKeepsNoOffset) {
  // The database server runs 100 seconds behind the station: 09:58:20 when the station reads
  // 10:00:00. The minimal goApp of the batch has no offset member, so the server's clock counts.
  devhost::FakeClock server_clock{DateTime(Date::ymd(2024, 3, 15), 8 * 3600 + 58 * 60 + 20)};
  host.tc.server_clock = &server_clock;
  control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=01.03.2024\r\n");
  EXPECT_EQ(run(), 1);
  std::vector<std::string> names;
  for (const auto& e : io::list_folder((system() / "DocArch" / "ElitCFS" / "Allow_unbilling").string()))
    names.push_back(e.name);
  std::sort(names.begin(), names.end());
  const std::string station = fmt::format("{:06}", host.tc.sta_id);
  EXPECT_EQ(names, (std::vector<std::string>{"REQ_" + station + "_20240315095820.XML",
                                             "RES_" + station + "_20240315095820.XML"}));
}

TEST_F(FleetBatch, AnOrderWithoutACustomerCardIsLoggedAndSkipped) {
  change_customer(devhost::sample_order, 4242);  // no such customer
  control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=15.03.2024\r\n");
  send_batch_fleet batch(host.context);
  EXPECT_EQ(batch._do(), 1);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(support.exports.sent.empty());
  EXPECT_EQ(log_text(), entry(text("ELI47") + " FV2400011  -  " + text("ELI48") + "\r\nELI15\r\n" + company_ico +
                              "\r\n\r\nFV2400011"));
  EXPECT_EQ(archived().size(), 1u);
}

TEST_F(FleetBatch, TheExportsOutcomeIsLogged) {
  struct Case {
    std::optional<int> result;
    std::optional<std::string> message;
    std::string logged;
  };
  const std::vector<Case> cases{
      {1, "", text("ELI49")},           {0, "Distributor odmítl XML", "Distributor odmítl XML"},
      {0, "", text("ELI50")},           {std::nullopt, "", text("ELI51")},
      {1, std::nullopt, text("ELI51")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    fs::remove_all(system() / "DocArch");
    support.exports.result = c.result;
    support.exports.message = c.message;
    control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=15.03.2024\r\n");
    // A failed export is logged, and the run still succeeds and archives its control file.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(log_text(), entry(text("ELI47") + " FV2400011  -  " + c.logged));
    EXPECT_FALSE(fs::exists(control()));
  }
}

TEST_F(FleetBatch, EarlyFailuresAreLoggedAndLeaveTheControlFile) {
  struct Case {
    std::optional<std::string> content;  // none: no control file
    bool support_installed;
    std::string message;
  };
  const std::vector<Case> cases{
      {std::nullopt, true, text("ELI52")},
      {"DAVKA_OD=01.03.2024\r\n", true, text("ELI53")},
      {"DAVKA_OD=01.03.2024\r\nDAVKA_DO=31.02.2024\r\n", true, text("ELI53")},
      {"DAVKA_OD=01.03.2024\r\nDAVKA_DO=31.03.2024\r\n", false, text("ELI55") + " ..\\Podpory\\podpory.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove_all(system() / "DocArch");
    if (c.content) control_file(*c.content);
    host.context.modules.support = c.support_installed ? &support : nullptr;
    send_batch_fleet batch(host.context);
    EXPECT_EQ(batch._do(), -2);
    EXPECT_EQ(batch.cErrorMessage, c.message);
    EXPECT_EQ(log_text(), entry(c.message));
    EXPECT_EQ(fs::exists(control()), c.content.has_value());
    EXPECT_TRUE(archived().empty());
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FleetBatch, AnUnexpectedErrorStopsTheRunAndKeepsTheControlFile) {
  support.exports.throws = true;
  control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=31.03.2024\r\n");
  send_batch_fleet batch(host.context);
  EXPECT_EQ(batch._do(), -1);
  EXPECT_NE(batch.cErrorMessage.find("export broke"), std::string::npos);
  EXPECT_EQ(log_text(), entry(batch.cErrorMessage));
  EXPECT_EQ(server.requests().size(), 1u);  // the run ended at the first order
  EXPECT_TRUE(fs::exists(control()));
  EXPECT_TRUE(archived().empty());
}

TEST_F(FleetBatch, AnEmptyRangeSucceedsAndReplacesAnArchivedFileOfTheSameName) {
  fs::create_directories(archive());
  io::write_file((archive() / "Davka_2024_04_01_18_05_00.txt").string(), "earlier");
  const std::string content = "DAVKA_OD=31.03.2024\r\nDAVKA_DO=01.03.2024\r\n";  // ends before it starts
  control_file(content);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(archived(), std::vector<std::string>{"Davka_2024_04_01_18_05_00.txt"});
  EXPECT_EQ(io::read_file((archive() / "Davka_2024_04_01_18_05_00.txt").string()), content);
  EXPECT_FALSE(fs::exists(control()));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(log_text(), "");
}

TEST_F(FleetBatch, TheProbeRunsNothing) {
  control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=31.03.2024\r\n");
  EXPECT_FALSE(host.registry.run("batch_fleet_automat", host.context, Value(Text("TEST"))));
  EXPECT_TRUE(fs::exists(control()));
  EXPECT_FALSE(fs::exists(log().parent_path()));
  EXPECT_EQ(host.context.goApp, nullptr);
  // Only the exact word is the probe.
  EXPECT_TRUE(host.registry.run("batch_fleet_automat", host.context, Value(Text("test"))));
  EXPECT_FALSE(fs::exists(control()));
}

TEST_F(FleetBatch, ALogThatCannotBeWrittenFailsTheRunAndIsRecorded) {
  control_file("DAVKA_OD=01.03.2024\r\nDAVKA_DO=15.03.2024\r\n");
  // A file where the log's folder belongs.
  fs::create_directories(log().parent_path().parent_path());
  io::write_file(log().parent_path().string(), "in the way");
  send_batch_fleet batch(host.context);
  EXPECT_EQ(batch._do(), -1);
  EXPECT_TRUE(support.exports.sent.empty());
  EXPECT_TRUE(fs::exists(control()));
  EXPECT_TRUE(archived().empty());
  // Both the failed folder and the failed entry reach the error handler's log.
  const std::string errors = io::read_file((host.folder.path() / "chyby.log").string());
  EXPECT_NE(errors.find("send_batch_fleet"), std::string::npos) << errors;
}

TEST(BatchControlFile, LinesGiveTheRange) {
  struct Case {
    const char* content;
    std::optional<Date> from, to;
  };
  const Date march1 = Date::ymd(2024, 3, 1), march31 = Date::ymd(2024, 3, 31);
  const std::vector<Case> cases{
      {"DAVKA_OD=01.03.2024\r\nDAVKA_DO = 31.03.2024", march1, march31},
      {"davka_od: 01.03.2024\rdavka_do:31.03.2024\r", march1, march31},
      {"xDAVKA_OD = 0 1.03.2024 y", std::nullopt, std::nullopt},  // the rest is no date
      {"DAVKA_OD=01.03.2024\nDAVKA_OD=31.03.2024\nDAVKA_OD=soon", march31, std::nullopt},
      {"DAVKA_OD DAVKA_DO 01.03.2024", march1, std::nullopt},  // both words: a start line
      {"DAVKA_DO=31.03.2024\nDATUM=01.03.2024", std::nullopt, march31},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const BatchRange range = read_batch_range(c.content);
    EXPECT_EQ(range.from, c.from);
    EXPECT_EQ(range.to, c.to);
  }
  EXPECT_EQ(batch_archive_name(Date::ymd(2024, 3, 31), "18_05_00"), "Davka_2024_03_31_18_05_00.txt");
}

}  // namespace
}  // namespace dilna
