// Document rows of a closing bill, worked out by hand: labour per mechanic share and whole,
// issued material and free issue, deposits in both signs and currencies, surcharge, rounding,
// exchange difference and contract price, compared cell by cell to the haléř.
#include <gtest/gtest.h>

#include "base/error.h"
#include "job_order/bill/bill_common.h"
#include "job_order/cuszakazka.h"
#include "job_order/lines/document_rows.h"
#include "schema/line_sources.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "schema/warehouses.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace k = skarty;

Decimal dec(const char* text) { return Decimal::from_text(text); }

// A taxable domestic order ZA000001 at 21 % and 12 %, with its vehicle, and three fresh documents.
class DocumentLines : public ::testing::Test {
 protected:
  DocumentLines() {
    JobOrderState& s = order.s;
    s.order.czak = "ZA000001";
    s.order.header.zak_danova = 1;
    s.order.header.zak_danova_do_ucta = 1;
    s.order.header.zak_typ = 1;
    // Each rate is held twice, in the array by class and in a field of its own. A test that
    // changes a rate must write both, or the two disagree.
    s.order.vat.sazba_dph[1] = s.order.vat.sazba_dph1 = Decimal(21);
    s.order.vat.sazba_dph[2] = s.order.vat.sazba_dph2 = Decimal(12);
    s.order.vat.sazba_dph[5] = s.order.vat.sazba_dph5 = Decimal(10);
    s.order.vehicle.v_vin = "VIN123";
    s.order.vehicle.v_spz = "1A2 3456";
    run.tcCzak = "ZA000001";
    // Labour goes out as one row per position until a test turns the split by mechanic on.
    run.plRozpisMech = false;
    movements = &shop.session.create_cursor("c_skarty", c_skarty::table);
    run.settings = read_bill_settings(shop.host.context);
  }

  // A general setting, as the next run reads it at its start.
  void setting(const Field<Int>& field, Int value) {
    shop.setting(field, value);
    // The run works from settings read earlier, so a value stored in the table alone would not
    // reach the code under test; they are read again here.
    run.settings = read_bill_settings(shop.host.context);
  }

  // The rate is the CZK price of `unit` units of the currency, not of one. With "6" and 100, an
  // amount of 1000 is worth 1000 x 6 / 100 = 60 CZK.
  void foreign(const char* rate, Int unit) {
    order.s.currency.me_cizi = true;
    order.s.currency.me_kod = "EUR";
    order.s.currency.me_kurz = dec(rate);
    order.s.currency.me_jedn = Decimal(unit);
  }

  // The quantity has the sign of the stock movement: an issue is negative, a return positive. The
  // `q` handed to write_movement_rows has the opposite sign, so an issue of "-3" goes with q = 3.
  // The fixed price of 80 is the purchase price per unit.
  Row movement(Int id, Int warehouse, const char* quantity, Int vat_type = 1) {
    Row row = movements->append();
    movements->set(row, k::czak, "ZA000001");
    movements->set(row, k::id, id);
    movements->set(row, k::sklad_id, warehouse);
    movements->set(row, k::poloz_id, Int{500});
    movements->set(row, k::sjkpov, "P-77");
    movements->set(row, k::snazev, "Filtr");
    movements->set(row, k::sjedno, "ks");
    movements->set(row, k::spocet, dec(quantity));
    movements->set(row, k::scena, dec("80"));
    movements->set(row, k::typdph, vat_type);
    movements->set(row, k::bmech, Int{7});
    movements->set(row, k::cvyd, "V1");
    movements->set(row, k::c_dokl, "VD-9");
    return row;
  }

  void deposits(std::vector<DepositEntry> entries) {
    // The count must be taken before the entries are moved away on the next line, as the vector
    // may no longer hold them afterwards.
    order.oZal->pocet_zaloh = static_cast<Int>(entries.size());
    order.oZal->pVysledek = std::move(entries);
  }
  // Builds a taxable deposit belonging to the fixture's order. The gross part is the sum of base
  // and VAT, so a test that alters either one afterwards has to correct the gross itself. The
  // foreign-currency amount, rate and unit stay at their defaults, which makes it a CZK deposit.
  static DepositEntry deposit(Int id, const char* base, const char* vat, const char* rate) {
    DepositEntry d;
    d.dat_vys = Date::ymd(2024, 3, 1);
    d.cis_dok = "ZF" + std::to_string(id);
    d.id_dok = id;
    d.cast_zakl = dec(base);
    d.cast_dane = dec(vat);
    d.cast_sdph = d.cast_zakl + d.cast_dane;
    d.subsystem = "VYF";
    d.kalkul_vz = "ZA000001";
    d.dan_udaj = "D";
    d.dph_proc = dec(rate);
    return d;
  }

