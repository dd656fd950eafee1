// Walks and navigation of an unbuffered cursor that holds rows: its fresh rows, its deleted
// ones and a change of a stored row come in the tag's order among the stored rows, ties in
// record-number order, exactly as if every write had been stored at once.
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "tables/alias_state.h"

namespace dilna::testing {
namespace {

// Each row a walk gave, as "record number:name", with a "-" after a deleted one.
std::string seen(RowRange range) {
  std::string out;
  for (const Row& r : range) out += fmt::format("{}:{}{} ", r.recno(), r[lines::name], r.deleted() ? "-" : "");
  return out;
}

// The rows that the current row stands on, step by step to the end in the cursor's order.
std::string stepped(Table& c, bool forward) {
  std::string out;
  for (forward ? c.go_top() : c.go_bottom(); forward ? !c.eof() : !c.bof(); c.skip(forward ? 1 : -1))
    out += fmt::format("{}:{} ", c.recno(), c.current()[lines::name]);
  return out;
}

using CursorWalksTest = TablesTest;

static constexpr Tag by_name_down[] = {lines::ID, lines::NAME.descending_order(), lines::DOC_DAY, lines::AMOUNT};
static constexpr TableDef down{"down", lines::fields, by_name_down, "id"};

// Three rows stored, then four held: three fresh (one of them deleted) and a change of a
// stored row that moves it to the front of the name order.
void three_stored_four_held(Table& c) {
  add(c, 1, "d", 1, Date::ymd(2024, 3, 5));
  add(c, 2, "b", 2, Date::ymd(2024, 3, 4));
  Row f = add(c, 1, "f", 3, Date::ymd(2024, 3, 1));
  ASSERT_TRUE(c.commit());
  ASSERT_TRUE(c.stored(f).has_value());
  add(c, 1, "c", 4, Date::ymd(2024, 3, 3));
  add(c, 2, "e", 5, Date::ymd(2024, 3, 2));
  add(c, 1, "b", 6, Date::ymd(2024, 3, 3));  // ties with record 2 by name, with record 4 by day
  Row g = add(c, 1, "g", 7, Date::ymd(2024, 3, 2));
  c.remove(g);
  c.set(f, lines::name, "a");
}

TEST_F(CursorWalksTest, AWalkOfACursorMergesItsHeldRowsInKeyOrder) {
  struct Case {
    const char* walk;
    std::function<RowRange(Table&)> range;
    const char* up;    // over the def whose name tag ascends
    const char* down;  // over the one whose name tag descends
  };
  const Case cases[] = {
      {"by name", [](Table& c) { return c.all(lines::NAME); }, "3:a 2:b 6:b 4:c 1:d 5:e ", "5:e 1:d 4:c 6:b 2:b 3:a "},
      {"by record", [](Table& c) { return c.all(); }, "1:d 2:b 3:a 4:c 5:e 6:b ", "1:d 2:b 3:a 4:c 5:e 6:b "},
      {"one document by day", [](Table& c) { return c.find(lines::DOC_DAY, 1); }, "3:a 4:c 6:b 1:d ",
       "3:a 4:c 6:b 1:d "},
      {"from a name on", [](Table& c) { return c.from(lines::NAME, "C"); }, "4:c 1:d 5:e ", "4:c 6:b 2:b 3:a "},
      {"one name", [](Table& c) { return c.find(lines::NAME, "B"); }, "2:b 6:b ", "6:b 2:b "},
      {"by amount", [](Table& c) { return c.all(lines::AMOUNT); }, "1:d 2:b 3:a 4:c 5:e 6:b ",
       "1:d 2:b 3:a 4:c 5:e 6:b "},
  };
  for (const TableDef* def : {&lines::def, &down}) {
    Table& c = session->create_cursor("work", *def);
    three_stored_four_held(c);
    for (const Case& k : cases) EXPECT_EQ(seen(k.range(c)), def == &down ? k.down : k.up) << k.walk;
    session->set_hide_deleted(false);
    EXPECT_EQ(seen(c.all(lines::NAME)),
              def == &down ? "7:g- 5:e 1:d 4:c 6:b 2:b 3:a " : "3:a 2:b 6:b 4:c 1:d 5:e 7:g- ");
    EXPECT_EQ(seen(c.find(lines::DOC_DAY, 1)), "3:a 7:g- 4:c 6:b 1:d ");
    session->set_hide_deleted(true);
    // The first row of a lookup is the first of the merged rows.
    EXPECT_EQ(c.first(lines::NAME, "B")->recno(), def == &down ? 6 : 2);
    EXPECT_EQ(c.nearest(lines::NAME, "BB")->recno(), def == &down ? 6 : 4);
    // The stored row that the held change moved is not where it was stored.
    EXPECT_FALSE(c.first(lines::NAME, "F").has_value());
    const std::optional<Row> after_ee = c.nearest(lines::NAME, "EE");
    EXPECT_EQ(after_ee ? after_ee->recno() : 0, def == &down ? 5 : 0);
    EXPECT_EQ(c.get(3).value()[lines::name], "a");
    EXPECT_EQ(c.stored(*c.get(3)).value()[lines::name], "a");  // and the store has what was shown
    EXPECT_EQ(seen(c.all(lines::NAME)), def == &down ? "5:e 1:d 4:c 6:b 2:b 3:a " : "3:a 2:b 6:b 4:c 1:d 5:e ");
    // A lookup passes over a stored row that a held change moved away, to the next stored one.
    Row moved = *c.get(2);
    c.set(moved, lines::name, "h");
    EXPECT_EQ(c.first(lines::NAME, "B")->recno(), 6);
    EXPECT_EQ(seen(c.all(lines::NAME)), def == &down ? "2:h 5:e 1:d 4:c 6:b 3:a " : "3:a 6:b 4:c 1:d 5:e 2:h ");
    session->close("work");
  }
}

TEST_F(CursorWalksTest, NavigationOfACursorStepsAcrossItsHeldRows) {
  Table& c = session->create_cursor("work", lines::def);
  three_stored_four_held(c);
  c.set_order("NAME");
  EXPECT_EQ(stepped(c, true), "3:a 2:b 6:b 4:c 1:d 5:e ");
  EXPECT_TRUE(c.eof());
  EXPECT_EQ(c.recno(), 0);
  EXPECT_EQ(stepped(c, false), "5:e 1:d 4:c 6:b 2:b 3:a ");
  EXPECT_TRUE(c.bof());

  session->set_hide_deleted(false);
  c.go_bottom();
  EXPECT_EQ(c.recno(), 7);
  EXPECT_TRUE(c.current().deleted());
  session->set_hide_deleted(true);

  ASSERT_TRUE(c.seek("B"));
  EXPECT_EQ(c.recno(), 2);
  c.skip();
  EXPECT_EQ(c.recno(), 6);
  EXPECT_FALSE(c.seek("G"));  // deleted
  EXPECT_TRUE(c.eof());

  c.set_filter([](const Row& r) { return r[lines::doc] == 1; });
  EXPECT_EQ(stepped(c, true), "3:a 6:b 4:c 1:d ");
  c.set_filter(nullptr);

  // A step starts where the current row stands now: written to the end of the order, it has
  // no row after it.
  c.go_top();
  c.replace("name", Value(Text("zz")));
  c.skip();
  EXPECT_TRUE(c.eof());
  c.go(4);
  c.skip(-1);
  EXPECT_EQ(c.recno(), 6);
  c.set_order("");
  EXPECT_EQ(stepped(c, true), "1:d 2:b 3:zz 4:c 5:e 6:b ");
  c.go_top();
  c.skip(-1);
  EXPECT_TRUE(c.bof());
  EXPECT_EQ(c.recno(), 1);
}

// A walk reads the cursor a batch at a time, each batch the rows after the last one given as
// the cursor has them when the batch is read: a row written to a place after it is walked
// there, a row written to a place already passed is not, and the rows of a batch already read
// show what they were when it was read.
TEST_F(CursorWalksTest, AWalkOfACursorSeesWhatIsWrittenDuringItByBatch) {
  const int batch = static_cast<int>(AliasState::walk_batch);
  const int count = batch + 6;
  for (bool some_stored : {false, true}) {
    Table& c = session->create_cursor("work", lines::def);
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) rows.push_back(add(c, 1, fmt::format("r{:03}", i).c_str(), i));
    const auto row = [&](int i) -> Row& { return rows[static_cast<std::size_t>(i)]; };
    if (some_stored) {
      ASSERT_TRUE(c.commit());
      c.set(row(batch + 3), lines::amount, 500);  // a held change of a stored row
    }
    std::vector<std::string> names;
    std::vector<Decimal> amounts;
    for (const Row& r : c.all(lines::NAME)) {
      if (names.empty()) {
        add(c, 1, fmt::format("r{:03}5", batch + 1).c_str(), 0);        // after this batch
        add(c, 1, "a", 0);                                              // before the walk's place
        c.set(row(1), lines::amount, 100);                              // in this batch: not seen
        c.set(row(2), lines::name, fmt::format("r{:03}5", count - 1));  // walked again, later
        c.remove(row(batch + 2));
        c.set(row(batch + 3), lines::name, "a2");  // moved to a place already passed
      }
      names.push_back(r[lines::name]);
      amounts.push_back(r[lines::amount]);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      if (i == batch + 2 || i == batch + 3) continue;
      expected.push_back(fmt::format("r{:03}", i));
      if (i == batch + 1) expected.push_back(fmt::format("r{:03}5", batch + 1));
    }
    expected.push_back(fmt::format("r{:03}5", count - 1));
    EXPECT_EQ(names, expected) << some_stored;
    ASSERT_GT(amounts.size(), 2u);
    EXPECT_EQ(amounts[1], Decimal(1)) << some_stored;
    EXPECT_EQ(amounts[2], Decimal(2)) << some_stored;
    EXPECT_EQ(amounts.back(), Decimal(2)) << some_stored;
    // Rows written during the walk through the walk's own rows are each walked once.
    int walked = 0;
    for (const Row& r : c.all(lines::NAME)) {
      Row written = r;
      c.set(written, lines::doc, 2);
      ++walked;
    }
    EXPECT_EQ(walked, count + 1);
    EXPECT_EQ(seen(c.find(lines::DOC_DAY, 1)), "");
    session->close("work");
  }
}

// A text cut to its field's width can end in a blank, which the store does not keep: a walk or
// a lookup of the cursor gives the text as the store holds it, as if the write had been stored
// at once, and so does a batch after such a write during the walk.
TEST_F(CursorWalksTest, ATextCutToItsWidthIsWalkedWithoutItsLastBlank) {
  Table& c = session->create_cursor("work", lines::def);
  const Row row = add(c, 1, "abcdefghi xyz", 1);  // ten characters: "abcdefghi "
  EXPECT_EQ(seen(c.all(lines::NAME)), fmt::format("{}:abcdefghi ", row.recno()));
  Row again = add(c, 1, "bcdefghij xyz", 2);
  EXPECT_EQ(c.first(lines::NAME, "BCDEFGHIJ")->value("name"), Value(Text("bcdefghij")));
  c.set(again, lines::name, "cdefghijk xyz");
  EXPECT_EQ(c.nearest(lines::NAME, "C")->value("name"), Value(Text("cdefghijk")));
  ASSERT_TRUE(c.commit());
  Row filled = c.blank();
  c.fill(filled, lines::name, Text("defghijkl xyz"));
  c.append(filled);
  EXPECT_EQ(c.nearest(lines::NAME, "D")->value("name"), Value(Text("defghijkl")));

  const int count = static_cast<int>(AliasState::walk_batch) + 6;
  Row last;
  for (int i = 0; i < count; ++i) last = add(c, 2, fmt::format("r{:03}", i).c_str(), i);
  std::vector<Value> names;
  for (const Row& r : c.find(lines::DOC_DAY, 2)) {
    if (names.empty()) {
      c.set(last, lines::name, "zzzzzzzzz q");  // the walk's last row
    }
    names.push_back(r.value("name"));
  }
  ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(names.back(), Value(Text("zzzzzzzzz")));
}

// Rows of equal keys under a descending tag come in falling record-number order, and a step up
// from the bottom gives them rising, however many rows the cursor holds and whether they are
// stored, held or a held change of a stored row; deleted ones are shown only with the session's
// switch off.
TEST_F(CursorWalksTest, EqualKeysOfADescendingTagComeInFallingRecordOrderAcrossBatches) {
  const int count = 2 * static_cast<int>(AliasState::walk_batch) + 20;
  const char* names[] = {"a", "b", "c"};
  struct Expected {
    std::string name;
    Int recno;
    bool deleted;
  };
  std::vector<Expected> rows;
  Table& c = session->create_cursor("work", down);
  for (int i = 1; i <= count; ++i) {
    add(c, 1, names[i % 3], i);
    if (i == 40) {
      ASSERT_TRUE(c.commit());  // the first forty stored, the rest held
    }
    rows.push_back({names[i % 3], i, false});
  }
  Row moved = *c.get(7);  // stored as "b": a held change makes it a "c"
  c.set(moved, lines::name, "c");
  rows[6].name = "c";
  for (int i = 5; i <= count; i += 11) {
    Row gone = *c.get(i);
    c.remove(gone);
    rows[static_cast<std::size_t>(i - 1)].deleted = true;
  }
  std::sort(rows.begin(), rows.end(), [](const Expected& x, const Expected& y) {
    return x.name != y.name ? x.name > y.name : x.recno > y.recno;
  });
  for (bool hide : {true, false}) {
    session->set_hide_deleted(hide);
    std::string walked, up;
    for (const Expected& e : rows)
      if (!hide || !e.deleted) walked += fmt::format("{}:{}{} ", e.recno, e.name, e.deleted ? "-" : "");
    for (auto e = rows.rbegin(); e != rows.rend(); ++e)
      if (!hide || !e->deleted) up += fmt::format("{}:{} ", e->recno, e->name);
    EXPECT_EQ(seen(c.all(lines::NAME)), walked) << hide;
    c.set_order("NAME");
    EXPECT_EQ(stepped(c, false), up) << hide;
    EXPECT_TRUE(c.bof());
  }
  session->set_hide_deleted(true);
}

// A walk goes on over what the cursor holds after the caller stored it, or ends when the
// caller emptied it: the rows of the batch already read, and none after.
TEST_F(CursorWalksTest, AWalkGoesOnAfterTheCursorIsCommittedAndEndsWhenItIsEmptied) {
  const int batch = static_cast<int>(AliasState::walk_batch);
  const int count = batch + 36;
  for (bool empty_it : {false, true}) {
    Table& c = session->create_cursor("work", lines::def);
    for (int i = 0; i < count; ++i) add(c, 1, fmt::format("r{:03}", i).c_str(), i);
    std::vector<std::string> names;
    for (const Row& r : c.all(lines::NAME)) {
      if (names.size() == 10) {
        if (empty_it) {
          c.zap();
        } else {
          ASSERT_TRUE(c.commit());
          add(c, 1, "r0705", 0);  // held again, among the stored rows of the next batch
        }
      }
      names.push_back(r[lines::name]);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < (empty_it ? batch : count); ++i) {
      expected.push_back(fmt::format("r{:03}", i));
      if (!empty_it && i == 70) expected.push_back("r0705");
    }
    EXPECT_EQ(names, expected) << empty_it;
    EXPECT_EQ(seen(c.find(lines::NAME, "R0705")), empty_it ? "" : fmt::format("{}:r0705 ", count + 1)) << empty_it;
    session->close("work");
  }
}

}  // namespace
}  // namespace dilna::testing
