#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "fixture.h"

namespace dilna::testing {
namespace {

std::vector<Text> names(RowRange range) {
  std::vector<Text> out;
  for (const Row& r : range) out.push_back(r[lines::name]);
  return out;
}

TEST_F(TablesTest, StoringCutsTextsToWidthInCharactersAndRoundsNumbers) {
  Table& t = make_lines();
  Row r = add(t, 1, "Žluťoučký kůň  ", Decimal::from_text("1.005"));
  EXPECT_EQ(r[lines::name], "Žluťoučký ");
  // The width counts characters, not bytes: at the width either way a text stays whole.
  const struct {
    const char* given;
    const char* kept;
  } widths[] = {{"Žluťoučkýk", "Žluťoučkýk"},
                {"Žluťoučkýkk", "Žluťoučkýk"},
                {"abcdefghij", "abcdefghij"},
                {"abcdefghijk", "abcdefghij"},
                {"ůůůůůůůůůůů", "ůůůůůůůůůů"}};
  for (const auto& w : widths) EXPECT_EQ(add(t, 9, w.given, Decimal())[lines::name], w.kept) << w.given;
  ASSERT_TRUE(t.commit());
  Row stored = *t.stored(r);
  EXPECT_EQ(stored[lines::name], "Žluťoučký");  // stored without trailing blanks
  EXPECT_EQ(stored[lines::amount], Decimal::from_text("1.01"));
  EXPECT_GT(stored[lines::id], 0);
  // A copy of the buffered row, of this layout or another, is fitted as a copy by name is.
  Table& other = make_lines("data/servis/other.dbf");
  for (Table* into : {&t, &other}) EXPECT_EQ(into->append(r)[lines::name], "Žluťoučký");
  // A layout of other fields takes those of the same name, each fitted to its own field, and
  // leaves blank the one the row lacks.
  static constexpr Field<Text> short_name{"name", 3};
  static constexpr Field<Text> note{"note", 5};
  static constexpr FieldInfo narrow_fields[] = {note, lines::doc, short_name};
  Row copy = session->create_cursor("narrow", TableDef{"narrow", narrow_fields}).append(r);
  EXPECT_EQ(copy[short_name], "Žlu");
  EXPECT_EQ(copy[lines::doc], 1);
  EXPECT_EQ(copy[note], "");
}

// A row that another program stored beyond its fields (a longer text, more places) is fitted
// when it is copied, into a table of the same fields or into its own.
TEST_F(TablesTest, ACopyFitsWhatAnotherProgramStoredBeyondTheFields) {
  Table& t = make_lines();
  Row r = add(t, 1, "Kůň", Decimal(1));
  ASSERT_TRUE(t.commit());
  const Int recno = t.stored(r).value().recno();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(installation->database_file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string update =
      "UPDATE \"data/servis/lines\" SET name = 'Příliš dlouhý', amount = '1.005' WHERE _recno = " +
      std::to_string(recno);
  EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_close(db);
  const Row foreign = t.stored(r).value();
  ASSERT_EQ(foreign[lines::name], "Příliš dlouhý");
  Table& other = make_lines("data/servis/other.dbf");
  for (Table* into : {&t, &other}) {
    const Row copy = into->append(foreign);
    EXPECT_EQ(copy[lines::name], "Příliš dlo");
    EXPECT_EQ(copy[lines::amount], Decimal::from_text("1.01"));
  }
}

TEST_F(TablesTest, AsStoredPadsATextBackToItsWidthInCharacters) {
  Table& t = make_lines();
  Row short_name = add(t, 1, "Kůň", Decimal());
  Row empty_name = add(t, 2, "", Decimal());
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(t.stored(short_name)->as_stored(lines::name), "Kůň       ");
  EXPECT_EQ(t.stored(empty_name)->as_stored(lines::name), "          ");
  // A row of no table has no width to pad to.
  EXPECT_EQ(Row().as_stored(lines::name), "");
}

TEST_F(TablesTest, LookupsMergePendingRowsInTagOrderWithTiesInInsertionOrder) {
  Table& t = make_lines();
  add(t, 7, "b", 2);
  add(t, 7, "a", 1, Date::ymd(2024, 1, 1));
  ASSERT_TRUE(t.commit());
  add(t, 7, "c", 3);  // pending, same key as "b": comes after it
  add(t, 8, "x", 3);
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 7)), (std::vector<Text>{"a", "b", "c"}));
  EXPECT_EQ(names(t.find(lines::AMOUNT, 3)), (std::vector<Text>{"c", "x"}));

