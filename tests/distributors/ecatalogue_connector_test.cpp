/*
 * Tests the vehicle catalogue connector against a local HTTP server that plays the service. A
 * query first asks for the service page, then works from the description and posts a SOAP request;
 * the fixture answers these steps from members that a test can change beforehand. The connector
 * keeps what it learned in its own fields, and later calls build the detail cursor or page
 * addresses from them. Outcomes are checked through the returned number, cErrMessage, the recorded
 * boxes, the requests the server received and the pages handed to a recording shell.
 */
#include <gtest/gtest.h>

#include "distributors/catalogue/isconnector.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/ecatalogue.h"
#include "support/http_server.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

using testing::CannedReply;
using testing::ReceivedRequest;
using testing::TestHttpServer;

// Keeps the requests and opens nothing, so a test can read the exact address a page would have
// been opened with.
class RecordingShell final : public Shell {
 public:
  void execute(const ShellRequest& request) override { opened.push_back(request); }
  std::vector<ShellRequest> opened;
};

// Wraps `result` as it is given, so it must already be escaped XML. `soap` is the envelope's
// prefix: "s" gives <s:Envelope xmlns:s=...> with the same namespace, hence the same meaning to a
// namespace-aware reader.
std::string reply_envelope(const std::string& result, const std::string& soap = "soap") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + soap + ":Envelope xmlns:" + soap +
         "=\"http://schemas.xmlsoap.org/soap/envelope/\"><" + soap +
         ":Body><GetVehicleRegistrationResponse xmlns=\"http://catalogue.example.test/wsISConnector\">"
         "<GetVehicleRegistrationResult>" +
         result + "</GetVehicleRegistrationResult></GetVehicleRegistrationResponse></" + soap + ":Body></" + soap +
         ":Envelope>";
}

// A successful result for vehicle 4711 of type 31. Its four detail items differ in shape: key and
// value, a key alone, three children, and two children with other element names.
const std::string registered =
    "<ResultCode>0</ResultCode><RequestGUID>7f3a-11</RequestGUID><VehicleTypeId>31</VehicleTypeId>"
    "<VehicleId>4711</VehicleId><VehicleName>Škoda Octavia III 1.5 TSI</VehicleName><VehicleDetail>"
    "<VehicleDetailItem><Key>Motor</Key><Value>1.5 TSI &amp; ACT</Value></VehicleDetailItem>"
    "<VehicleDetailItem><Key>Jen klíč</Key></VehicleDetailItem>"
    "<VehicleDetailItem><Key>a</Key><Value>b</Value><Extra>c</Extra></VehicleDetailItem>"
    "<VehicleDetailItem><Name>Převodovka</Name><Text>DSG</Text></VehicleDetailItem>"
    "</VehicleDetail>";

// Connects the connector to the test server, with a data session for its cursors and the recording
// shell for its pages. The default answers make a query succeed, so a test changes just the part
// it is about.
struct Connector : ::testing::Test {
  Connector() {
    host.tc.cfl_apptemp = (host.folder.path() / "temp").string();
    host.context.data = &session;
    host.context.shell = &shell;
    // The served description names another host: the call must still go to the configured one.
    isconnector describer(host.context);
    // Set before createwsdl, so the description carries this address in its namespace. That is why
    // the SOAPAction expected later names this host although the request arrives at the test
    // server.
    describer.cBaseUrl = "http://catalogue.example.test";
    description = io::read_file(describer.createwsdl());
    // The lambda reads the members at the time of each request, so assigning soap_reply or
    // service_page in a test takes effect with the next call.
    server.reply_with([this](const ReceivedRequest& request) { return answer(request); });
    connector.Init(server.url(), "horak.kolin", "", "https://pages.example.test");
    // Kept short so the time-out case ends quickly: its reply is delayed by 2500 ms, beyond both
    // these 500 ms limits and the one second for the SOAP call.
    connector.timeouts = {std::chrono::milliseconds(500), std::chrono::milliseconds(500),
                          std::chrono::milliseconds(500), std::chrono::milliseconds(500)};
    connector.soap_timeout_seconds = 1;
  }
  // The target is compared whole, query included, which keeps the service page and its ?WSDL
  // description apart. Whatever else arrives, the POST among it, gets soap_reply.
  CannedReply answer(const ReceivedRequest& request) {
    if (request.method == "GET" && request.target == "/wsISConnector.asmx") return service_page;
    if (request.method == "GET" && request.target == "/wsISConnector.asmx?WSDL") return {.body = description};
    return soap_reply;
  }
  // Leaves out the GET requests for the page and the description, so an empty result means that no
  // query was sent.
  std::vector<ReceivedRequest> posts() const {
    std::vector<ReceivedRequest> out;
    for (const auto& r : server.requests())
      if (r.method == "POST") out.push_back(r);
    return out;
  }
  // Reads the cursor in row order as key and value pairs. The cursor has to be open under that
  // name.
  std::vector<std::pair<std::string, std::string>> detail(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Row& row : session.table(name).all())
      rows.emplace_back(row[vehicle_detail::key], row[vehicle_detail::value]);
    return rows;
  }

  testing::TestHost host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  Connections connections;
  // Has to follow `connections`, which it is built on; the connector likewise comes after the host
  // whose context it uses.
  DataSession session{connections};
  RecordingShell shell;
  TestHttpServer server;
  std::string description;
  CannedReply service_page{.content_type = "text/html", .body = "<html>wsISConnector</html>"};
  CannedReply soap_reply{.body = reply_envelope(registered)};
  isconnector connector{host.context};
};

