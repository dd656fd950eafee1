#include "distributors/soap/ambro_soap.h"

#include "base/text.h"
#include "distributors/fleet/service_frame.h"
#include "io/digest.h"

namespace dilna {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view envelope_uri = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view encoding_uri = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr std::string_view instance_uri = "http://www.w3.org/1999/XMLSchema-instance";
constexpr std::string_view schema_uri = "http://www.w3.org/1999/XMLSchema";
constexpr std::string_view dotnet_uri = "http://tempuri.org/";

}  // namespace

ambroSoap::ambroSoap() = default;

void ambroSoap::AddParameter(std::string name, ParameterValue value, std::string xml_type) {
  // A parameter added without a type goes out as a string.
  if (xml_type.empty()) xml_type = "string";
  aParameters.push_back({std::move(name), std::move(value), std::move(xml_type)});
  nParameterCount = static_cast<int>(aParameters.size());
}

void ambroSoap::AddReturnValue(std::string name, SoapValue value) {
  aReturnValues.push_back({std::move(name), std::move(value)});
  nReturnValueCount = static_cast<int>(aReturnValues.size());
}

void ambroSoap::SetError(const std::string& text) {
  lError = !text.empty();
  cErrorMsg = text;
}

std::string ambroSoap::StripNameSpace(std::string_view name) {
  const auto colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::string ambroSoap::parameter_xml(const Parameter& row) {
  const std::string type_attribute = lIncludeDataTypes ? "xsi:type=\"xsd:" + io::xml::escape(row.type) + "\"" : "";
  if (const auto* object = std::get_if<SoapObject>(&row.value)) {
    if (lIncludeDataTypes) return oXML.element(row.name, *object, 1, "xsi:type=\"object\"");
  }
  if (row.type == "string" || row.type == "i4" || row.type == "number" || row.type == "dateTime" ||
      row.type == "boolean") {
    if (const auto* v = std::get_if<Value>(&row.value)) return oXML.element(row.name, *v, 1, type_attribute);
  }
  if (row.type == "base64Binary") {
    if (const auto* v = std::get_if<Value>(&row.value)) {
      return oXML.element(row.name, Value(io::base64(soap::text_of(*v))), 1, type_attribute);
    }
  }
  // Raw XML is the caller's own markup and goes out unchanged.
  if (text::equal_ignoring_case(row.type, "xml")) {
    const auto* v = std::get_if<Value>(&row.value);
    return "<" + row.name + ">" + (v ? soap::text_of(*v) : std::string()) + "</" + row.name + ">";
  }
  if (text::equal_ignoring_case(row.type, "rawxml")) {
    const auto* v = std::get_if<Value>(&row.value);
    return v ? soap::text_of(*v) : std::string();
  }
  if (text::equal_ignoring_case(row.type, "nodelist")) {
    std::string out = "<" + row.name + ">";
    if (const auto* nodes = std::get_if<std::vector<io::xml::Node>>(&row.value)) {
      for (const auto& node : *nodes) out += io::xml::to_xml(node);
    }
    return out + "</" + row.name + ">";
  }
  if (IsWSDLObject(row.type)) {
    if (const auto* object = std::get_if<SoapObject>(&row.value)) {
      return CreateObjectXmlFromSchema(*object, row.type, row.name, 1);
    }
  }
  if (const auto* object = std::get_if<SoapObject>(&row.value))
    return oXML.element(row.name, *object, 1, type_attribute);
  if (const auto* v = std::get_if<Value>(&row.value)) return oXML.element(row.name, *v, 1, type_attribute);
  return oXML.element(row.name, Value(), 1, type_attribute);
}

std::string ambroSoap::CreateSoapRequestXML(const std::string& operation) {
  if (!operation.empty()) cMethod = operation;
  const std::string& soap = cSoapNamespace;
  std::string out = "<?xml version=\"1.0\"?>";
  out += crlf;
  out += "<" + soap + ":Envelope xmlns:" + soap + "=\"" + std::string(envelope_uri) + "\"";
  out += crlf;
  out += " " + soap + ":encodingStyle=\"" + std::string(encoding_uri) + "\" ";
  if (lIncludeDataTypes) {
    out += crlf;
    out += " xmlns:xsi=\"" + std::string(instance_uri) + "\" xmlns:xsd=\"" + std::string(schema_uri) + "\">";
  } else {
    out += ">";
  }
  out += crlf;
  out += cExtraEnvelopeXML + "<" + soap + ":Body>";
  out += crlf;
  const bool namespaced = !cMethodNameSpaceUri.empty();
  const std::string element = namespaced && !cMethodNameSpace.empty() ? cMethodNameSpace + ":" + cMethod : cMethod;
  if (namespaced) {
    const std::string attribute = cMethodNameSpace.empty() ? "xmlns" : "xmlns:" + cMethodNameSpace;
    out +=
        "<" + element + " " + attribute + "=\"" + io::xml::escape(cMethodNameSpaceUri) + "\" " + cMethodExtraTags + ">";
  } else {
    out += "<" + cMethod + ">";
  }
  out += crlf;
  out += "<request>";
  out += crlf;
  oXML.nested_objects = lRecurseObjects;
  for (const Parameter& row : aParameters) out += parameter_xml(row);
  out += "</request>";
  out += crlf;
  out += "</" + (namespaced ? element : cMethod) + ">";
  out += crlf;
  out += "</" + soap + ":Body>";
  out += crlf;
  out += "</" + soap + ":Envelope>";
  out += crlf;
  cRequestXML = out;
  return out;
}

io::HttpRequest ambroSoap::http_request() {
  if (!oHttp) {
    io::HttpRequest settings;
    settings.user = cUserName;
    settings.password = cPassword;
    settings.proxy = cHttpProxy;
    const std::chrono::milliseconds limit(std::chrono::seconds(nHttpConnectTimeout > 0 ? nHttpConnectTimeout : 30));
    // The connect time-out bounds the connection (name lookup included) and, once more, the
    // sending of the request and the wait for the reply.
    settings.timeouts = {std::chrono::milliseconds(0), limit, limit, limit};
    oHttp = settings;
  }
  return *oHttp;
}

std::string ambroSoap::CallSoapServer(const std::string& request) {
  if (!request.empty()) cRequestXML = request;
  const std::string action = cSoapAction.empty() ? cServerUrl + "." + cMethod : cSoapAction;
  // The action comes from a description fetched over the network: a line break in it would
  // let that description add headers of its own.
  if (action.find_first_of("\r\n") != std::string::npos) {
    SetError("Invalid SOAPAction");
    return {};
  }
  io::HttpRequest post = http_request();
  post.method = "POST";
  post.url = cServerUrl;
  post.body = cRequestXML;
  post.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", action}};
  const io::HttpReply reply = http(post);
  if (reply.error != 0) {
    SetError(reply.error_text);
    return {};
  }
  std::string body = reply.body;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
  cResponseXML = body;
  if (body.rfind("<?xml", 0) != 0) {
    SetError("Non XML result returned");
    return {};
  }
  return body;
}

SoapValue ambroSoap::CallMethod(const std::string& operation) {
  CreateSoapRequestXML(operation);
  const std::string reply = CallSoapServer();
  if (lError) return SoapValue(Value(false));
  vResult = ParseSoapResponse(reply);
  return vResult;
}

SoapValue ambroSoap::CallDotNetMethod(const std::string& operation) {
  cMethodNameSpace.clear();
  cMethodExtraTags = "xmlns:xsi=\"" + std::string(instance_uri) + "\"";
  cMethodNameSpaceUri = dotnet_uri;
  cSoapAction = std::string(dotnet_uri) + operation;
  lIncludeDataTypes = false;
  return CallMethod(operation);
}

SoapValue ambroSoap::ParseSoapResponse(const std::string& reply) {
  const io::xml::Parsed parsed = io::xml::parse(reply);
  if (!parsed.root) {
    SetError(parsed.error.empty() ? "Non XML result returned" : parsed.error);
    return SoapValue(Value(false));
  }
  const io::xml::Node* body = nullptr;
  for (const auto& child : parsed.root->children) {
    if (child.is_element() && child.local_name() == "Body") body = &child;
  }
  if (parsed.root->local_name() != "Envelope" || body == nullptr) {
    SetError("No SOAP Body in the reply");
    return SoapValue(Value(false));
  }
  for (const auto& child : body->children) {
    if (!child.is_element() || child.local_name() != "Fault") continue;
    const io::xml::Node* fault_string = child.last_descendant("faultstring", true);
    const std::string text = text::trim(fault_string ? fault_string->text() : child.text());
    SetError(text.empty() ? "SOAP Fault" : text);
    return SoapValue(Value(false));
  }
  const io::xml::Node* result = nullptr;
  std::string result_type;
  if (oWSDLMethod) {
    for (const io::xml::Node* n : body->descendants(oWSDLMethod->cResultName, true)) {
      result = n;
      break;
    }
    result_type = StripNameSpace(oWSDLMethod->cResultType);
  } else if (const io::xml::Node* wrapper = body->first_element()) {
    result = wrapper->first_element();
  }
  if (result == nullptr) return SoapValue();
  const io::xml::Node* first = result->children.empty() ? nullptr : &result->children.front();
  if (first == nullptr || first->is_text()) {
    return soap::typed_value(result->text(), result_type.empty() ? "string" : result_type);
  }
  return ParseObject(*result, result_type);
}

SoapValue ambroSoap::ParseObject(const io::xml::Node& node, const std::string& type_name) {
  std::vector<SDLType::Property> rows;
  const bool typed = !type_name.empty() && AGetTypeProperties(rows, type_name) > 0;
  if (node.children.empty() || node.children.front().is_text()) return SoapValue();
  SoapObject object;
  for (const auto& child : node.children) {
    if (!child.is_element()) continue;
    std::string name = child.name;
    if (contains_ignoring_case(cRenameProperties, "," + name + ",")) name = "_" + name;
    std::string type = "string";
    if (typed) {
      for (const auto& row : rows) {
        if (row.name == child.name) {
          type = StripNameSpace(row.type);
          break;
        }
      }
    } else if (auto attribute = child.attribute("type")) {
      type = *attribute;
    }
    if (contains_ignoring_case(type, "array")) {
      SoapArray items;
      ParseObjectArray(items, RetrieveChildClassFromWSDLObject(type), child);
      object.add(std::move(name), SoapValue(std::move(items)));
    } else if (soap::kind_of_type(type) == soap::ValueKind::object || (typed && IsWSDLObject(type))) {
      object.add(std::move(name), ParseObject(child, type));
    } else if (child.name == "xs:schema") {
      return SoapValue(Value(io::xml::to_xml(node)));
    } else {
      object.add(std::move(name), soap::typed_value(child.text(), type));
    }
  }
  return SoapValue(std::move(object));
}

int ambroSoap::ParseObjectArray(SoapArray& items, const std::string& item_type, const io::xml::Node& node) {
  const bool complex = !item_type.empty() && IsWSDLObject(item_type);
  for (const auto& child : node.children) {
    if (!child.is_element()) continue;
    if (complex) {
      items.push_back(ParseObject(child, item_type));
    } else {
      items.push_back(soap::typed_value(child.text(), item_type.empty() ? "string" : item_type));
    }
  }
  return static_cast<int>(items.size());
}

std::string ambroSoap::CreateSoapResponseXML(const std::string& operation, const std::optional<SoapValue>& value,
                                             const std::string& result_name) {
  if (!result_name.empty()) cResultName = result_name;
  if (!value) {
    SetError("Multiple return values are currently not supported");
    return {};
  }
  const std::string& soap = cSoapNamespace;
  std::string out = "<?xml version=\"1.0\"?>\r\n";
  out += "<" + soap + ":Envelope xmlns:" + soap + "=\"" + std::string(envelope_uri) + "\" \r\n";
  out += " " + soap + ":encodingStyle=\"" + std::string(encoding_uri) + "\" ";
  if (lIncludeDataTypes) {
    out += "\r\n xmlns:xsi=\"" + std::string(instance_uri) + "\" xmlns:xsd=\"" + std::string(schema_uri) + "\">";
  } else {
    out += ">";
  }
  out += "\r\n<" + soap + ":Body>\r\n<" + operation + "Response>\r\n";
  if (lIncludeDataTypes && value->is_object()) {
    const bool before = oXML.nested_objects;
    oXML.nested_objects = true;
    out += oXML.element(cResultName, *value, 1, "xsi:type=\"object\"");
    oXML.nested_objects = before;
  } else {
    const std::string attribute = lIncludeDataTypes ? "xsi:type=\"xsd:" + soap::type_of_value(*value) + "\"" : "";
    out += "\t" + oXML.element(cResultName, *value, 0, attribute);
  }
  out += "</" + operation + "Response>\r\n</" + soap + ":Body>\r\n</" + soap + ":Envelope>\r\n";
  return out;
}

std::string ambroSoap::SoapErrorResponse(const std::string& text, const std::string& code) {
  const std::string c = code.empty() ? "1098" : code;
  const std::string t = text.empty() ? "Unkown Error" : text;
  const std::string& soap = cSoapNamespace;
  std::string out = "<?xml version=\"1.0\"?>\r\n";
  out += "<" + soap + ":Envelope xmlns:" + soap + "=\"" + std::string(envelope_uri) + "\"\r\n";
  out += " " + soap + ":encodingStyle=\"" + std::string(encoding_uri) + "\">\r\n";
  out += "<" + soap + ":Body>\r\n<" + soap + ":Fault>\r\n";
  out += oXML.element("faultcode", Value(c), 1) + oXML.element("faultstring", Value(t), 1) +
         oXML.element("faultactor", Value(c), 1) + oXML.element("detail", Value(t), 1);
  out += "</" + soap + ":Fault>\r\n</" + soap + ":Body>\r\n</" + soap + ":Envelope>";
  cResponseXML = out;
  return out;
}

std::optional<SoapValue> ambroSoap::GetNamedParameter(std::string_view name, bool from_return_values) {
  if (from_return_values) {
    for (int i = 0; i < nReturnValueCount && i < static_cast<int>(aReturnValues.size()); ++i) {
      if (text::equal_ignoring_case(aReturnValues[i].name, name)) return aReturnValues[i].value;
    }
  } else {
    for (int i = 0; i < nParameterCount && i < static_cast<int>(aParameters.size()); ++i) {
      if (!text::equal_ignoring_case(aParameters[i].name, name)) continue;
      const auto& v = aParameters[i].value;
      if (const auto* plain = std::get_if<Value>(&v)) return SoapValue(*plain);
      if (const auto* object = std::get_if<SoapObject>(&v)) return SoapValue(*object);
      return SoapValue();
    }
  }
  SetError("Parameter not found.");
  return std::nullopt;
}

}  // namespace dilna