  Row b = *t.first(lines::NAME, "B");  // the tag is over the upper-cased name
  t.set(b, lines::doc, 8);             // a pending edit moves it to another key
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 7)), (std::vector<Text>{"a", "c"}));
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 8)), (std::vector<Text>{"b", "x"}));
  // The stored row is untouched until commit.
  EXPECT_EQ((*t.stored(b))[lines::doc], 7);
  t.revert();
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 7)), (std::vector<Text>{"a", "b"}));
}

// A pending row whose keys were made by walks is found by each tag under its new key after a
// write of a field that the tag reads (alone or with another field), and still under its key by
// the tags that do not read it, and so once it is stored.
TEST_F(TablesTest, EachWriteOfAPendingRowMovesItOnlyUnderTheTagsThatReadTheField) {
  Table& t = make_lines();
  add(t, 7, "a", 1);
  Row b = add(t, 7, "b", 2);
  struct Found {
    std::vector<Text> by_name_b, by_name_c, by_doc_day, by_amount_2, by_amount_5;
  };
  auto expect_found = [&](const Found& f, const char* after) {
    EXPECT_EQ(names(t.find(lines::NAME, "B")), f.by_name_b) << after;
    EXPECT_EQ(names(t.find(lines::NAME, "C")), f.by_name_c) << after;
    EXPECT_EQ(names(t.find(lines::DOC_DAY, 7)), f.by_doc_day) << after;
    EXPECT_EQ(names(t.find(lines::AMOUNT, 2)), f.by_amount_2) << after;
    EXPECT_EQ(names(t.find(lines::AMOUNT, 5)), f.by_amount_5) << after;
  };
  expect_found({{"b"}, {}, {"a", "b"}, {"b"}, {}}, "the appends");  // every tag's keys made
  t.set(b, lines::amount, Decimal(5));
  expect_found({{"b"}, {}, {"a", "b"}, {}, {"b"}}, "the amount");
  t.set(b, lines::day, Date::ymd(2024, 2, 1));  // the second field of its tag: now before "a"
  expect_found({{"b"}, {}, {"b", "a"}, {}, {"b"}}, "the day");
  t.set(b, lines::name, Text("c"));
  expect_found({{}, {"c"}, {"c", "a"}, {}, {"c"}}, "the name");
  ASSERT_TRUE(t.commit());
  expect_found({{}, {"c"}, {"c", "a"}, {}, {"c"}}, "the commit");
}

TEST_F(TablesTest, WholePrefixNearestAndDescendingLookups) {
  Table& t = make_lines();
  for (const char* n : {"abc", "abd", "b", "ab"}) add(t, 1, n, 1);
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(names(t.find(lines::NAME, "AB")), (std::vector<Text>{"ab"}));
  EXPECT_EQ(names(t.find(lines::NAME, text::Match::prefix, "AB")), (std::vector<Text>{"ab", "abc", "abd"}));
  EXPECT_EQ(t.nearest(lines::NAME, "ABCA")->value("name"), Value("abd"));
  EXPECT_FALSE(t.nearest(lines::NAME, "C").has_value());
  EXPECT_EQ(names(t.all(lines::NAME.descending_order())), (std::vector<Text>{"b", "abd", "abc", "ab"}));
  Row b = *t.first(lines::NAME, "B");
  EXPECT_EQ(t.key_of(b, lines::NAME), (std::vector<Value>{Value("B")}));
  EXPECT_EQ(t.key_of(b, lines::DOC_DAY), (std::vector<Value>{Value(Int{1}), Value(Date::ymd(2024, 3, 1))}));
}

// Codes keyed as they are stored, joined with a sequence number.
namespace codes {
inline constexpr Field<Int> id{"id"};
inline constexpr Field<Text> code{"code", 6};
inline constexpr Field<Int> seq{"seq"};
inline constexpr FieldInfo fields[] = {id, code, seq};
inline constexpr Tag CODE_SEQ{"CODE_SEQ", code, seq};
inline constexpr Tag tags[] = {CODE_SEQ};
inline constexpr TableDef def{"codes", fields, tags, "id"};
}  // namespace codes

