// An unbuffered cursor holds its last row's changes in memory and stores them when anything
// could see the difference: every reader sees each change at once, under the record number
// the row is stored with.
#include <functional>

#include "fixture.h"
#include "tables/alias_state.h"

namespace dilna::testing {
namespace {

struct Reader {
  const char* name;
  // The amount of the row named "a", as this reader sees it.
  std::function<Decimal(DataSession&, const std::filesystem::path& root, Table&, const Row&)> amount;
};

Decimal amount_of(const std::optional<Row>& row) { return row ? (*row)[lines::amount] : Decimal(-1); }

Decimal amount_of_a(RowRange range) {
  for (const Row& r : range)
    if (r[lines::name] == "a") return r[lines::amount];
  return Decimal(-1);
}

const Reader readers[] = {
    {"find", [](DataSession&, const std::filesystem::path&, Table& c,
                const Row&) { return amount_of_a(c.find(lines::DOC_DAY, 1)); }},
    {"first", [](DataSession&, const std::filesystem::path&, Table& c,
                 const Row&) { return amount_of(c.first(lines::NAME, "A")); }},
    {"nearest", [](DataSession&, const std::filesystem::path&, Table& c,
                   const Row&) { return amount_of(c.nearest(lines::NAME, "A")); }},
    {"from", [](DataSession&, const std::filesystem::path&, Table& c,
                const Row&) { return amount_of_a(c.from(lines::NAME, "A")); }},
    {"all by tag", [](DataSession&, const std::filesystem::path&, Table& c,
                      const Row&) { return amount_of_a(c.all(lines::AMOUNT)); }},
    {"all", [](DataSession&, const std::filesystem::path&, Table& c, const Row&) { return amount_of_a(c.all()); }},
    {"get",
     [](DataSession&, const std::filesystem::path&, Table& c, const Row& a) { return amount_of(c.get(a.recno())); }},
    {"stored",
     [](DataSession&, const std::filesystem::path&, Table& c, const Row& a) { return amount_of(c.stored(a)); }},
    {"go_top",
     [](DataSession&, const std::filesystem::path&, Table& c, const Row&) {
       c.set_order("NAME");
       c.go_top();
       return c.current()[lines::amount];
     }},
    {"seek",
     [](DataSession&, const std::filesystem::path&, Table& c, const Row&) {
       c.set_order("NAME");
       return c.seek("A") ? c.current()[lines::amount] : Decimal(-1);
     }},
    {"skip",
     [](DataSession&, const std::filesystem::path&, Table& c, const Row&) {
       c.set_order("NAME");
       c.go_bottom();
       c.skip(-1);
       return c.current()[lines::amount];
     }},
    {"copy",
     [](DataSession& s, const std::filesystem::path& root, Table& c, const Row&) {
       s.copy_to(c, root / "copies/copy.dbf");
       const Decimal seen = amount_of(s.open(root / "copies/copy.dbf").first(lines::NAME, "A"));
       s.close("copy");
       return seen;
     }},
};

using CursorWritesTest = TablesTest;

TEST_F(CursorWritesTest, EveryReaderSeesAnUnbufferedCursorsChangeAtOnce) {
  Table& c = session->create_cursor("work", lines::def);
  Row a = add(c, 1, "a", 1);
  add(c, 1, "b", 2);
  int n = 10;
  for (const Reader& reader : readers) {
    Row row = *c.get(a.recno());
    c.set(row, lines::amount, Decimal(++n));
    EXPECT_EQ(reader.amount(*session, root, c, a), Decimal(n)) << reader.name;
    // And the stored row, once the held change is written, is the one the caller holds.
    EXPECT_EQ(c.stored(a)->recno(), a.recno()) << reader.name;
  }
}

TEST_F(CursorWritesTest, AnUnbufferedCursorsRowsHaveTheirRecordNumbersAtOnce) {
  Table& c = session->create_cursor("work", lines::def);
  Row first = add(c, 1, "a", 1);
  Row second = add(c, 1, "b", 2);
  EXPECT_GT(first.recno(), 0);
  EXPECT_GT(second.recno(), first.recno());
  // A mode that stores appends at commit numbers its rows after those.
  c.set_buffering(Buffering::table_optimistic);
  Row third = add(c, 1, "c", 3);
  ASSERT_TRUE(c.commit());
  c.set_buffering(Buffering::none);
  Row fourth = add(c, 1, "d", 4);
  std::vector<Int> walked;
  for (const Row& r : c.all()) walked.push_back(r.recno());
  const Int third_stored = c.stored(third)->recno();
  EXPECT_EQ(walked, (std::vector<Int>{first.recno(), second.recno(), third_stored, fourth.recno()}));
  EXPECT_GT(fourth.recno(), third_stored);
}

TEST_F(CursorWritesTest, AnUnbufferedCursorsHeldChangeCountsAsWritten) {
  Table& c = session->create_cursor("work", lines::def);
  Row a = add(c, 1, "a", 1);
  EXPECT_FALSE(c.changed());
  c.revert();  // nothing to revert: the change is written
  EXPECT_EQ(amount_of(c.first(lines::NAME, "A")), Decimal(1));

  c.set(a, lines::amount, 5);
  c.set_buffering(Buffering::table_optimistic);  // leaving the mode stores what it held
  EXPECT_FALSE(c.changed());
  EXPECT_EQ(amount_of(c.stored(a)), Decimal(5));
  c.set_buffering(Buffering::none);

  Row b = add(c, 1, "b", 2);
  c.remove(b);
  EXPECT_FALSE(c.first(lines::NAME, "B").has_value());  // deleted rows are hidden
  session->set_hide_deleted(false);
  EXPECT_TRUE(c.first(lines::NAME, "B")->deleted());
  c.purge();
  EXPECT_FALSE(c.first(lines::NAME, "B").has_value());
  EXPECT_TRUE(c.first(lines::NAME, "A").has_value());
}

// A work cursor holds its fresh rows and stores many together: however many are held, each
// keeps the record number it was given, in appending order, with every change made to it
// before or after later rows were appended.
TEST_F(CursorWritesTest, AnUnbufferedCursorsHeldRowsKeepTheirNumbersAndEveryChange) {
  Table& c = session->create_cursor("work", lines::def);
  const Int count = 1200;  // more than a statement's rows, stored in many statements when looked up as stored
  std::vector<Row> rows;
  for (Int i = 0; i < count; ++i) rows.push_back(add(c, 1, "row", i));
  const auto row = [&](Int recno) -> Row& { return rows[static_cast<std::size_t>(recno - 1)]; };
  c.set(row(1), lines::amount, 100);               // the first
  c.set(row(count - 4), lines::name, "changed");   // held, not the last
  c.remove(row(count - 2));                        // held
  c.set(row(count), lines::amount, Decimal(200));  // the last
  for (Int n = 1; n <= count; ++n) EXPECT_EQ(row(n).recno(), n);

  std::vector<Int> walked;
  for (const Row& r : c.all()) walked.push_back(r.recno());
  std::vector<Int> expected;
  for (Int n = 1; n <= count; ++n)
    if (n != count - 2) expected.push_back(n);
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(amount_of(c.stored(row(1))), Decimal(100));
  EXPECT_EQ(c.first(lines::NAME, "CHANGED")->recno(), count - 4);
  EXPECT_EQ(amount_of(c.stored(row(count))), Decimal(200));
  session->set_hide_deleted(false);
  EXPECT_TRUE(c.stored(row(count - 2))->deleted());
}

// A walk reads the cursor batch by batch, and rows appended meanwhile are among its later
// batches, as if every write of an unbuffered cursor were stored at once.
TEST_F(CursorWritesTest, AWalkOfACursorSeesTheRowsAppendedDuringIt) {
  Table& c = session->create_cursor("work", lines::def);
  const int count = static_cast<int>(AliasState::walk_batch) + 6;  // a second batch follows
  for (int i = 0; i < count; ++i) add(c, 1, "row", i);
  std::vector<std::string> names;
  for (const Row& r : c.all()) {
    if (names.empty()) {
      add(c, 2, "late 1", 0);
      add(c, 2, "late 2", 0);
    }
    names.push_back(r[lines::name]);
  }
  ASSERT_EQ(names.size(), static_cast<std::size_t>(count) + 2);
  EXPECT_EQ(names[names.size() - 2], "late 1");
  EXPECT_EQ(names.back(), "late 2");
}

// Whatever ends the cursor's unbuffered writing keeps the rows it held: they were written.
TEST_F(CursorWritesTest, HeldRowsSurviveWhatEndsUnbufferedWriting) {
  const std::pair<const char*, std::function<void(Table&)>> acts[] = {
      {"revert", [](Table& c) { c.revert(); }},
      {"table buffering, then revert",
       [](Table& c) {
         c.set_buffering(Buffering::table_optimistic);
         EXPECT_FALSE(c.changed());
         c.revert();
       }},
      {"row buffering, then revert",
       [](Table& c) {
         c.set_buffering(Buffering::row_optimistic);
         c.revert();
       }},
  };
  for (const auto& [name, act] : acts) {
    Table& c = session->create_cursor("work", lines::def);
    add(c, 1, "a", 1);
    add(c, 1, "b", 2);
    act(c);
    c.set_buffering(Buffering::none);
    EXPECT_EQ(c.all().all().size(), 2u) << name;
    EXPECT_EQ(amount_of(c.first(lines::NAME, "A")), Decimal(1)) << name;
    session->close("work");
  }
  Table& c = session->create_cursor("work", lines::def);
  add(c, 1, "a", 1);
  add(c, 1, "b", 2);
  c.zap();
  EXPECT_TRUE(c.all().all().empty());
  Row after = add(c, 1, "c", 3);
  EXPECT_GT(after.recno(), 2);  // the zapped rows' numbers are not handed out again
  EXPECT_EQ(c.all().all().size(), 1u);
}

// Emptying a cursor empties what it holds too, and the record numbers given after it, in any
// mode, go on past those of the rows it held.
TEST_F(CursorWritesTest, EmptyingACursorForgetsItsHeldRowsButNotTheirNumbers) {
  Table& c = session->create_cursor("work", lines::def);
  Row stored = add(c, 1, "a", 1);
  EXPECT_EQ(c.all().all().size(), 1u);
  ASSERT_TRUE(c.stored(stored).has_value());  // a look at the stored row stores what the cursor holds
  c.set(stored, lines::amount, 5);            // a held change of a stored row
  add(c, 1, "b", 2);
  const Row last = add(c, 1, "c", 3);
  c.zap();
  EXPECT_TRUE(c.all().all().empty());
  session->set_hide_deleted(false);
  EXPECT_TRUE(c.all().all().empty());
  c.set_buffering(Buffering::table_optimistic);
  const Row later = add(c, 1, "d", 4);
  ASSERT_TRUE(c.commit());
  EXPECT_GT(c.stored(later)->recno(), last.recno());
  EXPECT_EQ(c.all().all().size(), 1u);
}

// A cursor that never stored a row and is emptied still hands out numbers past its held rows'
// when it appends through the store afterwards.
TEST_F(CursorWritesTest, EmptyingACursorThatStoredNothingKeepsItsNumbers) {
  Table& c = session->create_cursor("work", lines::def);
  add(c, 1, "a", 1);
  const Row last = add(c, 1, "b", 2);
  c.zap();
  c.set_buffering(Buffering::table_optimistic);
  const Row later = add(c, 1, "c", 3);
  ASSERT_TRUE(c.commit());
  EXPECT_GT(c.stored(later)->recno(), last.recno());
  EXPECT_EQ(c.all().all().size(), 1u);
}

// Emptying a cursor deletes every row it stored, those marked deleted among them.
TEST_F(CursorWritesTest, EmptyingACursorDeletesTheRowsItStoredDeletedOrNot) {
  for (const bool deleted : {false, true}) {
    Table& c = session->create_cursor("work", lines::def);
    c.set_buffering(Buffering::table_optimistic);
    Row a = add(c, 1, "a", 1);
    if (deleted) c.remove(a);
    ASSERT_TRUE(c.commit());
    c.set_buffering(Buffering::none);
    c.zap();
    session->set_hide_deleted(false);
    EXPECT_TRUE(c.all().all().empty()) << deleted;
    session->set_hide_deleted(true);
    session->close("work");
  }
}

// A cursor made after another of the same layout was closed starts empty and numbers its
// rows from 1, whichever mode appends them.
TEST_F(CursorWritesTest, ANewCursorStartsEmptyAfterOneOfItsLayoutWasClosed) {
  for (Buffering mode : {Buffering::none, Buffering::table_optimistic}) {
    Table& old = session->create_cursor("old", lines::def);
    add(old, 1, "a", 1);
    add(old, 1, "b", 1);
    session->close("old");
    Table& fresh = session->create_cursor("fresh", lines::def);
    EXPECT_TRUE(fresh.all().all().empty());
    fresh.set_buffering(mode);
    Row r = add(fresh, 1, "c", 1);
    ASSERT_TRUE(fresh.commit());
    EXPECT_EQ(fresh.stored(r)->recno(), 1);
    EXPECT_EQ(fresh.all().all().size(), 1u);
    session->close("fresh");
  }
}

// Cursors whose layouts differ in a tag or a field never share a table: the table of the one
// closed before lacks the new one's key or column.
TEST_F(CursorWritesTest, ACursorOfAnotherLayoutGetsATableOfItsOwn) {
  static constexpr Tag by_name[] = {lines::NAME};
  static constexpr TableDef tagged{"tagged", lines::fields, by_name, "id"};
  static constexpr TableDef untagged{"untagged", lines::fields, {}, "id"};
  static constexpr FieldInfo fewer_fields[] = {lines::id, lines::name, lines::day, lines::doc};
  static constexpr TableDef fewer{"fewer", fewer_fields, by_name, "id"};
  for (const TableDef* before : {&untagged, &fewer}) {
    Table& old = session->create_cursor("old", *before);
    old.append();
    session->close("old");
    Table& fresh = session->create_cursor("fresh", tagged);
    Row row = fresh.append();
    fresh.set(row, lines::name, "b");
    fresh.set(row, lines::amount, Decimal::from_text("1.50"));
    const std::optional<Row> found = fresh.first(lines::NAME, "B");
    ASSERT_TRUE(found) << before->name;
    EXPECT_EQ((*found)[lines::amount], Decimal::from_text("1.50")) << before->name;
    session->close("fresh");
  }
}

// A closed cursor's table is taken again only by a def that would make the same layout: one
// that differs in a field's width, or in a tag's direction alone, gets a layout of its own.
TEST_F(CursorWritesTest, ACursorTakesASpareTableOnlyForTheSameDef) {
  static constexpr Field<Text> wide_name{"name", 20};
  static constexpr FieldInfo wide_fields[] = {lines::id, wide_name, lines::amount, lines::day, lines::doc};
  static constexpr Tag by_name[] = {lines::NAME};
  static constexpr Tag by_name_down[] = {lines::NAME.descending_order()};
  static constexpr TableDef narrow{"narrow", lines::fields, by_name, "id"};
  static constexpr TableDef wide{"wide", wide_fields, by_name, "id"};
  static constexpr TableDef down{"down", lines::fields, by_name_down, "id"};
  Table& old = session->create_cursor("old", narrow);
  Row first = old.append();
  old.set(first, lines::name, "zz");
  session->close("old");

  Table& widened = session->create_cursor("widened", wide);
  Row row = widened.append();
  widened.set(row, wide_name, "fifteen letters");
  EXPECT_EQ(widened.all().all().at(0)[wide_name], "fifteen letters");
  session->close("widened");

  Table& descending = session->create_cursor("descending", down);
  for (const char* name : {"a", "c", "b"}) {
    Row added = descending.append();
    descending.set(added, lines::name, name);
  }
  std::string order;
  for (const Row& r : descending.all(lines::NAME)) order += r[lines::name];
  EXPECT_EQ(order, "cba");
  session->close("descending");

  Table& again = session->create_cursor("again", narrow);  // takes the first table, emptied
  EXPECT_TRUE(again.all().all().empty());
  Row cut = again.append();
  again.set(cut, lines::name, "fifteen letters");
  EXPECT_EQ(again.all().all().at(0)[lines::name], "fifteen le");
}

}  // namespace
}  // namespace dilna::testing