TEST_F(Connector, RegisteredVehicleIsAskedForAsSentAndKept) {
  // On success the answer is the vehicle id itself; the negative numbers in the later tests are
  // the failures.
  EXPECT_EQ(connector.getvehicleregistration("ZK 1/23"), 4711);
  EXPECT_EQ(connector.cErrMessage, "");
  EXPECT_EQ(connector.iVehicleId, 4711);
  EXPECT_EQ(connector.iVehicleTypeId, 31);
  EXPECT_EQ(connector.cGUID, "7f3a-11");
  EXPECT_EQ(connector.cVehiclename, "Škoda Octavia III 1.5 TSI");
  EXPECT_EQ(connector.cCarReference, "ZK 1/23");
  EXPECT_TRUE(host.ui.boxes().empty());

  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/wsISConnector.asmx");
  EXPECT_EQ(sent[0].header("SOAPAction"), "http://catalogue.example.test/wsISConnector/GetVehicleRegistration");
  // Compared character by character, including the CRLF line ends, the tabs and the space before
  // ">", so a change in how the request is laid out shows up here.
  EXPECT_EQ(sent[0].body,
            "<?xml version=\"1.0\"?>\r\n"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"\r\n"
            " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" >\r\n"
            "<soap:Body>\r\n"
            "<GetVehicleRegistration xmlns=\"http://catalogue.example.test/wsISConnector\" >\r\n"
            "<request>\r\n"
            "\t<CarReference>ZK 1/23</CarReference>\r\n"
            "\t<Username>horak.kolin</Username>\r\n"
            "\t<RegionCode>cs</RegionCode>\r\n"
            "</request>\r\n"
            "</GetVehicleRegistration>\r\n"
            "</soap:Body>\r\n"
            "</soap:Envelope>\r\n");
  // The reply is kept as received, and vehicledetailtocursor works from it without another
  // request.
  ASSERT_TRUE(connector.xXMLResp);
  EXPECT_EQ(*connector.xXMLResp, soap_reply.body);

  // Items are taken by position; one with one or three children is left out.
  ASSERT_TRUE(connector.vehicledetailtocursor());
  EXPECT_EQ(detail("VehicleDetailItem"),
            (std::vector<std::pair<std::string, std::string>>{{"Motor", "1.5 TSI & ACT"}, {"Převodovka", "DSG"}}));
  // A second build under the same name replaces the cursor.
  ASSERT_TRUE(connector.vehicledetailtocursor("VehicleDetailItem"));
  EXPECT_EQ(detail("VehicleDetailItem").size(), 2u);
}

TEST_F(Connector, ResultCodesBecomeAnswers) {
  struct Case {
    std::string result;
    int answer;
    std::string message;
  };
  const Case cases[] = {
      {"<ResultCode>1</ResultCode><ResultMessage>Detail nenalezen</ResultMessage>", -3, "Detail nenalezen"},
      {"<ResultCode>1000</ResultCode>", -4, "???"},
      {"<ResultCode>1001</ResultCode><ResultMessage>Znovu</ResultMessage>", -5, "Znovu"},
      {"<ResultCode>1002</ResultCode>", -6, "???"},
      {"<ResultCode>7</ResultCode><ResultMessage>x</ResultMessage>", -2, "ELI85"},
      // No code, or one that is no number, is no success.
      {"<ResultMessage>x</ResultMessage><VehicleId>5</VehicleId>", -2, "ELI85"},
      {"<ResultCode>OK</ResultCode><VehicleId>5</VehicleId>", -2, "ELI85"},
      // Registered, but without an id: 0, which no caller takes for a vehicle.
      {"<ResultCode>0</ResultCode><VehicleId></VehicleId>", 0, ""},
      {"<ResultCode>0</ResultCode>", 0, ""},
  };
  // One connector runs through the whole list, so the last two cases also show that a success
  // clears the message left by the refusal before them.
  for (const Case& c : cases) {
    soap_reply.body = reply_envelope(c.result);
    EXPECT_EQ(connector.getvehicleregistration("ZK000123"), c.answer) << c.result;
    EXPECT_EQ(connector.cErrMessage, c.message) << c.result;
  }
  EXPECT_FALSE(connector.cGUID);
  EXPECT_EQ(connector.cVehiclename, "");
  // A refusal by the service is reported through the answer and cErrMessage without a box, unlike
  // the failures in the next test.
  EXPECT_TRUE(host.ui.boxes().empty());
}

