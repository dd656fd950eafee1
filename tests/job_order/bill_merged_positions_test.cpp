// Merging equal labour positions across origins: the parent's rows merge among themselves at
// the slot's prices, never with the order's own, and a linked row gives no line.
#include <gtest/gtest.h>

#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace b = rekapitu;

Decimal dec(const char* text) { return Decimal::from_text(text); }

class MergeAcrossOrigins : public ::testing::Test {
 protected:
  MergeAcrossOrigins() {
    shop.setting(zakazky::z_flags, Int{1});  // merge equal positions
    shop.taxable_order("ZA000004").store();
    shop.taxable_order("ZP000002").store();
  }
  // A flat-priced position of one hour.
  RowBuilder position(const Text& czak, Int id) {
    return std::move(shop.position(czak, "S1")
                         .set(a::id, id)
                         .set(a::bkods, Int{98})
                         .set(a::bvyx, dec("1"))
                         .set(a::bnh, dec("1"))
                         .set(a::bskut, dec("1"))
                         .set(a::bmj, "h")
                         .set(a::btext1, "Servis"));
  }
  std::vector<Row> lines_of_kind(Int kind) {
    std::vector<Row> lines;
    for (const Row& row : shop.bill_rows())
      if (row[b::kod] == 3 && row[b::nadpis] == 0 && row[b::bkods] == kind) lines.push_back(row);
    return lines;
  }
  void bill() {
    BillArguments arguments;
    arguments.tcCzak = "ZA000004";
    arguments.tcCzakR = "ZP000002";
    arguments.tcTypVRodici = "2";
    rekapitu_run(order, arguments);
  }

  BillWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(MergeAcrossOrigins, ParentsRowsMergeAtTheSlotsPricesApartFromTheOwn) {
  position("ZA000004", 40).set(a::kulcc, dec("1")).set(a::bkcnc, dec("300")).set(a::bscnc, dec("300")).store();
  for (Int id : {41, 42})
    position("ZP000002", id).set(a::kulc2, dec("0.5")).set(a::bkcn2, dec("1000")).set(a::bscn2, dec("1000")).store();
  // Shared with slot 3 as well: another share, so another line.
  position("ZP000002", 43)
      .set(a::kulc2, dec("0.5"))
      .set(a::kulc3, dec("0.25"))
      .set(a::bkcn2, dec("1000"))
      .set(a::bscn2, dec("1000"))
      .store();
  // Linked to another position: counted elsewhere, never a bill line.
  position("ZP000002", 44)
      .set(a::id1, Int{41})
      .set(a::kulc2, dec("0.5"))
      .set(a::bkcn2, dec("1000"))
      .set(a::bscn2, dec("1000"))
      .store();
  bill();
  const std::vector<Row> lines = lines_of_kind(98);
  ASSERT_EQ(lines.size(), 3u);
  // All code S1: the own line first, then the parent's in the order of their first rows.
  EXPECT_EQ(lines[0][b::id], 40);
  EXPECT_EQ(lines[0][b::ccena], dec("300"));
  EXPECT_EQ(lines[1][b::id], 41);
  EXPECT_EQ(lines[1][b::ccena], dec("1000"));  // (1000 + 1000) x 0.5
  EXPECT_EQ(lines[1][b::kulc], dec("0.5"));
  EXPECT_EQ(lines[2][b::id], 43);
  EXPECT_EQ(lines[2][b::ccena], dec("500"));
}

TEST_F(MergeAcrossOrigins, EqualManualSurchargesGiveOneLineWithTheirSum) {
  for (auto [id, price] : {std::pair{Int{51}, "100"}, std::pair{Int{52}, "50"}})
    position("ZA000004", id)
        .set(a::bkods, Int{97})
        .set(a::kulcc, dec("1"))
        .set(a::bscnc, dec(price))
        .set(a::bkcnc, dec(price))
        .store();
  bill();
  const std::vector<Row> lines = lines_of_kind(97);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][b::ccena], dec("150"));
  EXPECT_EQ(lines[0][b::id], 51);
}

}  // namespace
}  // namespace dilna::testing
