#pragma once
// The host's own pending changes in a table it holds open beside a document object: a write
// must leave them the host's, whatever becomes of the write.
#include <string_view>
#include <vector>

#include "base/text.h"
#include "tables/table.h"

namespace dilna::testing {

// Stores a row "HOST0" in the text field `field`, then renames it "HOST1" and appends "HOST2",
// both pending.
inline void hold_host_rows(Table& t, std::string_view field) {
  Row stored = t.append();
  t.set_value(stored, field, Text("HOST0"));
  ASSERT_TRUE(t.commit());
  stored = *t.get(stored.recno());
  t.set_value(stored, field, Text("HOST1"));
  Row appended = t.append();
  t.set_value(appended, field, Text("HOST2"));
}

// The trimmed text field `field` of each row.
inline std::vector<Text> texts_of(const std::vector<Row>& rows, std::string_view field) {
  std::vector<Text> texts;
  texts.reserve(rows.size());
  for (const Row& row : rows) texts.push_back(text::trim(row.value(field).get<Text>()));
  return texts;
}

}  // namespace dilna::testing
