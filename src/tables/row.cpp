/*
 * Finds a row's values by field name: the layout turns the name into an index that serves both its
 * fields and the row's values.
 */
#include "tables/row.h"

#include "base/text.h"
#include "tables/layout.h"

namespace dilna {

// The pointer leads into values that copies of the row may share, so use it at once.
const Value* Row::find(std::string_view name) const {
  if (!layout_) return nullptr;
  int i = layout_->index_of(name);
  return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

Value Row::value(std::string_view field_name) const {
  const Value* v = find(field_name);
  return v ? *v : Value();
}

std::string Row::as_stored(const Field<Text>& field) const {
  const std::string value = (*this)[field];
  if (!layout_) return value;
  const int i = layout_->index_of(field.name);
  // The value is already empty here, since find() missed the same name.
  if (i < 0) return value;
  const FieldInfo& stored = layout_->fields[static_cast<std::size_t>(i)];
  if (stored.kind != FieldKind::text) return value;
  return text::padded(value, static_cast<std::size_t>(stored.width));
}

std::span<const FieldInfo> Row::fields() const {
  if (!layout_) return {};
  return layout_->fields;
}

}  // namespace dilna
