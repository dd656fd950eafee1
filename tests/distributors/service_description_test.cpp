/*
 * Feeds service descriptions to ambroSoap::ParseServiceWSDL and checks the cSDLInterface it
 * returns, or the null pointer together with lError and cErrorMsg when a description is refused.
 * The descriptions come from testing::ecat_wsdl, from small texts that wsdl() wraps around
 * rpc_messages, from a file path and from a local HTTP server. The type queries are made on the
 * same client after the parse, because they answer from the description it has just read.
 */
#include <gtest/gtest.h>

#include "distributors/ecat_service.h"
#include "distributors/soap/ambro_soap.h"
#include "support/http_server.h"

namespace dilna {
namespace {

// The root element carries the prefix "w:" instead of the usual "wsdl:", so whatever is still
// found in these texts is found without relying on that prefix.
std::string wsdl(const std::string& inside) {
  return "<?xml version=\"1.0\"?><w:definitions xmlns:w=\"urn:w\" xmlns:soap=\"urn:soap\" xmlns:s=\"urn:s\" "
         "targetNamespace=\"urn:target\">" +
         inside + "</w:definitions>";
}

// Part "b" of "In" has no type, and "Empty" has no part at all; the tests below rely on both gaps.
const std::string rpc_messages =
    "<w:message name=\"In\"><w:part name=\"a\" type=\"s:string\"/><w:part name=\"b\"/></w:message>"
    "<w:message name=\"Out\"><w:part name=\"r\" type=\"s:int\"/></w:message>"
    "<w:message name=\"Empty\"/>";

TEST(ServiceDescription, ReadsTheECatalogueDescription) {
  ambroSoap soap;
  const cSDLInterface* sdl = soap.ParseServiceWSDL(testing::ecat_wsdl("http://h", "http://h/ws.asmx"), true);
  ASSERT_NE(sdl, nullptr) << soap.cErrorMsg;
  EXPECT_EQ(sdl->cInterface, "wsISConnector");
  EXPECT_EQ(sdl->cServerUrl, "http://h/ws.asmx");
  EXPECT_EQ(sdl->cDescription, "");  // its "wsdl:documentation" is not the unprefixed "documentation"
  ASSERT_EQ(sdl->nCount, 1);
  const SDLMethod* m = sdl->GetMethod("GetVehicleRegistration");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->cDescription, "");
  ASSERT_EQ(m->nCount, 1);
  EXPECT_EQ(m->aParameters[0].name, "request");
  EXPECT_EQ(m->aParameters[0].type, "tns:RegistrationRequest");
  EXPECT_EQ(m->cResultName, "GetVehicleRegistrationResult");
  EXPECT_EQ(m->cResultType, "tns:RegistrationResult");
  EXPECT_EQ(m->cSoapAction, "http://h/wsISConnector/GetVehicleRegistration");
  EXPECT_EQ(m->cMethodNameSpaceUri, "http://h/wsISConnector");
  EXPECT_EQ(sdl->nTypeCount, 4);
  EXPECT_TRUE(soap.IsWSDLObject("VehicleDetailItem"));
  // The argument may carry the "tns:" prefix, while the answer comes without it.
  EXPECT_EQ(soap.RetrieveChildClassFromWSDLObject("tns:ArrayOfVehicleDetailItem"), "VehicleDetailItem");
  SoapObject request;
  request.add("Username", Value("u"));
  request.add("CarReference", Value("c"));
  // Username was added first but CarReference is written first: the order follows the schema's
  // type, not the order in which the object was filled. The last argument is the depth of
  // indentation, so 1 gives one tab before the request tag and two before its members.
  EXPECT_EQ(soap.CreateObjectXmlFromSchema(request, "RegistrationRequest", "request", 1),
            "\t<request>\r\n\t\t<CarReference>c</CarReference>\r\n\t\t<Username>u</Username>\r\n\t</request>\r\n");
  // An unknown type gives an empty text instead of an element without members.
  EXPECT_EQ(soap.CreateObjectXmlFromSchema(request, "NoSuchType"), "");
}

TEST(ServiceDescription, RpcOperationsFromAllPortTypesAndBindings) {
  ambroSoap soap;
  // Operations are paired by position across all port types and all bindings: the port types give
  // A, B and the bindings give A, B, C. A is therefore complete, B lacks its input message, and C
  // stands third in the bindings with no third port-type operation to go with it.
  const cSDLInterface* sdl = soap.ParseServiceWSDL(wsdl(
      rpc_messages +
      "<w:portType name=\"P1\"><w:operation name=\"A\"><documentation>does A</documentation>"
      "<w:input message=\"t:In\"/><w:output message=\"t:Out\"/></w:operation></w:portType>"
      "<w:portType name=\"P2\"><w:operation name=\"B\"><w:input message=\"t:Missing\"/><w:output message=\"t:Out\"/>"
      "</w:operation></w:portType>"
      "<w:binding name=\"B1\"><w:operation name=\"A\"><soap:operation/>"
      "<w:input><soap:body namespace=\"urn:body\"/></w:input></w:operation></w:binding>"
      "<w:binding name=\"B2\"><w:operation name=\"B\"/><w:operation name=\"C\"/></w:binding>"
      "<w:service name=\"S\"><documentation>the service</documentation>"
      "<w:port><soap:address location=\"http://x/s\"/></w:port></w:service>"));
  ASSERT_NE(sdl, nullptr) << soap.cErrorMsg;
  EXPECT_EQ(sdl->cDescription, "the service");
  // The count covers the three binding operations, including B and C, which GetMethod does not
  // find. A count of 3 is thus no promise of three callable methods.
  ASSERT_EQ(sdl->nCount, 3);
  const SDLMethod* a = sdl->GetMethod("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->nCount, 2);
  // Part "b" declares no type, and "complex" stands in for it.
  EXPECT_EQ(a->aParameters[1].type, "complex");
  EXPECT_EQ(a->cDescription, "does A");
  EXPECT_EQ(a->cResultName, "r");
  // The soap:operation element has no action attribute, so the action stays empty. The namespace
  // below comes from the soap:body of the input, not from the targetNamespace "urn:target".
  EXPECT_EQ(a->cSoapAction, "");
  EXPECT_EQ(a->cMethodNameSpaceUri, "urn:body");
  EXPECT_EQ(sdl->GetMethod("B"), nullptr);  // its input message is missing
  EXPECT_EQ(sdl->GetMethod("C"), nullptr);  // no port-type operation at its position
  // Calling an operation that could not be read does not give true and leaves its own error text,
  // although the description as a whole was accepted.
  EXPECT_FALSE(soap.CallWSDLMethod("C").value() == Value(true));
  EXPECT_EQ(soap.cErrorMsg, "Invalid Method");
}

// B's output message exists but has no part, and the reading stops there: A, read before it, is
// kept and C, well formed but later, is never reached. The description is still accepted, with a
// count of 1. A missing input message, as in the test above, does not stop the reading in this
// way.
TEST(ServiceDescription, AnOutputWithoutPartEndsTheReading) {
  ambroSoap soap;
  const std::string ops =
      "<w:operation name=\"A\"><w:input message=\"In\"/><w:output message=\"Out\"/></w:operation>"
      "<w:operation name=\"B\"><w:input message=\"In\"/><w:output message=\"Empty\"/></w:operation>"
      "<w:operation name=\"C\"><w:input message=\"In\"/><w:output message=\"Out\"/></w:operation>";
  const cSDLInterface* sdl = soap.ParseServiceWSDL(
      wsdl(rpc_messages + "<w:portType name=\"SSoap\">" + ops + "</w:portType><w:binding name=\"SSoap\">" + ops +
           "</w:binding><w:service name=\"S\"><w:port><soap:address location=\"http://x\"/></w:port></w:service>"));
  ASSERT_NE(sdl, nullptr) << soap.cErrorMsg;
  EXPECT_EQ(sdl->nCount, 1);
  EXPECT_NE(sdl->GetMethod("A"), nullptr);
  EXPECT_EQ(sdl->GetMethod("C"), nullptr);
}

TEST(ServiceDescription, RefusedDescriptions) {
  const std::string op = "<w:operation name=\"A\"><w:input message=\"In\"/><w:output message=\"Out\"/></w:operation>";
  const std::string port_type = "<w:portType name=\"P\">" + op + "</w:portType>";
  const std::string binding = "<w:binding name=\"B\">" + op + "</w:binding>";
  // Each of the first four cases adds or swaps one piece, so each stops at a different check: no
  // service, then no port type, then no binding, then no address. An address element without a
  // location counts the same as no port. The malformed text has an empty message, which find()
  // matches at position 0, so that case rests on the null result and lError alone.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {wsdl(rpc_messages), "Can't find service definition in WSDL"},
      {wsdl(rpc_messages + binding + "<w:service name=\"S\"/>"), "Couldn't find any methods in Service Description"},
      {wsdl(rpc_messages + port_type + "<w:service name=\"S\"/>"), "No Method list found in Service Description"},
      {wsdl(rpc_messages + port_type + binding + "<w:service name=\"S\"/>"), "Unable to parse server Url"},
      {wsdl(rpc_messages + port_type + binding + "<w:service name=\"S\"><w:port><soap:address/></w:port></w:service>"),
       "Unable to parse server Url"},
      {"<?xml version=\"1.0\"?><w:definitions>", ""},
  };
  for (const auto& c : cases) {
    // A new client for each case keeps an error or a description from an earlier one out of the
    // checks.
    ambroSoap soap;
    EXPECT_EQ(soap.ParseServiceWSDL(c.text), nullptr) << c.message;
    EXPECT_TRUE(soap.lError);
    EXPECT_NE(soap.cErrorMsg.find(c.message), std::string::npos) << soap.cErrorMsg;
    EXPECT_EQ(soap.oSDL, nullptr);
    EXPECT_FALSE(soap.IsWSDLObject("x"));
  }
  ambroSoap soap;
  // An argument that is neither XML text nor a URL is taken as a file name, and a file that cannot
  // be read is refused like a bad description.
  EXPECT_EQ(soap.ParseServiceWSDL("/no/such/file.wsdl"), nullptr);
  EXPECT_TRUE(soap.lError);
}

TEST(ServiceDescription, FetchedByGetAndBaseTypesChainOnceRound) {
  testing::TestHttpServer server;
  // Status 200 alone is not enough: an empty body counts as a description that could not be
  // retrieved.
  server.reply({.status = 200, .body = ""});
  ambroSoap soap;
  EXPECT_EQ(soap.ParseServiceWSDL(server.url() + "/ws.asmx?WSDL"), nullptr);
  EXPECT_EQ(soap.cErrorMsg, "Unable to retrieve WSDL Document");
  EXPECT_EQ(server.last_request().target, "/ws.asmx?WSDL");

  // Types A and B each name the other as their base, which would chain for ever if followed
  // blindly. Asking for A gives its own "a", then "b" from its base B, and ends when the chain
  // comes back to A, hence 2 rows.
  const auto description = [&](const std::string& types_element) {
    const std::string op = "<w:operation name=\"A\"><w:input message=\"In\"/><w:output message=\"Out\"/></w:operation>";
    return wsdl(
        "<" + types_element +
        "><s:schema>"
        "<s:complexType name=\"A\"><s:complexContent><s:extension base=\"t:B\"><s:sequence>"
        "<s:element name=\"a\" type=\"s:string\"/></s:sequence></s:extension></s:complexContent></s:complexType>"
        "<s:complexType name=\"B\"><s:complexContent><s:extension base=\"t:A\"><s:sequence>"
        "<s:element name=\"b\" type=\"s:int\"/></s:sequence></s:extension></s:complexContent></s:complexType>"
        "</s:schema></" +
        types_element + ">" + rpc_messages + "<w:portType name=\"P\">" + op + "</w:portType><w:binding>" + op +
        "</w:binding><w:service name=\"S\"><w:port><soap:address location=\"http://x\"/>"
        "</w:port></w:service>");
  };
  server.reply({.body = description("types")});
  ASSERT_NE(soap.ParseServiceWSDL(server.url() + "/ws.asmx?WSDL", true), nullptr) << soap.cErrorMsg;
  std::vector<SDLType::Property> rows;
  EXPECT_EQ(soap.AGetTypeProperties(rows, "A"), 2);
  EXPECT_EQ(rows[0].name, "a");
  EXPECT_EQ(rows[1].name, "b");

  // Types are read from "types" or "wsdl:types" only: under the description's own "w:" prefix they are not.
  server.reply({.body = description("w:types")});
  ASSERT_NE(soap.ParseServiceWSDL(server.url() + "/ws.asmx?WSDL", true), nullptr) << soap.cErrorMsg;
  // The same client held type A after the previous reading, so this also shows that a new
  // description replaces the old types instead of adding to them.
  EXPECT_FALSE(soap.IsWSDLObject("A"));
  EXPECT_EQ(soap.oSDL->nTypeCount, 0);
}

}  // namespace
}  // namespace dilna
