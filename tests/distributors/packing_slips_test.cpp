/*
 * Drives the packing slip form against a local HTTP server and compares the request sent, the
 * files written and the table built from the reply. A call goes by name through do_(), which
 * writes the request, sends it, archives the reply and fills c_InvList or c_InvLines. Three
 * endings are told apart: a list, a refusal inside a readable reply, and an exchange that failed.
 * A refusal still returns 0 and is shown, while a failure returns a number and is logged. The
 * fixture gives each test its own folder, session and server; the last test calls the text
 * converters directly.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "distributors/packing_slips/packing_slip_form.h"
#include "io/files.h"
#include "schema/packing_slips.h"
#include "support/http_server.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

using testing::CannedReply;
using testing::TestHttpServer;

// The body goes in as it stands, without escaping, so callers can pass elements and even
// unbalanced markup. The prefix s is declared here, which makes the s:Fault of the refusal cases
// well-formed.
std::string envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<s:Body>" +
         body + "</s:Body></s:Envelope>";
}

// Two slips that differ where reading can go wrong: the first has an id of 18 characters and an
// extra element, the second a lower-case id element and an empty time.
const std::string two_slips = envelope(
    "<GetCustPackingSlipHeadersResponse><CustPackingSlipHeadersList>"
    "<CustPackingSlipHeader><PckSlipId>DL-000000000000017</PckSlipId><PckSlipCreationDate>04.03.2024"
    "</PckSlipCreationDate><PckSlipCreationTime>13:45:10</PckSlipCreationTime><Other>x</Other></CustPackingSlipHeader>"
    "<CustPackingSlipHeader><pckslipid>DL-2</pckslipid><PckSlipCreationDate>05.03.2024</PckSlipCreationDate>"
    "<PckSlipCreationTime></PckSlipCreationTime></CustPackingSlipHeader>"
    "</CustPackingSlipHeadersList></GetCustPackingSlipHeadersResponse>");

// Wraps the text in a single line element. A caller can close that element inside its text and
// open a new one, which is how a refusal case places a status next to the lines.
std::string lines_reply(const std::string& line) {
  return envelope("<GetCustPackingSlipLinesResponse><CustPckSlipLines><CustPackingSlipLine>" + line +
                  "</CustPackingSlipLine></CustPckSlipLines></GetCustPackingSlipLinesResponse>");
}

struct PackingSlips : ::testing::Test {
  PackingSlips() {
    host.tc.cfn_systemroot = (host.folder.path() / "system").string();
    host.tc.cfl_apptemp = (host.folder.path() / "temp").string();
    // The form is created only when 421 is among the supported brands; the entry "1" is just
    // another brand beside it.
    host.tc.aZnacPodpory = {"1", "421"};
    // The result tables are created in this session, which is how the tests can open them by
    // alias.
    host.context.data = &session;
    settings.packing_slip_integration_url = server.url() + "/esb/hoxa/api/tavrel/v1";
    settings.packing_slip_integration_credential = "dXNlcjpzZWNyZXQ=";
    settings.packing_slip_service_host = "slips.example.test";
  }
  // Gives null when the form is refused, hence the test before the time-outs are set. The login
  // and password carry blanks, and the password also angle brackets, so that trimming and escaping
  // show in the request.
  std::unique_ptr<frmkomunik421> form(const std::string& address) {
    auto f = frmkomunik421::create(host.context, settings, " dílna ", " heslo<1> ", Date::ymd(2024, 3, 1), address);
    if (f)
      f->loXml.timeouts = {std::chrono::milliseconds(300), std::chrono::milliseconds(300),
                           std::chrono::milliseconds(300), std::chrono::milliseconds(300)};
    return f;
  }
  std::string archive(const std::string& name) const {
    return (host.folder.path() / "system/service/ArchXML" / name).string();
  }
  std::vector<std::string> archived() const {
    std::vector<std::string> names;
    for (const auto& e : io::list_folder((host.folder.path() / "system/service/ArchXML").string()))
      names.push_back(e.name);
    return names;
  }
  // A log that does not exist reads as empty, so a test can state that nothing was logged without
  // looking for the file first.
  std::string error_log() const {
    const std::string path = (host.folder.path() / "system/service/ErrSAG.log").string();
    return io::exists(path) ? io::read_file(path) : std::string();
  }

  // Connections stands before the session that is built on it, since members are initialised in
  // the order of their declaration.
  testing::TestHost host;
  Connections connections;
  DataSession session{connections};
  TestHttpServer server;
  DistributorSettings settings;
};

TEST_F(PackingSlips, DirectHeadersCallSendsItsRequestAndListsTheSlips) {
  server.reply({.body = two_slips});
  auto f = form(server.url() + "/PackingSlip.svc");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), 0);
  EXPECT_EQ(f->lcchyba, "");

  const auto sent = server.last_request();
  EXPECT_EQ(sent.path, "/PackingSlip.svc");
  EXPECT_EQ(sent.header("SOAPAction"), "STG.DAX.WebService.Customer.PackingSlip/GetCustPackingSlipHeaders");
  EXPECT_EQ(sent.header("Content-Type"), "application/xml;charset=UTF-8");
  EXPECT_EQ(sent.header("Accept-Encoding"), "gzip,deflate,br");
  EXPECT_EQ(sent.header("Connection"), "Keep-Alive");
  EXPECT_EQ(sent.header("Host"), "slips.example.test");
  // The length counts bytes: the í of the login takes two in UTF-8, so a count of characters would
  // be too small.
  EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));
  EXPECT_FALSE(sent.has_header("Authorization"));
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the body begins with this text.
  EXPECT_EQ(sent.body.rfind("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                            "xmlns:stg=\"STG.DAX.WebService.Customer.PackingSlip\">",
                            0),
            0u);
  // The first date is the one given to the form, 1 March 2024 as 01032024; the last is the day of
  // the test clock, 15 March.
  for (const char* part :
       {"<soapenv:Header/>", "<stg:GetCustPackingSlipHeaders>", "<!--Optional:-->", "<stg:user>dílna</stg:user>",
        "<stg:pass>heslo&lt;1&gt;</stg:pass>", "<stg:DateFromDDMMYYYY>01032024</stg:DateFromDDMMYYYY>",
        "<stg:DateToDDMMYYYY>15032024</stg:DateToDDMMYYYY>"}) {
    EXPECT_NE(sent.body.find(part), std::string::npos) << part;
  }
  // The archived request has the password masked.
  const std::string copy = io::read_file(archive("getCustPackingSlipheadersReq.xml"));
  EXPECT_EQ(copy.find("heslo"), std::string::npos);
  EXPECT_NE(copy.find("<stg:user>dílna</stg:user>"), std::string::npos);
  const auto names = archived();
  ASSERT_EQ(names.size(), 2u);
  // The index relies on the listing putting the capital G of the reply's name before the small g
  // of the request's name, as byte order does.
  const std::string reply = io::read_file(archive(names[0]));
  // The digits after the call's name are the time of the test clock: 2024-03-15, hour 10.
  EXPECT_EQ(names[0].rfind("GetCustPackingSlipHeaders2024031510", 0), 0u) << names[0];
  // The archived reply has a declaration of its own, followed by a line break, in place of the one
  // the server sent.
  EXPECT_EQ(reply.rfind("<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<s:Envelope", 0), 0u);

  Table& list = session.table("c_InvList");
  std::vector<Row> rows;
  for (const Row& r : list.all()) rows.push_back(r);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][c_invlist::no], "DL-000000000000017");
  // The time is counted in seconds from midnight: 13:45:10 is 46800 + 2700 + 10 = 49510.
  EXPECT_EQ(rows[0][c_invlist::postingdat], DateTime(Date::ymd(2024, 3, 4), 13 * 3600 + 45 * 60 + 10));
  // This id came in a lower-case element, so element names are matched without regard to case.
  EXPECT_EQ(rows[1][c_invlist::no], "DL-2");
  // An empty time does not spoil the date; the slip is dated at midnight.
  EXPECT_EQ(rows[1][c_invlist::postingdat], DateTime(Date::ymd(2024, 3, 5), 0));
}

TEST_F(PackingSlips, IntegrationCallsAuthenticateAndKeepTheirAddress) {
  server.reply({.body = two_slips});
  auto f = form(server.url() + "/direct");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->do_(Value("THP_Tavrel_SAG_GetCustPackingSlipHeaders")), 0);
  auto sent = server.last_request();
  // The call goes to the address from the settings, not to the /direct address that the form was
  // created with.
  EXPECT_EQ(sent.path, "/esb/hoxa/api/tavrel/v1");
  // The credential is stored already encoded and is sent unchanged after the word Basic.
  EXPECT_EQ(sent.header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(sent.header("SOAPAction"), "GetCustPackingSlipHeaders");
  EXPECT_EQ(sent.header("Content-Type"), "text/xml;charset=UTF-8");
  EXPECT_FALSE(sent.has_header("Accept-Encoding"));
  EXPECT_NE(sent.body.find("<GetCustPackingSlipHeadersRequest>"), std::string::npos);
  EXPECT_NE(sent.body.find("<user>dílna</user>"), std::string::npos);
  EXPECT_EQ(sent.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_EQ(io::read_file(archive("THP_getCustPackingSlipheadersReq.xml")).find("heslo"), std::string::npos);

  // The integration address stays: the next direct call goes there too.
  server.reply({.body = lines_reply("<LineNum>1</LineNum>")});
  EXPECT_EQ(f->do_(Value("getcustpackingsliplines"), PackingSlipLinesParameter{"DL-2", "05032024"}), 0);
  sent = server.last_request();
  EXPECT_EQ(sent.path, "/esb/hoxa/api/tavrel/v1");
  // Authorization depends on the kind of call and not on the address: this direct call reaches the
  // integration address without it.
  EXPECT_FALSE(sent.has_header("Authorization"));
  EXPECT_NE(sent.body.find("<stg:packingSlipId>DL-2</stg:packingSlipId>"), std::string::npos);
  EXPECT_NE(sent.body.find("<stg:deliveryDateDDMMYYYY>05032024</stg:deliveryDateDDMMYYYY>"), std::string::npos);
  EXPECT_TRUE(io::exists((host.folder.path() / "temp/GetCustPackingSlipLinesReq.xml").string()));
}

// One line holds the awkward readings together: blanks around a number, a blank between thousands,
// a decimal comma, a repeated element and an unknown one. The last field, which the reply lacks,
// comes out empty.
TEST_F(PackingSlips, LinesKeepTheFirstOccurrenceAndReadNumbers) {
  server.reply({.body = lines_reply(
                    "<PckSlipId>DL-000000000000017</PckSlipId><LineNum> 12 </LineNum><ItemName>Filtr oleje</ItemName>"
                    "<quantity>1 234.5</quantity><AmountExclVAT>99,1234</AmountExclVAT><VAT>21</VAT>"
                    "<DocuRefs><DocuRef><note>first</note></DocuRef><DocuRef><note>second</note></DocuRef></DocuRefs>"
                    "<Unknown>x</Unknown><currency>CZK</currency>")});
  auto f = form(server.url() + "/svc");
  EXPECT_EQ(f->do_(Value("thp_tavrel_sag_getcustpackingsliplines"), PackingSlipLinesParameter{"DL-1", ""}), 0);
  EXPECT_EQ(server.last_request().header("SOAPAction"), "GetCustPackingSlipLines");
  Table& lines = session.table("c_InvLines");
  std::vector<Row> rows;
  for (const Row& r : lines.all()) rows.push_back(r);
  ASSERT_EQ(rows.size(), 1u);
  // The id has 18 characters and this field keeps the first 15, whereas the list of slips keeps
  // the same id in full.
  EXPECT_EQ(rows[0][c_invlines::pckslipid], "DL-000000000000");  // 15 characters
  EXPECT_EQ(rows[0][c_invlines::linenum], 12);
  EXPECT_EQ(rows[0][c_invlines::quantity], Decimal::from_text("1234.5"));
  EXPECT_EQ(rows[0][c_invlines::amountexclvat], Decimal::from_text("99.1234"));
  EXPECT_EQ(rows[0][c_invlines::vat], Decimal(21));
  // The note occurs twice in nested elements; a later one must not overwrite the first.
  EXPECT_EQ(rows[0][c_invlines::note], "first");
  EXPECT_EQ(rows[0][c_invlines::currency], "CZK");
  EXPECT_EQ(rows[0][c_invlines::ean], "");
}

// Building the result table leaves the host's own table selected.
TEST_F(PackingSlips, TheHostsSelectedTableIsSelectedAgain) {
  // Creating the cursor also selects it, which gives the calls below a selection to restore.
  session.create_cursor("c_host", c_invlist::table);
  auto f = form(server.url() + "/svc");
  server.reply({.body = two_slips});
  EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), 0);
  EXPECT_TRUE(session.is_open("c_InvList"));
  EXPECT_EQ(session.selected_alias(), "c_host");
  server.reply({.body = lines_reply("<LineNum>1</LineNum>")});
  EXPECT_EQ(f->do_(Value("getcustpackingsliplines"), PackingSlipLinesParameter{"DL-2", "05032024"}), 0);
  EXPECT_TRUE(session.is_open("c_InvLines"));
  EXPECT_EQ(session.selected_alias(), "c_host");
}

// An empty error element beside the list is no error text: the list is taken.
TEST_F(PackingSlips, AnEmptyErrorMessageIsNoRefusal) {
  // The opening tag is replaced by the error element and the same tag, so the element stands just
  // before the list. The closing tag has a slash and does not match.
  server.reply({.body = text::replace_all(two_slips, "<CustPackingSlipHeadersList>",
                                          "<ErrorMessage/><CustPackingSlipHeadersList>")});
  auto f = form(server.url() + "/svc");
  EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), 0);
  EXPECT_TRUE(host.ui.boxes().empty());
  ASSERT_TRUE(session.is_open("c_InvList"));
  int rows = 0;
  for (const Row& row : session.table("c_InvList").all()) rows += row[c_invlist::no].empty() ? 0 : 1;
  EXPECT_EQ(rows, 2);
  // Refused replies are archived with Err in their name, so the absence of such a name shows that
  // this one was accepted.
  for (const auto& name : archived()) EXPECT_EQ(name.find("Err"), std::string::npos) << name;
}

// Each reply is readable XML sent with status 500, and the call still returns 0 with no error text
// of its own. The cases fix which text is shown: the last of several error messages, a fault
// before an error message, and no box when the reply names no reason.
TEST_F(PackingSlips, RefusalsAreShownArchivedAndBuildNoTable) {
  const struct {
    const char* call;
    std::string reply;
    const char* box;  // empty: none
  } cases[] = {
      {"getcustpackingslipheaders",
       envelope("<r><ErrorMessage>first</ErrorMessage><ErrorMessage>second</ErrorMessage></r>"), "second"},
      {"getcustpackingslipheaders",
       envelope("<r><ErrorMessage>e</ErrorMessage><s:Fault><faultstring>fault text</faultstring></s:Fault></r>"),
       "fault text"},
      {"getcustpackingslipheaders", envelope("<r><Nothing/></r>"), ""},
      {"getcustpackingsliplines",
       lines_reply("<LineNum>1</LineNum></CustPackingSlipLine><Status><message>no</message></Status>"
                   "<CustPackingSlipLine>"),
       "no"},
      {"getcustpackingsliplines",
       envelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>bad id</faultstring>"
                "</s:Fault>"),
       "bad id"},
      {"getcustpackingsliplines", envelope("<r/>"), ""},
  };
  for (const auto& c : cases) {
    // A new server for each case, so that its canned reply cannot be mixed up with that of another
    // case.
    TestHttpServer peer;
    peer.reply({.status = 500, .body = c.reply});
    // Empties the record of boxes, since the count below is for this case alone.
    host.ui = {};
    // Both tables exist beforehand, like the result of an earlier call. The refused call has to
    // close its own, so that old slips are not taken for the new answer.
    session.create_cursor("c_InvList", c_invlist::table);
    session.create_cursor("c_InvLines", c_invlines::table);
    auto f = form(peer.url());
    EXPECT_EQ(f->do_(Value(c.call), PackingSlipLinesParameter{"DL-1", "01012024"}), 0) << c.call;
    EXPECT_EQ(f->lcchyba, "");
    // The name of the call tells which result table belongs to it.
    const bool lines = std::string(c.call).find("lines") != std::string::npos;
    EXPECT_FALSE(session.is_open(lines ? "c_InvLines" : "c_InvList")) << c.call;
    if (*c.box) {
      ASSERT_EQ(host.ui.boxes().size(), 1u) << c.box;
      EXPECT_EQ(host.ui.boxes()[0].text, c.box);
      EXPECT_EQ(host.ui.boxes()[0].title, "Ordimo");
      EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(5));
    } else {
      EXPECT_TRUE(host.ui.boxes().empty());
    }
    bool refused_file = false;
    for (const auto& name : archived()) refused_file |= name.find("Err2024") != std::string::npos;
    EXPECT_TRUE(refused_file) << c.box;
  }
  EXPECT_EQ(error_log(), "");  // refusals never reach the error log
}

// The cases fall into two groups. A reply that arrives but cannot be used gives -999 and enlarges
// the form; an exchange that breaks off or takes too long gives 1429 and leaves the form at its
// small height.
TEST_F(PackingSlips, FailedExchangesAreShownLoggedAndReturned) {
  const struct {
    const char* name;
    CannedReply reply;
    int number;
    const char* logged_key;  // language key of the logged text, or empty
    bool holds;              // enlarged and waited
  } cases[] = {
      {"html error page",
       {.status = 500, .content_type = "text/html", .body = "<html><body>x</html>"},
       -999,
       "ELI123",
       true},
      {"malformed", {.body = "<?xml version=\"1.0\"?><a><b></a>"}, -999, "ELI123", true},
      {"truncated", {.body = two_slips, .truncate = true}, 1429, "", false},
      {"time-out", {.body = two_slips, .delay = std::chrono::milliseconds(600)}, 1429, "", false},
  };
  for (const auto& c : cases) {
    TestHttpServer peer;
    peer.reply(c.reply);
    session.create_cursor("c_InvList", c_invlist::table);
    auto f = form(peer.url());
    EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), c.number) << c.name;
    EXPECT_FALSE(session.is_open("c_InvList")) << c.name;
    const std::string logged = *c.logged_key ? host.texts.PS(c.logged_key) : "";
    // Where no key is given, only the heading with the call's name is looked for, and the wording
    // of the error is left open.
    EXPECT_NE(error_log().find("### getcustpackingslipheaders\r\n" + logged), std::string::npos)
        << c.name << error_log();
    EXPECT_EQ(f->height, c.holds ? 300 : 65) << c.name;
    EXPECT_EQ(f->ukazerr, c.holds) << c.name;
  }
  // The log collects the entries of all four cases, and the password may be in none of them.
  EXPECT_EQ(error_log().find("heslo"), std::string::npos);
}

TEST_F(PackingSlips, UnknownHostAndQuietMode) {
  // The domain .invalid is reserved and never resolves, so the failure happens before a connection
  // is made.
  auto f = form("http://no-such-host.invalid/svc");
  f->_tichy_rezim = true;
  // Time is taken from the test clock, which adds up the waits asked of it. In quiet mode the form
  // is enlarged to 300 but must not hold for the user, so less than a second may be added.
  const auto before = host.clock.slept();
  EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), 1429);
  EXPECT_NE(f->lcchyba.find("host not found"), std::string::npos);
  const std::string shown = host.texts.PS("ELI101") + "\n\n" + host.texts.PS("ELI102") + "\n..";
  EXPECT_EQ(f->edtErr, shown);
  EXPECT_EQ(f->height, 300);
  EXPECT_LT(host.clock.slept() - before, std::chrono::seconds(1));
  // The log entry has the shown text followed directly by the time of the test clock.
  EXPECT_NE(error_log().find(shown + "15.03.2024 10:00:00"), std::string::npos) << error_log();
}

// Calls that stop before the network: a value that is no name and an unknown name give -1, while
// the lines call without its parameter gives -999. None of them sends or archives anything.
TEST_F(PackingSlips, CallsThatAreNotMade) {
  auto f = form(server.url());
  int repaints = 0;
  f->form.repaint = [&repaints] { ++repaints; };
  EXPECT_EQ(f->do_(Value(Int{5})), -1);
  EXPECT_EQ(f->lcchyba, host.texts.PS("ELI100"));
  EXPECT_EQ(f->do_(Value("get_statkod")), -1);
  EXPECT_EQ(f->lcchyba, host.texts.PS("ELI104") + " get_statkod " + host.texts.PS("ELI105"));
  EXPECT_EQ(f->do_(Value("getcustpackingsliplines")), -999);
  EXPECT_EQ(f->lcchyba, host.texts.PS("ELI125"));
  // The status line is emptied at the end of every call, however it ended.
  EXPECT_EQ(f->form.Info, "");
  // The count covers all three calls together, so only one of them got as far as showing its name.
  EXPECT_EQ(repaints, 2);  // the call's name, then the empty line
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(archived().empty());

  // The form sees the settings as they are at the time of the call: the credential is cleared
  // after the form was created and the call is still stopped.
  settings.packing_slip_integration_credential.clear();
  EXPECT_EQ(f->do_(Value("thp_tavrel_sag_getcustpackingslipheaders")), -999);
  EXPECT_TRUE(server.requests().empty());
}

// Without an HTTP client a call tells the user under the title "SAG" and ends before its
// request is written, leaving the error members as they were set at its start.
TEST_F(PackingSlips, WithoutAnHttpClientNothingIsWrittenOrSent) {
  auto f = form(server.url());
  f->loXml.http = nullptr;
  session.create_cursor("c_InvList", c_invlist::table);
  // The result is 0 although nothing was sent, so the box is the only sign for the user. The table
  // of an earlier call is closed all the same.
  EXPECT_EQ(f->do_(Value("getcustpackingslipheaders")), 0);
  EXPECT_EQ(f->loXml.lcchyba, "");
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  const MessageBox& box = host.ui.boxes()[0];
  EXPECT_EQ(box.text, host.texts.PS("ELI124"));
  EXPECT_EQ(box.title, "SAG");
  EXPECT_EQ(box.style, box_style::stop_icon);
  EXPECT_EQ(box.timeout, std::chrono::seconds(5));
  EXPECT_TRUE(archived().empty());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(session.is_open("c_InvList"));
  EXPECT_EQ(f->form.Info, "");
}

// A value that does not fit fails the whole call and leaves no table, instead of being cut or
// stored as zero. The line number of eleven digits is beyond a 32-bit integer, which ends at
// 2147483647.
TEST_F(PackingSlips, ANumberTooBigForItsFieldFailsTheCall) {
  server.reply({.body = lines_reply("<LineNum>1</LineNum><quantity>1234567.5</quantity>")});
  auto f = form(server.url());
  EXPECT_EQ(f->do_(Value("getcustpackingsliplines"), PackingSlipLinesParameter{"DL-1", ""}), -999);
  EXPECT_FALSE(session.is_open("c_InvLines"));
  server.reply({.body = lines_reply("<LineNum>99999999999</LineNum>")});
  EXPECT_EQ(f->do_(Value("getcustpackingsliplines"), PackingSlipLinesParameter{"DL-1", ""}), -999);
  EXPECT_FALSE(session.is_open("c_InvLines"));
}

// A missing brand refuses the form silently, while missing credentials are told in a box. Blanks
// alone count as missing, so the three attempts with an empty or blank value give three boxes.
TEST_F(PackingSlips, FormIsRefusedWithoutBrandOrCredentials) {
  host.tc.aZnacPodpory = {"1", "400"};
  EXPECT_FALSE(form(""));
  EXPECT_TRUE(host.ui.boxes().empty());
  host.tc.aZnacPodpory = {"421"};
  EXPECT_FALSE(frmkomunik421::create(host.context, settings, "user", "", Date()));
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, host.texts.PS("ELI111"));
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(3));
  EXPECT_FALSE(frmkomunik421::create(host.context, settings, "   ", "heslo", Date()));
  EXPECT_FALSE(frmkomunik421::create(host.context, settings, "user", " ", Date()));
  EXPECT_EQ(host.ui.boxes().size(), 3u);
  // With an empty address the form is still created and falls back to the integration address from
  // the settings.
  auto f = form("");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->form._adresaws, settings.packing_slip_integration_url);
}

// The two classes have converters of the same name that read differently, so one cannot stand in
// for the other: the service takes dates as day.month.year and reads "1" as false, the form takes
// year-month-day and reads "1" as true.
TEST(PackingSlipConverters, ServiceAndFormReadings) {
  EXPECT_EQ(ws_sag::prev_val("04.03.2024", 'D'), Value(Date::ymd(2024, 3, 4)));
  EXPECT_EQ(frmkomunik421::prev_val("2024-03-04", 'D'), Value(Date::ymd(2024, 3, 4)));
  // 08:09:10 is 28800 + 540 + 10 = 29350 seconds. The fraction and the offset are dropped without
  // shifting the time.
  EXPECT_EQ(ws_sag::prev_val("2024-03-04T08:09:10.5+02:00", 'T'), Value(DateTime(Date::ymd(2024, 3, 4), 29350)));
  EXPECT_EQ(ws_sag::prev_val("1", 'L'), Value(false));
  EXPECT_EQ(frmkomunik421::prev_val("1", 'L'), Value(true));
  EXPECT_EQ(ws_sag::prev_val("12,5", 'N'), Value(Decimal::from_text("12.5")));
  EXPECT_EQ(ws_sag::prev_val("1 234.5", 'N'), Value(Decimal::from_text("1234.5")));
  // An empty number reads as zero, and the impossible 31 February on the next line as an empty
  // date.
  EXPECT_EQ(ws_sag::prev_val("", 'N'), Value(Decimal()));
  EXPECT_EQ(ws_sag::prev_val("31.02.2024", 'D'), Value(Date()));
  // 3661 seconds are 1 hour, 1 minute and 1 second; the offset is written as +01:00 for this July
  // date.
  EXPECT_EQ(ws_sag::dttoxml(DateTime(Date::ymd(2024, 7, 1), 3661)), "2024-07-01T01:01:01.000+01:00");
}

}  // namespace
}  // namespace dilna
