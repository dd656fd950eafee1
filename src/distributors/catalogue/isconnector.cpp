/*
 * Asks the e-catalogue service about a vehicle over SOAP and opens its web pages for registration
 * and detail. Init supplies the addresses, user and region; getvehicleregistration sends the
 * request, keeps the raw reply and lets read_result turn it into a vehicle id or an answer code.
 * vehicledetailtocursor later reads the details from that kept reply, so it has to follow a
 * request. The reference, user and ids are remembered in the object and serve as defaults for
 * later page calls.
 */
#include "distributors/catalogue/isconnector.h"

#include <charconv>

#include "application/app_paths.h"
#include "base/text.h"
#include "distributors/soap/ambro_soap.h"
#include "io/files.h"
#include "io/paths.h"
#include "io/xml.h"
#include "schema/ecatalogue.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// The service's result codes.
namespace result_code {
// These codes are positive apart from the first, and callers take a positive answer for a vehicle
// id. They must therefore be translated into catalogue_answer values and never returned as they
// come.
inline constexpr Int registered = 0;
inline constexpr Int detail_not_found = 1;
inline constexpr Int vehicle_not_found = 1000;
inline constexpr Int register_again = 1001;
inline constexpr Int entered_twice = 1002;
}  // namespace result_code

// A whole number written in a text, blanks around it allowed; nothing for anything else.
std::optional<Int> whole_number(std::string_view text) {
  // The trimmed copy has to outlive the call below, which works on pointers into it.
  const std::string t = text::trim(text);
  Int n = 0;
  const char* end = t.data() + t.size();
  const auto [at, error] = std::from_chars(t.data(), end, n);
  // The whole text must be used up: " 42 " gives 42, while "42a", "+5", an empty text and a number
  // too large for Int give nothing.
  if (t.empty() || error != std::errc() || at != end) return std::nullopt;
  return n;
}

// An absent member and an empty one look the same here; callers that must tell them apart ask
// has() first.
std::string member_text(const SoapObject& object, std::string_view name) {
  const SoapValue* member = object.get(name);
  return member ? member->text() : std::string();
}

// An id given to the detail page: missing, a number, or a text that must hold one.
struct IdArgument {
  // False also covers zero and blank text. Together the two members tell three cases apart: use
  // the remembered id, use this number, or refuse the argument.
  bool given = false;
  std::optional<Int> number;  // none: given but not a number
};

// Sorts an argument into those cases. Null, 0, "0" and blank text count as not given; 12 and "12"
// give 12; "abc" is given without a number. Logicals and dates are also given without a number.
IdArgument id_argument(const std::optional<Value>& value) {
  if (!value || value->is_null()) return {};
  if (const Int* n = value->get_if<Int>()) return {*n != 0, *n};
  if (const Decimal* d = value->get_if<Decimal>()) {
    // Rounded before the test for zero, so 0.4 counts as not given and 12.5 becomes 13.
    const Int n = d->rounded(0, Rounding::half_away_from_zero).to_int();
    return {n != 0, n};
  }
  if (const Text* t = value->get_if<Text>()) {
    if (text::trim(*t).empty()) return {};
    const auto n = whole_number(*t);
    if (n && *n == 0) return {};
    return {true, n};
  }
  return {true, std::nullopt};
}

// A text is passed on with its blanks; other kinds use their readable form, so the number 12
// becomes "12". Null gives an empty text, which makes cardetail fall back on the remembered
// reference.
std::string reference_argument(const std::optional<Value>& value) {
  if (!value || value->is_null()) return {};
  if (const Text* t = value->get_if<Text>()) return *t;
  return value->to_string();
}

}  // namespace

isconnector::isconnector(Context& context) : context_(context) {}

// An empty argument keeps the value already held, so a caller can change one setting without
// repeating the others.
void isconnector::Init(const std::string& service, const std::string& user, const std::string& region,
                       const std::string& pages) {
  if (!service.empty()) cBaseUrl = service;
  if (!user.empty()) cUserName = user;
  if (!region.empty()) cRegion = region;
  if (!pages.empty()) cUrlWebPg = pages;
}

void isconnector::inform(const std::string& text) {
  context_.ui.message_box({.text = text, .style = box_style::information_icon, .title = context_.goLn.PS("ELI22")});
}

