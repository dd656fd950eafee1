// The invoice's lines checked before anything is written, and the stated figures held against
// what the lines give.
#include <gtest/gtest.h>

#include <functional>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

// Takes the fixture's valid invoice, one labour line of 2 at 500 with 21 % VAT, spoils one thing
// in it, writes it and checks the refusal's code, the row it names and the empty tables. Other
// tests follow what an accepted write leaves in the lines, in the effective rates and in the
// stored rows. The later tests move the stated base, VAT or total so that one chosen strict check
// decides the outcome. A test fills the invoice before changing it, because filling supplies both
// the line and the stated figures it is held against.
class LineChecksTest : public InvoiceTest {
 protected:
  // One flag drives both the fixture's setting and the call's argument, so the two cannot disagree
  // within a test. When not strict the argument is absent, not 0.
  bool write(bool strict) {
    post_and_check_strictly(strict);
    return invoice.zapispohledavku({.kontrolaVazeb = strict ? std::optional<Int>(1) : std::nullopt});
  }
  // Needs a filled invoice, as there is no first line before that.
  InvoiceLine& line() { return invoice.state._polozky.front(); }

  pohledavka invoice{context};
};

// One way to spoil a valid invoice and the refusal it must bring. Rows count from 1; -1 means that
// the refusal names no line.
struct Refusal {
  const char* name;
  bool strict;
  // Runs after the invoice is filled, so whatever it leaves alone is still valid.
  std::function<void(pohledavka&)> change;
  Int code;
  Int row;
};

TEST_F(LineChecksTest, RefusesABadLineWithItsCodeAndRowAndStoresNothing) {
  // Quantity is the one cell left out on purpose. Pushed behind the valid first line, it has to be
  // refused as row 2.
  const InvoiceLine deposit{
      .kind = LineKind::advance_payment, .name = Text("Záloha"), .unit_price = Decimal(100), .vat_rate = Decimal(21)};
  // Codes are not unique to a cause: 53 stands for a missing quantity on a strict labour line and
  // on a deposit line without strict checks, and 57 for an unlisted rate as well as for a missing
  // VAT amount in mode -2.
  const Refusal cases[] = {
      {"no lines", false, [](pohledavka& p) { p.state._polozky.clear(); }, 50, -1},
      {"first line unfilled", false, [](pohledavka& p) { p.state._polozky.front() = {}; }, 50, -1},
      {"no kind", false, [](pohledavka& p) { p.state._polozky.front().kind.reset(); }, 51, 1},
      {"kind of another letter", false,
       [](pohledavka& p) { p.state._polozky.front().kind = RowKindCell::of_text(" X"); }, 52, 1},
      {"kind in lower case", false, [](pohledavka& p) { p.state._polozky.front().kind = RowKindCell::of_text("p"); },
       52, 1},
      {"empty kind", false, [](pohledavka& p) { p.state._polozky.front().kind = RowKindCell::of_text("  "); }, 52, 1},
      {"no quantity, strict", true, [](pohledavka& p) { p.state._polozky.front().quantity.reset(); }, 53, 1},
      {"zero quantity, strict", true, [](pohledavka& p) { p.state._polozky.front().quantity = Decimal(0); }, 54, 1},
      {"no price", false, [](pohledavka& p) { p.state._polozky.front().unit_price.reset(); }, 55, 1},
      {"no rate", false, [](pohledavka& p) { p.state._polozky.front().vat_rate.reset(); }, 56, 1},
      {"rate not listed", true, [](pohledavka& p) { p.state._polozky.front().vat_rate = Decimal(17); }, 57, 1},
      {"centre not listed", true, [](pohledavka& p) { p.state._polozky.front().cost_centre = Text("999"); }, 59, 1},
      {"text line, centre not listed", true,
       [](pohledavka& p) {
         // A text line carries no amounts, yet its cost centre is still looked up. The valid line
         // stays in front, hence row 2.
         p.state._polozky.push_back({.kind = LineKind::text, .name = Text("Pozn."), .cost_centre = Text("10")});
       },
       59, 2},
      {"no operation, strict", true, [](pohledavka& p) { p.state._polozky.front().kind_code.reset(); }, 60, 1},
      {"labour without mechanic, strict", true, [](pohledavka& p) { p.state._polozky.front().mechanic.reset(); }, 64,
       1},
      // A deposit line has no quantity default: its amount would be a guess.
      {"deposit line without quantity", false, [&](pohledavka& p) { p.state._polozky.push_back(deposit); }, 53, 2},
      {"free VAT, basic line without its VAT", false, [](pohledavka& p) { p.state.in._druh_vyp_dph = -2; }, 57, 1},
      {"free VAT, reduced line without its VAT", false,
       [](pohledavka& p) {
         // The filled line has no VAT amount of its own, so switching the mode to -2 is enough to
         // make it refusable.
         p.state.in._druh_vyp_dph = -2;
         p.state._polozky.front().vat_rate = Decimal(12);
       },
       57, 1},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew in each round, since strict and lenient cases alternate in the table.
    post_and_check_strictly(c.strict);
    // A new object for each case, so that no code or row of an earlier refusal can pass for this
    // one's.
    pohledavka p(context);
    fill(p);
    c.change(p);
    EXPECT_FALSE(p.zapispohledavku({.kontrolaVazeb = c.strict ? std::optional<Int>(1) : std::nullopt}));
    EXPECT_EQ(p.result().kodchyby, c.code) << p.result().popischyby;
    EXPECT_EQ(p.result().radekchyby, c.row);
    EXPECT_EQ(p.result().noveID, -1);
  }
  // One look after the loop covers every case: they share the tables, and a single stored invoice
  // would show here.
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("fi_radky").empty());
}