  // These return the live vectors. A reference to a row is good only until the next row is
  // written, because growth may move the elements; take it after the last write, as the tests
  // below do.
  const std::vector<InvoiceLine>& invoice() const { return invoice_state._polozky; }
  const std::vector<CashLine>& cash() const { return cash_state._polozky; }
  const std::vector<InvoiceLine>& internal() const { return internal_state._polozky; }

  // The order of these members matters. The order takes its context from the workshop, the
  // documents are tied to the three states, and the line run to the order, the run and the
  // documents, so each must be declared after what it uses. Tests change the sign or the order
  // after construction and expect the rows to follow, so the line run has to see the same objects,
  // not copies.
  BillWorkshop shop;
  cuszakazka order{shop.host.context};
  BillRun run;
  InvoiceState invoice_state;
  CashState cash_state;
  InternalState internal_state;
  RunDocuments documents{invoice_state, cash_state, internal_state};
  LineRun lines{order, run, documents};
  Table* movements = nullptr;
};

// ---- Labour.

Row half_shared_position(BillWorkshop& shop, const char* discount) {
  // The 4 units are split into 3 for mechanic 7 in the first slot and 1 for mechanic 9 in the
  // third. The second slot is left empty on purpose of the split: it must give no row. The
  // discount stored here has to match the lnSleva the test passes.
  return shop.position("ZA000001", "A100")
      .set(a::id, Int{11})
      .set(a::btext1, "Výměna")
      .set(a::btext2, "oleje")
      .set(a::bmj, "h")
      .set(a::bskut, dec("4"))
      .set(a::bskut1, dec("3"))
      .set(a::bskut3, dec("1"))
      .set(a::bcmech1, Int{7})
      .set(a::bcmech3, Int{9})
      .set(a::bslevc, dec(discount))
      .store();
}

TEST_F(DocumentLines, LabourHalfSharedPerUnitAndNegative) {
  // 4 units at 1000, half billed here: quantity 2 at 1000; cash 2000.00.
  const Row position = half_shared_position(shop, "0");
  // lnKulance is the share of the position billed on this document, so 4 units x 0.5 leave a
  // quantity of 2.
  PositionPrices prices{.lnHods = dec("1000"), .lnKulance = dec("0.5")};
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);
  // A negative bill of labour needs three values turned together: the sign of the run, the share,
  // and liKladneZaporne in the prices.
  run.sign = -1;
  prices.lnKulance = dec("-0.5");
  prices.liKladneZaporne = -1;
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);

  ASSERT_EQ(invoice().size(), 2u);
  ASSERT_EQ(cash().size(), 2u);
  ASSERT_EQ(internal().size(), 2u);
  const InvoiceLine& row = invoice()[0];
  EXPECT_EQ(row.kind, LineKind::item);
  EXPECT_EQ(row.name, "A100 Výměna oleje");
  EXPECT_EQ(row.unit, "h");
  EXPECT_EQ(row.quantity, dec("2"));
  EXPECT_EQ(row.unit_price, dec("1000"));
  EXPECT_EQ(row.vat_rate, dec("21"));
  EXPECT_EQ(row.plant, "1");
  EXPECT_EQ(row.job_order, "ZA000001");
  EXPECT_EQ(row.costing_order, "ZA000001");
  EXPECT_EQ(row.kind_code, item_kind::labour);
  // The unsplit row names the mechanic of the first slot, although mechanic 9 has a part in the
  // work.
  EXPECT_EQ(row.mechanic, 7);
  EXPECT_EQ(row.purchase_price, dec("0"));
  EXPECT_EQ(row.non_tax, false);
  EXPECT_FALSE(row.warehouse);
  EXPECT_FALSE(row.currency_amount);
  EXPECT_EQ(row.kod_poloz, "A100");
  EXPECT_EQ(row.id_skl_pol, 11);
  EXPECT_EQ(row.object->polozka_bezdph, dec("2000"));
  // For labour the row object holds the quantity after the share, 4 x 0.5 = 2. Material differs:
  // its object keeps the whole issued quantity.
  EXPECT_EQ(row.object->polozka_mnozstvi, dec("2"));
  EXPECT_EQ(cash()[0].amount, dec("2000.00"));
  EXPECT_EQ(cash()[0].vin, "VIN123");
  EXPECT_EQ(cash()[0].kod_poloz, "A100");
  EXPECT_EQ(internal()[0].unit_price, row.unit_price);
  EXPECT_EQ(internal()[0].sleva, row.sleva);

  // The minus is carried by the quantity alone and the unit price stays positive: -2 x 1000 =
  // -2000. With both negative the row would add to the bill.
  EXPECT_EQ(invoice()[1].quantity, dec("-2"));
  EXPECT_EQ(invoice()[1].unit_price, dec("1000"));
  EXPECT_EQ(cash()[1].amount, dec("-2000.00"));
  EXPECT_EQ(run.liPocetVyfa, 2);
}