// Guards the page calls: without a base address they would hand the shell a bare path.
bool isconnector::pages_known() {
  if (!cUrlWebPg.empty()) return true;
  inform("Adresa stránek e-katalogu není nastavena.");
  return false;
}

// Fetches an address and copies the answer into the reply object. The return value is the HTTP
// status, or 0 when the transfer itself failed, so a comparison with 200 covers both kinds of
// failure.
long isconnector::gethttpreq(const std::string& address, HttpGetReply& reply) {
  io::HttpRequest get;
  get.url = address;
  get.timeouts = timeouts;
  const io::HttpReply answer = http(get);
  // Emptied first, so that nothing of an earlier request stays in a reply object used again.
  reply = {};
  // In the numbering of XMLHttpRequest 4 means a completed request. It is set after a failed
  // transfer as well, so success has to be judged by the return value.
  reply.readyState = 4;
  reply.status = answer.status;
  reply.statusText = answer.status_text;
  reply.responseHeaders = answer.headers;
  reply.responseBody = answer.body;
  reply.responseText = answer.body;
  return answer.error != 0 ? 0 : answer.status;
}

// Returns the vehicle id when it is positive, 0 for a reply without one, or a catalogue_answer
// code. The checks run in order: address, reachability, parameters, service description, call.
// Each failure up to the call shows a message box, while the service's own refusals only set
// cErrMessage.
int isconnector::getvehicleregistration(const std::string& reference, const std::optional<std::string>& user,
                                        const std::optional<std::string>& region) {
  // Without an address there is nothing to ask; say so rather than fetch a relative name.
  if (cBaseUrl.empty()) {
    cErrMessage = context_.goLn.PS("ELI83") + " (adresa služby e-katalogu není nastavena)";
    inform(cErrMessage);
    return catalogue_answer::unreachable;
  }
  const std::string service = cBaseUrl + "/" + cWsName;
  HttpGetReply check;
  // A plain GET of the service page shows whether the host answers before any SOAP work begins.
  // Anything but 200 ends the call here.
  if (gethttpreq(service, check) != 200) {
    cErrMessage = context_.goLn.PS("ELI83");
    inform(cErrMessage);
    return catalogue_answer::unreachable;
  }
  // Drops the text of an earlier failure. A missing parameter below shows its box but leaves this
  // text empty.
  cErrMessage.clear();

  if (reference.empty()) {
    inform(context_.goLn.PS("ELI80"));
    return catalogue_answer::missing_parameter;
  }
  // Remembered from here on, so a later cardetail without a reference uses this one, even if the
  // request fails.
  cCarReference = reference;
  // A user given here replaces the remembered one for later calls too; the remembered one is used
  // when the argument is missing or empty. The region follows the same rule.
  if (user && !user->empty()) {
    cUserName = *user;
  } else if (cUserName.empty()) {
    inform(context_.goLn.PS("ELI81"));
    return catalogue_answer::missing_parameter;
  }
  if (region && !region->empty()) {
    cRegion = *region;
  } else if (cRegion.empty()) {
    inform(context_.goLn.PS("ELI84"));
    return catalogue_answer::missing_parameter;
  }

  ambroSoap soap;
  // The SOAP client sends through the same function as gethttpreq, so replacing that one member
  // redirects both.
  soap.http = http;
  soap.nHttpConnectTimeout = soap_timeout_seconds;
  cSDLInterface* description = soap.ParseServiceWSDL(service + "?WSDL");
  if (description == nullptr) {
    cErrMessage = soap.cErrorMsg;
    inform(cErrMessage);
    return catalogue_answer::unreachable;
  }
  // The request goes to the configured host, whatever address the description names.
  description->cServerUrl = service;
  soap.AddParameter("CarReference", Value(cCarReference));
  soap.AddParameter("Username", Value(cUserName));
  soap.AddParameter("RegionCode", Value(cRegion));
  const SoapValue result = soap.CallWSDLMethod("GetVehicleRegistration", {}, description);
  if (soap.lError) {
    cErrMessage = soap.cErrorMsg;
    inform(cErrMessage);
    return catalogue_answer::unreachable;
  }

  // The raw reply is kept for vehicledetailtocursor. The ids and the name are cleared before
  // reading, so a refusal cannot leave those of the previous vehicle behind. Failures before this
  // point keep the earlier reply and ids.
  xXMLResp = soap.cResponseXML;
  cGUID.reset();
  iVehicleId.reset();
  iVehicleTypeId.reset();
  cVehiclename.clear();
  return read_result(result);
}

