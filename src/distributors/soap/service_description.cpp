/*
 * Reads a WSDL text into a cSDLInterface, then uses it to make calls and to write objects as XML.
 * ParseServiceWSDL gets the text; parse_description parses it and runs read_service, read_methods
 * and, on request, read_complex_types, filling oSDL when they succeed. The helpers hand each other
 * bare pointers into the parsed tree, which lives as long as parse_description runs, so the
 * description keeps copied strings and no nodes. CallWSDLMethod copies an operation's settings
 * into the client before CallMethod, and the schema methods look types up in oSDL by name without
 * prefix.
 */
#include "distributors/soap/service_description.h"

#include <set>

#include "base/error.h"
#include "base/text.h"
#include "distributors/soap/ambro_soap.h"
#include "io/files.h"

namespace dilna {

// Case counts, and the first of several equal names wins. The pointer leads into aMethods, so it
// dies when that vector or its description is replaced.
const SDLMethod* cSDLInterface::GetMethod(std::string_view name) const {
  for (const auto& slot : aMethods) {
    if (slot && slot->cName == name) return &*slot;
  }
  return nullptr;
}

const SDLType* cSDLInterface::GetType(std::string_view name) const {
  for (const auto& slot : aTypes) {
    if (slot && slot->cName == name) return &*slot;
  }
  return nullptr;
}

SoapValue cSDLInterface::ConvertSDLReturn(std::string_view operation, std::string_view text) const {
  const SDLMethod* method = GetMethod(operation);
  if (method == nullptr) return SoapValue(Value(std::string(text)));
  return soap::typed_value(text, method->cResultType);
}

namespace {

using io::xml::Node;

std::string after_colon(std::string_view name) { return ambroSoap::StripNameSpace(name); }

std::string attribute_or(const Node& node, std::string_view name, const std::string& fallback = {}) {
  auto a = node.attribute(name);
  return a ? *a : fallback;
}

// The child elements of the elements in `parents` that bear `name`.
std::vector<const Node*> children_of_all(const std::vector<const Node*>& parents, std::string_view name) {
  std::vector<const Node*> out;
  for (const Node* p : parents) {
    for (const Node* c : p->children_named(name)) out.push_back(c);
  }
  return out;
}

const Node* named(const std::vector<const Node*>& nodes, std::string_view name) {
  for (const Node* n : nodes) {
    if (attribute_or(*n, "name") == name) return n;
  }
  return nullptr;
}

// Operations of the elements of one kind (portType, binding): those of the one named after
// the service with "Soap", else those of all of them.
std::vector<const Node*> operations_of_kind(const Node& root, const std::string& p, std::string_view kind,
                                            const std::string& service) {
  const auto all = root.children_named(p + std::string(kind));
  // For a service "Stock" the port type or binding "StockSoap" is preferred. One that lists no
  // operations falls through to the operations of all of them. Both kinds go through this same
  // choice because read_methods pairs the two lists by position.
  if (const Node* own = named(all, service + "Soap")) {
    auto ops = own->children_named(p + "operation");
    if (!ops.empty()) return ops;
  }
  return children_of_all(all, p + "operation");
}

// Holds the root by reference, so it must not outlive the parsed tree. An empty p means the
// description's elements carry no prefix.
struct Reader {
  const Node& root;
  std::string p;     // the description's prefix with its colon
  std::string soap;  // the SOAP binding's prefix
  std::string target;