TEST_F(DocumentLines, LabourDiscountedGoesAsOneUnitAndByMechanic) {
  // 10 % off: one unit of 4 x 0.5 x 900 = 1800; by mechanic: shares 1 and 3 only.
  const Row position = half_shared_position(shop, "10");
  const PositionPrices prices{.lnSleva = dec("10"), .lnHods = dec("1000"), .lnKulance = dec("0.5")};
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);
  run.plRozpisMech = true;
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);

  // One row from the first call and two from the second, one for each filled mechanic slot.
  ASSERT_EQ(invoice().size(), 3u);
  EXPECT_EQ(invoice()[0].quantity, dec("1"));
  EXPECT_EQ(invoice()[0].unit_price, dec("1800"));
  // The percentage is carried along for the record; the price already contains it. 4 x 0.5 x 1000
  // = 2000, less 10 % is 1800, so taking it off again would count it twice.
  EXPECT_EQ(invoice()[0].sleva, dec("10"));
  EXPECT_EQ(cash()[0].amount, dec("1800.00"));
  // Mechanic 7: 3 x 0.5 x 900 = 1350; mechanic 9: 1 x 0.5 x 900 = 450.
  EXPECT_EQ(invoice()[1].mechanic, 7);
  EXPECT_EQ(invoice()[1].unit_price, dec("1350"));
  EXPECT_EQ(invoice()[2].mechanic, 9);
  // The split must add up to the unsplit row: 1350 + 450 = 1800.
  EXPECT_EQ(invoice()[2].unit_price, dec("450"));
  EXPECT_EQ(cash()[2].amount, dec("450.00"));
}

TEST_F(DocumentLines, SubcontractingCarriesSharedSignedPurchasePrice) {
  // Category 95, 2 units, end price 3000, purchase 2400, supplier invoice DF-1.
  const Row position = shop.position("ZA000001", "K1")
                           .set(a::id, Int{12})
                           .set(a::bkods, Int{95})
                           .set(a::bvyx, dec("2"))
                           .set(a::bskut, dec("2"))
                           .set(a::bmcn, dec("2400"))
                           .set(a::btext3, "DF-1")
                           .store();
  // lnBkcnplat is the price of the whole position, not of one unit, so the invoice shows 3000 / 2
  // = 1500 per unit.
  PositionPrices prices{.lnBkcnplat = dec("3000"),
                        .lnBvyx = dec("2"),
                        .lnKulance = dec("1"),
                        .liCisloOperace = item_kind::own_subcontracting};
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);
  // Half of it in a negative bill: the cash purchase total is -1200, not the whole 2400.
  run.sign = -1;
  prices.lnKulance = dec("-0.5");
  prices.liKladneZaporne = -1;
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);

  EXPECT_EQ(invoice()[0].quantity, dec("2"));
  EXPECT_EQ(invoice()[0].unit_price, dec("1500"));
  // The invoice holds the purchase price per unit, 2400 / 2 = 1200, while the cash row below holds
  // the total of 2400. The two columns cannot be compared directly.
  EXPECT_EQ(invoice()[0].purchase_price, dec("1200"));
  EXPECT_EQ(invoice()[0].issue_slip, "DF-1");
  EXPECT_EQ(invoice()[0].exter_dok, "DF-1");
  EXPECT_EQ(invoice()[0].kind_code, item_kind::own_subcontracting);
  EXPECT_EQ(invoice()[0].object->kategorie_prace, 95);
  EXPECT_EQ(cash()[0].amount, dec("3000.00"));
  EXPECT_EQ(cash()[0].purchase_total, dec("2400"));
  EXPECT_EQ(cash()[1].amount, dec("-1500.00"));
  // The purchase total takes both the share and the sign: 2400 x -0.5 = -1200.
  EXPECT_EQ(cash()[1].purchase_total, dec("-1200"));
  // Only the product is checked, 3000 x -0.5 = -1500, so this does not fix how the share is
  // divided between quantity and unit price.
  EXPECT_EQ(*invoice()[1].quantity * *invoice()[1].unit_price, dec("-1500"));
}