// Translates the service's reply into the answer for the caller. Only result code 0 reaches the
// end, where the ids and the name are filled in.
int isconnector::read_result(const SoapValue& result) {
  if (!result.is_object()) {
    cErrMessage = context_.goLn.PS("ELI85");
    return catalogue_answer::general_error;
  }
  const SoapObject& reply = result.object();
  // A reply without a readable code is no success, whatever else it holds.
  const auto code = whole_number(member_text(reply, "ResultCode"));
  if (!code) {
    cErrMessage = context_.goLn.PS("ELI85");
    return catalogue_answer::general_error;
  }
  const auto refusal = [&](int answer) {
    // by name: a member of the service's answer
    cErrMessage = reply.has("ResultMessage") ? member_text(reply, "ResultMessage") : "???";  // by name: as above
    return answer;
  };
  switch (*code) {
    case result_code::registered:
      break;
    case result_code::detail_not_found:
      return refusal(catalogue_answer::detail_not_found);
    case result_code::vehicle_not_found:
      return refusal(catalogue_answer::vehicle_not_found);
    case result_code::register_again:
      return refusal(catalogue_answer::register_again);
    case result_code::entered_twice:
      return refusal(catalogue_answer::entered_twice);
    // A code not listed above is a general error; its number and message are not kept.
    default:
      cErrMessage = context_.goLn.PS("ELI85");
      return catalogue_answer::general_error;
  }
  // An absent member leaves cGUID without a value, as the caller has reset it.
  if (reply.has("RequestGUID")) cGUID = member_text(reply, "RequestGUID");  // by name: the answer's member
  // A missing or empty id reads as 0, which no caller counts as a registered vehicle.
  iVehicleId = whole_number(member_text(reply, "VehicleId")).value_or(0);
  iVehicleTypeId = whole_number(member_text(reply, "VehicleTypeId")).value_or(0);
  cVehiclename = member_text(reply, "VehicleName");
  // The id doubles as the return value, so a new catalogue_answer code must not be positive.
  return static_cast<int>(*iVehicleId);
}

// Reads the key and value pairs out of the raw reply text. Text that does not parse, another
// structure and a reply without details all give an empty list.
std::vector<VehicleDetail> vehicle_details(std::string_view reply) {
  const io::xml::Parsed document = io::xml::parse(reply);
  // The envelope and body are matched with the prefix the service writes; its own elements
  // stand in its default namespace, without a prefix.
  std::vector<VehicleDetail> details;
  if (!document.root || document.root->name != "soap:Envelope") return details;
  const io::xml::Node* node = document.root->child("soap:Body");
  // Goes one element down at each step. Once an element is missing the pointer stays null through
  // the remaining steps, so one test after the loop is enough.
  for (const char* step : {"GetVehicleRegistrationResponse", "GetVehicleRegistrationResult", "VehicleDetail"}) {
    node = node ? node->child(step) : nullptr;
  }
  if (node == nullptr) return details;
  for (const io::xml::Node* item : node->children_named("VehicleDetailItem")) {  // not a table: the answer's element
    // Key and value are taken by position, not by name.
    if (item->children.size() != 2) continue;
    details.push_back({item->children[0].text(), item->children[1].text()});
  }
  return details;
}

// False means that no cursor was made, and one already there under that name is left untouched.
// True says only that the cursor exists; it may have no rows.
bool isconnector::vehicledetailtocursor(const std::string& table_name) {
  const std::string name = table_name.empty() ? std::string(vehicle_detail::table.name) : table_name;
  if (!xXMLResp || xXMLResp->empty() || context_.data == nullptr) return false;
  DataSession& session = *context_.data;
  Table& cursor = session.create_cursor(name, vehicle_detail::table);
  for (const VehicleDetail& detail : vehicle_details(*xXMLResp)) {
    Row row = cursor.append();
    cursor.set(row, vehicle_detail::key, detail.key);
    cursor.set(row, vehicle_detail::value, detail.value);
  }
  cursor.go_top();
  return true;
}

