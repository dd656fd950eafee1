/*
 * Checks that copying a job order gives either a complete, numbered order or none, and that moving
 * rows into an archive happens whole or not at all. Two fixtures fill small tables through
 * SampleCompany, close them and then run the application's functions against them: OrderCopy for
 * the copy, its numbering and the list of other open orders, ArchiveMove for the two moves.
 * Outcomes come back as codes, messages and flags on app, and the stored rows are read back under
 * a separate alias. ScriptedSeries supplies the numbers, so a test loads them before it expects a
 * copy to succeed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "application/app_serw.h"
#include "application/archive_moves.h"
#include "application/order_copy.h"
#include "application/order_services.h"
#include "io/files.h"
#include "sample_company.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/workshop_admin.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// A series that answers the numbers it is given, then refuses.
class ScriptedSeries final : public NumberingService {
 public:
  // Taken from the front, one for each request; an empty queue makes the series refuse.
  std::deque<std::string> numbers;
  // Noted before the series raises or refuses, so an empty list proves that no number was
  // requested at all.
  std::vector<Int> asked;                    // the series ids asked for
  std::vector<const DataSession*> sessions;  // the data session of each numbering object
  bool raises = false;
  bool gives_no_object = false;  // the service answers null
  // The session is noted even when no object is given. The object returned keeps a reference to
  // this series, so the series has to outlive it.
  std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) override {
    sessions.push_back(&session);
    if (gives_no_object) return nullptr;
    struct Numbering final : DocumentNumbering {
      ScriptedSeries& s;
      explicit Numbering(ScriptedSeries& series) : s(series) {}
      void NoveCislo(Int, int, const Date&, NumberResult&) override {}
      // A result starting with 1 carries a number, one starting with 0 carries the reason for the
      // refusal in its last member.
      void CisloDokladu(Int series, int, NumberResult& result) override {
        s.asked.push_back(series);
        if (s.raises) throw Error(error_number::general, "numbering failed");
        if (s.numbers.empty()) {
          result = {0, "", "Řada je vyčerpána"};
          return;
        }
        result = {1, s.numbers.front(), ""};
        s.numbers.pop_front();
      }
      bool ulozcisla() override { return true; }
    };
    return std::make_unique<Numbering>(*this);
  }
};

// Starts each test with four orders, one variant, two texts of ZA000001 and an empty relation
// table, all closed again, so that a test alone decides which tables the caller holds open.
class OrderCopy : public SampleCompany {
 protected:
  OrderCopy() {
    host.tc.numbering = &series;
    Table& orders = emptied("servis/zakazky/aozak", aozak::table, "AOZAK");
    add_order(orders, "ZA000001", 1001, 501, {});
    add_order(orders, "ZA000002", 1001, 502, {});
    add_order(orders, "ZA000003", 1001, 501, Date::ymd(2024, 3, 1));  // invoiced: not open
    add_order(orders, "ZA000004", 1002, 501, {});
    Table& variants = emptied("servis/ciselnik/vzk", vzk::table, "VZK");
    // The variant is keyed by two separate letters, which the tests pass joined as "ZB". "ZX"
    // therefore finds nothing.
    Row v = variants.append();
    variants.set(v, vzk::dzk_id, "Z");
    variants.set(v, vzk::tzk_id, "B");
    // The series the number is asked from; the first test expects exactly this id in series.asked.
    variants.set(v, vzk::czk_id, 10);
    variants.set(v, vzk::tzk_tzk, 4);
    // Differs from the 1 that add_order puts in f_id, so a copy showing 77 can only have it from
    // the variant.
    variants.set(v, vzk::z_id, 77);
    Table& texts = emptied("servis/zakazky/aotext", aotext::table, "AOTEXT");
    // The copy has to keep this order of the texts, with the host's own line after them.
    for (const char* t : {"Výměna oleje", "Kontrola brzd"}) {
      Row r = texts.append();
      texts.set(r, aotext::czak, "ZA000001");
      texts.set(r, aotext::typ_textu, 1);
      texts.set(r, aotext::t_poloz, t);
    }
    emptied("servis/zakazky/zakvztah", zakvztah::table, "ZAKVZTAH");
    session.close_all();
  }

  // An empty date leaves the order open, a set one marks it as invoiced. The order number is two
  // letters and six digits, which is the form a copy's number must have too.
  static void add_order(Table& orders, const char* number, Int customer, Int vehicle, Date invoiced) {
    Row r = orders.append();
    orders.set(r, aozak::czak, number);
    orders.set(r, aozak::z_id, customer);
    orders.set(r, aozak::v_id, vehicle);
    orders.set(r, aozak::aspz, "2SC 4411");
    orders.set(r, aozak::adatfa, invoiced);
    orders.set(r, aozak::atachom, "128400");
    orders.set(r, aozak::f_id, 1);
  }

  // Reads a table through a second alias, so the position and buffering of a table the test holds
  // under its usual alias are not touched. The rows are collected before that alias is closed, and
  // callers use them afterwards.
  std::vector<Row> rows(const char* table, const char* alias) {
    Table& t = open(table, alias);
    std::vector<Row> all = t.all().all();
    session.close(alias);
    return all;
  }

  app_serw app{context()};
  ScriptedSeries series;
};

TEST_F(OrderCopy, MakesANumberedOrderWithItsTextsAndRelation) {
  series.numbers = {"000007"};
  // The null in third place means the context's own data session; a later test passes another one
  // there.
  std::optional<Record> copy = kopie_zakazky(
      app, context(), {Value("ZA000001"), Value("ZB"), nullptr, copy_flags::with_texts, copy_relation::audaweb, {}});
  ASSERT_TRUE(copy) << app.cErrorMessage;
  EXPECT_EQ(app.iErrorNo, copy_result::copied);
  // The variant's letters followed by the series' six digits: "ZB" and "000007".
  EXPECT_EQ((*copy)[aozak::czak], "ZB000007");
  // The two orders point at each other: czakl1 of the copy names the source, and czakl2 of the
  // source, checked below, names the copy.
  EXPECT_EQ((*copy)[aozak::czakl1], "ZA000001");
  EXPECT_EQ((*copy)[aozak::atachom], "128400");
  EXPECT_EQ((*copy)[aozak::f_id], 77);  // the variant names a company
  EXPECT_EQ((*copy)[aozak::tzk_tzk], 4);
  // add_order leaves this date unset, so the value is given by the copy and not taken from the
  // source.
  EXPECT_EQ((*copy)[aozak::adatpr], Date::ymd(2024, 3, 15));
  EXPECT_EQ(series.asked, (std::vector<Int>{10}));

  std::vector<std::string> numbers;
  for (const Row& r : rows("servis/zakazky/aozak", "look")) {
    numbers.push_back(r[aozak::czak]);
    // The list compared after the loop contains ZA000001, which proves that this branch was
    // reached.
    if (r[aozak::czak] == "ZA000001") {
      EXPECT_EQ(r[aozak::czakl2], "ZB000007");
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"ZA000001", "ZA000002", "ZA000003", "ZA000004", "ZB000007"}));
  std::vector<std::string> texts;
  for (const Row& r : rows("servis/zakazky/aotext", "look"))
    if (r[aotext::czak] == "ZB000007") texts.push_back(r[aotext::t_poloz]);
  EXPECT_EQ(texts, (std::vector<std::string>{"Výměna oleje", "Kontrola brzd", host.texts.PS("10610352")}));
  const std::vector<Row> relations = rows("servis/zakazky/zakvztah", "look");
  // Stops the test here on any other count, since the next lines index the first row.
  ASSERT_EQ(relations.size(), 1U);
  EXPECT_EQ(relations[0][zakvztah::czak2], "ZB000007");
  EXPECT_EQ(relations[0][zakvztah::id_vztah], copy_relation::audaweb);
}

TEST_F(OrderCopy, RefusalsLeaveNoOrderBehindAndTheCallersBuffering) {
  // One refused call: what is passed, what the series has to offer and the code expected in
  // app.iErrorNo.
  struct Case {
    Value source;
    Value variant;
    std::deque<std::string> numbers;
    int code;
  };
  // The first four cases have a good number waiting, so their refusal cannot come from the
  // numbering. In the last one "ZB" and "00009" would make seven characters instead of eight.
  const Case cases[] = {
      {Value(Int{5}), Value("ZB"), {"000009"}, copy_result::source_not_text},
      {Value("ZA000001"), Value(), {"000009"}, copy_result::variant_not_text},
      {Value("ZA999999"), Value("ZB"), {"000009"}, copy_result::source_not_found},
      {Value("ZA000001"), Value("ZX"), {"000009"}, copy_result::variant_not_found},
      {Value("ZA000001"), Value("ZB"), {}, copy_result::no_number},
      {Value("ZA000001"), Value("ZB"), {"00009"}, copy_result::no_number},  // five digits
  };
  for (const Case& c : cases) {
    series.numbers = c.numbers;
    Table& texts = open("servis/zakazky/aotext", "AOTEXT");
    // A setting the copy has to hand back on each way out; without it a refusal that forgot to
    // restore the buffering would pass unnoticed.
    texts.set_buffering(Buffering::table_optimistic);
    EXPECT_FALSE(kopie_zakazky(app, context(), {c.source, c.variant, nullptr, {}, copy_relation::silverdat, {}}));
    EXPECT_EQ(app.iErrorNo, c.code);
    EXPECT_EQ(texts.buffering(), Buffering::table_optimistic);
    // Frees the alias, since the next pass opens the table under it again.
    session.close("AOTEXT");
    EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
    // A relation was asked for in each case, so an empty table shows that none was written ahead
    // of the refusal.
    EXPECT_TRUE(rows("servis/zakazky/zakvztah", "look").empty());
  }
}

TEST_F(OrderCopy, ASourceTableWithoutACopiedFieldIsNotCopied) {
  // An orders table of an older layout, without the field of the user who created the order.
  std::vector<FieldInfo> older;
  // Keeps each field but one, so the missing field is the only difference from the current layout.
  for (const FieldInfo& f : aozak::fields)
    if (std::string_view(f.name) != aozak::uzi_id_zal.name) older.push_back(f);
  const TableDef older_layout{"aozak", older, aozak::tags, "aozak_id", home::job_orders};
  // Stored under another file name but opened as AOZAK, the alias under which the copy looks for
  // the orders.
  Table& orders = session.create(data("servis/zakazky/aozak_old"), older_layout, {.alias = "AOZAK"});
  add_order(orders, "ZA000001", 1001, 501, {});
  orders.commit(CommitMode::force);
  // A number is available, so the empty series.asked below means that the fields were checked
  // before the numbering.
  series.numbers = {"000009"};
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::source_not_read);
  EXPECT_EQ(app.cErrorMessage, host.texts.PS("10630468"));
  EXPECT_EQ(recorded_errors().back(), (std::pair<int, bool>{error_number::user_error, true}));
  EXPECT_EQ(orders.all().all().size(), 1U);  // nothing appended
  EXPECT_TRUE(series.asked.empty());         // and no number taken
}

TEST_F(OrderCopy, ARefusedCommitRollsTheRelationBack) {
  series.numbers = {"000009"};
  // Opened by the caller beforehand, to show at the end that the copy closes only what it opened
  // itself.
  Table& relations = open("servis/zakazky/zakvztah", "ZAKVZTAH");
  (void)relations;
  auto installation = Installation::containing(data("servis/zakazky/aozak"));
  // Only the orders refuse their commit. The relation belongs to the same copy, so it has to be
  // taken back although its own table has no fault.
  faults(*installation).fail_commit_of = "data/servis/zakazky/aozak";
  EXPECT_FALSE(
      kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, copy_relation::audaweb, {}}));
  // Lifted before the tables are read again, so the checks below run without the fault.
  faults(*installation).fail_commit_of.clear();
  EXPECT_EQ(app.iErrorNo, copy_result::not_stored);
  EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
  EXPECT_TRUE(rows("servis/zakazky/zakvztah", "look").empty());
  EXPECT_TRUE(session.is_open("ZAKVZTAH"));  // the caller's table stays open
}

TEST_F(OrderCopy, WorksInTheGivenDataSessionAndGivesTheCallersBack) {
  // A second session over the same connections, with its own open tables and aliases.
  DataSession other(connections);
  series.numbers = {"000008"};
  ASSERT_TRUE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), &other, {}, {}, {}}));
  EXPECT_EQ(series.sessions, (std::vector<const DataSession*>{&other}));  // numbered in the given session
  // The copy works in the other session, but the context must point at the caller's again
  // afterwards, here after success and below after a refusal.
  EXPECT_EQ(context().data, &session);
  EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 5U);

  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA999999"), Value("ZB"), &other, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::source_not_found);
  EXPECT_EQ(context().data, &session);
}

TEST_F(OrderCopy, ACallerHoldingChangesUnderTableBufferingGetsARefusalAndKeepsThem) {
  // A host order form keeps its tables buffered and asks for a copy before it saves: the copy
  // cannot switch the table's buffering without storing or dropping the form's changes, so it
  // refuses, records why, and leaves the form's tables as they were.
  struct Case {
    const char* table;
    const char* alias;
  };
  // Each table is held in turn while the other two are free, so the refusal has to work for each
  // of them alone.
  const Case cases[] = {
      {"servis/zakazky/aozak", "AOZAK"}, {"servis/zakazky/aotext", "AOTEXT"}, {"servis/zakazky/zakvztah", "ZAKVZTAH"}};
  for (const Case& c : cases) {
    series.numbers = {"000009"};
    // Set to the success code first, so that a refusal which left the code alone would be caught.
    app.iErrorNo = copy_result::copied;
    const std::size_t recorded_before = recorded_errors().size();
    Table& held = open(c.table, c.alias);
    held.set_buffering(Buffering::table_optimistic);
    // Makes the table changed, which is what stands in the way; buffering alone does not, as the
    // refusals test holds its texts buffered and gets past that point.
    held.append();  // the form's own new row, not saved yet
    std::optional<Record> copy;
    EXPECT_NO_THROW(copy = kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}))
        << c.alias;
    EXPECT_FALSE(copy) << c.alias;
    EXPECT_EQ(app.iErrorNo, copy_result::not_appended) << c.alias;
    EXPECT_EQ(app.cErrorMessage, host.texts.PS("10620292"));
    ASSERT_EQ(recorded_errors().size(), recorded_before + 1) << c.alias;
    EXPECT_EQ(recorded_errors().back(), (std::pair<int, bool>{error_number::general, true}));
    EXPECT_TRUE(held.changed()) << c.alias;  // the form's row is still pending
    EXPECT_EQ(held.buffering(), Buffering::table_optimistic);
    // The list is not cleared between passes, so this covers the earlier tables as well.
    EXPECT_TRUE(series.asked.empty());  // no number was taken
    // Drops the pending row, so that closing the table cannot store it and the count of four below
    // holds.
    held.revert();
    session.close(c.alias);
    EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
  }
}

TEST_F(OrderCopy, ATransactionThatCannotBeginLeavesTheNewRowOutOfTheCallersOrders) {
  // The host's order form holds the orders under table buffering, inside a transaction of its
  // own that a full disk has aborted: the copy's transaction cannot begin (as when another
  // station holds the tables' gate past the wait). The new row goes with the failed copy and
  // is never left in the form's buffer for its next save.
  series.numbers = {"000009"};
  Table& held = open("servis/zakazky/aozak", "AOZAK");
  held.set_buffering(Buffering::table_optimistic);
  auto installation = Installation::containing(data("servis/zakazky/aozak"));
  // Begins the form's own transaction, which the failing commit below turns into an aborted one.
  connections.begin();
  faults(*installation).full_disk_at_write = true;
  Row unsaved = held.append();
  held.set(unsaved, aozak::czak, Text("ZA999998"));
  EXPECT_FALSE(held.commit());
  // The rest of the test depends on this state; without an aborted transaction the copy could
  // begin its own and succeed.
  ASSERT_TRUE(connections.aborted());
  // Clears the form's changes. A row still pending would be refused earlier, with not_appended,
  // and the failing begin would never be reached.
  held.revert();
  app.iErrorNo = copy_result::texts_not_copied;  // an earlier copy's result
  const std::size_t recorded_before = recorded_errors().size();
  std::optional<Record> copy;
  EXPECT_NO_THROW(copy = kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_FALSE(copy);
  EXPECT_EQ(app.iErrorNo, copy_result::not_stored);
  EXPECT_EQ(app.cErrorMessage, host.texts.PS("10610350"));
  EXPECT_EQ(recorded_errors().size(), recorded_before + 1);
  // The new row was already appended to this buffer when the transaction failed, so the copy has
  // to remove it itself.
  EXPECT_FALSE(held.changed());
  EXPECT_EQ(held.buffering(), Buffering::table_optimistic);
  EXPECT_EQ(held.current()[aozak::czak], "ZA000001");  // back on the source
  // Ends the form's aborted transaction before the stored orders are read.
  connections.rollback();
  EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
}

TEST_F(OrderCopy, EachCheckIsRecordedAsTheUserErrorWithItsOwnLine) {
  // Another station holds the variants for itself: the copy's table does not open.
  DataSession station(connections);
  // Exclusive use by another session is enough for table_not_opened, even over shared connections.
  station.open(data("servis/ciselnik/vzk"), {.alias = "VZK", .exclusive = true});
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::table_not_opened);
  // Has to be released, or the two checks below would also end at the table that does not open.
  station.close("VZK");
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA999999"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::source_not_found);
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZX"), nullptr, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::variant_not_found);

  const auto entries = host.errors.entries();
  ASSERT_EQ(entries.size(), 3U);
  std::set<int> lines;
  for (const auto& e : entries) {
    EXPECT_EQ(e.number, error_number::user_error);
    EXPECT_FALSE(e.dialog);
    lines.insert(e.line);
  }
  // A set drops duplicates: two checks reporting the same line would leave fewer than three.
  EXPECT_EQ(lines.size(), 3U);  // three checks, three lines
  EXPECT_NE(entries[0].message.find(host.texts.PS("10610346")), std::string::npos);
}

TEST_F(OrderCopy, TheCallersOrderOfTheOrdersStaysAsItWas) {
  series.numbers = {"000007", "000008"};
  Table& orders = open("servis/zakazky/aozak", "AOZAK");
  // No order is selected. The copy may choose one to find its source, but has to put the empty one
  // back after success and after a refusal.
  orders.set_order("");
  ASSERT_TRUE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(orders.order(), "");
  EXPECT_EQ(orders.current()[aozak::czak], "ZB000007");  // standing on the new order
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA999999"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(orders.order(), "");
}

TEST_F(OrderCopy, ANumberingServiceWithoutANumberingObjectRefusesTheCopyAndIsRecorded) {
  // The service is there but hands out nothing, which differs from a series that has run out: here
  // an error is recorded as a missing class.
  series.gives_no_object = true;
  std::optional<Record> copy;
  EXPECT_NO_THROW(copy = kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_FALSE(copy);
  EXPECT_EQ(app.iErrorNo, copy_result::no_number);
  ASSERT_FALSE(recorded_errors().empty());
  EXPECT_EQ(recorded_errors().front(), (std::pair<int, bool>{error_number::class_missing, true}));
  EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
}

TEST_F(OrderCopy, ANumberingServiceThatFailsRefusesTheCopyAndIsRecorded) {
  // The error is thrown in the middle of the numbering. It must end there as a refusal with a
  // record, and not reach the caller of the copy.
  series.raises = true;
  EXPECT_FALSE(kopie_zakazky(app, context(), {Value("ZA000001"), Value("ZB"), nullptr, {}, {}, {}}));
  EXPECT_EQ(app.iErrorNo, copy_result::no_number);
  EXPECT_EQ(app.cErrorMessage, host.texts.PS("10620399"));
  ASSERT_FALSE(recorded_errors().empty());
  EXPECT_EQ(recorded_errors().front(), (std::pair<int, bool>{error_number::general, true}));
  EXPECT_EQ(rows("servis/zakazky/aozak", "look").size(), 4U);
}

TEST_F(OrderCopy, NumberingSkipsUsedNumbersAndStopsAtTheEndOfTheSeries) {
  Table& orders = open("servis/zakazky/aozak", "AOZAK");
  // Takes the last six-digit number, so that offering "999999" below meets a used number with none
  // after it.
  add_order(orders, "ZA999999", 1003, 0, {});
  std::string message;
  series.numbers = {"000002", "000004", "000005"};  // the first two are used
  // ZA000002 and ZA000004 exist from the fixture, so two numbers are passed over and ZA000005 is
  // the first free one.
  EXPECT_EQ(nove_cislo_zakazky(context(), orders, "Z", "A", 10, message), "ZA000005");
  series.numbers = {"999999"};
  // A refusal gives eight blanks, the width of an order number, and not an empty string.
  EXPECT_EQ(nove_cislo_zakazky(context(), orders, "Z", "A", 10, message), "        ");
  EXPECT_EQ(message, host.texts.PS("1061361") + "\n");
  // Five digits are a wrong form and not a used number, hence another message, without the line
  // break.
  series.numbers = {"12345"};
  EXPECT_EQ(nove_cislo_zakazky(context(), orders, "Z", "A", 10, message), "        ");
  EXPECT_EQ(message, host.texts.PS("1061362"));
}

TEST_F(OrderCopy, OtherOpenOrdersOfTheCustomerAndTheVehicle) {
  Table& orders = open("servis/zakazky/aozak", "AOZAK");
  const std::string key = customer_vehicle_key(1001, 501);
  const std::string c = host.texts.PS("1061515");
  const std::string v = host.texts.PS("1061516");
  // Customer 1001 has orders 1, 2 and 3, vehicle 501 has 1, 3 and 4. Leaving out the order asked
  // about and the invoiced ZA000003 gives one line in each part.
  EXPECT_EQ(KONTROLA_ZAKAZEK(context(), orders, key, Value("ZA000001")),
            c + "\r\n • ZA000002\r\n\r\n" + v + "\r\n • ZA000004\r\n\r\n");
  // Vehicle 0 stands for none: its heading and list are missing altogether.
  EXPECT_EQ(KONTROLA_ZAKAZEK(context(), orders, customer_vehicle_key(1001, 0), Value("ZA000001")),
            c + "\r\n • ZA000002\r\n\r\n");
  // Sixteen open orders, ZC000010 to ZC000025. The list stops after fifteen, at ZC000024, and a
  // closing text takes the place of the rest.
  for (int i = 10; i < 26; ++i) add_order(orders, ("ZC0000" + std::to_string(i)).c_str(), 1009, 0, {});
  const std::string listed = kontrola_zakazek(context(), customer_vehicle_key(1009, 0), Value());
  EXPECT_NE(listed.find(" • ZC000024\r\n\r\n" + host.texts.PS("10633273") + "\r\n"), std::string::npos);
  EXPECT_EQ(listed.find("ZC000025"), std::string::npos);
}

// ---- Archive moves.

// What the two moves differ in: their tables, their marker and what the archive holds after.
struct MoveKind {
  const char* name;
  // Both moves have the same parameters, so one set of tests can drive either through this
  // pointer.
  void (*move)(app_serw&, Context&, const std::string&, const std::string&, const std::string&, ProgressMessage&);
  // The bare name is handed to the move, while the two paths below are for the tests' own reading.
  const char* table;
  const char* archive;
  const char* working;
  const char* marker;
  std::vector<std::string> archive_before, working_before, archive_after;
};

const MoveKind job_orders{"job orders",
                          _plarchiv,
                          "aozak",
                          "servis/zakazk_a/aozak",
                          "servis/zakazky/aozak",
                          "Archiv_7.txt",
                          {"ZA000001"},
                          {"ZA000002", "ZA000003", "ZA000004"},
                          {"ZA000001", "ZA000002", "ZA000003", "ZA000004"}};
// A stock move replaces what the archive held.
const MoveKind stock{"stock",
                     _plsarchiv,
                     "skarty",
                     "sklad_a/skarty",
                     "sklady/skarty",
                     "Archiv_s7.txt",
                     {"ZA000001"},
                     {"ZA000002", "ZA000003", "ZA000004"},
                     {"ZA000002", "ZA000003", "ZA000004"}};

// Prepares both kinds for each test, so a test can run either move or both in turn.
class ArchiveMove : public SampleCompany {
 protected:
  ArchiveMove() {
    fill(job_orders, aozak::table);
    fill(stock, skarty::table);
  }

  // The archive and the working table of a kind, the working one with a deleted row too.
  void fill(const MoveKind& kind, const TableDef& def) {
    // The same alias serves for both tables, which is why it is closed at the end of each pass.
    for (const bool archive : {true, false}) {
      Table& t = emptied(archive ? kind.archive : kind.working, def, "make");
      for (const std::string& number : archive ? kind.archive_before : kind.working_before) {
        Row r = t.append();
        // The field aozak::czak marks the rows of the stock tables too, so numbers() can read
        // either kind.
        t.set(r, aozak::czak, number);
      }
      if (!archive) {
        // Must not arrive in the archive, yet it counts in the progress: three live rows and this
        // one make four.
        Row gone = t.append();
        t.set(gone, aozak::czak, "ZA000009");
        t.remove(gone);
      }
      session.close("make");
    }
  }
  // The id "7" becomes part of the marker's name, as in Archiv_7.txt and Archiv_s7.txt.
  void move(const MoveKind& kind) { kind.move(app, context(), "7", kind.table, "zakázky", progress); }

  std::vector<std::string> numbers(const char* path) {
    Table& t = open(path, "look");
    std::vector<std::string> n;
    for (const Row& r : t.all().all()) n.push_back(r[aozak::czak]);
    session.close("look");
    return n;
  }
  std::string marker(const char* name) const { return (layout.root / "System/106/Service" / name).string(); }
  app_serw app{context()};
  ProgressMessage progress;
};

TEST_F(ArchiveMove, MovesEveryLiveRowOnceAndMarksIt) {
  move(job_orders);
  EXPECT_TRUE(app._archivyall);
  EXPECT_EQ(numbers(job_orders.archive), job_orders.archive_after);
  EXPECT_TRUE(numbers(job_orders.working).empty());
  EXPECT_TRUE(io::exists(marker("Archiv_7.txt")));
  // The share counts the deleted row too: the fourth row starts at 75 %.
  EXPECT_EQ(progress.cmessage, host.texts.PS("10610357") + "zakázky  ....   75%  " + std::string(37, '|'));
  // A second move with the same id does nothing.
  Table& working = open(job_orders.working, "w");
  Row r = working.append();
  working.set(r, aozak::czak, "ZA000010");
  session.close("w");
  // The marker from the first move is what stops this one, so the new row stays in the working
  // table.
  move(job_orders);
  EXPECT_EQ(numbers(job_orders.working), (std::vector<std::string>{"ZA000010"}));
}

TEST_F(ArchiveMove, AMoveThatFailsAtAnyStepChangesNothingAndRunsAgain) {
  auto installation = Installation::containing(data("servis/zakazky/aozak"));
  // Separate connections make this session act as another station, whose open tables block the
  // move.
  Connections others;
  DataSession station{others};
  const std::filesystem::path service = layout.root / "System/106/Service";
  for (const MoveKind* kind : {&job_orders, &stock}) {
    // One way to make the move fail; arrange sets it up just before the move runs.
    struct Step {
      const char* what;
      std::function<void()> arrange;
    };
    const Step steps[] = {
        {"archive in use", [&] { station.open(data(kind->archive), {.alias = "a"}); }},
        {"working table in use", [&] { station.open(data(kind->working), {.alias = "w"}); }},
        {"archive refused", [&] { faults(*installation).fail_commit_of = std::string("data/") + kind->archive; }},
        {"working table refused", [&] { faults(*installation).fail_commit_of = std::string("data/") + kind->working; }},
        {"disk full at commit", [&] { faults(*installation).full_disk_at_commit = true; }},
        // A folder where nobody may create a file, root included.
        {"marker not written",
         [&] {
           std::filesystem::remove_all(service);
           std::filesystem::create_directories(service.parent_path());
           std::filesystem::create_directory_symlink("/proc", service);
         }},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(kind->name) + ": " + step.what);
      // Set to true each time, so the false expected below must come from the move itself.
      app._archivyall = true;
      step.arrange();
      move(*kind);
      // The obstacles are taken away before the checks, which open the same tables and would meet
      // them too.
      station.close_all();
      faults(*installation) = {};
      // Leaves no service folder behind. The successful move after the last step therefore needs
      // the folder made again for its marker.
      if (std::filesystem::is_symlink(service)) std::filesystem::remove(service);
      EXPECT_FALSE(app._archivyall);
      EXPECT_FALSE(io::exists(marker(kind->marker)));
      EXPECT_EQ(numbers(kind->archive), kind->archive_before);
      EXPECT_EQ(numbers(kind->working), kind->working_before);
      // A failed move has to close what it opened, or the next step would meet its own leftovers.
      EXPECT_TRUE(session.aliases().empty());
    }
    SCOPED_TRACE(kind->name);
    app._archivyall = true;
    // Runs on the same tables after all the failures; it succeeds only if none of them left a
    // marker, a lock or a half-moved row.
    move(*kind);
    EXPECT_TRUE(app._archivyall);
    EXPECT_TRUE(io::exists(marker(kind->marker)));
    EXPECT_EQ(numbers(kind->archive), kind->archive_after);
    EXPECT_TRUE(numbers(kind->working).empty());
  }
}

}  // namespace
}  // namespace dilna::testing
