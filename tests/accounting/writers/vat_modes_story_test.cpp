// One labour line written under each VAT calculation mode, and once in a foreign currency: the
// row's unit price, base and VAT follow the mode, the stated figures pass the strict checks, the
// journal balances and no temporary number is left anywhere.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

class VatModesStoryTest : public InvoiceTest {
 protected:
  // No record is left with a temporary number; the invoice's journal lines balance.
  void expect_final_and_balanced(const Text& number) {
    for (const Row& h : stored("fi_hlav")) EXPECT_FALSE(text::starts_with(text::trim(h[fi_hlav::cis_fak]), "New"));
    for (const Row& r : stored("fi_radky")) EXPECT_FALSE(text::starts_with(text::trim(r[fi_radky::cis_fak]), "New"));
    for (const Row& p : stored("fi_parov")) EXPECT_FALSE(text::starts_with(text::trim(p[fi_parov::doklad_1]), "New"));
    Decimal debit, credit;
    for (const Row& line : stored("uc_radky")) {
      EXPECT_EQ(text::at(line[uc_radky::text], "New"), std::nullopt) << line[uc_radky::text];
      if (text::trim(line[uc_radky::cis_dok]) != number) continue;
      (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
    }
    EXPECT_FALSE(debit.is_zero());
    EXPECT_EQ(debit, credit);
  }

  std::vector<Row> rows_of(Int id) {
    std::vector<Row> rows;
    for (const Row& r : stored("fi_radky"))
      if (r[fi_radky::id_fak] == id) rows.push_back(r);
    return rows;
  }
  Row header_of(Int id) {
    for (const Row& h : stored("fi_hlav"))
      if (h[fi_hlav::id_fak] == id) return h;
    ADD_FAILURE() << "no header " << id;
    return stored("fi_hlav").front();
  }
  Row open_item_of(Int id) {
    for (const Row& p : stored("fi_parov"))
      if (p[fi_parov::id_doklad_1] == id) return p;
    ADD_FAILURE() << "no open item " << id;
    return stored("fi_parov").front();
  }
};

// Worked out by hand at 21 %: the coefficient is 21 / 121 = 0.1736 to four places, so 1250 VAT
// included holds 217.00 by coefficient; 1210 holds exactly 210 by the unrounded Slovak coefficient
// and through its base of 1000. Mode 1 with 2 × 605: the unit price is 605 - (210 / 2) = 500; a
// gross line total of 1210 for 2: its base 1000 over 2.
TEST_F(VatModesStoryTest, EachModeGivesTheRowItsPriceBaseAndVat) {
  struct Case {
    const char* what;
    Int mode;
    int quantity;
    const char* price;                    // column 6
    std::optional<const char*> line_vat;  // column 23, free VAT only
    const char* unit_price;               // cena_jed
    const char* base;
    const char* vat;
    Int price_flag = 0;  // column 21: 1 makes the price the line's total
  };
  const Case cases[] = {
      {"0: prices without VAT", 0, 2, "500", std::nullopt, "500", "1000", "210"},
      {"-2: free VAT", -2, 2, "500", "209.99", "500", "1000", "209.99"},
      {"-1: coefficient", -1, 1, "1250", std::nullopt, "1033", "1033", "217"},
      {"1: through the base", 1, 2, "605", std::nullopt, "500", "1000", "210"},
      {"5: Czech coefficient", 5, 1, "1250", std::nullopt, "1033", "1033", "217"},
      {"6: Slovak coefficient", 6, 1, "1210", std::nullopt, "1000", "1000", "210"},
      // The price as the line's total counts once where prices are net or taken through the base.
      {"0: a line total", 0, 4, "1000", std::nullopt, "250", "1000", "210", price_flag::unit_price_is_total},
      {"1: a line total", 1, 2, "1210", std::nullopt, "500", "1000", "210", price_flag::unit_price_is_total},
      // Gross unit prices stay per unit: 2 × 1250 holds 2 × 217 VAT.
      {"5: the flag leaves a gross unit price", 5, 2, "1250", std::nullopt, "1033", "2066", "434",
       price_flag::unit_price_is_total},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pohledavka invoice(context);
    fill(invoice);
    InvoiceInputs& in = invoice.state.in;
    InvoiceLine& line = invoice.state._polozky.front();
    in._druh_vyp_dph = c.mode;
    line.quantity = Decimal(c.quantity);
    line.unit_price = Decimal::from_text(c.price);
    if (c.line_vat) line.vat_amount = Decimal::from_text(*c.line_vat);
    line.price_flag = c.price_flag;
    const Decimal base = Decimal::from_text(c.base), vat = Decimal::from_text(c.vat);
    in._dph_zak_z = base;
    in._dph_zak_d = vat;
    in._cast_cel = base + vat;
    ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
    EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
    const Text number = *invoice.result().number_text();
    const Int id = invoice.result().noveID;

    const std::vector<Row> rows = rows_of(id);
    ASSERT_EQ(rows.size(), 1u);  // the stated figures match the line: no rounding rows
    EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal::from_text(c.unit_price));
    EXPECT_EQ(rows[0][fi_radky::cast_b_d], base);
    EXPECT_EQ(rows[0][fi_radky::cast_dph], vat);
    EXPECT_EQ(rows[0][fi_radky::cast_kc], base + vat);
    const Row header = header_of(id);
    EXPECT_EQ(header[fi_hlav::dph_vyp], c.mode);
    EXPECT_EQ(header[fi_hlav::cast_sum], base + vat);
    EXPECT_EQ(open_item_of(id)[fi_parov::castka], base + vat);
    expect_final_and_balanced(number);
  }
}