TEST_F(DocumentLines, ForeignCurrencyColumnsAndSlovakForm) {
  // 2000 at 25 CZK per EUR with 21 %: 2000 / 25 x 1.21 = 96.8 EUR; VAT 420 CZK.
  foreign("25", 1);
  shop.host.tc.iNarodSpec = national_variant::slovak;
  const Row position = shop.position("ZA000001", "A1").set(a::bskut, dec("2")).store();
  rekapitu_zapis_pozici_do_uct_obj(lines, position, {.lnHods = dec("1000"), .lnKulance = dec("1")});
  EXPECT_EQ(invoice()[0].quantity, dec("1"));  // the Slovak variant writes labour as one unit
  EXPECT_EQ(invoice()[0].unit_price, dec("2000"));
  // The currency amount includes VAT, whereas the unit price beside it is net and in CZK.
  EXPECT_EQ(invoice()[0].currency_amount, dec("96.8"));
  EXPECT_EQ(invoice()[0].exchange_rate, dec("25"));
  EXPECT_EQ(invoice()[0].vat_amount, dec("420"));
  EXPECT_EQ(cash()[0].currency_amount, dec("96.8"));
}

TEST_F(DocumentLines, ForeignOrderWithoutRateIsAnError) {
  foreign("0", 1);
  const Row position = shop.position("ZA000001", "A1").set(a::bskut, dec("2")).store();
  // The exception is caught by hand so that its number can be checked too; any other exception
  // type still fails the test.
  try {
    rekapitu_zapis_pozici_do_uct_obj(lines, position, {.lnHods = dec("1000"), .lnKulance = dec("1")});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), line_error::no_exchange_rate);
  }
  // The missing rate has to be noticed before a row is added, so that neither document is left
  // with a row the other lacks.
  EXPECT_TRUE(invoice().empty());
  EXPECT_TRUE(cash().empty());
}

TEST_F(DocumentLines, ContractPriceSuppressesLabourAndMaterial) {
  // With the contract price set, the single positions and movements must not be billed beside it,
  // or the customer would pay for them twice.
  order.s.order.totals.lSmluvniCena = true;
  const Row position = shop.position("ZA000001", "A1").set(a::bskut, dec("2")).store();
  rekapitu_zapis_pozici_do_uct_obj(lines, position, {.lnHods = dec("1000"), .lnKulance = dec("1")});
  write_movement_rows(lines, movement(1, 1, "-2"), {.q = dec("2"), .p = dec("150"), .share = dec("1")}, {}, {});
  zauct_djm(lines);
  EXPECT_EQ(run.liPocetVyfa, 0);
  write_no_item_row(lines);
  ASSERT_EQ(invoice().size(), 1u);
  EXPECT_EQ(invoice()[0].kind, LineKind::text);
  // The trailing space belongs to the expected name. This text row goes to the invoice and the
  // internal document, but not to the cash document.
  EXPECT_EQ(invoice()[0].name, "Žádná položka ");
  EXPECT_EQ(internal()[0].name, "Žádná položka ");
  EXPECT_TRUE(cash().empty());
}

// ---- Material.

TEST_F(DocumentLines, StockMaterialWithCardAndWarehouse) {
  Table& cards = shop.session.create_cursor("sklad", sklad::table);
  Row card = cards.append();
  // The account on the row is the two parts joined as text: "132" and "100" give "132100".
  cards.set(card, sklad::sucet, "132");
  cards.set(card, sklad::sanal, "100");
  // The cash row's name takes the card's unit; the invoice row keeps the movement's.
  cards.set(card, sklad::sjedno, "bal");
  Table& stores = shop.session.create_cursor("sklady", sklady::table);
  Row store = stores.append();
  stores.set(store, sklady::stred_id, "S1");
  // 3 issued at 100 less 10 %, half billed here, slevsum 0: one unit of 3 x 90 x 0.5 = 135.
  write_movement_rows(lines, movement(41, 1, "-3"),
                      {.q = dec("3"), .p = dec("90"), .share = dec("0.5"), .discount = dec("10")}, card, store);
  const InvoiceLine& row = invoice()[0];
  EXPECT_EQ(row.name, "P-77 Filtr");
  // A discounted issue is written as one unit with the whole amount in its price, as discounted
  // labour is. The real quantity survives in the row object and in the name of the cash row.
  EXPECT_EQ(row.quantity, dec("1"));
  EXPECT_EQ(row.unit_price, dec("135"));
  EXPECT_EQ(row.cost_centre, "S1");
  EXPECT_EQ(row.account, "132100");
  EXPECT_EQ(row.kind_code, item_kind::stock_material);
  EXPECT_EQ(row.purchase_price, dec("120"));  // 80 x 3 x 0.5, the whole quantity
  EXPECT_EQ(row.issue_slip, "VD-9");
  EXPECT_EQ(row.warehouse, 1);
  EXPECT_EQ(row.exter_dok, "V1");
  // The share does not reduce this quantity: half is billed, yet all 3 issued pieces are recorded.
  EXPECT_EQ(row.object->polozka_mnozstvi, dec("3"));
  EXPECT_EQ(row.unit, "ks");
  EXPECT_EQ(cash()[0].name, "3 bal P-77 Filtr");
  EXPECT_EQ(cash()[0].amount, dec("135.00"));
  EXPECT_EQ(cash()[0].purchase_total, dec("120"));
  EXPECT_FALSE(cash()[0].vat_amount);
}

