// Reading an order's deposits anew for the bill: their sums, the bill's deposit lines, the
// foreign-currency deposits and the order's stored totals and tax bases.
#include <gtest/gtest.h>

#include "job_order/cuszakazka.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// One deposit as store writes it: the rate goes to the invoice row, the rest to the header, and
// the id and number to both. By default it is a tax document without a foreign-currency amount.
struct Deposit {
  Int id;
  Text number;
  Decimal base, vat, rate;
  Text tax = "D";
  Decimal in_currency = {};
};

// The fixture builds an order and a company folder of empty accounting tables. A test puts
// deposits there with store and then loads the order, which must read them back through the folder
// in cfn_tcdata.
class OrderDeposits : public ::testing::Test {
 protected:
  OrderDeposits() {
    shop.variant("Z", "A", "Servis");
    // The starting total of 1 matches no sum of deposits used here, so a total left alone can be
    // told from one written anew.
    shop.order("ZA000001").set(aozak::azaloha, Decimal(1)).store();
    const auto company = shop.host.folder.path() / "inst/company";
    shop.host.tc.cfn_tcdata = company.string() + "/";
    const auto folder = company / "nuvelw/nuvel";
    // The tables are closed after creation so that the read opens them itself. Only the headers
    // and rows are ever filled; the other four stay empty.
    for (const TableDef* def :
         {&fi_plat::table, &fi_polo::table, &afi_plat::table, &afi_polo::table, &fi_hlav::table, &fi_radky::table}) {
      shop.session.create(folder / std::string(def->name), *def);
      shop.session.close(def->name);
    }
    headers_path = folder / "fi_hlav";
    rows_path = folder / "fi_radky";
    shop.host.tc.ccurrency_symbol = "Kč";
  }
  // Calls add up: a second call appends to what the first stored. Both tables are committed and
  // closed under their short aliases, so nothing of the setup stays open during a load.
  void store(const std::vector<Deposit>& deposits) {
    Table& headers = shop.session.open(headers_path, {.alias = "h"});
    Table& rows = shop.session.open(rows_path, {.alias = "r"});
    for (const Deposit& d : deposits) {
      Row h = headers.append();
      headers.set(h, fi_hlav::id_fak, d.id);
      headers.set(h, fi_hlav::subsystem, Text("VYF"));
      headers.set(h, fi_hlav::typ_fak, Text("Z"));
      headers.set(h, fi_hlav::cis_fak, d.number);
      headers.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 2));
      headers.set(h, fi_hlav::cast_cel, d.base);
      headers.set(h, fi_hlav::cast_dane, d.vat);
      headers.set(h, fi_hlav::dan_udaj, d.tax);
      headers.set(h, fi_hlav::cast_kc_z, d.in_currency);
      Row r = rows.append();
      rows.set(r, fi_radky::id_fak, d.id);
      rows.set(r, fi_radky::subsystem, Text("VYF"));
      rows.set(r, fi_radky::cis_fak, d.number);
      // Only the invoice row names the order; the header is reached from it through the id and
      // number they share.
      rows.set(r, fi_radky::kalkul_vz, Text("ZA000001"));
      rows.set(r, fi_radky::dph_proc, d.rate);
    }
    headers.commit();
    rows.commit();
    shop.session.close("h");
    shop.session.close("r");
  }
  OrderWorkshop shop;
  std::filesystem::path headers_path, rows_path;
};