// Escapes the characters listed below for use in a query string; others pass unchanged. For "a/b
// 5%" the steps give "a/b 5%25", then "a%2fb 5%25", then "a%2fb%205%25". With "%" handled last,
// the "%2f" would turn into "%252f".
std::string isconnector::codehttpspecchar(std::string_view text) {
  // "%" goes first, so that the escapes made after it stay as they are.
  static constexpr std::pair<std::string_view, std::string_view> escapes[] = {
      {"%", "%25"}, {"/", "%2f"}, {"=", "%3d"}, {"&", "%26"}, {"?", "%3f"}, {" ", "%20"}, {"#", "%23"}, {"+", "%2b"},
  };
  std::string out(text);
  for (const auto& [from, to] : escapes) out = text::replace_all(out, from, to);
  return out;
}

// Opens the registration page for a reference. True means that the address was handed to
// spustsoubor, not that a page has appeared, since that call reports nothing back.
bool isconnector::carregistration(const std::string& reference, const std::optional<std::string>& user) {
  if (reference.empty()) {
    inform(context_.goLn.PS("ELI80"));
    return false;
  }
  if (user && !user->empty()) {
    cUserName = *user;
  } else if (cUserName.empty()) {
    inform(context_.goLn.PS("ELI81"));
    return false;
  }
  if (!pages_known()) return false;
  spustsoubor(cUrlWebPg + "/CarRegistration.aspx?CarReference=" + codehttpspecchar(reference) +
              "&Username=" + codehttpspecchar(cUserName));
  return true;
}

// Opens the detail page from the arguments, with the remembered reference and ids standing in for
// those not given. All checks come before the first assignment, so a refused call leaves the
// remembered values as they were.
bool isconnector::cardetail(const std::optional<Value>& reference, const std::optional<Value>& vehicle_id,
                            const std::optional<Value>& vehicle_type_id) {
  const std::string given_reference = reference_argument(reference);
  if (given_reference.empty() && cCarReference.empty()) {
    inform(context_.goLn.PS("ELI86"));
    return false;
  }
  const IdArgument id = id_argument(vehicle_id);
  // A remembered id of 0 is no help, as read_result stores 0 when the reply had none.
  if (!id.given && iVehicleId.value_or(0) == 0) {
    inform(context_.goLn.PS("ELI87"));
    return false;
  }
  if (id.given && !id.number) {
    inform(context_.goLn.PS("ELI88"));
    return false;
  }
  const IdArgument type_id = id_argument(vehicle_type_id);
  if (!type_id.given && iVehicleTypeId.value_or(0) == 0) {
    inform(context_.goLn.PS("ELI86"));
    return false;
  }
  if (type_id.given && !type_id.number) {
    inform(context_.goLn.PS("ELI89"));
    return false;
  }
  if (!pages_known()) return false;
  if (!given_reference.empty()) cCarReference = given_reference;
  // From here both ids hold a value: either the argument brought a number, or the checks above
  // found a remembered one other than 0. The dereferences below depend on that.
  if (id.given) iVehicleId = id.number;
  if (type_id.given) iVehicleTypeId = type_id.number;
  spustsoubor(cUrlWebPg + "/CarDetail.aspx?TT=car&VehicleID=" + codehttpspecchar(std::to_string(*iVehicleId)) +
              "&VehicleTypeID=" + codehttpspecchar(std::to_string(*iVehicleTypeId)) +
              "&CarReference=" + codehttpspecchar(text::trim(cCarReference)));
  return true;
}

// Hands a file or address to the host's shell. Without a shell it returns silently, so callers
// cannot tell whether anything was opened.
void isconnector::spustsoubor(const std::string& file, int window_mode, const std::string& verb,
                              const std::string& parameters, const std::string& folder, long owner_window) {
  if (context_.shell == nullptr) return;
  context_.shell->execute({.file = text::trim(file),
                           .verb = verb,
                           .parameters = parameters,
                           .folder = folder,
                           .window_mode = window_mode,
                           .owner_window = owner_window});
}

