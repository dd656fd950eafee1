// Every table and cursor layout must be one that the store can create and the code can address:
// lower-case unique field names, tags over the def's own fields, an Int id field, sane decimals.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "schema/all.h"

namespace dilna {
namespace {

// Only the ASCII letters A to Z are refused, so digits and underscores pass. An empty name fails
// too, which lets one expectation cover both faults.
bool lower_case(std::string_view name) {
  for (char c : name)
    if (c >= 'A' && c <= 'Z') return false;
  return !name.empty();
}

// Names are compared exactly, with no folding of case. The result points into the def's own
// fields, and nullptr means that the def has no such field.
const FieldInfo* find_field(const TableDef& def, std::string_view name) {
  for (const FieldInfo& f : def.fields)
    if (f.name == name) return &f;
  return nullptr;
}

// A key part is compared by value, so a part that has the right name but another width or number
// of decimals still fails.
bool same_field(const FieldInfo& a, const FieldInfo& b) {
  return a.name == b.name && a.kind == b.kind && a.width == b.width && a.decimals == b.decimals;
}

void check_def(const TableDef& def) {
  SCOPED_TRACE(std::string(def.name));
  EXPECT_FALSE(def.fields.empty());
  std::set<std::string_view> names;
  for (const FieldInfo& f : def.fields) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_TRUE(lower_case(f.name));
    EXPECT_TRUE(names.insert(f.name).second) << "duplicate field";
    // A decimal of width 12 with 2 decimals passes; one with 0 decimals, or with as many decimals
    // as its width, fails. Other kinds must state 0.
    if (f.kind == FieldKind::decimal) {
      EXPECT_GT(f.decimals, 0);
      EXPECT_LT(f.decimals, f.width);
    } else {
      EXPECT_EQ(f.decimals, 0);
    }
    if (f.kind == FieldKind::text) {
      EXPECT_GT(f.width, 0);
    }
    if (f.kind == FieldKind::memo) {
      EXPECT_EQ(f.width, 0);
    }
  }
  std::set<std::string_view> tag_names;
  for (const Tag& tag : def.tags) {
    SCOPED_TRACE(std::string(tag.name));
    EXPECT_TRUE(tag_names.insert(tag.name).second) << "duplicate tag";
    EXPECT_FALSE(tag.key().empty());
    for (const KeyPart& part : tag.key()) {
      const FieldInfo* f = find_field(def, part.field.name);
      // A failed ASSERT leaves check_def but not the test: the other tags and the id field of this
      // def go unchecked, while the caller goes on to the next def.
      ASSERT_NE(f, nullptr) << "tag part " << part.field.name << " is not a field of the def";
      EXPECT_TRUE(same_field(*f, part.field)) << "tag part " << part.field.name << " differs from the field";
    }
  }
  // An empty id_field means that the def has no id, and then there is nothing to check.
  if (!def.id_field.empty()) {
    const FieldInfo* id = find_field(def, def.id_field);
    ASSERT_NE(id, nullptr) << "id field " << def.id_field << " missing";
    EXPECT_EQ(id->kind, FieldKind::integer);
  }
}

TEST(Schema, EveryStoredTableAndCursorIsWellFormed) {
  for (const TableDef& def : schema::stored_tables) check_def(def);
  for (const TableDef& def : schema::cursors) check_def(def);
}

TEST(Schema, TableNamesAreUnique) {
  std::set<std::string> names;
  // Both loops fill the same set, so a cursor that bears the name of a stored table fails as well.
  for (const TableDef& def : schema::stored_tables) EXPECT_TRUE(names.insert(std::string(def.name)).second) << def.name;
  for (const TableDef& def : schema::cursors) EXPECT_TRUE(names.insert(std::string(def.name)).second) << def.name;
}

// Layouts that the documents rely on by position or by twin.
TEST(Schema, InvoiceLayoutsKeepTheirStoredOrder) {
  ASSERT_EQ(fi_hlav::table.fields.size(), 121u);
  EXPECT_EQ(fi_hlav::table.fields[0].name, "id_fak");
  // Index 117 is the 118th field, the last one within the cursor's size checked below. A field
  // inserted before it shifts it and fails here.
  EXPECT_EQ(fi_hlav::table.fields[117].name, "vyber");
  ASSERT_EQ(fi_radky::table.fields.size(), 38u);
  EXPECT_EQ(fi_radky::table.fields[37].name, "parov_dat");

  // The internal document's header cursor: the first 118 header fields, user times as dates.
  ASSERT_EQ(cfi_hlav::table.fields.size(), 118u);
  EXPECT_EQ(fi_hlav::uzi_dat.kind, FieldKind::datetime);
  EXPECT_EQ(find_field(cfi_hlav::table, "uzi_dat")->kind, FieldKind::date);
  EXPECT_EQ(find_field(cfi_hlav::table, "storno_tex")->width, 80);
  EXPECT_EQ(find_field(cfi_hlav::table, "storno_text"), nullptr);
  EXPECT_EQ(find_field(cfi_hlav::table, "fiskal"), nullptr);
}

TEST(Schema, SettledPrecisions) {
  for (const TableDef& def : schema::stored_tables) {
    // Tables without this field are passed over; the precision binds just those that have it.
    if (const FieldInfo* rate = find_field(def, "dph_proc")) {
      EXPECT_EQ(rate->decimals, 2) << def.name;
    }
  }
  EXPECT_EQ(uc_radky::castka.decimals, 4);
  EXPECT_EQ(uc_radky::dan_zakl.decimals, 4);
  EXPECT_NE(find_field(fi_polo::table, "druh_radku"), nullptr);
  EXPECT_NE(find_field(fi_polo::table, "kurz"), nullptr);
  EXPECT_NE(find_field(fi_plat::table, "cid_doklad"), nullptr);
}

}  // namespace
}  // namespace dilna

// The cursor's cancellation text is reached under the table's name too.
static_assert(dilna::cfi_hlav::storno_text.name == "storno_tex");
// Code can write storno_text for both layouts, but a lookup by string must use the name that the
// layout itself holds.
static_assert(dilna::fi_hlav::storno_text.name == "storno_text");