TEST_F(OrderDeposits, TheReadSumsListsAndStoresTheDeposits) {
  // The three cover a deposit at 21 %, one at 12 % with a foreign-currency amount, and one without
  // VAT. Their totals are 1210, 560 and 300, and only the first two add to the tax base, 1000 +
  // 500.
  store({{1, "ZV240001", Decimal(1000), Decimal(210), Decimal(21)},
         {2, "ZV240002", Decimal(500), Decimal(60), Decimal(12), "D", Decimal(22)},
         {3, "ZV240003", Decimal(300), Decimal(), Decimal(), "N"}});
  Table& lines = shop.session.create_cursor(rekapiza::table.name, rekapiza::table);
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001", Int{32});  // read the deposits anew
  const OrderHeader& h = order.s.order.header;
  EXPECT_FALSE(order.s.order.work.lNenactena_zaloha);
  EXPECT_EQ(h.zak_zaloha, Decimal(1210 + 560 + 300));
  EXPECT_EQ(h.zak_nedanova_zaloha, Decimal(300));
  EXPECT_EQ(h.zak_zakl_danove_zalohy, Decimal(1500));
  EXPECT_EQ(h.zak_zakl_danove_zalohy_1, Decimal(1000));
  EXPECT_EQ(h.zak_zakl_danove_zalohy_2, Decimal(500));  // the reduced rate
  ASSERT_TRUE(order.s.order.aZalohy_CM.has_value());
  // Only the second deposit has a foreign-currency amount, so the list holds one entry and not
  // three.
  EXPECT_EQ(order.s.order.aZalohy_CM->size(), 1U);

  std::vector<Text> texts;
  for (const Row& r : lines.all()) {
    EXPECT_EQ(r[rekapitu::kod], 10);
    texts.push_back(r[rekapitu::ctext]);
  }
  const Text& tax_total = texts.at(2);
  ASSERT_EQ(texts.size(), 6U);                              // heading, two lines per tax deposit, one for the other
  EXPECT_EQ(text::right(tax_total, 14), "     1210.00Kč");  // 12 wide, then the symbol

  // The totals are read again from aozak, because the load has to write them to the order's row
  // and not just keep them in the header.
  const Row stored = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
  EXPECT_EQ(stored[aozak::azaloha], Decimal(2070));
  EXPECT_EQ(stored[aozak::azakdanzal], Decimal(1500));
  EXPECT_EQ(stored[aozak::anedanzal], Decimal(300));
  // The bases per rate are stored as separate values of the order, found by record type, order id
  // and kind: 6 for the full rate, 7 for the reduced one. They are texts twelve wide with four
  // decimals.
  const auto base = [&](Int kind) {
    return (*shop.values->first(zak_values::RECTYPVAL, order.s.order.aozak_id, kind))[zak_values::zv_value];
  };
  EXPECT_EQ(base(6), "   1000,0000");  // with the host's decimal separator
  EXPECT_EQ(base(7), "    500,0000");
}

// What decides is the VAT amount: a tax document without VAT counts whole, in one line. A
// second read keeps only its own foreign-currency deposits.
TEST_F(OrderDeposits, ADepositWithoutVatCountsWholeWhateverItsDocumentSays) {
  store({{1, "ZV240001", Decimal(1000), Decimal(210), Decimal(21), "D", Decimal(40)},
         {2, "ZV240002", Decimal(400), Decimal(), Decimal(), "D"}});
  Table& lines = shop.session.create_cursor(rekapiza::table.name, rekapiza::table);
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001", Int{32});
  // There is no emptying between the two reads, so the bill's lines pile up to 2 x 4 = 8. The sums
  // and the foreign-currency list must start afresh all the same: 1210 + 400 = 1610, not 3220.
  order.naplneni(1, "ZA000001", Int{32});
  const OrderHeader& h = order.s.order.header;
  EXPECT_EQ(h.zak_zaloha, Decimal(1610));
  EXPECT_EQ(h.zak_nedanova_zaloha, Decimal(400));
  EXPECT_EQ(h.zak_zakl_danove_zalohy, Decimal(1000));
  EXPECT_EQ(h.zak_zakl_danove_zalohy_1, Decimal(1000));
  EXPECT_EQ(h.zak_zakl_danove_zalohy_2, Decimal());
  ASSERT_TRUE(order.s.order.aZalohy_CM.has_value());
  EXPECT_EQ(order.s.order.aZalohy_CM->size(), 1U);
  std::vector<Row> read;
  for (const Row& r : lines.all()) read.push_back(r);
  ASSERT_EQ(read.size(), 8U);  // per read: heading, two lines of the first, one of the second
  // Index 3 is the last line of the first read, the single line of the deposit without VAT. It
  // carries its own text and the whole 400.
  EXPECT_EQ(read[3][rekapitu::ctext], shop.host.texts.PS("QOR231"));
  EXPECT_EQ(read[3][rekapitu::ccena], Decimal(400));
}

