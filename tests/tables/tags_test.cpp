// Tags that a def gains after an installation was made, and keys that compare plates.
#include <sqlite3.h>

#include "fixture.h"
#include "tables/table.h"

namespace dilna::testing {
namespace {

// A vehicle table as an older release made it, and as the current def has it: one tag added
// at the end, one kept under the same name by another key.
namespace vehicles {
inline constexpr Field<Int> id{"id"};
inline constexpr Field<Text> plate{"plate", 10};
inline constexpr Field<Int> owner{"owner"};
inline constexpr FieldInfo fields[] = {id, plate, owner};
inline constexpr Tag ID{"ID", id};
inline constexpr Tag PLATE_OLD{"PLATE", upper(plate)};
inline constexpr Tag PLATE{"PLATE", compact_upper(plate)};
inline constexpr Tag OWNER{"OWNER", owner};
inline constexpr Tag old_tags[] = {ID, PLATE_OLD};
inline constexpr Tag tags[] = {ID, PLATE, OWNER};
inline constexpr TableDef old_def{"vehicles", fields, old_tags, "id"};
inline constexpr TableDef def{"vehicles", fields, tags, "id"};
}  // namespace vehicles

class TagsTest : public TablesTest {
 protected:
  // An installation made with the older def, its rows committed, one of them deleted.
  void make_old_installation() {
    Table& t = session->create(path(file), vehicles::old_def, {.alias = "made"});
    for (auto [plate, owner] : {std::pair{"2S1 23-45", 7}, {"1AB-0001", 8}, {"2s12345", 7}, {"9Z9 9999", 9}}) {
      Row r = t.append();
      t.set(r, vehicles::plate, Text(plate));
      t.set(r, vehicles::owner, Int{owner});
    }
    Row gone = *t.first(vehicles::PLATE_OLD, "9Z9 9999");
    t.remove(gone);
    ASSERT_TRUE(t.commit());
    session->close("made");
  }
  Table& open_with_def(const std::string& alias = "vehicles") {
    return session->open(path(file), {.alias = alias, .def = &vehicles::def});
  }
  std::vector<Text> plates(RowRange range) {
    std::vector<Text> out;
    for (const Row& r : range) out.push_back(r[vehicles::plate]);
    return out;
  }
  bool index_exists(const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation->database_file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return found;
  }
  const std::string file = "data/servis/vehicles.dbf";
};

TEST_F(TagsTest, APlateKeyIgnoresBlanksDashesAndCaseOnBothSides) {
  make_old_installation();
  Table& t = open_with_def();
  EXPECT_EQ(plates(t.find(vehicles::PLATE, "2S12345")), (std::vector<Text>{"2S1 23-45", "2s12345"}));
  EXPECT_EQ(plates(t.find(vehicles::PLATE, "2s1-23 45")), (std::vector<Text>{"2S1 23-45", "2s12345"}));
  EXPECT_EQ(plates(t.find(vehicles::PLATE, text::Match::prefix, "1A")), (std::vector<Text>{"1AB-0001"}));
  EXPECT_TRUE(plates(t.find(vehicles::PLATE, "2S1234")).empty());  // whole: no shorter plate matches
  Row r = *t.first(vehicles::PLATE, "1AB0001");
  EXPECT_EQ(t.key_of(r, vehicles::PLATE), (std::vector<Value>{Value("1AB0001")}));
  // A pending row is keyed the same way before it is stored.
  Row pending = t.append();
  t.set(pending, vehicles::plate, Text("1ab 0001"));
  EXPECT_EQ(plates(t.find(vehicles::PLATE, "1AB0001")), (std::vector<Text>{"1AB-0001", "1ab 0001"}));
}

TEST_F(TagsTest, OpeningWithTheDefStoresATagAddedLaterAndRebuildsAChangedOne) {
  make_old_installation();
  {
    // Without the def the table stays as it was made.
    Table& plain = session->open(path(file), {.alias = "plain"});
    EXPECT_FALSE(plain.has_tag("OWNER"));
    EXPECT_THROW(
        {
          try {
            plain.find(vehicles::OWNER, 7);
          } catch (const Error& e) {
            EXPECT_EQ(e.number(), 1683);
            throw;
          }
        },
        Error);
    session->close("plain");
  }
  Table& t = open_with_def();
  ASSERT_TRUE(t.has_tag("OWNER"));
  EXPECT_TRUE(index_exists("data/servis/vehicles.OWNER"));
  const Int before = t.rows_read();
  EXPECT_EQ(plates(t.find(vehicles::OWNER, 7)), (std::vector<Text>{"2S1 23-45", "2s12345"}));
  EXPECT_EQ(t.rows_read() - before, 2);  // a seek: only the two matching rows were read
  // The changed tag was rebuilt for every stored row, the deleted one too.
  session->set_hide_deleted(false);
  EXPECT_EQ(plates(t.find(vehicles::PLATE, "9Z99999")), (std::vector<Text>{"9Z9 9999"}));
  session->set_hide_deleted(true);
  EXPECT_TRUE(plates(t.find(vehicles::PLATE, "9Z99999")).empty());

  // Rows written after the change are keyed by the new tags, and another station that opens
  // the table without knowing the def reads them from the catalogue.
  Row r = t.append();
  t.set(r, vehicles::plate, Text("3C3-3333"));
  t.set(r, vehicles::owner, Int{7});
  ASSERT_TRUE(t.commit());
  Connections other_station;
  DataSession other(other_station);
  Table& seen = other.open(path(file));
  EXPECT_EQ(plates(seen.find(vehicles::OWNER, 7)), (std::vector<Text>{"2S1 23-45", "2s12345", "3C3-3333"}));
  EXPECT_EQ(plates(seen.find(vehicles::PLATE, "3C33333")), (std::vector<Text>{"3C3-3333"}));
}

TEST_F(TagsTest, TheTagWaitsWhileAnotherStationHasTheTableOpen) {
  make_old_installation();
  Connections other_station;
  DataSession other(other_station);
  Table& theirs = other.open(path(file), {.alias = "theirs"});  // its layout knows no OWNER
  {
    Table& mine = open_with_def();
    EXPECT_FALSE(mine.has_tag("OWNER"));  // changing the table now would leave their rows unkeyed
    EXPECT_EQ(plates(mine.find(vehicles::PLATE_OLD, "2S1 23-45")), (std::vector<Text>{"2S1 23-45"}));
    session->close("vehicles");
  }
  Row r = theirs.append();
  theirs.set(r, vehicles::plate, Text("4D4 4444"));
  theirs.set(r, vehicles::owner, Int{7});
  other.close("theirs");

  // The same holds for another alias of this session.
  session->open(path(file), {.alias = "first"});
  EXPECT_FALSE(open_with_def("second").has_tag("OWNER"));
  session->close("second");
  session->close("first");

  Table& mine = open_with_def();
  ASSERT_TRUE(mine.has_tag("OWNER"));
  EXPECT_EQ(plates(mine.find(vehicles::OWNER, 7)), (std::vector<Text>{"2S1 23-45", "2s12345", "4D4 4444"}));
}

// A session keeps the layouts it has read; another station that rebuilds a tag by another key
// (no field or tag added) still makes it read the layout again, or its rows would be keyed the
// old way.
TEST_F(TagsTest, ASessionReadsALayoutAgainAfterAnotherStationRebuiltATag) {
  static constexpr Tag rekeyed_tags[] = {vehicles::ID, vehicles::PLATE};
  static constexpr TableDef rekeyed{"vehicles", vehicles::fields, rekeyed_tags, "id"};
  make_old_installation();
  session->open(path(file), {.alias = "before"});
  session->close("before");
  {
    Connections other_station;
    DataSession other(other_station);
    other.open(path(file), {.def = &rekeyed});
  }
  Table& t = session->open(path(file), {.alias = "after"});
  Row r = t.append();
  t.set(r, vehicles::plate, Text("5E5-5555"));
  ASSERT_TRUE(t.commit());
  Connections other_station;
  DataSession other(other_station);
  EXPECT_EQ(plates(other.open(path(file)).find(vehicles::PLATE, "5e5 5555")), (std::vector<Text>{"5E5-5555"}));
  EXPECT_EQ(plates(t.find(vehicles::PLATE, "2S12345")), (std::vector<Text>{"2S1 23-45", "2s12345"}));
}

TEST_F(TagsTest, ADefWhoseTagNeedsAFieldTheTableLacksLeavesThatTagOut) {
  static constexpr Field<Int> colour{"colour"};
  static constexpr FieldInfo fields[] = {vehicles::id, vehicles::plate, vehicles::owner, colour};
  static constexpr Tag COLOUR{"COLOUR", colour};
  static constexpr Tag tags[] = {vehicles::ID, vehicles::PLATE, vehicles::OWNER, COLOUR};
  static constexpr TableDef wider{"vehicles", fields, tags, "id"};
  make_old_installation();
  Table& t = session->open(path(file), {.def = &wider});
  EXPECT_TRUE(t.has_tag("OWNER"));
  EXPECT_FALSE(t.has_tag("COLOUR"));
}

// Inside a transaction the session uses the layouts it knows while the file's schema version
// stands, and keeps none that it reads there: a rolled-back table gives its version back, and
// the next change of the file takes that number again.
TEST_F(TagsTest, ALayoutReadInsideARolledBackTransactionIsNotKept) {
  static constexpr Tag other_tags[] = {vehicles::PLATE, vehicles::OWNER};  // as many as the old def's
  static constexpr TableDef other{"vehicles", vehicles::fields, other_tags, "id"};
  EXPECT_FALSE(session->exists(path(file)));
  connections.begin();
  session->create(path(file), vehicles::old_def, {.alias = "rolled_back"});
  EXPECT_TRUE(session->exists(path(file)));
  session->close("rolled_back");
  connections.rollback();
  session->create(path(file), other, {.alias = "made"});
  session->close("made");
  connections.begin();
  Table& t = session->open(path(file));
  EXPECT_FALSE(t.has_tag("ID"));
  EXPECT_TRUE(t.has_tag("OWNER"));
  connections.end();
  EXPECT_TRUE(session->exists(path(file)));
}

}  // namespace
}  // namespace dilna::testing
