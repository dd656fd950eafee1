/*
 * Turns values into the text of XML elements and element text back into values. Reading rests on
 * one table of type names by kind: typed_value asks kind_of_type for the kind, then parses
 * accordingly, with a default value where the parsing fails. Writing runs from XmlHelper::element
 * through text_of and the escaping, and element calls itself for members and array items.
 */
#include "distributors/soap/xml_helper.h"

#include <array>
#include <limits>

#include "base/text.h"
#include "io/xml.h"

namespace dilna::soap {

const std::string_view known_xml_types =
    ",string,char,uri,uuid,bin.hex,number,decimal,single,double,r4,r8,float,fixed.14.4,float.IEEE.754.32,"
    "float.IEEE.754.64,integer,int,i4,i1,i2,i8,ui2,ui4,ui8,boolean,datetime,datetime.tz,date,date.tz,object,"
    "record,base64Binary,";

namespace {

struct KindNames {
  ValueKind kind;
  // Ten slots fit the longest row, the decimal names; shorter rows end in empty names, which
  // kind_of_type skips.
  std::array<std::string_view, 10> names;
};

constexpr KindNames kinds[] = {
    {ValueKind::text, {"string", "char", "uri", "uuid"}},
    {ValueKind::binary, {"bin.hex", "base64Binary"}},
    {ValueKind::decimal,
     {"number", "decimal", "single", "double", "r4", "r8", "float", "fixed.14.4", "float.IEEE.754.32",
      "float.IEEE.754.64"}},
    {ValueKind::integer, {"integer", "int", "i4", "i1", "i2", "i8", "ui2", "ui4", "ui8"}},
    {ValueKind::logical, {"boolean"}},
    {ValueKind::datetime, {"datetime", "datetime.tz"}},
    {ValueKind::date, {"date", "date.tz"}},
    {ValueKind::object, {"object", "record"}},
};

// Cuts at the first colon, so "xsd:int" gives "int"; a name without a colon comes back whole.
std::string without_prefix(std::string_view name) {
  const auto colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

}  // namespace

ValueKind kind_of_type(std::string_view xml_type) {
  const std::string name = without_prefix(xml_type);
  for (const auto& k : kinds) {
    for (std::string_view n : k.names) {
      if (!n.empty() && text::equal_ignoring_case(n, name)) return k.kind;
    }
  }
  return ValueKind::text;
}

std::string type_of_value(const SoapValue& value) {
  // An array is reported as object too, while a null plain value falls through to string.
  if (!value.is_value()) return "object";
  const Value& v = value.value();
  if (v.is<bool>()) return "boolean";
  if (v.is<Int>()) return "int";
  if (v.is<Decimal>()) return "decimal";
  if (v.is<Date>()) return "date";
  if (v.is<DateTime>()) return "dateTime";
  return "string";
}

Value typed_value(std::string_view text, std::string_view xml_type) {
  const std::string t = text::trim(text);
  switch (kind_of_type(xml_type)) {
    case ValueKind::decimal:
      return Value(Decimal::parse(t).value_or(Decimal()));
    case ValueKind::integer: {
      // A number beyond the range of a whole number is as unreadable as a fraction.
      const auto d = Decimal::parse(t);
      // "12" gives 12, "12.5" gives 0. The range is tested before to_int is called, so the
      // conversion only sees numbers that fit.
      const bool whole = d && d->fraction().is_zero() && *d >= Decimal(std::numeric_limits<Int>::min()) &&
                         *d <= Decimal(std::numeric_limits<Int>::max());
      return Value(whole ? d->to_int() : Int{0});
    }
    case ValueKind::logical:
      return Value(text::equal_ignoring_case(t, "true") || t == "1");
    case ValueKind::datetime:
      // Nineteen characters cover YYYY-MM-DDThh:mm:ss; fractions of a second and a zone offset
      // behind them are dropped, with no conversion of the time.
      return Value(DateTime::parse_iso(text::left(t, 19)).value_or(DateTime()));
    case ValueKind::date:
      return Value(Date::parse_iso(text::left(t, 10)).value_or(Date()));
    default:
      // Returns the original text, not the trimmed copy, so blanks around a text survive. Binary
      // and object types land here as well: their content stays as encoded in the message.
      return Value(std::string(text));
  }
}

std::string text_of(const Value& value) {
  if (value.is_null()) return {};
  if (const auto* t = value.get_if<Text>()) return *t;
  if (const auto* b = value.get_if<bool>()) return *b ? "true" : "false";
  if (const auto* d = value.get_if<Date>()) return d->iso();
  if (const auto* dt = value.get_if<DateTime>()) return dt->iso();
  if (const auto* i = value.get_if<Int>()) return std::to_string(*i);
  if (const auto* n = value.get_if<Decimal>()) return n->to_string();
  return value.to_string();
}

std::string XmlHelper::element(std::string_view name, const SoapValue& value, int indent,
                               std::string_view attributes) const {
  std::string out(static_cast<std::size_t>(indent), '\t');
  out += '<';
  out += name;
  // Attributes are joined in as given, so the caller passes them already quoted and escaped.
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += '>';
  if (value.is_object()) {
    // With nested_objects off the members are left out, and the closing tag follows the opening
    // one directly.
    if (nested_objects) {
      const SoapObject& o = value.object();
      out += "\r\n";
      for (std::size_t i = 0; i < o.names.size(); ++i) out += element(o.names[i], o.values[i], indent + 1);
      out += std::string(static_cast<std::size_t>(indent), '\t');
    }
  } else if (value.is_array()) {
    out += "\r\n";
    // Items are named "item" whatever the array is called; objects among them still depend on
    // nested_objects.
    for (const SoapValue& item : value.array()) out += element("item", item, indent + 1);
    out += std::string(static_cast<std::size_t>(indent), '\t');
  } else {
    out += io::xml::escape(text_of(value.value()));
  }
  out += "</";
  out += name;
  out += ">\r\n";
  return out;
}

}  // namespace dilna::soap