// A text key part orders by the text's bytes without its trailing blanks, a shorter text before
// a longer one that begins with it, a zero byte inside a text below every other byte; the number
// after it only orders equal texts. Stored and pending rows merge by the same keys.
TEST_F(TablesTest, TextKeyPartsOrderByTheirBytesAZeroByteAmongThem) {
  using namespace std::string_literals;
  Table& t = session->create(path("data/codes.dbf"), codes::def, {.buffering = Buffering::table_optimistic});
  auto append = [&](const Text& code, Int seq) {
    Row r = t.append();
    t.set(r, codes::code, code);
    t.set(r, codes::seq, seq);
  };
  append("B", 1);
  append("A\0B"s, 1);
  append("A ", 2);
  ASSERT_TRUE(t.commit());
  append("A\0"s, 1);
  append("A", 1);
  append("A\x01", 1);
  append("A\0B   Z"s, 0);  // cut at its width, it ends in blanks until it is stored
  const std::vector<std::pair<Text, Int>> in_order = {{"A", 1},     {"A", 2},     {"A\0"s, 1}, {"A\0B"s, 0},
                                                      {"A\0B"s, 1}, {"A\x01", 1}, {"B", 1}};
  auto walked = [&] {
    std::vector<std::pair<Text, Int>> out;
    for (const Row& r : t.all(codes::CODE_SEQ)) {
      Text code = r[codes::code];
      while (!code.empty() && code.back() == ' ') code.pop_back();
      out.emplace_back(code, r[codes::seq]);
    }
    return out;
  };
  EXPECT_EQ(walked(), in_order);
  EXPECT_EQ((*t.first(codes::CODE_SEQ, "A\0"s, Int{1}))[codes::code], "A\0"s);
  EXPECT_FALSE(t.first(codes::CODE_SEQ, "A\0"s, Int{2}).has_value());
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(walked(), in_order);
  EXPECT_EQ((*t.first(codes::CODE_SEQ, "A\0B"s, Int{0}))[codes::seq], 0);
}

TEST_F(TablesTest, DecimalKeysOrderNumericallyAcrossSigns) {
  Table& t = make_lines();
  for (const char* a : {"10", "-2.5", "2", "-10", "0"}) add(t, 1, a, Decimal::from_text(a));
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(names(t.all(lines::AMOUNT)), (std::vector<Text>{"-10", "-2.5", "0", "2", "10"}));
}

TEST_F(TablesTest, DeletedRowsAreHiddenByTheSwitchAndPurgedLater) {
  Table& t = make_lines();
  Row a = add(t, 1, "a", 1);
  add(t, 1, "b", 1);
  ASSERT_TRUE(t.commit());
  t.remove(a);
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 1)), (std::vector<Text>{"b"}));
  ASSERT_TRUE(t.commit());
  session->set_hide_deleted(false);
  EXPECT_EQ(names(t.find(lines::DOC_DAY, 1)), (std::vector<Text>{"a", "b"}));
  EXPECT_THROW(t.purge(), Error);  // needs exclusive use
  session->close("lines");
  Table& x = session->open(path("data/servis/lines.dbf"), OpenOptions{.exclusive = true});
  x.purge();
  EXPECT_EQ(names(x.find(lines::DOC_DAY, 1)), (std::vector<Text>{"b"}));
}

TEST_F(TablesTest, TheStockShellReadsTheTable) {
  Table& t = make_lines();
  add(t, 3, "šroub", Decimal::from_text("12.5"), Date::ymd(2024, 3, 17));
  ASSERT_TRUE(t.commit());
  std::string out = (root / "out.txt").string();
  std::string command = "sqlite3 '" + (root / "dilna.sqlite").string() +
                        "' \"SELECT name, amount, day, doc FROM \\\"data/servis/lines\\\"\" > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "šroub|12.50|2024-03-17|3");
}

// A field is found by name in each layout that has it, wherever it stands there, and a name
// read from a buffer that then holds another name finds the other field.
TEST_F(TablesTest, AFieldReadsItsOwnValueInEveryLayoutAndUnderEveryName) {
  static constexpr FieldInfo reordered_fields[] = {lines::doc, lines::amount, lines::name};
  const TableDef reordered{"reordered", reordered_fields};
  Table& a = session->create_cursor("a", lines::def);
  Table& b = session->create_cursor("b", reordered);
  Row in_a = add(a, 1, "first", 2);
  Row in_b = b.append();
  b.set(in_b, lines::name, "second");
  b.set(in_b, lines::amount, Decimal(3));
  b.set(in_b, lines::doc, 4);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(in_a[lines::name], "first");
    EXPECT_EQ(in_b[lines::name], "second");
    EXPECT_EQ(in_a[lines::amount], Decimal(2));
    EXPECT_EQ(in_b[lines::amount], Decimal(3));
    EXPECT_EQ(in_b[lines::doc], 4);
  }
  std::string name = "name";
  EXPECT_EQ(in_b.value(name), Value(Text("second")));
  name = "doc";
  EXPECT_EQ(in_b.value(name), Value(Int{4}));
  name = "day";
  EXPECT_FALSE(in_b.has(name));
}

