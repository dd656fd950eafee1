#pragma once
// Typed descriptions of fields, index tags and table layouts. They are constants in schema/,
// so a misspelt field name or a wrong type does not compile.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "base/value.h"

namespace dilna {

enum class FieldKind { text, memo, integer, decimal, date, datetime, logical };

// A field of a table: lower-case name, kind, and the width and decimals that storing cuts
// and rounds to (a number's width only guides formatting).
struct FieldInfo {
  std::string_view name;
  FieldKind kind = FieldKind::text;
  int width = 0;
  int decimals = 0;
};

// Whether two lists hold the same fields in the same order, so that a row of one holds values
// fitted to the other's fields and can be copied slot by slot.
inline bool same_fields(std::span<const FieldInfo> a, std::span<const FieldInfo> b) {
  return std::ranges::equal(a, b, [](const FieldInfo& x, const FieldInfo& y) {
    return x.name == y.name && x.kind == y.kind && x.width == y.width && x.decimals == y.decimals;
  });
}

template <class T>
constexpr FieldKind kind_of();
template <>
constexpr FieldKind kind_of<Text>() {
  return FieldKind::text;
}
template <>
constexpr FieldKind kind_of<Int>() {
  return FieldKind::integer;
}
template <>
constexpr FieldKind kind_of<Decimal>() {
  return FieldKind::decimal;
}
template <>
constexpr FieldKind kind_of<Date>() {
  return FieldKind::date;
}
template <>
constexpr FieldKind kind_of<DateTime>() {
  return FieldKind::datetime;
}
template <>
constexpr FieldKind kind_of<bool>() {
  return FieldKind::logical;
}

// A field whose values are of type T. A text field of width 0 is a memo (any length).
template <class T>
struct Field : FieldInfo {
  using type = T;
  constexpr Field(std::string_view name, int width = 0, int decimals = 0)
      : FieldInfo{name, kind_of<T>() == FieldKind::text && width == 0 ? FieldKind::memo : kind_of<T>(), width,
                  decimals} {}
};

// How a key part is derived from its field.
enum class KeyTransform {
  none,           // the value itself (texts without trailing blanks)
  trimmed,        // a text without leading or trailing blanks
  upper,          // a text in upper case
  numeric_value,  // the number that a text reads as (0 when it reads as none)
  as_text,        // a number turned into text, as keys joined from a number and texts use it
  compact_upper,  // a text in upper case without blanks and dashes, as plates are compared
};

struct KeyPart {
  FieldInfo field;
  KeyTransform transform = KeyTransform::none;
  constexpr KeyPart() = default;
  constexpr KeyPart(const FieldInfo& f, KeyTransform t = KeyTransform::none) : field(f), transform(t) {}  // NOLINT
};

constexpr KeyPart trimmed(const FieldInfo& f) { return {f, KeyTransform::trimmed}; }
constexpr KeyPart upper(const FieldInfo& f) { return {f, KeyTransform::upper}; }
constexpr KeyPart numeric_value(const FieldInfo& f) { return {f, KeyTransform::numeric_value}; }
constexpr KeyPart as_text(const FieldInfo& f) { return {f, KeyTransform::as_text}; }
constexpr KeyPart compact_upper(const FieldInfo& f) { return {f, KeyTransform::compact_upper}; }

// An index tag: a name and the key it orders by (up to eight parts, compared in turn).
struct Tag {
  static constexpr int max_parts = 8;
  std::string_view name;
  std::array<KeyPart, max_parts> parts{};
  int count = 0;
  bool descending = false;

  template <class... Parts>
  constexpr Tag(std::string_view tag_name, const Parts&... key)
      : name(tag_name), parts{KeyPart(key)...}, count(sizeof...(Parts)) {
    static_assert(sizeof...(Parts) >= 1 && sizeof...(Parts) <= max_parts);
  }
  constexpr std::span<const KeyPart> key() const { return {parts.data(), static_cast<std::size_t>(count)}; }
  constexpr Tag descending_order() const {
    Tag t = *this;
    t.descending = true;
    return t;
  }
};

// The folder that a stored table's home is counted from.
enum class TableRoot {
  none,          // a cursor, or a table that callers place themselves
  data_root,     // the suite's data root (cfn_dataroot): the job-order and stock tables
  company_data,  // the current company's data folder (cfn_tcdata)
  accounting,    // the accounting tables: "nuvelw\nuvel\" below the company's data folder
  system_root,   // the suite's system folder (cfn_systemroot)
};

// Where a stored table lives: a root and the suite folder below it, in the suite's own
// spelling with a trailing backslash ("servis\zakazky\"); empty for the root itself.
struct TableHome {
  TableRoot root = TableRoot::none;
  std::string_view folder = {};
};

// The layout of a table or cursor: its fields in order, its tags, the field whose value the
// store assigns when a row is appended (none for tables without one), and where the suite
// keeps the table.
struct TableDef {
  std::string_view name;
  std::span<const FieldInfo> fields;
  std::span<const Tag> tags = {};
  std::string_view id_field = {};
  TableHome home = {};
};

}  // namespace dilna