// Covers replies that cannot be used: a fault, a page that is not XML, a late reply, broken XML
// and a body cut short. Each must give -1 and show its message in a box.
TEST_F(Connector, FailuresAnswerMinusOneWithTheirMessage) {
  struct Case {
    std::string name;
    CannedReply reply;
    std::string message;  // part of cErrMessage
  };
  const Case cases[] = {
      {"fault",
       {.status = 500,
        .body = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Uživatel neznámý"
                "</faultstring></soap:Fault></soap:Body></soap:Envelope>"},
       "Uživatel neznámý"},
      {"html error page",
       {.status = 502, .content_type = "text/html", .body = "<html>Bad gateway</html>"},
       "Non XML result returned"},
      {"time-out", {.body = reply_envelope(registered), .delay = std::chrono::milliseconds(2500)}, ""},
      {"malformed", {.body = "<?xml version=\"1.0\"?><soap:Envelope><soap:Body><x></soap:Body>"}, ""},
      {"truncated", {.body = reply_envelope(registered), .truncate = true}, ""},
  };
  for (const Case& c : cases) {
    // Replaces the whole reply, status and delay included, so nothing of the previous case carries
    // over.
    soap_reply = c.reply;
    connector.iVehicleId = 99;  // what an earlier query found stays
    EXPECT_EQ(connector.getvehicleregistration("ZK000123"), -1) << c.name;
    EXPECT_NE(connector.cErrMessage, "") << c.name;
    // An empty expected part is found in whatever text there is; for those cases the line above,
    // which demands some message, is the real check.
    EXPECT_NE(connector.cErrMessage.find(c.message), std::string::npos) << c.name << ": " << connector.cErrMessage;
    EXPECT_EQ(connector.iVehicleId, 99) << c.name;
    // Asserted and not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(host.ui.boxes().empty()) << c.name;
    EXPECT_EQ(host.ui.boxes().back().text, connector.cErrMessage) << c.name;
    EXPECT_EQ(host.ui.boxes().back().title, host.texts.PS("ELI22"));
  }
}

TEST_F(Connector, AServiceThatDoesNotAnswerIsReportedBeforeTheParameters) {
  service_page = {.status = 404, .body = "nope"};
  // The reference is empty as well, which alone would give -99. The answer -1 shows that the
  // service is checked first.
  EXPECT_EQ(connector.getvehicleregistration(""), -1);
  EXPECT_EQ(connector.cErrMessage, "ELI83");
  EXPECT_TRUE(posts().empty());

  // A connector that was never given an address fails with -1 too, with a message of its own.
  isconnector unset(host.context);
  EXPECT_EQ(unset.getvehicleregistration("ZK000123"), -1);
  EXPECT_NE(unset.cErrMessage.find("není nastavena"), std::string::npos);
}

// The parameters are checked in a fixed order: the reference (ELI80), the user name (ELI81), then
// the region (ELI84). Each step supplies what the previous one lacked, to reach the next check.
TEST_F(Connector, MissingParametersAnswerMinusNinetyNine) {
  EXPECT_EQ(connector.getvehicleregistration(""), -99);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI80");
  connector.cUserName.clear();
  EXPECT_EQ(connector.getvehicleregistration("ZK000123"), -99);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI81");
  connector.cRegion.clear();
  EXPECT_EQ(connector.getvehicleregistration("ZK000123", "jiny.uzivatel"), -99);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI84");
  // A user name passed as an argument is kept even though the call was refused for its region. The
  // last query below depends on it, as it passes no user name.
  EXPECT_EQ(connector.cUserName, "jiny.uzivatel");
  EXPECT_TRUE(posts().empty());
  EXPECT_EQ(connector.getvehicleregistration("ZK000123", {}, "sk"), 4711);
  EXPECT_NE(posts().back().body.find("<RegionCode>sk</RegionCode>"), std::string::npos);
}