// Moving to a stored row, or getting it, again shows what was stored since it was last read:
// by another station, by another alias of the session, and what a rolled-back transaction took
// back. Each step reads the row twice, so that the second read could stand on the first.
TEST_F(TablesTest, ARowReadAgainShowsWhatWasStoredSinceItsLastRead) {
  Table& mine = make_lines();
  Row r = add(mine, 1, "first", Decimal(5));
  ASSERT_TRUE(mine.commit());
  const Int recno = mine.stored(r)->recno();
  const auto shown = [&] {
    mine.go(recno);
    const Text moved = mine.current()[lines::name];
    const std::optional<Row> got = mine.get(recno);
    EXPECT_TRUE(got.has_value());
    EXPECT_EQ(got ? (*got)[lines::name] : Text(), moved);
    return got && got->deleted() ? "deleted " + moved : moved;
  };
  EXPECT_EQ(shown(), "first");
  EXPECT_EQ(shown(), "first");

  Connections other_station;
  DataSession other(other_station);
  Table& theirs = other.open(path("data/servis/lines.dbf"), {.alias = "theirs"});
  Row their_row = *theirs.get(recno);
  theirs.set(their_row, lines::name, Text("theirs"));
  ASSERT_TRUE(theirs.commit());
  EXPECT_EQ(shown(), "theirs");

  Table& again = session->open(path("data/servis/lines.dbf"), {.alias = "again"});
  Row our_row = *again.get(recno);
  again.set(our_row, lines::name, Text("again"));
  ASSERT_TRUE(again.commit());
  EXPECT_EQ(shown(), "again");

  // Read inside the transaction, the row shows its change; the rollback takes it back.
  connections.begin();
  our_row = *again.get(recno);
  again.set(our_row, lines::name, Text("inside"));
  ASSERT_TRUE(again.commit());
  EXPECT_EQ(shown(), "inside");
  EXPECT_EQ(shown(), "inside");
  connections.rollback();
  EXPECT_EQ(shown(), "again");

  their_row = *theirs.get(recno);
  theirs.remove(their_row);
  ASSERT_TRUE(theirs.commit());
  session->set_hide_deleted(false);
  EXPECT_EQ(shown(), "deleted again");
}

// Every kind of field reads back from the store as it was stored: a text without its trailing
// blanks but with its leading ones, cut at its width in characters; a memo whole; decimals
// rounded half away from zero to their places, whole ones stored as whole numbers; dates and
// moments empty or set; logical values; whole numbers to the ends of their range. A walk, a
// read of one stored row and a fresh session all read the same values.
namespace kinds {
inline constexpr Field<Int> id{"id"};
inline constexpr Field<Text> code{"code", 6};
inline constexpr Field<Text> note{"note"};  // a memo
inline constexpr Field<Decimal> price{"price", 12, 2};
inline constexpr Field<Decimal> rate{"rate", 8, 4};
inline constexpr Field<Decimal> pieces{"pieces", 5};
inline constexpr Field<Date> day{"day"};
inline constexpr Field<DateTime> at{"at"};
inline constexpr Field<bool> done{"done"};
inline constexpr Field<Int> number{"number"};
inline constexpr FieldInfo fields[] = {id, code, note, price, rate, pieces, day, at, done, number};
inline constexpr Tag ID{"ID", id};
inline constexpr Tag tags[] = {ID};
inline constexpr TableDef def{"kinds", fields, tags, "id"};

struct Values {
  Text code, note;
  Decimal price, rate, pieces;
  Date day;
  DateTime at;
  bool done = false;
  Int number = 0;
};

Values read(const Row& r) {
  return {r[code], r[note], r[price], r[rate], r[pieces], r[day], r[at], r[done], r[number]};
}

void expect_same(const Values& got, const Values& expected, const std::string& where) {
  EXPECT_EQ(got.code, expected.code) << where;
  EXPECT_EQ(got.note, expected.note) << where;
  EXPECT_EQ(got.price.to_string(2), expected.price.to_string(2)) << where;
  EXPECT_EQ(got.rate.to_string(4), expected.rate.to_string(4)) << where;
  EXPECT_EQ(got.pieces.to_string(0), expected.pieces.to_string(0)) << where;
  EXPECT_EQ(got.day, expected.day) << where;
  EXPECT_EQ(got.at.iso(), expected.at.iso()) << where;
  EXPECT_EQ(got.done, expected.done) << where;
  EXPECT_EQ(got.number, expected.number) << where;
}
}  // namespace kinds

