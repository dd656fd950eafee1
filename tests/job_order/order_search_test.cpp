// Finding orders by an index key in the open orders and the archive.
#include <gtest/gtest.h>

#include "application/timing_trace.h"
#include "host/context.h"
#include "job_order/loading/order_search.h"
#include "job_order/state/order_state.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

class OrderSearch : public ::testing::Test {
 protected:
  OrderSearch() {
    open("ZA000001", "TMBJJ7NE5J0123456", 77);
    open("ZA000002", "", 78);  // a vehicle without a VIN must not match every search
    open("ZA000003", "TMBJJ7NE5J0999999", 77);
    archived("ZA000001", "TMBJJ7NE5J0123456", 77);  // both in the list and in the archive
    archived("ZA000000", "TMBJJ7NE5J0123456", 77);
    archived("ZB000009", "WVWZZZ1KZ8W000001", 90);
    shop.aozak->set_order("CZAK");
    shop.archive->set_order("");
    shop.session.select("vzk");
  }
  void open(const Text& czak, const Text& vin, Int v_id) {
    shop.order(czak).set(aozak::akaros, vin).set(aozak::v_id, v_id).store();
  }
  void archived(const Text& czak, const Text& vin, Int v_id) {
    Row row = shop.archive->append();
    shop.archive->set(row, aozak::czak, czak);
    shop.archive->set(row, aozak::akaros, vin);
    shop.archive->set(row, aozak::v_id, v_id);
  }
  static std::vector<std::pair<Text, std::string>> found(const objzakazky& result) {
    std::vector<std::pair<Text, std::string>> out;
    out.reserve(result.aZakazka.size());
    for (const FoundOrder& f : result.aZakazka) out.emplace_back(text_of(f.row.value("czak")), f.table);
    return out;
  }
  OrderWorkshop shop;
};

using Found = std::vector<std::pair<Text, std::string>>;

TEST_F(OrderSearch, EveryMatchOfBothTablesStandsOncePerOrder) {
  vyhledavac1 searcher(shop.session);
  const objzakazky result = searcher.najdizakazku(Value(Text("TMBJJ7NE5J0123456")), "AKAROS", 19);
  EXPECT_EQ(result.iPocetZakazek, 2);
  EXPECT_EQ(found(result), (Found{{"ZA000001", "AOZAK"}, {"ZA000000", "_AOZAK"}}));
  // The combined form carries its columns and the table's name, nothing else.
  EXPECT_EQ(text_of(result.aZakazka[1].row.value("alias")), "_AOZAK");
  EXPECT_TRUE(result.aZakazka[0].row.value("akaros").is_null());
}

TEST_F(OrderSearch, FlagsChooseTablesAndHowMuch) {
  struct Case {
    Value value;
    std::string tag;
    Int flags;
    Found expected;
  };
  const Case cases[] = {
      // The first match of the open orders, and no archived one when there was one.
      {Value(Int{77}), "V_ID", 3, {{"ZA000001", "aozak"}}},
      // The first archived match when no open order matched.
      {Value(Int{90}), "V_ID", 3, {{"ZB000009", "_aozak"}}},
      {Value(Int{77}), "V_ID", 0, {}},
      {Value(Int{90}), "V_ID", 17, {}},  // open orders only, every match
      {Value(Int{77}), "V_ID", 18, {{"ZA000001", "_AOZAK"}, {"ZA000000", "_AOZAK"}}},
      {Value(Int{78}), "V_ID", 18, {}},
      // A shorter text finds every key that begins with it, in the key's order.
      {Value(Text("TMBJJ7")), "AKAROS", 17, {{"ZA000001", "AOZAK"}, {"ZA000003", "AOZAK"}}},
      // A longer text finds the key it begins with; never the empty key.
      {Value(Text("ZA000002 and more")), "CZAK", 1, {{"ZA000002", "aozak"}}},
      {Value(Text("TMBJJ7NE5J0999999")), "AKAROS", 19, {{"ZA000003", "AOZAK"}}},
  };
  for (const Case& c : cases) {
    vyhledavac1 searcher(shop.session);
    const std::string alias = (c.flags & search_flag::every_match) ? "AOZAK" : "aozak";
    const std::string archive = (c.flags & search_flag::every_match) ? "_AOZAK" : "_aozak";
    const objzakazky result = searcher.najdizakazku(c.value, c.tag, c.flags, alias, archive);
    EXPECT_EQ(found(result), c.expected) << c.tag << " " << c.flags;
    EXPECT_EQ(result.iPocetZakazek, static_cast<Int>(c.expected.size()));
  }
  // The searches moved neither a table's order nor the selected alias.
  EXPECT_EQ(shop.aozak->order(), "CZAK");
  EXPECT_EQ(shop.archive->order(), "");
  EXPECT_EQ(shop.session.selected_alias(), "vzk");
}

TEST_F(OrderSearch, TheCurrentSearcherMarksItsStartAndEndInTheTimingTrace) {
  TimingTrace trace;
  shop.host.context.timing = &trace;
  shop.host.tc.program_folder = shop.host.folder.path();
  vyhledavac1 quiet(shop.host.context);
  quiet.najdizakazku(Value(Int{77}), "V_ID", 3);  // the trace is off
  EXPECT_TRUE(trace.gaCas.empty());
  trace.glZapisCasy = true;
  vyhledavac1 searcher(shop.host.context);
  EXPECT_EQ(searcher.najdizakazku(Value(Int{77}), "V_ID", 19).iPocetZakazek, 3);
  ASSERT_EQ(trace.gaCas.size(), 2u);
  EXPECT_EQ(trace.gaCas[0].second, "vyhledavac.NajdiZakazku - Začátek ");
  EXPECT_EQ(trace.gaCas[1].second, "vyhledavac.NajdiZakazku - Konec ");
  EXPECT_TRUE(std::filesystem::exists(shop.host.folder.path() / "casy.prg"));
  vyhledavac older(shop.session);  // the older searcher writes no marks
  older.najdizakazku(Value(Int{77}), "V_ID", 3);
  EXPECT_EQ(trace.gaCas.size(), 2u);
  shop.host.context.timing = nullptr;
}

TEST_F(OrderSearch, TheOlderSearcherGoesTableByTable) {
  vyhledavac searcher(shop.session);
  const objzakazky every = searcher.najdizakazku(Value(Int{77}), "V_ID", 19);
  EXPECT_EQ(found(every), (Found{{"ZA000001", "AOZAK"}, {"ZA000003", "AOZAK"}, {"ZA000000", "_AOZAK"}}));
  EXPECT_TRUE(every.aZakazka[0].row.value("alias").is_null());                     // whole rows, no alias column
  const objzakazky first = searcher.najdizakazku(Value(Text("ZA000003")), "", 3);  // the list's current tag
  EXPECT_EQ(found(first), (Found{{"ZA000003", "AOZAK"}}));
  EXPECT_THROW(searcher.najdizakazku(Value(Int{77}), "NO_TAG", 1), Error);
}

}  // namespace
}  // namespace dilna::testing
