/*
 * Checks what ambroSoap puts on the wire and what it makes of the answers. Parameters added with
 * AddParameter become the request envelope, CallWSDLMethod or CallMethod posts it to a
 * TestHttpServer, and the reply is turned into a SoapValue or into lError and cErrorMsg. Parts of
 * that path, such as building an envelope, parsing a reply node and reading typed values, are also
 * called directly without a server. Address, action and namespace are fields of the client or of
 * its description, so they must be set before the call.
 */
#include "distributors/soap/ambro_soap.h"

#include <gtest/gtest.h>

#include <limits>

#include "distributors/ecat_service.h"
#include "support/http_server.h"

namespace dilna {
namespace {

using testing::CannedReply;
using testing::TestHttpServer;

// The text stops inside the opening Envelope tag: each expected request goes on either with ">" or
// with the xsi and xsd namespaces, depending on whether data types are written.
const std::string envelope_start =
    "<?xml version=\"1.0\"?>\r\n"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"\r\n"
    " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" ";

TEST(SoapClient, DescribedCallSendsTheEnvelopeLineByLine) {
  TestHttpServer server;
  const std::string ns = server.url() + "/wsISConnector";
  server.reply({.body = testing::ecat_reply("<ResultCode>0</ResultCode><VehicleId>77</VehicleId>")});
  ambroSoap soap;
  ASSERT_NE(soap.ParseServiceWSDL(testing::ecat_wsdl(server.url(), "http://elsewhere.invalid/x.asmx")), nullptr)
      << soap.cErrorMsg;
  // The description names a host under ".invalid", which never resolves. A described call takes
  // its address from the description, so it has to be changed there for the request to reach the
  // test server.
  soap.oSDL->cServerUrl = server.url() + "/wsISConnector.asmx";
  // The parameters appear in the request in the order in which they are added, and the "&" checks
  // that values are escaped.
  soap.AddParameter("CarReference", Value("Z1 & 2"));
  soap.AddParameter("Username", Value("servis"));
  soap.AddParameter("RegionCode", Value("cs"));
  const SoapValue result = soap.CallWSDLMethod("GetVehicleRegistration", {}, soap.oSDL.get());
  ASSERT_FALSE(soap.lError) << soap.cErrorMsg;

  const auto sent = server.last_request();
  EXPECT_EQ(sent.path, "/wsISConnector.asmx");
  EXPECT_EQ(sent.header("SOAPAction"), ns + "/GetVehicleRegistration");
  EXPECT_EQ(sent.body, envelope_start + ">\r\n<soap:Body>\r\n<GetVehicleRegistration xmlns=\"" + ns +
                           "\" >\r\n<request>\r\n"
                           "\t<CarReference>Z1 &amp; 2</CarReference>\r\n\t<Username>servis</Username>\r\n"
                           "\t<RegionCode>cs</RegionCode>\r\n</request>\r\n</GetVehicleRegistration>\r\n"
                           "</soap:Body>\r\n</soap:Envelope>\r\n");
  EXPECT_EQ(soap.cRequestXML, sent.body);
  // The reply's byte-order mark is gone; the result members hold the children's texts.
  EXPECT_EQ(soap.cResponseXML.rfind("<?xml", 0), 0u);
  ASSERT_TRUE(result.is_object());
  EXPECT_EQ(result.object().get("ResultCode")->text(), "0");
  EXPECT_EQ(result.object().get("VehicleId")->text(), "77");
  // The flag is off after a described call, which is why the body above has no xsi:type
  // attributes; the next test gets them without setting anything.
  EXPECT_FALSE(soap.lIncludeDataTypes);
}

TEST(SoapClient, EnvelopeWithDataTypesPrefixAndRawParameters) {
  ambroSoap soap;
  soap.cServerUrl = "http://127.0.0.1:1/s";
  soap.cMethodNameSpace = "m";
  soap.cMethodNameSpaceUri = "urn:a?b=\"c\"";
  soap.cExtraEnvelopeXML = "<soap:Header><x/></soap:Header>";
  // The type argument decides how a value is written. Without one, the type comes from the value,
  // here xsd:string. "base64Binary" encodes it, so the four bytes of "Many" become "TWFueQ==".
  // "rawxml" writes the value alone, without escaping and without a tag of its name, while "XML"
  // keeps the tag but neither escapes nor types the content.
  soap.AddParameter("text", Value("a<b"));
  soap.AddParameter("count", Value(Int{3}), "i4");
  soap.AddParameter("blob", Value("Many"), "base64Binary");
  soap.AddParameter("raw", Value("<r>1</r>"), "rawxml");
  soap.AddParameter("inner", Value("<i/>"), "XML");
  EXPECT_EQ(soap.CreateSoapRequestXML("Op"),
            envelope_start +
                "\r\n xmlns:xsi=\"http://www.w3.org/1999/XMLSchema-instance\" "
                "xmlns:xsd=\"http://www.w3.org/1999/XMLSchema\">\r\n"
                "<soap:Header><x/></soap:Header><soap:Body>\r\n"
                "<m:Op xmlns:m=\"urn:a?b=&quot;c&quot;\" >\r\n<request>\r\n"
                "\t<text xsi:type=\"xsd:string\">a&lt;b</text>\r\n"
                "\t<count xsi:type=\"xsd:i4\">3</count>\r\n"
                "\t<blob xsi:type=\"xsd:base64Binary\">TWFueQ==</blob>\r\n"
                "<r>1</r><inner><i/></inner></request>\r\n</m:Op>\r\n</soap:Body>\r\n</soap:Envelope>\r\n");
  ambroSoap bare;
  bare.cMethodNameSpace = "m";  // without a URI the prefix stands in neither tag
  EXPECT_NE(bare.CreateSoapRequestXML("Op").find("<Op>\r\n<request>\r\n</request>\r\n</Op>\r\n"), std::string::npos);
}

TEST(SoapClient, EmptyActionIsTheUrlAndTheOperation) {
  TestHttpServer server;
  server.reply({.body = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"urn:s\"><soap:Body><R><v>1</v></R>"
                        "</soap:Body></soap:Envelope>"});
  ambroSoap soap;
  soap.cServerUrl = server.url() + "/svc";
  // The action is the server URL, a dot and the operation, here ending in "/svc.Ping". Two calls
  // on one client must give the same action, so nothing derived for the first may alter the
  // second.
  soap.CallMethod("Ping");
  soap.CallMethod("Ping");
  ASSERT_FALSE(soap.lError) << soap.cErrorMsg;
  for (const auto& r : server.requests()) EXPECT_EQ(r.header("SOAPAction"), server.url() + "/svc.Ping");
}

struct FailureCase {
  const char* name;
  CannedReply reply;
  const char* message;  // what cErrorMsg holds, or a part of it
};

TEST(SoapClient, FailuresOfTheCallSetTheError) {
  // A fault is read for its own text even under status 500. An XML body without the <?xml
  // declaration is refused just like an HTML page. The reply delayed by 2500 ms outlasts the limit
  // set below through nHttpConnectTimeout. An empty message matches any error text, so those cases
  // only require that some text is present.
  const FailureCase cases[] = {
      {"fault",
       {.status = 500, .body = testing::soap_fault("Server was unable to process request.")},
       "Server was unable to process request."},
      {"http error page",
       {.status = 404, .content_type = "text/html", .body = "<html>Not found</html>"},
       "Non XML result returned"},
      {"no declaration", {.body = "<soap:Envelope/>"}, "Non XML result returned"},
      {"malformed", {.body = "<?xml version=\"1.0\"?><soap:Envelope><soap:Body>"}, ""},
      {"truncated", {.body = testing::ecat_reply("<ResultCode>0</ResultCode>"), .truncate = true}, ""},
      {"time-out",
       {.body = testing::ecat_reply("<ResultCode>0</ResultCode>"), .delay = std::chrono::milliseconds(2500)},
       "time-out"},
  };
  for (const auto& c : cases) {
    TestHttpServer server;
    server.reply(c.reply);
    ambroSoap soap;
    soap.nHttpConnectTimeout = 1;
    soap.cServerUrl = server.url();
    // A value set beforehand shows whether the call touched the field.
    soap.cResponseXML = "earlier";
    soap.CallMethod("Op");
    EXPECT_TRUE(soap.lError) << c.name;
    EXPECT_FALSE(soap.cErrorMsg.empty()) << c.name;
    EXPECT_NE(soap.cErrorMsg.find(c.message), std::string::npos) << c.name << ": " << soap.cErrorMsg;
    if (std::string(c.name) == "time-out" || std::string(c.name) == "truncated") {
      EXPECT_EQ(soap.cResponseXML, "earlier") << c.name;  // a failed post keeps what was there
    }
  }
}

TEST(SoapClient, ALineBreakInTheActionFailsTheCall) {
  TestHttpServer server;
  ambroSoap soap;
  soap.cServerUrl = server.url();
  // A line break in a header value would end the header and begin another one. The call fails
  // before anything is sent, so the server sees no request at all.
  soap.cSoapAction = "urn:a\r\nX-Injected: 1";
  soap.CallMethod("Op");
  EXPECT_TRUE(soap.lError);
  EXPECT_TRUE(server.requests().empty());
}

TEST(SoapClient, ResultObjectsAndRenamedMembers) {
  ambroSoap soap;
  // The names stand between commas and are compared without regard to case: "class" matches the
  // element "Class", which becomes "_Class" with its own spelling kept.
  soap.cRenameProperties = ",class,";
  const auto parsed = io::xml::parse("<r><Class>x</Class><n type=\"int\">12</n><e/></r>");
  const SoapValue v = soap.ParseObject(*parsed.root);
  ASSERT_TRUE(v.is_object());
  EXPECT_EQ(v.object().names, (std::vector<std::string>{"_Class", "n", "e"}));
  EXPECT_EQ(v.object().get("n")->value(), Value(Int{12}));
  // An element that begins with text is not read as an object even though it has a child, and an
  // empty element gives null rather than an object without members.
  EXPECT_TRUE(soap.ParseObject(*io::xml::parse("<r>text<a/></r>").root).is_null());
  EXPECT_TRUE(soap.ParseObject(*io::xml::parse("<r/>").root).is_null());
}

TEST(SoapClient, AWholeNumberBeyondItsRangeReadsAsAnEmptyOne) {
  // A reply may carry any run of digits; only what fits a whole number is one.
  const struct {
    // The first two texts are the limits of a signed 64-bit number and are read exactly. One step
    // beyond either limit gives 0, not the nearest limit. Leading zeros do not help a number that
    // is too large without them, and the exponent form also gives 0.
    const char* text;
    Int read;
  } cases[] = {
      {"9223372036854775807", std::numeric_limits<Int>::max()},
      {"-9223372036854775808", std::numeric_limits<Int>::min()},
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"00000000000000000000016397105843297379216", 0},
      {"1E+30", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(soap::typed_value(c.text, "xsd:int"), Value(c.read)) << c.text;
  ambroSoap soap;
  const auto parsed = io::xml::parse("<r><n type=\"i8\">16397105843297379216</n><m type=\"int\">7</m></r>");
  // The type "i8" follows the same rule as "int", and a member out of range neither fails the
  // object nor affects the member after it.
  const SoapValue v = soap.ParseObject(*parsed.root);
  ASSERT_TRUE(v.is_object());
  EXPECT_EQ(v.object().get("n")->value(), Value(Int{0}));
  EXPECT_EQ(v.object().get("m")->value(), Value(Int{7}));
}

TEST(SoapClient, ServerSideEnvelopesAndNamedParameters) {
  ambroSoap soap;
  // With no error set beforehand, the response falls back on default texts, the code filling both
  // faultcode and faultactor and the message both faultstring and detail.
  const std::string fault = soap.SoapErrorResponse();
  EXPECT_NE(fault.find("\t<faultcode>1098</faultcode>\r\n\t<faultstring>Unkown Error</faultstring>\r\n"
                       "\t<faultactor>1098</faultactor>\r\n\t<detail>Unkown Error</detail>\r\n"),
            std::string::npos);
  // The closing tag is 16 characters long, so this shows that no line break follows it, unlike in
  // the request envelopes above.
  EXPECT_EQ(fault.substr(fault.size() - 16), "</soap:Envelope>");
  soap.AddParameter("CarReference", Value("A1"));
  ASSERT_TRUE(soap.GetNamedParameter("carreference"));
  EXPECT_EQ(soap.GetNamedParameter("carreference")->text(), "A1");
  EXPECT_FALSE(soap.GetNamedParameter("other"));
  EXPECT_EQ(soap.cErrorMsg, "Parameter not found.");
  // A missing return value is not written as an empty response: the whole text is empty and the
  // error is set.
  EXPECT_EQ(soap.CreateSoapResponseXML("Op", std::nullopt), "");
  EXPECT_EQ(soap.cErrorMsg, "Multiple return values are currently not supported");
}

}  // namespace
}  // namespace dilna