TEST_F(DocumentLines, ItemLevelVatOfCashMaterial) {
  order.s.host.lDph_polozkove = true;
  // At 20 % the rounding is visible: 8.33 x 1.20 = 9.996, which rounds to 10.00 gross per piece,
  // so 3 pieces make 30.00, and 30.00 / 1.20 = 25.00 net.
  order.s.order.vat.sazba_dph[1] = order.s.order.vat.sazba_dph1 = Decimal(20);
  // Order type 9: 3 at 8.33 gross 10.00 each: G 30.00, net 25.00, VAT 5.00; a return negates both.
  order.s.order.header.zak_typ = 9;
  write_movement_rows(lines, movement(1, 1, "-3"), {.q = dec("3"), .p = dec("8.33"), .share = dec("1")}, {}, {});
  write_movement_rows(lines, movement(2, 1, "3"), {.q = dec("-3"), .p = dec("8.33"), .share = dec("1")}, {}, {});
  // Another type, a VAT type outside 1 to 5 taxed at the basic class: 100.00 gives 20.00.
  order.s.order.header.zak_typ = 1;
  write_movement_rows(lines, movement(3, 1, "-1", 7), {.q = dec("1"), .p = dec("100"), .share = dec("1")}, {}, {});
  EXPECT_EQ(cash()[0].amount, dec("25.00"));
  EXPECT_EQ(cash()[0].vat_amount, dec("5.00"));
  // The object keeps the plain product 3 x 8.33 = 24.99, while the cash row holds 25.00 worked
  // back from the rounded gross. The haléř between them is expected.
  EXPECT_EQ(cash()[0].object->polozka_bezdph, dec("24.99"));
  EXPECT_EQ(cash()[1].amount, dec("-25.00"));
  EXPECT_EQ(cash()[1].vat_amount, dec("-5.00"));
  EXPECT_EQ(cash()[2].amount, dec("100.00"));
  EXPECT_EQ(cash()[2].vat_amount, dec("20.00"));
  EXPECT_EQ(cash()[2].name, "P-77 Filtr");
}

TEST_F(DocumentLines, FreeIssueInBothSigns) {
  setting(zakazky::z_slevsum, 1);
  // Warehouse 997, 2 issued at 150: quantity 2 at 150; cash 300.00, item kind 98, no costing.
  write_movement_rows(lines, movement(51, free_issue_warehouse, "-2"),
                      {.q = dec("2"), .p = dec("150"), .share = dec("1"), .operation = 44}, {}, {});
  // For material the minus arrives in `q` and the share stays positive, unlike labour, where the
  // share itself is negative.
  run.sign = -1;
  write_movement_rows(lines, movement(52, free_issue_warehouse, "2"),
                      {.q = dec("-2"), .p = dec("150"), .share = dec("0.5")}, {}, {});
  EXPECT_EQ(invoice()[0].quantity, dec("2"));
  EXPECT_EQ(invoice()[0].unit_price, dec("150"));
  EXPECT_EQ(invoice()[0].kind_code, item_kind::free_issue_material);
  EXPECT_EQ(invoice()[0].account, "");
  EXPECT_EQ(invoice()[0].cost_centre, "");
  // The movement does have a purchase price of 80 and the slip VD-9, but neither may reach a free
  // issue row.
  EXPECT_EQ(invoice()[0].purchase_price, dec("0"));
  EXPECT_EQ(invoice()[0].issue_slip, "");
  EXPECT_EQ(invoice()[0].warehouse, 997);
  EXPECT_EQ(cash()[0].amount, dec("300.00"));
  EXPECT_EQ(cash()[0].name, "P-77 Filtr");
  EXPECT_EQ(cash()[0].object->polozka_mnozstvi, dec("2"));
  // Negative, half: quantity -2 at 75; cash -150.00; row object positive 150.
  EXPECT_EQ(invoice()[1].quantity, dec("-2"));
  // The share goes into the price, 150 x 0.5 = 75, and the quantity stays whole at -2.
  EXPECT_EQ(invoice()[1].unit_price, dec("75"));
  EXPECT_EQ(invoice()[1].object->polozka_bezdph, dec("150"));
  EXPECT_EQ(cash()[1].amount, dec("-150.00"));
  EXPECT_EQ(cash()[1].object->polozka_mnozstvi, dec("2"));
}

