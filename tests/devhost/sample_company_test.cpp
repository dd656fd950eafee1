/*
 * Checks the data that a new sample installation starts with: the stored tables lie at their home
 * paths, and their rows refer to one another correctly. The main chain starts at one order and
 * follows its keys to the vehicle, to both vehicles of the owner, and to the parts issued with
 * their warehouses.
 */
#include <gtest/gtest.h>

#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "schema/all.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

class SampleCompany : public ::testing::Test, protected testing::SampleInstallation {};

TEST_F(SampleCompany, EveryStoredTableIsAtItsHome) {
  for (const TableDef& table : schema::stored_tables)
    EXPECT_TRUE(session.exists(table_path(host.tc, table))) << suite_table_path(host.tc, table);
  // The name begins at the data folder and has no extension. The two cases cover a home under
  // data/servis and one under data/tc01.
  EXPECT_EQ(installation->table_name(table_path(host.tc, aozak::table)), "data/servis/zakazky/aozak");
  EXPECT_EQ(installation->table_name(table_path(host.tc, fi_hlav::table)), "data/tc01/nuvelw/nuvel/fi_hlav");
}

// The open order leads to its vehicle, its owner's vehicles, its texts, labour and parts.
TEST_F(SampleCompany, TheOpenOrderLeadsToItsVehicleAndItsParts) {
  Table& orders = session.open(table_path(host.tc, aozak::table));
  Table& vehicles = session.open(table_path(host.tc, vozid_ev::table));
  Table& movements = session.open(table_path(host.tc, skarty::table));
  Table& warehouses = session.open(table_path(host.tc, sklady::table));
  std::optional<Row> order = orders.first(aozak::CZAK, devhost::sample_order);
  ASSERT_TRUE(order);
  std::optional<Row> vehicle = vehicles.first(vozid_ev::V_ID, (*order)[aozak::v_id]);
  ASSERT_TRUE(vehicle);
  EXPECT_EQ((*vehicle)[vozid_ev::v_vin], (*order)[aozak::akaros]);
  EXPECT_EQ((*vehicle)[vozid_ev::v_z_id], (*order)[aozak::z_id]);
  EXPECT_EQ(vehicles.first(vozid_ev::V_SPZ, "2S1 4578")->value("v_id"), Value(devhost::sample_vehicle::octavia));
  EXPECT_EQ(vehicles.find(vozid_ev::V_Z_ID, (*order)[aozak::z_id]).all().size(), 2u);

  // Quantity times price comes out negative for parts that leave the warehouse: -4.5 x 289 =
  // -1300.5 and -1 x 342 = -342 make -1642.5.
  Decimal issued;
  for (const Row& m : movements.find(skarty::CZAK_A, devhost::sample_order)) {
    issued += m[skarty::spocet] * m[skarty::skcenac];
    EXPECT_TRUE(warehouses.first(sklady::SKLAD_ID, m[skarty::sklad_id])) << m[skarty::sklad_id];
  }
  EXPECT_EQ(issued, Decimal::from_text("-1642.5"));  // 4.5 l at 289 and one filter at 342
}

TEST_F(SampleCompany, TheDistributorLoginAndTheRecordCounterAreThere) {
  Table& suppliers = session.open(table_path(host.tc, skdoda::table));
  int with_login = 0;
  for (const Row& s : suppliers.all())
    if (s[skdoda::znacka_id] == brand::first_distributor && !s[skdoda::wwwlogin].empty()) ++with_login;
  EXPECT_EQ(with_login, 1);
  Table& counter = session.open(table_path(host.tc, zzcis::table));
  std::vector<Row> rows = counter.all().all();
  // The record counter is a table of exactly one row, so the size is asserted before rows[0] is
  // read.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][zzcis::lid], devhost::sample_last_record_id);
  Table& variants = session.open(table_path(host.tc, vzk::table));
  EXPECT_EQ(variants.all().all().size(), 3u);
}

}  // namespace
}  // namespace dilna
