// An unbuffered cursor holds its last row's changes in memory and stores them when anything
// could see the difference: every reader sees each change at once, under the record number
// the row is stored with.
#include <functional>

#include "fixture.h"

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

}  // namespace
}  // namespace dilna::testing