// ---- Deposits.

TEST_F(DocumentLines, DepositRowsInBothSigns) {
  // The rate of 21 is given although the deposit is marked "N", to show that the mark wins: its
  // rows must come out with rate 0.
  DepositEntry non_tax = deposit(8, "500", "0", "21");
  non_tax.dan_udaj = "N";
  deposits({deposit(7, "1000", "210", "21"), non_tax});
  napln_zalohy_pro_zauct(lines);
  run.sign = -1;
  napln_zalohy_pro_zauct(lines);

  // Two deposits in two passes: rows 0 and 1 belong to the positive bill, rows 2 and 3 to the
  // negative one.
  ASSERT_EQ(invoice().size(), 4u);
  const InvoiceLine& row = invoice()[0];
  EXPECT_EQ(row.kind, LineKind::deposit_application);
  EXPECT_EQ(row.name, "ZF7");
  EXPECT_EQ(row.unit, "VYF");
  EXPECT_EQ(row.quantity, dec("1"));
  // A deposit already paid lowers the bill, so its price is negative at quantity 1. A negative
  // bill turns it back to positive, as row 2 shows.
  EXPECT_EQ(row.unit_price, dec("-1000"));
  EXPECT_EQ(row.vat_rate, dec("21"));
  EXPECT_EQ(row.kind_code, item_kind::invoice_deposit_application);
  EXPECT_EQ(row.mechanic, 7);
  EXPECT_EQ(row.vat_amount, dec("-210"));
  EXPECT_EQ(row.non_tax, false);
  EXPECT_FALSE(row.object);
  EXPECT_FALSE(internal()[0].vat_amount);
  EXPECT_FALSE(internal()[0].non_tax);
  EXPECT_EQ(cash()[0].kind_code, item_kind::cash_deposit_application);
  // The subsystem code lands in different columns: the unit on the invoice, the issue slip on the
  // cash row.
  EXPECT_EQ(cash()[0].issue_slip, "VYF");
  EXPECT_EQ(cash()[0].amount, dec("-1000"));
  EXPECT_EQ(cash()[0].vat_amount, dec("-210"));
  EXPECT_EQ(cash()[0].vin, "");
  EXPECT_EQ(invoice()[1].vat_rate, dec("0"));
  EXPECT_EQ(invoice()[1].non_tax, true);
  EXPECT_EQ(cash()[1].non_tax, true);
  EXPECT_EQ(invoice()[2].unit_price, dec("1000"));
  EXPECT_EQ(invoice()[2].vat_amount, dec("210"));
}

TEST_F(DocumentLines, DepositsOfAnotherOrderOrAFailedReadGiveNoRows) {
  DepositEntry other = deposit(7, "1000", "210", "21");
  other.kalkul_vz = "ZA000002";
  deposits({other});
  napln_zalohy_pro_zauct(lines);
  deposits({deposit(7, "1000", "210", "21")});
  // The deposit itself is valid this time; the flag for a failed read alone must keep it out.
  order.s.order.work.lNenactena_zaloha = true;
  napln_zalohy_pro_zauct(lines);
  EXPECT_TRUE(invoice().empty());
  // The flag is cleared so that the missing date is the only reason left for writing nothing.
  order.s.order.work.lNenactena_zaloha = false;
  DepositEntry undated = deposit(9, "1", "0", "0");
  undated.dat_vys = Date();
  // The undated entry comes first and a valid one follows. One bad entry voids the whole result,
  // so the valid one gives no row either.
  deposits({undated, deposit(7, "1000", "210", "21")});
  napln_zalohy_pro_zauct(lines);
  EXPECT_TRUE(invoice().empty());
}

