/*
 * Drives the fleet billing check against a local HTTP server and follows one call through all its
 * stages. The arguments are checked, the request is filled from the template and archived, then it
 * is sent, and the reply is archived and judged. The result is 1 for not billed, 2 for billed, -2
 * for a refused call or an unusable answer, and -1 for an unexpected error. The clock stands
 * still, so the names of the archive files can be predicted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "application/application_object.h"
#include "devhost/billing_template.h"
#include "distributors/fleet/allow_unbilling.h"
#include "host/distributor_settings.h"
#include "io/files.h"
#include "support/http_server.h"
#include "support/test_host.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

// Both values go in as they are, without escaping, so a test can choose their spelling.
std::string reply_of(std::string_view error, std::string_view billing) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StavResponse>"
         "<existujeChyba>" +
         std::string(error) + "</existujeChyba><existujeFakturace>" + std::string(billing) +
         "</existujeFakturace></StavResponse></soap:Body></soap:Envelope>";
}

struct BillingState : ::testing::Test {
  BillingState() {
    // These values shape the archive names: station 42 becomes 000042, and 13:07:09 on the clock
    // is 14:07:09 at the station, which gives REQ_000042_20240305140709.XML. The context holds a
    // pointer to settings, so a test can change them after this constructor and the next service
    // works with the change.
    host.tc.cfn_systemroot = (host.folder.path() / "system").string() + "/";
    host.tc.sta_id = 42;
    host.clock.set(DateTime(Date::ymd(2024, 3, 5), 13 * 3600 + 7 * 60 + 9));  // 14:07:09 at the station
    devhost::write_billing_template(host.tc.program_folder);
    settings.fleet_services = server.url();
    host.context.distributors = &settings;
  }
  fs::path archive() const { return host.folder.path() / "system" / "DocArch" / "ElitCFS" / "Allow_unbilling"; }
  std::vector<std::string> archived() const {
    std::vector<std::string> names;
    if (!fs::exists(archive())) return names;
    for (const auto& entry : io::list_folder(archive().string())) names.push_back(entry.name);
    return names;
  }
  int check(allow_unbilling& service) { return service._check("12345678", "87654321", "2401000123"); }

  testing::TestHost host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  testing::TestHttpServer server;
  DistributorSettings settings;
};

TEST_F(BillingState, TheReplyDecidesTheResult) {
  struct Case {
    std::string reply;
    int result;
    std::string message;
  };
  // Only a plain false in both elements, in upper or lower case, yields 1. An answer that is there
  // but written differently counts as billed, which is the cautious side. The last reply does
  // contain existujeChyba, yet it is cut off and so is not well-formed XML; nothing can be read
  // from it, and the first element is the one reported missing.
  const std::vector<Case> cases{
      {reply_of("false", "false"), 1, ""},
      {reply_of("False", "FALSE"), 1, ""},
      {reply_of("false", "true"), 2, "ELI20"},
      {reply_of("true", "false"), -2, "ELI19"},
      // Found under a prefix, but the plain answer is not there: counted as billed.
      {"<r xmlns:e=\"urn:e\"><e:existujeChyba>false</e:existujeChyba>"
       "<e:existujeFakturace>false</e:existujeFakturace></r>",
       2, "ELI20"},
      {"<r><existujeChyba>false</existujeChyba><existujeFakturace a=\"1\">false</existujeFakturace></r>", 2, "ELI20"},
      {"<r><existujeFakturace>false</existujeFakturace></r>", -2, "ELI18 <existujeChyba>"},
      {"<r><existujeChyba>false</existujeChyba></r>", -2, "ELI18 <existujeFakturace>"},
      {"this is no XML", -2, "ELI18 <existujeChyba>"},
      {"<r><existujeChyba>false</existujeChyba><existujeFakturace>fal", -2, "ELI18 <existujeChyba>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply({.body = c.reply});
    allow_unbilling service(host.context);
    EXPECT_EQ(check(service), c.result);
    EXPECT_EQ(service.cErrorMessage, c.message);
  }
}

TEST_F(BillingState, TheRequestGoesOutAsTheFilledTemplate) {
  server.reply({.body = reply_of("false", "false")});
  allow_unbilling service(host.context);
  // A value that looks like a placeholder is not replaced again, and markup is escaped.
  EXPECT_EQ(service._check("12345678", "A&B <#icoOdesilatele#>", "24/01"), 1);
  const auto request = server.last_request();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/hoxa.asmx");
  EXPECT_EQ(request.header("Accept-Encoding"), "utf-8");
  EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_FALSE(request.has_header("SOAPAction"));
  // The sender is filled in first because the recipient's value contains the sender's placeholder,
  // and a later search could hit that copy. The counts 16, 13 and 25 are the lengths of the
  // placeholders with both # signs.
  std::string expected(devhost::sample_billing_template);
  expected.replace(expected.find("#icoOdesilatele#"), 16, "12345678");
  expected.replace(expected.find("#icoPrijemce#"), 13, "A&amp;B &lt;#icoOdesilatele#&gt;");
  expected.replace(expected.find("#cisloFakturyOdesilatele#"), 25, "24/01");
  EXPECT_EQ(request.body, expected);
  EXPECT_EQ(io::read_file((archive() / "REQ_000042_20240305140709.XML").string()), expected);
  EXPECT_NE(io::read_file((archive() / "RES_000042_20240305140709.XML").string()).find("existujeFakturace"),
            std::string::npos);
  // Escaping concerns the request body alone; the property keeps the value as it was passed.
  EXPECT_EQ(service.icoPrijemce, "A&B <#icoOdesilatele#>");

  settings.fleet_test_mode = true;
  allow_unbilling test_service(host.context);
  EXPECT_EQ(check(test_service), 1);
  EXPECT_TRUE(test_service.lTestMode);
  EXPECT_EQ(server.last_request().target, "/test/hoxa.asmx");
}

TEST_F(BillingState, CallsOfOneSecondKeepTheirOwnArchives) {
  server.reply({.body = reply_of("false", "false")});
  for (int call = 0; call < 3; ++call) {
    allow_unbilling service(host.context);
    EXPECT_EQ(check(service), 1);
  }
  // Sorted because the expectation should not depend on the order in which the folder lists its
  // files.
  std::vector<std::string> names = archived();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"REQ_000042_20240305140709.XML", "REQ_000042_20240305140709_2.XML",
                                             "REQ_000042_20240305140709_3.XML", "RES_000042_20240305140709.XML",
                                             "RES_000042_20240305140709_2.XML", "RES_000042_20240305140709_3.XML"}));
}

TEST_F(BillingState, TheServerTimeComesFromTheApplicationObjectWhenThereIsOne) {
  server.reply({.body = reply_of("false", "false")});
  ApplicationObject app;
  // The offset is added to the station's time: 14:07:09 less 9 seconds is 14:07:00, hence 140700
  // in the file name.
  app.iServerMachineSeconds = -9;
  host.context.goApp = &app;
  allow_unbilling service(host.context);
  EXPECT_EQ(check(service), 1);
  EXPECT_TRUE(fs::exists(archive() / "REQ_000042_20240305140700.XML"));
}

TEST_F(BillingState, AnArchiveThatCannotBeWrittenFailsTheCheckWithoutRaising) {
  server.reply({.body = reply_of("false", "false")});
  fs::create_directories(archive().parent_path());
  io::write_file(archive().string(), "not a folder");  // a file where the archive folder belongs
  allow_unbilling service(host.context);
  int result = 0;
  EXPECT_NO_THROW(result = check(service));
  EXPECT_EQ(result, fleet_result::failure);
  EXPECT_TRUE(server.requests().empty());  // nothing goes out that could not be archived
}

TEST_F(BillingState, MissingArgumentsStopBeforeTheCall) {
  struct Case {
    std::optional<std::string> sender, recipient, invoice;
    std::string message;
  };
  // An absent value, an empty one and one of blanks all count as missing. The arguments are
  // checked in the order sender, recipient, invoice, so the last case, with all three empty,
  // reports the sender.
  const std::vector<Case> cases{
      {std::nullopt, "2", "3", "ELI14"},
      {"1", "", "3", "ELI15"},
      {"1", "2", "  ", "ELI16"},
      {"", "", "", "ELI14"},
  };
  for (const Case& c : cases) {
    allow_unbilling service(host.context);
    EXPECT_EQ(service._check(c.sender, c.recipient, c.invoice), -2);
    EXPECT_EQ(service.cErrorMessage, c.message);
  }
  // Without a service address the check also stops early, before anything is archived or sent.
  settings.fleet_services.clear();
  allow_unbilling service(host.context);
  EXPECT_EQ(check(service), -2);
  EXPECT_NE(service.cErrorMessage.find("není nastavena"), std::string::npos);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(archived().empty());
}

TEST_F(BillingState, AnHttpErrorReplyIsArchivedAndReadByItsContent) {
  // A SOAP fault comes with status 500: it is kept, and it lacks the answer's elements.
  server.reply({.status = 500,
                .body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                        "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Databáze nedostupná"
                        "</faultstring></soap:Fault></soap:Body></soap:Envelope>"});
  // The status 500 does not decide the result. The body is well-formed but has neither answer
  // element, so the message is the same as for any reply without existujeChyba.
  allow_unbilling fault(host.context);
  EXPECT_EQ(check(fault), -2);
  EXPECT_EQ(fault.cErrorMessage, "ELI18 <existujeChyba>");
  EXPECT_NE(io::read_file((archive() / "RES_000042_20240305140709.XML").string()).find("Databáze nedostupná"),
            std::string::npos);

  // A page that is no XML leaves an empty reply file.
  server.reply({.status = 404, .content_type = "text/html", .body = "<html><body>Not Found</body>"});
  allow_unbilling missing(host.context);
  EXPECT_EQ(check(missing), -2);
  EXPECT_EQ(missing.cErrorMessage, "ELI18 <existujeChyba>");
  // The suffix _2 appears because the fault's reply already took the plain name in the same
  // second.
  EXPECT_EQ(io::read_file((archive() / "RES_000042_20240305140709_2.XML").string()), "");
}

TEST_F(BillingState, TransportFailuresAreUnexpectedErrors) {
  settings.fleet_services = "http://127.0.0.1:1";
  allow_unbilling unreachable(host.context);
  EXPECT_EQ(check(unreachable), -1);
  // rfind with position 0 tests for a beginning: the message starts with the text of ELI5 and a
  // blank line, and what follows is left open.
  EXPECT_EQ(unreachable.cErrorMessage.rfind("ELI5\r\n\r\n", 0), 0u);
  // The request was archived before it went out; no reply came.
  EXPECT_TRUE(fs::exists(archive() / "REQ_000042_20240305140709.XML"));
  EXPECT_FALSE(fs::exists(archive() / "RES_000042_20240305140709.XML"));

  settings.fleet_services = server.url();
  server.reply({.body = reply_of("false", "false"), .truncate = true});
  allow_unbilling cut_off(host.context);
  // A reply that breaks off in transit is a transport error, -1, unlike a complete reply with
  // broken XML, which gives -2.
  EXPECT_EQ(check(cut_off), -1);
  EXPECT_EQ(cut_off.cErrorMessage.rfind("ELI5\r\n\r\n", 0), 0u);
  EXPECT_FALSE(fs::exists(archive() / "RES_000042_20240305140709_2.XML"));

  // A reply that comes after the receive time-out is none.
  server.reply({.body = reply_of("false", "false"), .delay = std::chrono::milliseconds(600)});
  allow_unbilling late(host.context);
  // Each stage may take 300 ms while the server holds its reply back for 600 ms, so the wait for
  // the reply runs out.
  const std::chrono::milliseconds stage(300);
  late.timeouts = {stage, stage, stage, stage};
  EXPECT_EQ(check(late), -1);
  EXPECT_EQ(late.cErrorMessage.rfind("ELI5\r\n\r\n", 0), 0u);

  // The template lies beside the program folder, under _400/xml. Earlier calls in this test have
  // used it, so this failure also shows that a new service reads it afresh.
  fs::remove(host.tc.program_folder.parent_path() / "_400" / "xml" / "_fakturace.xml");
  allow_unbilling no_template(host.context);
  EXPECT_EQ(check(no_template), -1);
}

}  // namespace
}  // namespace dilna
