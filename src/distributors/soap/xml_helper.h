#pragma once
// The SOAP client's XML helper: writes single elements by joining text, and converts between
// value kinds and XML type names. Element text is always escaped.
#include <string>
#include <string_view>

#include "distributors/soap/soap_value.h"

namespace dilna::soap {

// The kind of value that an XML type name denotes.
enum class ValueKind { text, binary, decimal, integer, logical, datetime, date, object };

// The 32 simple type names that the client knows, comma-separated with a comma at both ends.
extern const std::string_view known_xml_types;

// The kind of an XML type name, compared without regard to case; an unknown name is text.
ValueKind kind_of_type(std::string_view xml_type);
// The XML type name of a value's kind: string, decimal, int, boolean, dateTime, date, object.
std::string type_of_value(const SoapValue& value);
// An element's text read as a value of the named type; unreadable numbers and dates give
// an empty value of their kind.
Value typed_value(std::string_view text, std::string_view xml_type);
// The text of a value as it goes into an element.
std::string text_of(const Value& value);

class XmlHelper {
 public:
  // Tabs of `indent`, "<name attributes>", the escaped value, "</name>", CR LF. An object
  // writes its members as nested elements one level deeper when `nested_objects` is on.
  std::string element(std::string_view name, const SoapValue& value, int indent,
                      std::string_view attributes = {}) const;
  bool nested_objects = false;
};

}  // namespace dilna::soap
