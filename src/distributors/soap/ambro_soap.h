#pragma once
// ambroSoap: the client for SOAP 1.1 services. It builds the request envelope as text, with
// all parameters inside one element named `request`, posts it with a SOAPAction header,
// keeps the texts exchanged and reads the result of the operation into an object with one
// member per child element. It also reads WSDL 1.1 descriptions and calls their operations
// by name. It reports through lError and cErrorMsg and shows nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include "host/class_registry.h"

#include "distributors/soap/service_description.h"
#include "distributors/soap/soap_value.h"
#include "distributors/soap/xml_helper.h"
#include "io/http.h"
#include "io/xml.h"

namespace dilna {

class ambroSoap : public HostObject {
 public:
  // A parameter's value: a plain value, an object, or DOM nodes (type "nodelist").
  using ParameterValue = std::variant<Value, SoapObject, std::vector<io::xml::Node>>;
  struct Parameter {
    std::string name;
    ParameterValue value;
    std::string type;
  };
  struct NamedValue {
    std::string name;
    SoapValue value;
  };

  ambroSoap();

  std::string cMethod;
  SoapValue vResult = SoapValue(Value(Text()));
  std::string cResultName = "return";
  std::string cExtraEnvelopeXML;  // goes out unchanged just before the Body
  std::string cServerUrl;
  std::string cUserName;
  std::string cPassword;
  std::vector<Parameter> aParameters;
  int nParameterCount = 0;
  std::vector<NamedValue> aReturnValues;
  int nReturnValueCount = 0;
  std::string cRequestXML;
  std::string cResponseXML;
  bool lRecurseObjects = false;
  bool lParseReturnedObjects = true;
  bool lIncludeDataTypes = true;
  int nReturnMode = 0;
  int nHttpConnectType = 0;
  int nHttpConnectTimeout = 30;  // seconds: for the connection, and again for the reply
  std::string cHttpProxy;
  std::string cSoapNamespace = "soap";
  std::string cMethodNameSpace;
  std::string cMethodNameSpaceUri;
  std::string cMethodExtraTags;  // attribute text, unchanged
  std::string cSoapAction;
  std::string cErrorMsg;
  bool lError = false;
  std::unique_ptr<cSDLInterface> oSDL;
  std::string cSDLUrl;
  std::optional<SDLMethod> oWSDLMethod;
  std::string cRenameProperties = ",";

  // ---- Calls.
  void AddParameter(std::string name, ParameterValue value, std::string xml_type = {});
  void AddReturnValue(std::string name, SoapValue value);
  SoapValue CallMethod(const std::string& operation);
  // Calls the ASP.NET default-namespace form of an operation.
  SoapValue CallDotNetMethod(const std::string& operation);
  std::string CreateSoapRequestXML(const std::string& operation = {});
  // Posts a request (cRequestXML when none is given) and returns the reply, empty on failure.
  std::string CallSoapServer(const std::string& request = {});
  // The result object of an element: one member per child; null for an element without
  // children or whose first child is text.
  SoapValue ParseObject(const io::xml::Node& node, const std::string& type_name = {});
  int ParseObjectArray(SoapArray& items, const std::string& item_type, const io::xml::Node& node);
  // A .NET data set (its schema, then a diffgram) as an array of row objects, one member
  // per column, holding the column's text; an empty array when the node holds no rows.
  SoapValue ParseDataSet(const io::xml::Node& node);
  // The template with each member that the node has a child of the same name for (case
  // ignored) read from that child, as the kind of the template's value; the others kept.
  SoapObject ParseObjectIntoTemplateObject(const io::xml::Node& node, SoapObject template_object);
  static std::string StripNameSpace(std::string_view name);
  void SetError(const std::string& text = {});

  // ---- Server side.
  std::string CreateSoapResponseXML(const std::string& operation, const std::optional<SoapValue>& value,
                                    const std::string& result_name = {});
  std::string SoapErrorResponse(const std::string& text = {}, const std::string& code = {});
  // The first counted parameter (or return value) of that name, case ignored; null when none.
  std::optional<SoapValue> GetNamedParameter(std::string_view name, bool from_return_values = false);

  // ---- Service descriptions. A source is a description text ("<?xml..."), an http(s)
  // address or a file name.
  cSDLInterface* ParseServiceWSDL(const std::optional<std::string>& source, bool read_types = false);
  // The operation of a description: `description` given, else the source, else oSDL.
  // Returns the result, or false when the description or the operation is missing.
  SoapValue CallWSDLMethod(const std::string& operation, const std::optional<std::string>& source = {},
                           const cSDLInterface* description = nullptr);
  std::string CreateObjectXmlFromSchema(const SoapObject& object, const std::string& type_name,
                                        std::string element_name = {}, int indent = 0);
  int AGetTypeProperties(std::vector<SDLType::Property>& rows, const std::string& type_name) const;
  bool IsWSDLObject(std::string_view type_name) const;
  std::string RetrieveChildClassFromWSDLObject(std::string_view type_name) const;

  // Test seam: the exchange with the service. The default posts through io::http_send.
  std::function<io::HttpReply(const io::HttpRequest&)> http = io::http_send;

 private:
  std::string parameter_xml(const Parameter& row);
  SoapValue ParseSoapResponse(const std::string& reply);
  io::HttpRequest http_request();
  bool parse_description(const std::string& text, bool read_types);

  soap::XmlHelper oXML;
  // The HTTP client's settings, copied from the object when it is first needed.
  std::optional<io::HttpRequest> oHttp;
};

}  // namespace dilna