// Writes a service description for the configured address into the temporary folder and returns
// its path. A file already there is returned as it stands, whatever address it was written for.
std::string isconnector::createwsdl() {
  const auto& tc = context_.goTC;
  const std::string path = real_path(context_, io::joined(tc.cfl_apptemp, "wsISConnector.wsdl")).string();
  if (io::exists(path)) return path;
  // Both addresses are placed inside XML attributes, so they are escaped first; an "&" in the base
  // address would otherwise break the document.
  const std::string ns = io::xml::escape(cBaseUrl + "/wsISConnector");
  const std::string location = io::xml::escape(cBaseUrl + "/" + cWsName);
  // The names in the result type are the ones read_result and vehicle_details look for, so a
  // renamed element has to change in both places. Key and Value are each optional in the schema,
  // which allows items with fewer than two children. The namespace also begins the soapAction, and
  // the target address stands only in the last element.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<wsdl:definitions xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
      "xmlns:s=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"" +
      ns + "\" targetNamespace=\"" + ns +
      "\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">\r\n"
      "<wsdl:types>\r\n<s:schema elementFormDefault=\"qualified\" targetNamespace=\"" +
      ns +
      "\">\r\n"
      "<s:element name=\"GetVehicleRegistration\"><s:complexType><s:sequence>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"request\" type=\"tns:VehicleRegistrationRequest\"/>"
      "</s:sequence></s:complexType></s:element>\r\n"
      "<s:complexType name=\"VehicleRegistrationRequest\"><s:sequence>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"CarReference\" type=\"s:string\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"Username\" type=\"s:string\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"RegionCode\" type=\"s:string\"/>"
      "</s:sequence></s:complexType>\r\n"
      "<s:element name=\"GetVehicleRegistrationResponse\"><s:complexType><s:sequence>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"GetVehicleRegistrationResult\" "
      "type=\"tns:VehicleRegistrationResult\"/></s:sequence></s:complexType></s:element>\r\n"
      "<s:complexType name=\"VehicleRegistrationResult\"><s:sequence>"
      "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"ResultCode\" type=\"s:int\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"ResultMessage\" type=\"s:string\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"RequestGUID\" type=\"s:string\"/>"
      "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"VehicleTypeId\" type=\"s:int\"/>"
      "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"VehicleId\" type=\"s:int\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"VehicleName\" type=\"s:string\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"VehicleDetail\" type=\"tns:ArrayOfVehicleDetailItem\"/>"
      "</s:sequence></s:complexType>\r\n"
      "<s:complexType name=\"ArrayOfVehicleDetailItem\"><s:sequence>"
      "<s:element minOccurs=\"0\" maxOccurs=\"unbounded\" name=\"VehicleDetailItem\" type=\"tns:VehicleDetailItem\"/>"
      "</s:sequence></s:complexType>\r\n"
      "<s:complexType name=\"VehicleDetailItem\"><s:sequence>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"Key\" type=\"s:string\"/>"
      "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"Value\" type=\"s:string\"/>"
      "</s:sequence></s:complexType>\r\n"
      "</s:schema>\r\n</wsdl:types>\r\n"
      "<wsdl:message name=\"GetVehicleRegistrationSoapIn\"><wsdl:part name=\"parameters\" "
      "element=\"tns:GetVehicleRegistration\"/></wsdl:message>\r\n"
      "<wsdl:message name=\"GetVehicleRegistrationSoapOut\"><wsdl:part name=\"parameters\" "
      "element=\"tns:GetVehicleRegistrationResponse\"/></wsdl:message>\r\n"
      "<wsdl:portType name=\"wsISConnectorSoap\"><wsdl:operation name=\"GetVehicleRegistration\">"
      "<wsdl:input message=\"tns:GetVehicleRegistrationSoapIn\"/>"
      "<wsdl:output message=\"tns:GetVehicleRegistrationSoapOut\"/></wsdl:operation></wsdl:portType>\r\n"
      "<wsdl:binding name=\"wsISConnectorSoap\" type=\"tns:wsISConnectorSoap\">"
      "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
      "<wsdl:operation name=\"GetVehicleRegistration\"><soap:operation soapAction=\"" +
      ns +
      "/GetVehicleRegistration\" style=\"document\"/>"
      "<wsdl:input><soap:body use=\"literal\"/></wsdl:input><wsdl:output><soap:body use=\"literal\"/></wsdl:output>"
      "</wsdl:operation></wsdl:binding>\r\n"
      "<wsdl:service name=\"wsISConnector\"><wsdl:port name=\"wsISConnectorSoap\" binding=\"tns:wsISConnectorSoap\">"
      "<soap:address location=\"" +
      location + "\"/></wsdl:port></wsdl:service>\r\n</wsdl:definitions>\r\n";
  // The temporary folder may not exist yet, so it is made before the file is written.
  io::make_folders(io::folder_of(path));
  io::write_file(path, text);
  return path;
}

}  // namespace dilna
