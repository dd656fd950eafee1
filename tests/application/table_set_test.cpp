/*
 * Declares tables on a data__400, opens them in the fixture's data session and checks what the
 * session looks like once that object is gone. Its destructor does the restoring, so tests that
 * check the release put the object in an inner block and assert after the closing brace. The
 * caller's tables and selected alias are set up before the object is built, because what is open
 * at that moment decides what the release keeps. Failures come back as negative error numbers and
 * are also read from the host's error log. The last tests cover the argument normaliser and the
 * second pair of declare and open methods.
 */
#include <gtest/gtest.h>

#include "application/table_set.h"
#include "sample_company.h"
#include "schema/settings.h"

namespace dilna::testing {
namespace {

using TableSet = SampleCompany;

// An empty alias is taken from the file name without folder or extension, keeping its case, and
// .DBF is added only where no extension was given: "sklady\\skdoda" gives alias skdoda and path
// sklady\skdoda.DBF, while y.dbf keeps its lower-case ending.
TEST_F(TableSet, DeclarationsNameTheirAliasAndPath) {
  struct Case {
    const char* path;
    const char* alias;
    const char* expected_alias;
    const char* relative;
    const char* full;  // empty: the data root, a backslash, then the relative path
  };
  const Case cases[] = {
      {"SERVIS\\ZAKAZKY\\AOZAK.DBF", "", "AOZAK", "SERVIS\\ZAKAZKY\\AOZAK.DBF", ""},
      {"sklady\\skdoda", "", "skdoda", "sklady\\skdoda.DBF", ""},
      {"C:\\DATA\\X.DBF", "vlastni", "vlastni", "C:\\DATA\\X.DBF", "C:\\DATA\\X.DBF"},
      {"/srv/data/x", "", "x", "/srv/data/x.DBF", "/srv/data/x.DBF"},
      {"\\\\server\\share\\y.dbf", "", "y", "\\\\server\\share\\y.dbf", ""},
  };
  data__400 tables(context());
  for (const Case& c : cases) {
    ASSERT_TRUE(tables._add_table(c.path, c.alias));
    const TableEntry& e = tables.oTables.back();
    SCOPED_TRACE(c.path);
    EXPECT_EQ(e.cAlias, c.expected_alias);
    EXPECT_EQ(e.cRelativePath, c.relative);
    // The root and the relative path are joined directly, so cfn_dataroot has to end with its own
    // separator.
    EXPECT_EQ(e.cFullPath, *c.full ? std::string(c.full) : host.tc.cfn_dataroot + c.relative);
  }
  // An empty path is refused and adds no entry. A repeated alias reports success but adds nothing
  // either, so the count stays at the number of cases and the "E" of the repeat does not make the
  // first entry exclusive.
  EXPECT_FALSE(tables._add_table(""));
  EXPECT_TRUE(tables._add_table("jinde\\aozak.dbf", "AOZAK", "E"));  // the first declaration stands
  EXPECT_EQ(tables.oTables.size(), std::size(cases));
  EXPECT_FALSE(tables.oTables.front().lExcl);
}

TEST_F(TableSet, AMissingTableStopsTheOpeningUnlessAllowed) {
  {
    data__400 tables(context(), "sluzba");
    tables._add_table("servis\\free\\zakazky");
    tables._add_table("servis\\free\\chybi");
    tables._add_table("servis\\free\\zal_dr_prov");
    EXPECT_EQ(tables._open_tables(), -error_number::file_missing);
    EXPECT_EQ(tables.iResult, -error_number::file_missing);
    const std::string first_line =
        context().goLn.PS("QOR30419") + ": " + host.tc.cfn_dataroot + "servis\\free\\chybi.DBF\r\n(";
    EXPECT_TRUE(tables.cErrorMessage.starts_with(first_line)) << tables.cErrorMessage;
    EXPECT_TRUE(tables.cErrorMessage.ends_with(")"));
    EXPECT_TRUE(session.is_open("zakazky"));
    EXPECT_FALSE(session.is_open("zal_dr_prov"));  // later ones are not tried
  }
  // The release also closes tables opened before the failure: zakazky was open when chybi stopped
  // the run.
  EXPECT_FALSE(session.is_open("zakazky"));
  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_EQ(recorded_errors()[0], std::make_pair(error_number::file_missing, true));

  data__400 tables(context());
  // With this flag the missing table counts neither in the result nor in the message, and the
  // opening goes on to the next entry.
  tables._add_table("servis\\free\\chybi", "", "", "", 0, table_flag::resume_when_error);
  tables._add_table("servis\\free\\zal_dr_prov");
  EXPECT_EQ(tables._open_tables(), 1);
  EXPECT_EQ(tables.cErrorMessage, "");
  EXPECT_TRUE(session.is_open("zal_dr_prov"));
  EXPECT_EQ(recorded_errors().size(), 2u);  // recorded all the same
}

TEST_F(TableSet, ATableThatWasOpenGetsItsBufferingOrderAndRecordBack) {
  Table& sklady = open("sklady/sklady", "sklady");
  sklady.set_buffering(Buffering::table_optimistic);
  sklady.go_bottom();
  const Int recno = sklady.recno();
  // The selected alias is part of what the release restores, so it is set here and checked at the
  // end, after another table has been opened.
  session.select("sklady");
  {
    data__400 tables(context());
    tables._add_table("sklady\\sklady", "", "", "ZNACKA_ID", 3, table_flag::restore_record);
    ASSERT_EQ(tables._open_tables(), 1);
    // The caller's open instance is used in place and not opened again, which is why the reference
    // `sklady` stays usable throughout the test.
    EXPECT_TRUE(tables.oTables[0].lOrigUsed);
    EXPECT_FALSE(tables.oTables[0].lOpened);
    EXPECT_EQ(sklady.buffering(), Buffering::row_optimistic);
    EXPECT_EQ(sklady.order(), "ZNACKA_ID");
    // Moves off the last record, so that finding `recno` again after the block shows the release
    // moved the pointer back.
    sklady.go_top();
    open("servis/free/zakazky", "caller_later");  // opened by the caller after the opener
  }
  EXPECT_EQ(sklady.buffering(), Buffering::table_optimistic);
  EXPECT_EQ(sklady.order(), "");
  EXPECT_EQ(sklady.recno(), recno);
  EXPECT_FALSE(session.is_open("caller_later"));
  EXPECT_EQ(session.selected_alias(), "sklady");
}

TEST_F(TableSet, AnExclusiveReopenStaysExclusive) {
  Table& shared = open("sklady/sklady", "sklady");
  EXPECT_FALSE(shared.exclusive());
  {
    data__400 tables(context());
    tables._add_table("sklady\\sklady", "", "e");
    ASSERT_EQ(tables._open_tables(), 1);
    // From here the table is looked up by alias, not through `shared`, which was taken before the
    // reopen.
    EXPECT_TRUE(session.table("sklady").exclusive());
    // A separate Connections acts as another station. Its plain shared open is refused because the
    // table is held exclusively.
    Connections others;
    DataSession station{others};
    EXPECT_THROW(station.open(data("sklady/sklady")), Error);
  }
  ASSERT_TRUE(session.is_open("sklady"));
  EXPECT_TRUE(session.table("sklady").exclusive());
}

TEST_F(TableSet, AnExclusiveReopenDoesNotDropTheCallersChanges) {
  Table& shared = open("sklady/sklady", "sklady");
  shared.set_buffering(Buffering::table_optimistic);
  // The appended row is never committed, so it exists only in the table's buffer and closing the
  // table for an exclusive reopen would lose it. The opening has to fail instead and leave the row
  // pending.
  Row row = shared.append();
  shared.set(row, sklady::jwsklm, Text("pending"));
  data__400 tables(context());
  tables._add_table("sklady\\sklady", "", "E");
  EXPECT_LT(tables._open_tables(), 0);
  ASSERT_TRUE(session.is_open("sklady"));
  EXPECT_TRUE(session.table("sklady").changed());
}

// Another station keeps the table shared: the exclusive reopen fails, and the caller keeps
// its shared instance as it had it rather than losing the alias.
TEST_F(TableSet, ARefusedExclusiveReopenLeavesTheCallersTableAsItWas) {
  Table& shared = open("sklady/sklady", "sklady");
  // Buffering, order and record all differ from a fresh open, so the checks after the refusal can
  // tell a restored table from one merely opened again.
  shared.set_buffering(Buffering::table_optimistic);
  shared.set_order("ZNACKA_ID");
  shared.go_bottom();
  const Int recno = shared.recno();
  session.select("sklady");
  Connections others;
  DataSession station{others};
  station.open(data("sklady/sklady"));
  {
    data__400 tables(context());
    tables._add_table("sklady\\sklady", "", "E");
    EXPECT_EQ(tables._open_tables(), -error_number::file_in_use);
    EXPECT_FALSE(tables.cErrorMessage.empty());
    ASSERT_TRUE(session.is_open("sklady"));
    const Table& back = session.table("sklady");
    EXPECT_FALSE(back.exclusive());
    EXPECT_EQ(back.buffering(), Buffering::table_optimistic);
    EXPECT_EQ(back.order(), "ZNACKA_ID");
    EXPECT_EQ(back.recno(), recno);
  }
  EXPECT_TRUE(session.is_open("sklady"));  // the caller's table: not closed by the release
  EXPECT_EQ(session.selected_alias(), "sklady");
}

// With no record flag the release leaves the pointer where the work put it.
// The caller's table, declared with table buffering, is left holding a row it did not store:
// its buffering cannot go back, and the rest of the restore still closes what was opened.
TEST_F(TableSet, ARestoreStepThatFailsIsRecordedAndTheRestStillRuns) {
  Table& caller = open("sklady/sklady", "sklady");
  {
    data__400 tables(context(), "sluzba");
    tables._add_table("sklady\\sklady", "", "", "", 5);
    tables._add_table("servis\\free\\zakazky", "", "E");
    ASSERT_EQ(tables._open_tables(), 1);
    // The uncommitted row is what keeps the release from setting the earlier buffering back.
    Row pending = caller.append();
    caller.set(pending, sklady::jwsklm, Text("pending"));
    session.open(data("servis/free/zal_dr_prov"), {.alias = "pozdeji"});  // opened since, by the caller
  }
  EXPECT_FALSE(session.is_open("zakazky"));
  EXPECT_FALSE(session.is_open("pozdeji"));
  Connections others;
  DataSession station{others};
  // An exclusive open from another station succeeds only if the file itself was let go, which a
  // missing alias alone would not show.
  EXPECT_NO_THROW(station.open(data("servis/free/zakazky"), {.exclusive = true}));
  ASSERT_TRUE(session.is_open("sklady"));
  EXPECT_TRUE(caller.changed());  // the caller's row is kept, under the mode it cannot leave
  EXPECT_EQ(recorded_errors(), (std::vector<std::pair<int, bool>>{{error_number::general, true}}));
  // Discards the pending row before the fixture closes down its session.
  caller.revert();
}

TEST_F(TableSet, WithoutTheRecordFlagThePointerIsNotMovedBack) {
  Table& sklady = open("sklady/sklady", "sklady");
  sklady.go_bottom();
  const Int bottom = sklady.recno();
  {
    data__400 tables(context());
    tables._add_table("sklady\\sklady");
    ASSERT_EQ(tables._open_tables(), 1);
    sklady.go_top();
    // Guards the test itself: with fewer than two rows top and bottom would be the same record,
    // and the last check would prove nothing.
    ASSERT_NE(sklady.recno(), bottom);
  }
  EXPECT_NE(sklady.recno(), bottom);
}

// The set of tables to keep is fixed when the object is built, not when tables are opened:
// "before" precedes it and survives, "since" follows it and is closed, although _open_tables is
// never called.
TEST_F(TableSet, ReleasingWithoutOpeningStillClosesWhatWasOpenedSince) {
  open("servis/free/zakazky", "before");
  {
    data__400 tables(context());
    tables._add_table("sklady\\sklady");
    open("servis/free/zal_dr_prov", "since");
  }
  EXPECT_TRUE(session.is_open("before"));
  EXPECT_FALSE(session.is_open("since"));
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// Nothing is converted: text "5" asked for as 'N' becomes 0, not 5. A letter that names no kind,
// such as 'X', gives an empty Value whatever was passed.
TEST(TableSetArguments, AValueOfAnotherKindBecomesTheNamedKindsEmptyValue) {
  struct Case {
    Value given;
    char type;
    Value expected;
  };
  const Case cases[] = {
      {Value(Text("x")), 'C', Value(Text("x"))},
      {Value(Int{5}), 'C', Value(Text())},
      {Value(Int{5}), 'N', Value(Int{5})},
      {Value(Text("5")), 'N', Value(Int{0})},
      {Value(), 'D', Value(Date())},
      {Value(Int{1}), 'L', Value(false)},
      {Value(true), 'L', Value(true)},
      {Value(Text("x")), 'X', Value()},
      {Value(Decimal::from_text("12.50")), 'Y', Value(Decimal::from_text("12.50"))},  // an amount
      {Value(Text("12.50")), 'Y', Value(Decimal())},
  };
  for (const Case& c : cases) {
    // osetri_parametr changes its argument in place, so it works on a copy and the given value
    // stays available for the failure message.
    Value v = c.given;
    osetri_parametr(v, c.type);
    EXPECT_EQ(v, c.expected) << c.type << " " << c.given.to_string();
  }
}

// Both calls pass the same included flag, but only _add_table stores it in the entry. An entry
// declared through the twin can still be opened singly with open_table_inc, which returns 1 on
// success.
TEST_F(TableSet, TheTwinDeclarationRecordsNoBuiltInFlag) {
  data__400 tables(context());
  ASSERT_TRUE(tables._add_table_inc("servis\\free\\zakazky", "", "", "", 0, table_flag::included));
  ASSERT_TRUE(tables._add_table("servis\\free\\zal_dr_prov", "", "", "", 0, table_flag::included));
  EXPECT_FALSE(tables.oTables[0].lIncluded);
  EXPECT_TRUE(tables.oTables[1].lIncluded);
  EXPECT_EQ(tables.open_table_inc(tables.oTables[0]), 1);
  EXPECT_TRUE(session.is_open("zakazky"));
}

}  // namespace
}  // namespace dilna::testing