// With aozak buffered the totals are committed on the order's row alone and unforced: another
// order's change that the host holds stays pending, and a total that another station stored
// meanwhile wins, this one staying pending for the host.
TEST_F(OrderDeposits, TheTotalsAreCommittedUnforcedOnTheOrdersRowAlone) {
  store({{1, "ZV240001", Decimal(1000), Decimal(210), Decimal(21)}});
  shop.order("ZA000002").store();
  // With buffering on, a change waits in the session until it is committed: stored shows what the
  // table holds, get shows the session's own view.
  shop.aozak->set_buffering(Buffering::table_optimistic);
  Row other = *shop.aozak->first(aozak::CZAK, Text("ZA000002"));
  shop.aozak->set(other, aozak::atachom, Text("2222"));
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001", Int{32});
  Row mine = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
  // The order's row was committed by the load itself; the test calls no commit on aozak.
  EXPECT_EQ(shop.aozak->stored(mine).value()[aozak::azaloha], Decimal(1210));
  ASSERT_TRUE(order.s.order.oZakazka.has_value());  // the loaded record holds what was written
  EXPECT_EQ((*order.s.order.oZakazka)[aozak::azaloha], Decimal(1210));
  // The two views differ for the other order, which proves that the commit did not take the whole
  // table along.
  EXPECT_EQ(shop.aozak->stored(other).value()[aozak::atachom], "");
  EXPECT_EQ(shop.aozak->get(other.recno()).value()[aozak::atachom], "2222");

  shop.aozak->set(mine, aozak::atachom, Text("5"));  // the host edits the order itself
  // A second session on the same connections plays the other station. It stores 999 while the
  // host's row has a change pending, so the next unforced commit meets a value that is no longer
  // the 1210 it knew.
  DataSession station(shop.connections);
  Table& theirs = station.open(shop.host.folder.path() / "inst/data/servis/zakazky/aozak", {.alias = "theirs"});
  Row their_row = *theirs.first(aozak::CZAK, Text("ZA000001"));
  theirs.set(their_row, aozak::azaloha, Decimal(999));
  // The new deposit of 100 + 21 raises the sum from 1210 to 1331, so the load has a changed total
  // to write.
  store({{2, "ZV240002", Decimal(100), Decimal(21), Decimal(21)}});
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001", Int{32});
  EXPECT_EQ(order.s.order.header.zak_zaloha, Decimal(1331));
  // After the conflict the table keeps the station's 999, while the session's row and the loaded
  // record both show 1331. The host's own edit is still there too, so the refused commit threw
  // nothing away.
  EXPECT_EQ(shop.aozak->stored(mine).value()[aozak::azaloha], Decimal(999));
  EXPECT_EQ(shop.aozak->get(mine.recno()).value()[aozak::azaloha], Decimal(1331));
  EXPECT_EQ((*order.s.order.oZakazka)[aozak::azaloha], Decimal(1331));
  EXPECT_EQ((*order.s.order.oZakazka)[aozak::atachom], "5");
  EXPECT_EQ(shop.aozak->stored(other).value()[aozak::atachom], "");
}

// The company folder is pointed at a place that does not exist before the order is loaded, so no
// deposit can be read.
TEST_F(OrderDeposits, AFailedReadLeavesTheStoredTotals) {
  shop.host.tc.cfn_tcdata = (shop.host.folder.path() / "inst/nowhere").string() + "/";
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001", Int{32});
  EXPECT_TRUE(order.s.order.work.lNenactena_zaloha);
  EXPECT_EQ(order.s.order.header.zak_zaloha, Decimal());
  // The header's sum is zero here, but a zero from a failed read must not overwrite the order's
  // total, which is still the fixture's 1.
  EXPECT_EQ((*shop.aozak->first(aozak::CZAK, Text("ZA000001")))[aozak::azaloha], Decimal(1));
}

}  // namespace
}  // namespace dilna::testing