TEST_F(DocumentLines, ForeignDepositsAndTheirExchangeDifference) {
  // Order at 26 CZK per EUR. Deposit A: 100 EUR at 25 (base 2066.12, VAT 433.88);
  // deposit B in CZK (no rate of its own): base 1000, no VAT.
  foreign("26", 1);
  // Base and VAT make 2066.12 + 433.88 = 2500 CZK, which is the 100 EUR at the deposit's own rate
  // of 25.
  DepositEntry in_euro = deposit(7, "2066.12", "433.88", "21");
  in_euro.cast_cm = dec("100");
  in_euro.kurz = dec("25");
  in_euro.jednotka = 1;
  deposits({in_euro, deposit(8, "1000", "0", "0")});
  // The order's deposit total covers both entries: 2500 + 1000 = 3500.
  order.s.order.header.zak_zaloha = dec("3500");
  napln_zalohy_pro_zauct(lines);
  // The difference follows the foreign-currency deposits that the order's deposit read found,
  // not whatever result the query object still holds.
  zauct_kurzovy_rozdil_zalohy(lines);
  EXPECT_EQ(invoice().size(), 2u);
  order.s.order.aZalohy_CM = std::vector<DepositEntry>{in_euro};
  zauct_kurzovy_rozdil_zalohy(lines);

  // -2066.12 / 25 x 1.21 = -100.0002...; the cash row at the order's rate: / 26.
  EXPECT_EQ(invoice()[0].currency_amount, dec("-2066.12") / dec("25") * dec("1.21"));
  // The invoice row keeps the rate at which the deposit was paid, while the cash row converts the
  // same base at the order's rate of 26.
  EXPECT_EQ(invoice()[0].exchange_rate, dec("25"));
  EXPECT_EQ(cash()[0].currency_amount, dec("-2066.12") / dec("26") * dec("1.21"));
  // The CZK deposit converts at the order's rate in both rows; its own rate stays 0.
  EXPECT_EQ(invoice()[1].currency_amount, dec("-1000") / dec("26"));
  EXPECT_EQ(invoice()[1].exchange_rate, dec("0"));
  // Exchange difference: 100 x 26 - 100 x 25 = 100.
  ASSERT_EQ(invoice().size(), 3u);
  const InvoiceLine& row = invoice()[2];
  EXPECT_EQ(row.name, "Kurzový rozdíl");
  EXPECT_EQ(row.unit_price, dec("100"));
  EXPECT_EQ(row.kind_code, item_kind::deposit_exchange_difference);
  EXPECT_EQ(row.non_tax, true);
  // The difference exists only in CZK: the customer paid 100 EUR and is credited with 100 EUR, so
  // the currency amount must stay 0.
  EXPECT_EQ(row.currency_amount, dec("0"));
  EXPECT_EQ(row.vat_amount, dec("0"));
  EXPECT_FALSE(internal()[2].non_tax);
  EXPECT_EQ(cash()[2].amount, dec("100"));
  // Besides its row, the difference is entered in the order's totals, on its own and under the
  // class without VAT.
  EXPECT_EQ(order.s.order.totals.yKurzovy_rozdil, dec("100"));
  EXPECT_EQ(order.s.order.totals.zaro.posleve_of(VatClass::none), dec("100"));
  EXPECT_EQ(order.s.order.xZalohy_CM, true);
}

TEST_F(DocumentLines, DepositAtItsOwnUnit) {
  // 1000 at 5.5 per 100 counts as 55; at the order's 6 per 100 as 60: difference 5, negative bill -5.
  foreign("6", 100);
  DepositEntry d = deposit(7, "55", "0", "0");
  d.cast_cm = dec("1000");
  d.kurz = dec("5.5");
  d.jednotka = 100;
  deposits({d});
  order.s.order.aZalohy_CM = std::vector<DepositEntry>{d};
  order.s.order.header.zak_zaloha = dec("55");
  run.sign = -1;
  zauct_kurzovy_rozdil_zalohy(lines);
  ASSERT_EQ(cash().size(), 1u);
  EXPECT_EQ(cash()[0].amount, dec("-5"));
  // The total keeps the unsigned difference, 60 - 55 = 5; only the written row takes the sign of
  // the bill.
  EXPECT_EQ(order.s.order.totals.yKurzovy_rozdil, dec("5"));
}

// ---- Surcharge and rounding.