TEST_F(TablesTest, EveryKindOfFieldReadsBackAsItWasStored) {
  const std::string long_note = std::string(3000, 'x') + "\nřádek  ";
  const struct {
    kinds::Values given, stored;
  } cases[] = {
      {{"ab    ", "", Decimal::from_text("-12.345"), Decimal::from_text("0.00005"), Decimal::from_text("2.5"),
        Date::ymd(2024, 2, 29), DateTime(Date::ymd(2024, 3, 17), 8 * 3600 + 5 * 60 + 7), true,
        std::numeric_limits<Int>::max()},
       {"ab", "", Decimal::from_text("-12.35"), Decimal::from_text("0.0001"), Decimal(3), Date::ymd(2024, 2, 29),
        DateTime(Date::ymd(2024, 3, 17), 8 * 3600 + 5 * 60 + 7), true, std::numeric_limits<Int>::max()}},
      {{"  Kůňček", long_note, Decimal::from_text("-0.004"), Decimal::from_text("-1.23456"), Decimal::from_text("-2.5"),
        Date(), DateTime(), false, std::numeric_limits<Int>::min()},
       {"  Kůňč", std::string(3000, 'x') + "\nřádek", Decimal(), Decimal::from_text("-1.2346"), Decimal(-3), Date(),
        DateTime(), false, std::numeric_limits<Int>::min()}},
      {{"žžžžžž", " ", Decimal::from_text("99999999.995"), Decimal(), Decimal(), Date::ymd(1, 1, 1),
        DateTime(Date::ymd(2000, 1, 1), 0), false, 0},
       {"žžžžžž", "", Decimal::from_text("100000000.00"), Decimal(), Decimal(), Date::ymd(1, 1, 1),
        DateTime(Date::ymd(2000, 1, 1), 0), false, 0}},
  };
  Table& t = session->create(path("data/servis/kinds.dbf"), kinds::def);
  std::vector<Row> rows;
  for (const auto& c : cases) {
    Row r = t.append();
    t.set(r, kinds::code, c.given.code);
    t.set(r, kinds::note, c.given.note);
    t.set(r, kinds::price, c.given.price);
    t.set(r, kinds::rate, c.given.rate);
    t.set(r, kinds::pieces, c.given.pieces);
    t.set(r, kinds::day, c.given.day);
    t.set(r, kinds::at, c.given.at);
    t.set(r, kinds::done, c.given.done);
    t.set(r, kinds::number, c.given.number);
    rows.push_back(r);
  }
  ASSERT_TRUE(t.commit());
  std::size_t k = 0;
  for (const Row& r : t.all(kinds::ID)) {
    ASSERT_LT(k, std::size(cases));
    kinds::expect_same(kinds::read(r), cases[k].stored, "walk " + std::to_string(k));
    kinds::expect_same(kinds::read(t.stored(rows[k]).value()), cases[k].stored, "stored " + std::to_string(k));
    ++k;
  }
  EXPECT_EQ(k, std::size(cases));
  DataSession fresh(connections);
  k = 0;
  for (const Row& r : fresh.open(path("data/servis/kinds.dbf")).all(kinds::ID)) {
    ASSERT_LT(k, std::size(cases));
    kinds::expect_same(kinds::read(r), cases[k].stored, "fresh " + std::to_string(k));
    ++k;
  }
  EXPECT_EQ(k, std::size(cases));
}

// What another program stored in a column that is not of the field's kind, or null, reads as
// the field's empty value or as the text SQLite makes of it, and never fails the read.
TEST_F(TablesTest, ANullOrAValueOfAnotherKindReadsAsTheFieldsEmptyValueOrItsText) {
  Table& t = session->create(path("data/servis/kinds.dbf"), kinds::def);
  Row nulls = t.append();
  Row others = t.append();
  t.set(nulls, kinds::id, Int{1});
  t.set(others, kinds::id, Int{2});
  ASSERT_TRUE(t.commit());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(installation->database_file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "UPDATE \"data/servis/kinds\" SET code = NULL, note = NULL, price = NULL, rate = NULL, "
                         "pieces = NULL, day = NULL, at = NULL, done = NULL, number = NULL WHERE id = 1;"
                         "UPDATE \"data/servis/kinds\" SET code = 42, note = x'6869', price = 'abc', rate = 1.5, "
                         "pieces = 'many', day = 'not a date', at = 20240317, done = 'yes', number = 'ten' "
                         "WHERE id = 2",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  kinds::expect_same(kinds::read(t.stored(nulls).value()), {}, "null");
  kinds::expect_same(kinds::read(t.stored(others).value()),
                     {"42", "hi", Decimal(), Decimal::from_text("1.5"), Decimal(), Date(), DateTime(), false, 0},
                     "other kinds");
}

}  // namespace
}  // namespace dilna::testing