  const Node* message(std::string_view attribute_value) const {
    return named(root.children_named(p + "message"), after_colon(attribute_value));
  }
  // The s:element children of the sequence of the complex type of the schema element `name`.
  std::vector<const Node*> sequence_of(std::string_view name) const {
    for (const Node* types : root.children_named(p + "types")) {
      for (const Node* schema : types->children_named("s:schema")) {
        const Node* element = named(schema->children_named("s:element"), name);
        if (element == nullptr) continue;
        const Node* complex = element->child("s:complexType");
        const Node* sequence = complex ? complex->child("s:sequence") : nullptr;
        // The first schema that declares the element decides: if its type has no sequence the list
        // is empty, and later schemas are not tried.
        return sequence ? sequence->children_named("s:element") : std::vector<const Node*>{};
      }
    }
    return {};
  }
  std::vector<const Node*> binding_operations_named(std::string_view name) const {
    std::vector<const Node*> out;
    for (const Node* op : children_of_all(root.children_named(p + "binding"), p + "operation")) {
      if (attribute_or(*op, "name") == name) out.push_back(op);
    }
    return out;
  }
};

void member_elements(const Node& node, const std::string& element, std::vector<SDLType::Property>& rows) {
  for (const auto& c : node.children) {
    if (!c.is_element()) continue;
    // A matching element ends the descent on its branch, so the members of a type declared inside
    // it don't mix with those of the outer type.
    if (c.name == element) {
      rows.push_back({attribute_or(c, "name"), attribute_or(c, "type")});
    } else {
      member_elements(c, element, rows);  // sequences, extensions; never into a member's own type
    }
  }
}

// The service's operations as its port type and its binding list them, position by position.
struct Operations {
  std::vector<const Node*> port;
  std::vector<const Node*> binding;
};

// Reads the service's name, description and address into `sdl`, and its operations; returns
// why the description cannot serve, or null.
const char* read_service(const Reader& r, cSDLInterface& sdl, Operations& operations) {
  const Node* service = r.root.child(r.p + "service");
  if (service == nullptr) return "Can't find service definition in WSDL";
  sdl.cInterface = attribute_or(*service, "name");
  // The service's name must be read before this, since the preferred port type and binding are
  // found by it.
  operations.port = operations_of_kind(r.root, r.p, "portType", sdl.cInterface);
  if (operations.port.empty()) return "Couldn't find any methods in Service Description";
  operations.binding = operations_of_kind(r.root, r.p, "binding", sdl.cInterface);
  if (operations.binding.empty()) return "No Method list found in Service Description";
  // "documentation" is looked up as written, without a prefix, like every name here.
  if (const Node* documentation = service->child("documentation")) sdl.cDescription = documentation->text();
  const Node* port = service->child(r.p + "port");
  // The address is the first element inside the service's first port, under whatever name; what
  // counts is that it has a location attribute.
  const Node* address = port ? port->first_element() : nullptr;
  const auto location = address ? address->attribute("location") : std::nullopt;
  if (!location) return "Unable to parse server Url";
  sdl.cServerUrl = *location;
  return nullptr;
}

// The parameters of the input message: its parts, or in document style the members of the
// element its first part names. Returns whether the message is in document style.
bool read_parameters(const Reader& r, const Node& input, SDLMethod& method) {
  const auto parts = input.children_named(r.p + "part");
  // The first part alone settles the style. In document style the parts are replaced by the
  // members of the wrapper element, so an element without a sequence gives a method with no
  // parameters.
  const bool document_style = !parts.empty() && parts.front()->attribute("element");
  std::vector<const Node*> parameters = parts;
  if (document_style) parameters = r.sequence_of(after_colon(*parts.front()->attribute("element")));
  for (const Node* parameter : parameters) {
    method.aParameters.push_back({attribute_or(*parameter, "name"), attribute_or(*parameter, "type", "complex")});
  }
  method.nCount = static_cast<int>(method.aParameters.size());
  return document_style;
}

void read_result(const Reader& r, const Node& result_part, bool document_style, SDLMethod& method) {
  const Node* result = &result_part;
  if (document_style && result_part.attribute("element")) {
    const auto sequence = r.sequence_of(after_colon(*result_part.attribute("element")));
    result = sequence.empty() ? nullptr : sequence.front();
  }
  // Reached in document style when the wrapper element has no members. An operation "Ping" then
  // gets the result name "PingResponse" and the type "void".
  if (result == nullptr) {
    method.cResultName = method.cName + "Response";
    method.cResultType = "void";
  } else {
    method.cResultName = attribute_or(*result, "name");
    method.cResultType = attribute_or(*result, "type", "Unknown Proprietary Type");
  }
}

// The SOAP action and the namespace of the method's body from the binding operations of its name;
// the namespace defaults to the description's target.
void read_binding(const Reader& r, SDLMethod& method) {
  const auto bindings_named = r.binding_operations_named(method.cName);
  if (!bindings_named.empty()) {
    const Node& bound = *bindings_named.front();
    if (const Node* soap_operation = bound.child(r.soap + ":operation")) {
      method.cSoapAction = attribute_or(*soap_operation, "soapAction");
    } else {
      // The lookup above depends on the prefix in the client's cSoapNamespace. When the
      // description binds SOAP under another prefix, the first child element with a soapAction
      // attribute supplies the action instead.
      for (const auto& c : bound.children) {
        if (c.is_element() && c.attribute("soapAction")) {
          method.cSoapAction = *c.attribute("soapAction");
          break;
        }
      }
    }
  }
  method.cMethodNameSpaceUri = r.target;
  for (const Node* bound : bindings_named) {
    for (const Node* in : bound->children_named(r.p + "input")) {
      const auto bodies = in->descendants(r.soap + ":body");
      if (bodies.empty()) continue;
      if (auto ns = bodies.front()->attribute("namespace")) method.cMethodNameSpaceUri = *ns;
      // The first input with a body ends the search, even if that body names no namespace; the
      // target namespace set above then stands.
      return;
    }
  }
}

SDLMethod read_method(const Reader& r, const std::string& name, const Node& input, const Node& result_part) {
  SDLMethod method;
  method.cName = name;
  // All port types are searched here, not just the preferred one, and the first operation of that
  // name ends the search whether or not it has documentation.
  for (const Node* op : children_of_all(r.root.children_named(r.p + "portType"), r.p + "operation")) {
    if (attribute_or(*op, "name") != name) continue;
    if (const Node* documentation = op->child("documentation")) method.cDescription = documentation->text();
    break;
  }
  const bool document_style = read_parameters(r, input, method);
  read_result(r, result_part, document_style, method);
  read_binding(r, method);
  return method;
}

// One slot per binding operation. A binding operation without a port-type operation at its
// position, or without both messages, leaves its slot empty; the first output message without a
// part ends the reading there.
void read_methods(const Reader& r, const Operations& operations, cSDLInterface& sdl) {
  // Sized up front so that slot k belongs to binding operation k even when earlier ones are
  // skipped.
  sdl.aMethods.resize(operations.binding.size());
  std::size_t read = operations.binding.size();
  for (std::size_t k = 0; k < operations.binding.size(); ++k) {
    const std::string name = attribute_or(*operations.binding[k], "name");
    if (k >= operations.port.size() || name.empty()) continue;
    const Node& port_op = *operations.port[k];
    const Node* input_ref = port_op.child(r.p + "input");
    const Node* output_ref = port_op.child(r.p + "output");
    const Node* input = input_ref ? r.message(attribute_or(*input_ref, "message")) : nullptr;
    const Node* output = output_ref ? r.message(attribute_or(*output_ref, "message")) : nullptr;
    if (input == nullptr || output == nullptr) continue;
    const Node* result_part = output->child(r.p + "part");
    if (result_part == nullptr) {
      // With five operations and the third output message lacking a part, read becomes 2: slots 0
      // and 1 stay and the other three are cut off below.
      read = k;
      break;
    }
    sdl.aMethods[k] = read_method(r, name, *input, *result_part);
  }
  sdl.nCount = static_cast<int>(read);
  if (read < sdl.aMethods.size()) sdl.aMethods.resize(read);
}

// The complex types of the first schema's prefix. The types are looked for under these two
// names only, whatever prefix the description uses.
void read_complex_types(const Node& root, cSDLInterface& sdl) {
  const Node* types = root.child("types");
  if (types == nullptr) types = root.child("wsdl:types");
  const Node* first = types ? types->first_element() : nullptr;
  if (first == nullptr) return;
  // The schema's prefix is taken from the first element inside types: "s:schema" gives "s:", a
  // plain "schema" gives an empty string.
  const std::string s = first->prefix().empty() ? "" : first->prefix() + ":";
  for (const Node* complex : children_of_all(types->children_named(s + "schema"), s + "complexType")) {
    if (complex->children.empty()) {
      // A complex type without content still takes a slot, so nTypeCount includes it; GetType
      // passes over it.
      sdl.aTypes.emplace_back();
      continue;
    }
    SDLType type;
    type.cName = attribute_or(*complex, "name");
    // Descendants are searched because the extension sits below a content element. The base keeps
    // its prefix here, and AGetTypeProperties strips it when it follows the chain.
    const auto extensions = complex->descendants(s + "extension");
    if (!extensions.empty()) type.cInherits = attribute_or(*extensions.front(), "base");
    member_elements(*complex, s + "element", type.aProperties);
    type.nCount = static_cast<int>(type.aProperties.size());
    sdl.aTypes.push_back(std::move(type));
  }
  sdl.nTypeCount = static_cast<int>(sdl.aTypes.size());
}

}  // namespace

// The former description is released before anything is read, so pointers returned earlier become
// invalid even when this call fails. The result belongs to the client. A missing source returns
// null without setting an error.
cSDLInterface* ambroSoap::ParseServiceWSDL(const std::optional<std::string>& source, bool read_types) {
  SetError();
  oSDL.reset();
  if (!source) return nullptr;
  std::string text;
  // A text that starts with the XML declaration is used directly and leaves cSDLUrl alone;
  // anything else is stored there as an address or file name.
  if (source->rfind("<?xml", 0) == 0) {
    text = *source;
  } else {
    cSDLUrl = *source;
    if (text::equal_ignoring_case(text::left(*source, 4), "http")) {
      io::HttpRequest get = http_request();
      get.method = "GET";
      get.url = *source;
      const io::HttpReply reply = http(get);
      if (reply.error > 0) {
        SetError(reply.error_text);
        return nullptr;
      }
      if (reply.body.empty()) {
        SetError("Unable to retrieve WSDL Document");
        return nullptr;
      }
      text = reply.body;
    } else {
      try {
        text = io::read_file(*source);
      } catch (const Error& e) {
        SetError(e.what());
        return nullptr;
      }
    }
  }
  if (!parse_description(text, read_types)) oSDL.reset();
  return oSDL.get();
}

bool ambroSoap::parse_description(const std::string& text, bool read_types) {
  const io::xml::Parsed parsed = io::xml::parse(text);
  if (!parsed.root) {
    SetError(parsed.error);
    return false;
  }
  const Node& root = *parsed.root;
  // A root named "wsdl:definitions" gives the prefix "wsdl:", which is then put before the names
  // looked up through the reader.
  const Reader r{root, root.prefix().empty() ? "" : root.prefix() + ":", cSoapNamespace,
                 attribute_or(root, "targetNamespace")};
  // Built aside and moved into oSDL at the end, so a refused description never becomes visible
  // half filled.
  auto sdl = std::make_unique<cSDLInterface>();
  Operations operations;
  if (const char* refusal = read_service(r, *sdl, operations)) {
    SetError(refusal);
    return false;
  }
  read_methods(r, operations, *sdl);
  if (read_types) read_complex_types(root, *sdl);
  oSDL = std::move(sdl);
  return true;
}

// Leaves the client changed after the call: oWSDLMethod, the action, the namespace, the server
// address and lIncludeDataTypes keep the values set here.
SoapValue ambroSoap::CallWSDLMethod(const std::string& operation, const std::optional<std::string>& source,
                                    const cSDLInterface* description) {
  SetError();
  if (description != nullptr) {
    // A caller may pass the description the client already holds. Copying it again would free the
    // object the caller's pointer refers to.
    if (description != oSDL.get()) oSDL = std::make_unique<cSDLInterface>(*description);
  } else if ((source && !source->empty()) || !oSDL) {
    if (ParseServiceWSDL(source, true) == nullptr) {
      // Parsing sets no error when there was no source at all, so that case gets its own text; a
      // more exact error is kept.
      if (!lError) SetError("No service description");
      return SoapValue(Value(false));
    }
  }
  const SDLMethod* method = oSDL->GetMethod(operation);
  if (method == nullptr) {
    SetError("Invalid Method");
    return SoapValue(Value(false));
  }
  oWSDLMethod = *method;
  cSoapAction = method->cSoapAction;
  cMethodNameSpaceUri = method->cMethodNameSpaceUri;
  lIncludeDataTypes = false;
  cServerUrl = oSDL->cServerUrl;
  return CallMethod(operation);
}

// Appends the type's own properties first, then those of its base, and so on up the chain. The
// count returned is the size of the whole vector, so rows should be empty on entry. The type name
// must come without a prefix.
int ambroSoap::AGetTypeProperties(std::vector<SDLType::Property>& rows, const std::string& type_name) const {
  if (!oSDL) return 0;
  std::set<std::string> seen;  // a base chain that comes back to a type stops there
  std::string name = type_name;
  bool any = false;
  // If A extends B and B extends A, the rows of A and B are added once each and the second visit
  // to A ends the loop.
  while (!name.empty() && seen.insert(name).second) {
    const SDLType* type = oSDL->GetType(name);
    if (type == nullptr) break;
    any = true;
    rows.insert(rows.end(), type->aProperties.begin(), type->aProperties.end());
    name = StripNameSpace(type->cInherits);
  }
  return any ? static_cast<int>(rows.size()) : 0;
}

bool ambroSoap::IsWSDLObject(std::string_view type_name) const {
  return oSDL && oSDL->GetType(StripNameSpace(type_name)) != nullptr;
}

// Meant for array types, whose first property describes the item: a first property of type
// "tns:Item" gives "Item".
std::string ambroSoap::RetrieveChildClassFromWSDLObject(std::string_view type_name) const {
  if (!oSDL) return {};
  const SDLType* type = oSDL->GetType(StripNameSpace(type_name));
  if (type == nullptr || type->aProperties.empty()) return {};
  return StripNameSpace(type->aProperties.front().type);
}

// The schema drives the output: members come in the order of its rows, and those it doesn't list
// are left out. An unknown type, or one without properties, gives an empty string, so a nested
// object of such a type adds nothing. An empty element name falls back to the type name.
std::string ambroSoap::CreateObjectXmlFromSchema(const SoapObject& object, const std::string& type_name,
                                                 std::string element_name, int indent) {
  if (element_name.empty()) element_name = type_name;
  std::vector<SDLType::Property> rows;
  if (AGetTypeProperties(rows, StripNameSpace(type_name)) == 0) return {};
  const std::string tabs(static_cast<std::size_t>(indent), '\t');
  const std::string inner(static_cast<std::size_t>(indent + 1), '\t');
  std::string out = tabs + "<" + element_name + ">\r\n";
  for (const auto& row : rows) {
    const SoapValue* member = object.get(row.name);
    if (member == nullptr) continue;
    if (member->is_array()) {
      const std::string item_type = RetrieveChildClassFromWSDLObject(row.type);
      // Without a known item type the items can't be described, so the array goes out as an empty
      // element.
      if (item_type.empty()) {
        out += inner + "<" + row.name + "/>\r\n";
        continue;
      }
      out += inner + "<" + row.name + ">\r\n";
      for (const SoapValue& item : member->array()) {
        if (item.is_object()) out += CreateObjectXmlFromSchema(item.object(), item_type, item_type, indent + 3);
      }
      out += inner + "</" + row.name + ">\r\n";
    } else if (member->is_object()) {
      // The nested element is named after the property, not after its type.
      out += CreateObjectXmlFromSchema(member->object(), StripNameSpace(row.type), row.name, indent + 1);
    } else {
      out += oXML.element(row.name, *member, indent + 1);
    }
  }
  out += tabs + "</" + element_name + ">\r\n";
  return out;
}

}  // namespace dilna