// The kind is the first character of the trimmed text: "Položka" is an item line, and an
// unknown kind is refused by its own text.
TEST_F(LineChecksTest, TheKindIsTheFirstCharacterOfItsText) {
  fill(invoice);
  line().kind = RowKindCell::of_text(" Položka");
  ASSERT_TRUE(write(false)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  // Only the letter reaches the stored row, not the word it was taken from.
  EXPECT_EQ(text::trim(stored("fi_radky").front()[fi_radky::druh_radku]), "P");
  pohledavka unknown(context);
  fill(unknown);
  // The copy is valid but for its kind, so the refusal must name row 2; the message carries that
  // number between its two fixed texts.
  unknown.state._polozky.push_back(unknown.state._polozky.front());
  unknown.state._polozky.back().kind = RowKindCell::of_text("K");
  EXPECT_FALSE(unknown.zapispohledavku());
  EXPECT_EQ(unknown.result().kodchyby, 52);
  EXPECT_EQ(unknown.result().popischyby, context.goLn.PS("NUV56") + "2" + context.goLn.PS("NUV58"));
}

TEST_F(LineChecksTest, FreeVatNamesTheLineWithoutItsVat) {
  fill(invoice);
  invoice.state.in._druh_vyp_dph = -2;
  invoice.state._polozky.front().vat_amount = Decimal(210);
  invoice.state._polozky.push_back(invoice.state._polozky.front());
  invoice.state._polozky.back().vat_amount.reset();
  EXPECT_FALSE(write(false));
  EXPECT_EQ(invoice.result().popischyby, "U faktury s volným DPH [-2] není vyplněna částka DPH u položky na řádku 2");
  EXPECT_EQ(invoice.result().radekchyby, 2);
}

TEST_F(LineChecksTest, WithoutStrictChecksMissingCellsGetTheirDefaultsInTheLines) {
  fill(invoice);
  line().quantity = Decimal(0);
  line().kind_code.reset();
  line().mechanic.reset();
  line().plant.reset();
  // The zero quantity becomes 1, so a price of 1000 keeps the line at 1000 + 210 = 1210, the
  // figures the filled invoice states for 2 x 500.
  line().unit_price = Decimal(1000);
  ASSERT_TRUE(write(false)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  // The defaults are written back into the caller's lines, which is why they can be read here
  // after the write.
  EXPECT_EQ(line().quantity, Decimal(1));
  EXPECT_EQ(line().kind_code, item_kind::labour);
  EXPECT_EQ(line().mechanic, 0);
  EXPECT_EQ(line().plant, Text{});
}

TEST_F(LineChecksTest, LinesAfterTheFirstUnfilledLineAreNeitherCheckedNorWritten) {
  fill(invoice);
  invoice.state._polozky.push_back({});
  // It has no kind and would be refused with code 51 if it were checked. The write succeeds
  // because the empty line before it ends the list.
  invoice.state._polozky.push_back({.name = Text("bez druhu")});
  ASSERT_TRUE(write(false)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(stored("fi_radky").size(), 1u);
}

TEST_F(LineChecksTest, AClassIsTaxedAtTheRateOfItsLastLine) {
  fill(invoice);
  invoice.state._polozky.push_back(invoice.state._polozky.front());
  // Lines of 20 % and then 21 % fall into the same basic class, and the later 21 % wins for both.
  line().vat_rate = Decimal(20);
  // Not strict, because two lines of 1000 no longer match the stated base of 1000.
  ASSERT_TRUE(write(false)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.state.in._skutprocdph, Decimal(21));
  EXPECT_EQ(invoice.state.in._skutprocphf, Decimal(21));
  EXPECT_EQ(invoice.state.in._skutprocsndph, Decimal(12));  // no reduced line: the host's rate
}

TEST_F(LineChecksTest, StrictChecksPassAnInvoiceWhoseFiguresMatchItsLines) {
  fill(invoice);
  // The strict refusals in the other tests rest on this: the filled invoice passes untouched, so a
  // refusal there comes from what the test changed.
  ASSERT_TRUE(write(true)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
}

TEST_F(LineChecksTest, AGrossInvoiceIsSplitIntoBaseAndVatBeforeTheChecks) {
  // Mode 5: the VAT inside 1210 at 21 % by the coefficient 21/121 to four places, 0.1736, is
  // 1210 x 0.1736 = 210.0560, so 210.06; the base is the rest, 999.94.
  fill(invoice);
  invoice.state.in._druh_vyp_dph = 5;
  // With the filled quantity of 2 the lines would come to 2420 and miss the stated 1210.
  line().quantity = Decimal(1);
  line().unit_price = Decimal(1210);
  invoice.state.in._dph_zak_z = Decimal::from_text("999.94");
  invoice.state.in._dph_zak_d = Decimal::from_text("210.06");
  ASSERT_TRUE(write(true)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  const Row header = stored("fi_hlav").front();
  // Base and VAT must add up to the gross price exactly: 999.94 + 210.06 = 1210.00, with no heller
  // lost in the split.
  EXPECT_EQ(header[fi_hlav::cast_cel] + header[fi_hlav::cast_dane], Decimal(1210));
}

TEST_F(LineChecksTest, AStatedTotalShortOfTheLinesIsRefusedWithBothAmounts) {
  fill(invoice);
  invoice.state.in._zaok = 1;
  line().unit_price = Decimal(505);  // the lines give 1010 + 212.10 = 1222.10
  EXPECT_FALSE(write(true));
  EXPECT_EQ(invoice.result().kodchyby, 41);
  // The stated amount comes first, then the calculated one. The stated base of 1000 is off by 10
  // too, but the refusal reported is the total's 41, not the base's 70.
  EXPECT_EQ(invoice.result().popischyby, context.goLn.PS("NUV45") + "Nárokováno: 1210.00 Vypočteno: 1222.10");
}

TEST_F(LineChecksTest, AStatedBaseMayBeOffByHalfACrownAndNoMore) {
  struct Case {
    const char* stated_base;
    const char* stated_vat;
    Int code;
  } cases[] = {{"1000.50", "209.50", 0}, {"1000.51", "209.49", 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stated_base);
    pohledavka p(context);
    fill(p);
    p.state.in._dph_zak_z = Decimal::from_text(c.stated_base);
    p.state.in._dph_zak_d = Decimal::from_text(c.stated_vat);
    // Strict checks are asked for by the argument alone here, without the setting that write also
    // makes.
    EXPECT_EQ(p.zapispohledavku({.kontrolaVazeb = 1}), c.code == 0) << p.result().popischyby;
    EXPECT_EQ(p.result().kodchyby, c.code);
    if (c.code == 70) {
      EXPECT_EQ(p.result().popischyby,
                context.goLn.PS("NUV85") + "Nárokováno: " + c.stated_base + " Vypočteno: 1000.00");
    }
  }
}

TEST_F(LineChecksTest, AStatedVatOffByMoreThanTheToleranceIsRefusedByTheVatCheck) {
  // The lines give 1010 + 212.10. The stated VAT 211.50 is 0.60 short: the total passes its
  // tolerance of 1.00 and the base matches, but the VAT check refuses.
  fill(invoice);
  line().unit_price = Decimal(505);
  invoice.state.in._zaok = 2;
  invoice.state.in._dph_zak_z = Decimal(1010);
  invoice.state.in._dph_zak_d = Decimal::from_text("211.50");
  // The sum of the stated parts, 1010 + 211.50, so the stated figures agree among themselves and
  // differ only from the lines.
  invoice.state.in._cast_cel = Decimal::from_text("1221.50");
  EXPECT_FALSE(write(true));
  // Any code from 73 to 80 is accepted; which of them comes is left open.
  EXPECT_GE(invoice.result().kodchyby, 73) << invoice.result().popischyby;
  EXPECT_LE(invoice.result().kodchyby, 80);
  EXPECT_TRUE(stored("fi_hlav").empty());
}

}  // namespace
}  // namespace dilna::testing
