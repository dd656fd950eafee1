/*
 * Turns reply elements into objects in two ways: diffgram rows become an array whose columns stay
 * text, while a caller's template decides which members are read and as what kind. Neither method
 * sets the client's error members. Data that is absent gives an empty array, or leaves the
 * template's member as it was.
 */
#include "base/text.h"
#include "distributors/soap/ambro_soap.h"

namespace dilna {

namespace {

// The XML type under which a template member's value is read again.
std::string type_of_member(const SoapValue& value) {
  if (!value.is_value()) return "string";
  const Value& v = value.value();
  if (v.is<Int>()) return "int";
  if (v.is<Decimal>()) return "decimal";
  if (v.is<bool>()) return "boolean";
  if (v.is<DateTime>()) return "dateTime";
  if (v.is<Date>()) return "date";
  return "string";
}

}  // namespace

SoapValue ambroSoap::ParseDataSet(const io::xml::Node& node) {
  // The rows stand in the data set's element inside the diffgram, under any prefix.
  SoapArray rows;
  const io::xml::Node* diffgram = nullptr;
  for (const auto& child : node.children) {
    if (child.is_element() && child.local_name() == "diffgram") diffgram = &child;
  }
  // Rows come from the first element of the diffgram alone, so elements after it add none.
  const io::xml::Node* set = diffgram ? diffgram->first_element() : nullptr;
  if (set == nullptr) return SoapValue(std::move(rows));
  for (const auto& row : set->children) {
    if (!row.is_element()) continue;
    SoapObject object;
    for (const auto& column : row.children) {
      if (column.is_element()) object.add(column.local_name(), SoapValue(Value(column.text())));
    }
    rows.push_back(SoapValue(std::move(object)));
  }
  return SoapValue(std::move(rows));
}

SoapObject ambroSoap::ParseObjectIntoTemplateObject(const io::xml::Node& node, SoapObject template_object) {
  for (std::size_t i = 0; i < template_object.names.size(); ++i) {
    const io::xml::Node* match = nullptr;
    for (const auto& child : node.children) {
      if (child.is_element() && text::equal_ignoring_case(child.local_name(), template_object.names[i])) {
        match = &child;
        break;
      }
    }
    if (match == nullptr) continue;
    SoapValue& member = template_object.values[i];
    if (member.is_object()) {
      member = SoapValue(ParseObjectIntoTemplateObject(*match, member.object()));
    } else {
      // The member's present value picks the type: one holding an Int is read as "int", one
      // holding text, as "string". A nested object above is merged the same way, so its unmatched
      // members survive too.
      member = soap::typed_value(match->text(), type_of_member(member));
    }
  }
  return template_object;
}

}  // namespace dilna