// An advance invoice ("R") stores its item as an advance: kind "P", the advance's text, and the
// advance's price and VAT, the gross unit price always taken through the base without the
// quantity rule. A line total still counts once, as the sums and the stated totals count it:
// 4 for 1000 net is 250 each; 2 for 1210 gross holds 210 through its base of 1000.
TEST_F(VatModesStoryTest, AnAdvanceInvoiceStoresItsItemAsAnAdvanceOfTheStatedAmount) {
  struct Case {
    const char* what;
    Int mode;
    int quantity;
    const char* price;
    std::optional<const char*> line_vat;
    Int price_flag;
    const char* unit_price;
    const char* base;
    const char* vat;
  };
  const Case cases[] = {
      {"0: a net line total", 0, 4, "1000", std::nullopt, price_flag::unit_price_is_total, "250", "1000", "210"},
      {"1: a gross line total", 1, 2, "1210", std::nullopt, price_flag::unit_price_is_total, "500", "1000", "210"},
      {"-2: a line total with its VAT", -2, 4, "1000", "209.99", price_flag::unit_price_is_total, "250", "1000",
       "209.99"},
      {"1: a gross unit price", 1, 2, "605", std::nullopt, 0, "500", "1000", "210"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pohledavka invoice(context);
    fill(invoice);
    InvoiceInputs& in = invoice.state.in;
    InvoiceLine& line = invoice.state._polozky.front();
    in._typ_fak = "R";
    in._druh_vyp_dph = c.mode;
    line.quantity = Decimal(c.quantity);
    line.unit_price = Decimal::from_text(c.price);
    if (c.line_vat) line.vat_amount = Decimal::from_text(*c.line_vat);
    line.price_flag = c.price_flag;
    const Decimal base = Decimal::from_text(c.base), vat = Decimal::from_text(c.vat);
    in._dph_zak_z = base;
    in._dph_zak_d = vat;
    in._cast_cel = base + vat;
    ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
    EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
    const Int id = invoice.result().noveID;

    const std::vector<Row> rows = rows_of(id);
    ASSERT_EQ(rows.size(), 1u);  // the stated figures match the advance: no rounding rows
    EXPECT_EQ(text::trim(rows[0][fi_radky::druh_radku]), "P");
    EXPECT_EQ(text::trim(rows[0][fi_radky::pol_text]), "záloha Výměna rozvodů");
    EXPECT_EQ(rows[0][fi_radky::mnozstvi], Decimal(c.quantity));
    EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal::from_text(c.unit_price));
    EXPECT_EQ(rows[0][fi_radky::cast_b_d], base);
    EXPECT_EQ(rows[0][fi_radky::cast_dph], vat);
    EXPECT_EQ(rows[0][fi_radky::cast_kc], base + vat);
    const Row header = header_of(id);
    EXPECT_EQ(text::trim(header[fi_hlav::typ_fak]), "R");
    EXPECT_EQ(header[fi_hlav::cast_cel], base);
    EXPECT_EQ(header[fi_hlav::cast_dane], vat);
    EXPECT_EQ(header[fi_hlav::cast_sum], base + vat);
    EXPECT_FALSE(header[fi_hlav::zauctovano]);  // an advance invoice is not posted
  }
}

// A euro invoice at 25 CZK: the header keeps currency, rate, units and the euro total, the row
// its euro amount and rate, and the open item owes the euro total as well.
TEST_F(VatModesStoryTest, AForeignCurrencyInvoiceKeepsBothCurrencies) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.writer._mena = "eur";
  invoice.writer._kurz = Decimal(25);
  invoice.writer._jednotka = 1;
  invoice.writer._cast_kc_z = Decimal::from_text("48.40");
  InvoiceLine& line = invoice.state._polozky.front();
  line.currency_amount = Decimal::from_text("48.40");
  line.exchange_rate = Decimal(25);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;

  const Row header = stored("fi_hlav").front();
  EXPECT_EQ(text::trim(header[fi_hlav::mena]), "eur");
  EXPECT_EQ(header[fi_hlav::kurz], Decimal(25));
  EXPECT_EQ(header[fi_hlav::jednotka], 1);
  EXPECT_EQ(header[fi_hlav::cast_kc_z], Decimal::from_text("48.40"));
  EXPECT_EQ(header[fi_hlav::druh_za_fa], 2);  // a foreign total is not rounded
  EXPECT_EQ(header[fi_hlav::cast_sum], Decimal(1210));
  const std::vector<Row> rows = stored("fi_radky");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_radky::cast_cm], Decimal::from_text("48.40"));
  EXPECT_EQ(rows[0][fi_radky::kurz], Decimal(25));
  const Row item = stored("fi_parov").front();
  EXPECT_EQ(item[fi_parov::castka], Decimal(1210));
  EXPECT_EQ(item[fi_parov::castkacm], Decimal::from_text("48.40"));
  expect_final_and_balanced(*invoice.result().number_text());
}

}  // namespace
}  // namespace dilna::testing
