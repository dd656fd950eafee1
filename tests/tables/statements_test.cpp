// A connection's cache of prepared statements keeps the ones in use and stays bounded however
// many texts a long-running station asks for.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tables/store.h"

namespace dilna::testing {
namespace {

TEST(StatementCache, KeepsWhatIsInUseAndDropsWhatWasLongUnused) {
  Connection memory(nullptr);
  Statement& often = memory.prepare("SELECT 0");
  bool kept = true;
  for (int i = 1; i <= 3000; ++i) {
    memory.prepare("SELECT " + std::to_string(i)).run();
    kept = kept && &memory.prepare("SELECT 0") == &often;
  }
  EXPECT_TRUE(kept) << "a statement used all along was prepared again";
  EXPECT_LT(memory.prepared_statements(), 1000);

  Statement& first = memory.prepare("SELECT 1");  // dropped long ago: prepared again
  Reset reset(first);
  ASSERT_TRUE(first.step());
  EXPECT_EQ(first.integer(0), 1);
}

// A place kept beside a text finds that text's statement while the cache keeps it. Once the
// cache dropped the statement (long unused, or its table gone), the place finds it by its text
// again, and a place seen on one connection gives another connection a statement of its own.
TEST(StatementCache, APlaceFindsItsStatementUntilTheCacheDropsIt) {
  Connection memory(nullptr);
  memory.exec("CREATE TABLE t (v)");
  memory.exec("INSERT INTO t VALUES (7)");
  const std::string text = "SELECT v FROM \"t\"";
  const auto answer = [&](Connection& c, StatementPlace& place) {
    Statement& s = c.prepare(text, place);
    Reset reset(s);
    return s.step() ? s.integer(0) : Int{-1};
  };
  StatementPlace place;
  EXPECT_EQ(answer(memory, place), 7);
  EXPECT_EQ(&memory.prepare(text, place), &memory.prepare(text)) << "the place and the text give two statements";

  for (int i = 1; i <= 3000; ++i) memory.prepare("SELECT " + std::to_string(i)).run();
  EXPECT_EQ(answer(memory, place), 7) << "after the cache dropped the statement";
  memory.forget_statements_of("t");
  EXPECT_EQ(answer(memory, place), 7) << "after the statements of its table were dropped";

  Connection other(nullptr);
  other.exec("CREATE TABLE t (v)");
  other.exec("INSERT INTO t VALUES (8)");
  EXPECT_EQ(answer(other, place), 8) << "another connection ran the first one's statement";
  EXPECT_EQ(answer(memory, place), 7);
}

// Long texts that differ only in their middle, as two updates of other fields of one table do,
// are two statements, each with its own answer.
TEST(StatementCache, TextsThatDifferOnlyInTheMiddleAreTwoStatements) {
  Connection memory(nullptr);
  const std::string pad(300, 'a');
  const auto text = [&](char middle) { return fmt::format("SELECT '{}' || '{}' || '{}'", pad, middle, pad); };
  const auto answer = [&](char middle) {
    Statement& s = memory.prepare(text(middle));
    Reset reset(s);
    return s.step() ? s.text(0) : std::string();
  };
  EXPECT_EQ(answer('x'), pad + 'x' + pad);
  EXPECT_EQ(answer('y'), pad + 'y' + pad);
  EXPECT_NE(&memory.prepare(text('x')), &memory.prepare(text('y')));
}

// A value bound for one use is gone at the next, however the use ended: a run resets the
// statement, and so does the scope that bound it.
TEST(StatementCache, AValueBoundForOneUseIsNotSeenByTheNext) {
  Connection memory(nullptr);
  memory.exec("CREATE TABLE t (v)");
  Statement& insert = memory.prepare("INSERT INTO t VALUES (?1)");
  {
    Reset reset(insert);
    insert.bind(1, Int{5});
    insert.run();
  }
  insert.bind(1, std::string_view("in place")).run();
  {
    Reset reset(insert);
    insert.run();  // nothing bound: null
  }
  Statement& select = memory.prepare("SELECT coalesce(v, 'null') FROM t ORDER BY rowid");
  Reset reset(select);
  std::vector<std::string> stored;
  while (select.step()) stored.push_back(select.text(0));
  EXPECT_EQ(stored, (std::vector<std::string>{"5", "in place", "null"}));
}

// A name is quoted whole, each quote in it doubled, so that no table or field name can end the
// identifier and change the statement.
TEST(SqlName, QuotesANameSoThatItStaysOneIdentifier) {
  const struct {
    std::string_view name, quoted;
  } cases[] = {
      {"aozak", "\"aozak\""}, {"data/servis/zakazky/aozak", "\"data/servis/zakazky/aozak\""},
      {"", "\"\""},           {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},     {"x\"\"y\"", "\"x\"\"\"\"y\"\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(sql_name(c.name), c.quoted) << c.name;

  Connection memory(nullptr);
  const std::string hostile = sql_name("t\"; DROP TABLE kept; --");
  memory.exec("CREATE TABLE kept (v)");
  memory.exec("CREATE TABLE " + hostile + " (v)");
  memory.exec("INSERT INTO " + hostile + " VALUES (1)");
  Statement& count = memory.prepare("SELECT (SELECT count(*) FROM " + hostile +
                                    "), (SELECT count(*) FROM sqlite_master WHERE name = 'kept')");
  Reset reset(count);
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.integer(0), 1) << "the row went into the table named with a quote";
  EXPECT_EQ(count.integer(1), 1) << "the other table is still there";
}

}  // namespace
}  // namespace dilna::testing