TEST_F(Connector, DetailListNeedsAReplyWithTheSoapPrefix) {
  // Without an earlier reply there is nothing to build from: the call answers false and opens no
  // cursor.
  EXPECT_FALSE(connector.vehicledetailtocursor());
  EXPECT_FALSE(session.is_open("VehicleDetailItem"));

  soap_reply.body = reply_envelope(registered, "s");
  EXPECT_EQ(connector.getvehicleregistration("ZK000123"), 4711);
  // The query understands the "s" prefix, but the detail list does not find its items under it.
  // The cursor is still created, so true here does not mean that there are rows.
  ASSERT_TRUE(connector.vehicledetailtocursor("cDetail"));
  EXPECT_TRUE(detail("cDetail").empty());
}

// Escapes use lower-case hex digits: "/" becomes %2f and "=" becomes %3d, while letters and digits
// pass unchanged.
TEST(QueryValues, EscapeTheCharactersThatEndOrChangeAValue) {
  EXPECT_EQ(isconnector::codehttpspecchar("a/b=c&d?e f"), "a%2fb%3dc%26d%3fe%20f");
  // "%" goes first, so an escape it makes is not escaped again.
  EXPECT_EQ(isconnector::codehttpspecchar("50% #1+2"), "50%25%20%231%2b2");
  EXPECT_EQ(isconnector::codehttpspecchar("%2f"), "%252f");
}

TEST_F(Connector, PagesOpenWithEscapedValues) {
  ASSERT_TRUE(connector.carregistration("ZK 1/2", "horak kolin&x=1"));
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].file,
            "https://pages.example.test/CarRegistration.aspx?CarReference=ZK%201%2f2&Username=horak%20kolin%26x%3d1");
  EXPECT_EQ(shell.opened[0].verb, "open");
  EXPECT_EQ(shell.opened[0].window_mode, 1);

  // The reference is trimmed before it is escaped, so " ZK#1 " ends as ZK%231. Ids are accepted as
  // numbers or as text holding a number.
  ASSERT_TRUE(connector.cardetail(Value(" ZK#1 "), Value(Int{4711}), Value("31")));
  EXPECT_EQ(shell.opened[1].file,
            "https://pages.example.test/CarDetail.aspx?TT=car&VehicleID=4711&VehicleTypeID=31&CarReference=ZK%231");
  // Missing arguments fall back to what the connector holds.
  ASSERT_TRUE(connector.cardetail());
  EXPECT_EQ(shell.opened[2].file, shell.opened[1].file);
}

TEST_F(Connector, PagesRefuseMissingValues) {
  struct Case {
    // An empty optional is an argument left out, which differs from a value that is present but
    // unusable, such as the id 0 or "12a".
    std::optional<Value> reference, id, type_id;
    std::string message;
  };
  const Case cases[] = {
      {std::nullopt, Value(Int{1}), Value(Int{2}), "ELI86"}, {Value("ZK1"), std::nullopt, Value(Int{2}), "ELI87"},
      {Value("ZK1"), Value(Int{0}), Value(Int{2}), "ELI87"}, {Value("ZK1"), Value("12a"), Value(Int{2}), "ELI88"},
      {Value("ZK1"), Value(Int{1}), std::nullopt, "ELI86"},  {Value("ZK1"), Value(Int{1}), Value("x"), "ELI89"},
  };
  // The connector is shared by the cases, so the second one, which gives no id, also shows that
  // the id 1 of the refused first call was not kept to fall back on.
  for (const Case& c : cases) {
    EXPECT_FALSE(connector.cardetail(c.reference, c.id, c.type_id)) << c.message;
    EXPECT_EQ(host.ui.boxes().back().text, c.message);
    EXPECT_EQ(host.ui.boxes().back().style, box_style::information_icon);
  }
  EXPECT_FALSE(connector.carregistration(""));
  EXPECT_EQ(host.ui.boxes().back().text, "ELI80");
  connector.cUserName.clear();
  EXPECT_FALSE(connector.carregistration("ZK1"));
  EXPECT_EQ(host.ui.boxes().back().text, "ELI81");
  // Checked once at the end for the whole test: none of the refused calls reached the shell.
  EXPECT_TRUE(shell.opened.empty());
}

// An existing copy is returned as it stands. The marker text written over it survives the second
// call, so the file is not rebuilt while it is there.
TEST_F(Connector, DescriptionCopyIsWrittenOnce) {
  const std::string path = connector.createwsdl();
  EXPECT_EQ(io::file_name(path), "wsISConnector.wsdl");
  io::write_file(path, "kept");
  EXPECT_EQ(connector.createwsdl(), path);
  EXPECT_EQ(io::read_file(path), "kept");
}

}  // namespace
}  // namespace dilna