TEST_F(DocumentLines, SurchargeAndRoundingRows) {
  setting(zakazky::z_djmmech, 33);
  order.s.order.header.zak_djm = dec("-100");  // the negative bill has signed it already
  // VAT type 0 does not mean untaxed here: the surcharge is expected at the basic 21 %.
  order.s.order.header.zak_typdph_djm = 0;
  run.sign = -1;
  zauct_djm(lines);
  order.s.order.totals.zaokrouhleni = dec("0.40");
  // The rounding amount includes its VAT, so the row carries 0.40 - 0.07 = 0.33.
  order.s.rounding_vat.yDPH_ze_zaohrouhleni = dec("0.07");
  order.s.rounding_vat.iTypDPH_ze_zaokrouhleni = 1;
  zauct_zaokrouhleni(lines);

  ASSERT_EQ(invoice().size(), 2u);
  EXPECT_EQ(invoice()[0].name, shop.host.texts.PS("QOR295"));
  EXPECT_EQ(invoice()[0].quantity, dec("-1"));
  // The amount of -100 is split into quantity -1 and a positive price of 100. The header amount is
  // signed beforehand, so applying the run's sign once more would turn the cash amount positive.
  EXPECT_EQ(invoice()[0].unit_price, dec("100"));
  EXPECT_EQ(invoice()[0].vat_rate, dec("21"));
  EXPECT_EQ(invoice()[0].kind_code, item_kind::surcharge);
  EXPECT_EQ(invoice()[0].mechanic, 33);
  EXPECT_EQ(invoice()[0].unit, "");
  EXPECT_FALSE(invoice()[0].object);
  EXPECT_EQ(cash()[0].amount, dec("-100"));
  // Rounding is taken as it stands: the run's sign is -1, yet the amount stays positive.
  EXPECT_EQ(invoice()[1].unit_price, dec("0.33"));
  EXPECT_EQ(invoice()[1].kind_code, item_kind::rounding);
  // The cash document books rounding under the surcharge code, while the invoice and the internal
  // document use the rounding code.
  EXPECT_EQ(cash()[1].kind_code, item_kind::surcharge);
  EXPECT_EQ(cash()[1].amount, dec("0.33"));
  EXPECT_EQ(internal()[1].kind_code, item_kind::rounding);
}

TEST_F(DocumentLines, NoSurchargeOrRoundingWhereTheRulesSayNone) {
  order.s.order.header.zak_djm = dec("100");
  order.s.order.header.zak_typ = 5;  // type 5 without its switch
  zauct_djm(lines);
  order.s.order.header.zak_typ = 1;
  order.s.order.header.zak_djm = Decimal();
  zauct_djm(lines);
  order.s.order.totals.zaokrouhleni = dec("0.40");  // not taxed: class 0
  zauct_zaokrouhleni(lines);
  EXPECT_EQ(run.liPocetVyfa, 0);
  // Bit 23 is the switch that lets an order of type 5 have a surcharge; without it the same type
  // wrote nothing above.
  setting(zakazky::z_flags, Int{1} << 23);
  order.s.order.header.zak_typ = 5;
  order.s.order.header.zak_djm = dec("100");
  order.s.order.header.zak_typdph_djm = 4;
  zauct_djm(lines);
  ASSERT_EQ(invoice().size(), 1u);
  // VAT type 4 marks a surcharge row as non-tax. A contract price row of the same type gets rate 0
  // without that mark.
  EXPECT_EQ(invoice()[0].non_tax, true);
}

// ---- Contract price.

TEST_F(DocumentLines, ContractPriceRowsKeepTheirPrices) {
  Table& prices = shop.session.create_cursor("zak_smlc", zak_smlc::table);
  auto line = [&](Int number, const char* price, const char* code, Int vat_type, Int kind) {
    Row row = prices.append();
    prices.set(row, zak_smlc::czak, "ZA000001");
    prices.set(row, zak_smlc::zm_radek, number);
    prices.set(row, zak_smlc::zm_cena, dec(price));
    prices.set(row, zak_smlc::zm_kod, code);
    prices.set(row, zak_smlc::zm_popis, "Servis");
    prices.set(row, zak_smlc::zm_typdph, vat_type);
    prices.set(row, zak_smlc::zm_kodoper, kind);
    prices.set(row, zak_smlc::zm_id, 100 + number);
  };
  line(2, "4000", "M", 4, 2);
  line(0, "10000", "", 1, 0);
  line(1, "6000", "L", 0, 1);
  order.s.order.totals.lSmluvniCena = true;
  run.sign = -1;
  smluvni_cena_zapis_do_uct_obj(lines);

  ASSERT_EQ(invoice().size(), 2u);
  EXPECT_EQ(invoice()[0].name, "L Servis");
  EXPECT_EQ(invoice()[0].unit, "x");
  // Quantity and price stay positive although the run's sign is -1, in contrast to labour and
  // material.
  EXPECT_EQ(invoice()[0].quantity, dec("1"));
  EXPECT_EQ(invoice()[0].unit_price, dec("6000"));
  EXPECT_EQ(invoice()[0].vat_rate, dec("21"));
  EXPECT_EQ(invoice()[0].kind_code, 1);
  EXPECT_EQ(invoice()[0].id_skl_pol, 101);
  EXPECT_EQ(invoice()[0].sleva, dec("0"));
  EXPECT_EQ(invoice()[1].vat_rate, dec("0"));
  EXPECT_EQ(invoice()[1].non_tax, false);
  EXPECT_EQ(cash()[1].amount, dec("4000.00"));
  EXPECT_EQ(cash()[1].kind_code, 2);
}

}  // namespace
}  // namespace dilna::testing
