// The VAT check of the invoice and the cash document at their tolerances. The expected VAT of
// each case is worked out by hand from the calculator's rules (docs/vat.md).
#include <gtest/gtest.h>

#include "accounting/foundation/vat_check.h"
#include "support/test_host.h"

namespace dilna::testing {
namespace {

// The amounts go in as text and never pass through a double, so limits one hundredth apart, such
// as 210.56 and 210.57, stay exact.
Decimal d(std::string_view text) { return Decimal::from_text(text); }

// The tests state a VAT amount with prepare, give the sums of the rows and let kontrol_dph compare
// the two. Pairs of amounts one hundredth apart mark where a tolerance ends.
class VatCheckTest : public ::testing::Test {
 protected:
  // The cash check takes its rounding from this host setting, while the invoice check takes it
  // from _zp_zaok_dph of the document, so the tests set one or the other.
  VatCheckTest() { host.tc.idph_zaok = vat_rounding::arithmetic; }

  static void prepare(DocumentCommon& common, SharedDocumentInputs& in, Int mode, Decimal basic_vat,
                      Decimal reduced_vat) {
    // Silent mode is the default here, so a test that expects a box must switch it off after
    // prepare. The result is not touched: a document checked again keeps its last code until it is
    // reset.
    common.tichy_chod = true;
    in._druh_vyp_dph = mode;
    in._zaok_dph = 2;
    in._dph_zak_d = basic_vat;
    in._dph_sni_d = reduced_vat;
    in._skutprocdph = Decimal(21);
    in._skutprocsndph = Decimal(12);
  }
  static void prepare(InvoiceState& s, Int mode, Decimal basic_vat, Decimal reduced_vat = Decimal()) {
    prepare(s.common, s.in, mode, basic_vat, reduced_vat);
  }
  static void prepare(CashState& s, Int mode, Decimal basic_vat, Decimal reduced_vat = Decimal()) {
    prepare(s.common, s.in, mode, basic_vat, reduced_vat);
  }

  // Ordinary basic rows of 1000.00 and 210.00 VAT: in mode -1 the VAT inside 1210.00 by the
  // coefficient 0.1736 is 210.06.
  VatWorkingValues coefficient_rows() {
    VatWorkingValues sums;
    sums.basic = {.nZak = Decimal(1000), .nDPH = Decimal(210)};
    // The VAT of the rows differs from the 210.06 of the coefficient, so a check using the wrong
    // one would refuse 210.56, which is 0.56 away from 210.00.
    return sums;
  }

  TestHost host;
  // This reference is bound to a member of host, so host has to be declared before it.
  Context& context = host.context;
};

TEST_F(VatCheckTest, InvoiceCoefficientModeToleratesHalfACrown) {
  InvoiceState invoice;
  invoice.in._zp_zaok_dph = vat_rounding::arithmetic;
  // 210.56 - 210.06 = 0.50 still passes, and the next hundredth is refused.
  prepare(invoice, -1, d("210.56"));
  EXPECT_TRUE(kontrol_dph(context, invoice, coefficient_rows()));
  EXPECT_EQ(invoice.common.result.kodchyby, 0);

  prepare(invoice, -1, d("210.57"));
  invoice.common.tichy_chod = false;
  EXPECT_FALSE(kontrol_dph(context, invoice, coefficient_rows()));
  EXPECT_EQ(invoice.common.result.kodchyby, 74);
  EXPECT_EQ(invoice.common.result.popischyby, "Nesouhlasí celková částka DPH -základní koeficientem.");
  EXPECT_EQ(invoice.common.result.noveID, -1);
  // The accepted amount above was checked in silent mode, so the single box belongs to the
  // refusal. It adds the stated and the calculated amount to the text of the result.
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text,
            "Nesouhlasí celková částka DPH -základní koeficientem.Nárokováno: 210.57 Vypočteno: 210.06");
  EXPECT_EQ(host.ui.boxes()[0].title, host.texts.PS("NUV2"));
}

TEST_F(VatCheckTest, CashCoefficientModeToleratesMoreWhenDepositVatIsStated) {
  struct Case {
    Decimal deposit_switch;
    Decimal stated;
    Int code;
    std::string text;
  };
  // With the switch at 1 the limit is 1.50 (211.56 - 210.06), with 0 it is 0.50. The code and the
  // text of a refusal change with the switch too.
  for (const Case& c : {Case{Decimal(1), d("211.56"), 0, ""},
                        Case{Decimal(1), d("211.57"), 74, "Nesouhlasí celková částka DPH -základní koeficientem."},
                        Case{Decimal(0), d("210.56"), 0, ""},
                        Case{Decimal(0), d("210.57"), 73, "Nesouhlasí celková částka DPH - zakladní. (-1)"}}) {
    CashState cash;
    prepare(cash, -1, c.stated);
    cash.in._zaok_zalohy = c.deposit_switch;
    EXPECT_EQ(kontrol_dph(context, cash, coefficient_rows()), c.code == 0) << c.stated.to_string();
    EXPECT_EQ(cash.common.result.kodchyby, c.code);
    EXPECT_EQ(cash.common.result.popischyby, c.text);
  }
  EXPECT_TRUE(host.ui.boxes().empty());
}

// Mode 0, rounding down to hundredths: basic 1000.00 at 21 % gives 210.00, reduced 100.00 at
// 12 % gives 12.00.
TEST_F(VatCheckTest, CashRoundingDownToleratesMoreOnTheBasicClass) {
  // This replaces the arithmetic rounding set by the constructor, and the refusal texts follow it.
  host.tc.idph_zaok = vat_rounding::down;
  VatWorkingValues sums;
  sums.basic.nZak = Decimal(1000);
  sums.reduced.nZak = Decimal(100);
  struct Case {
    Decimal deposit_switch, basic, reduced;
    Int code;
    std::string text;
  };
  // The basic class allows 1.50 whatever the switch says, while the reduced class allows 0.50 with
  // the switch at 0 and 1.50 at 1. In each refused case the other class is exactly right, so the
  // code shows which one failed.
  for (const Case& c : {
           Case{Decimal(0), d("211.50"), d("12.50"), 0, ""},
           Case{Decimal(0), d("211.51"), d("12"), 75,
                "Nesouhlasí celková částka DPH - zakladní. (zaokrouhlit DOLU na 2 des. míst)."},
           Case{Decimal(0), d("210"), d("12.51"), 79,
                "Nesouhlasí celková částka DPH - snížená. (zaokrouhlit DOLU na 2 des. míst)."},
           Case{Decimal(1), d("211.50"), d("13.50"), 0, ""},
           Case{Decimal(1), d("210"), d("13.51"), 79, host.texts.PS("NUV97") + "2" + host.texts.PS("NUV89")},
       }) {
    CashState cash;
    prepare(cash, 0, c.basic, c.reduced);
    cash.in._zaok_zalohy = c.deposit_switch;
    EXPECT_EQ(kontrol_dph(context, cash, sums), c.code == 0);
    EXPECT_EQ(cash.common.result.kodchyby, c.code);
    EXPECT_EQ(cash.common.result.popischyby, c.text);
  }
}

TEST_F(VatCheckTest, ModeOneComparesTheCashRowsAloneAndTheInvoiceRowsWithDeposits) {
  VatWorkingValues sums;
  sums.basic = {.nZak = Decimal(1000), .nDPH = Decimal(210), .nZakz = Decimal(-100), .nDPHz = Decimal(-21)};
  CashState cash;
  prepare(cash, 1, Decimal(210));
  cash.in._zaok_zalohy = Decimal(0);
  // The stated 210 equals the VAT of the rows; the deposit part of -21 is left out.
  EXPECT_TRUE(kontrol_dph(context, cash, sums));

  InvoiceState invoice;
  invoice.in._zp_zaok_dph = vat_rounding::arithmetic;
  prepare(invoice, 1, Decimal(210));
  // The invoice adds the deposits, 210 - 21 = 189, so the same 210 is now off by 21.
  EXPECT_FALSE(kontrol_dph(context, invoice, sums));
  EXPECT_EQ(invoice.common.result.kodchyby, 74);
  EXPECT_EQ(invoice.common.result.popischyby, "Nesouhlasí celková částka DPH -základní z celkové částky.");
  prepare(invoice, 1, Decimal(189));
  // The code 74 of the refusal above is cleared, since prepare leaves the result alone.
  invoice.common.result = {};
  EXPECT_TRUE(kontrol_dph(context, invoice, sums));
}

TEST_F(VatCheckTest, InvoiceTextsFollowTheRoundingMethod) {
  VatWorkingValues sums;
  sums.basic.nZak = Decimal(1000);  // 210.00 at any rounding
  struct Case {
    int rounding;
    Int code;
    std::string text;
  };
  const Texts& t = host.texts;
  // The stated 211 is 1.00 away from 210.00 for every method, so all four are refused and differ
  // only in code and text.
  for (const Case& c :
       {Case{vat_rounding::up, 73, t.PS("NUV88") + "2" + t.PS("NUV89")}, Case{vat_rounding::none, 74, t.PS("NUV90")},
        Case{vat_rounding::down, 75, t.PS("NUV91") + "2" + t.PS("NUV89")},
        Case{vat_rounding::arithmetic, 76, t.PS("NUV93") + "2" + t.PS("NUV89")}}) {
    InvoiceState invoice;
    invoice.in._zp_zaok_dph = c.rounding;
    prepare(invoice, 0, Decimal(211));
    EXPECT_FALSE(kontrol_dph(context, invoice, sums));
    EXPECT_EQ(invoice.common.result.kodchyby, c.code);
    EXPECT_EQ(invoice.common.result.popischyby, c.text);
  }
  // Outside silent mode a basic refusal rounded down shows its longer text in the box.
  InvoiceState invoice;
  invoice.in._zp_zaok_dph = vat_rounding::down;
  prepare(invoice, 0, Decimal(211));
  invoice.common.tichy_chod = false;
  // The box is what counts here. Its text ends with NUV92, where the result in the loop above
  // ended with NUV89.
  kontrol_dph(context, invoice, sums);
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, t.PS("NUV91") + "2" + t.PS("NUV92"));
}

TEST_F(VatCheckTest, CashRoundingUpTextsDifferInTheirBlank) {
  host.tc.idph_zaok = vat_rounding::up;
  VatWorkingValues sums;
  for (bool basic : {true, false}) {
    CashState cash;
    // There are no rows, so the calculated VAT is zero, and one crown stated in a single class
    // makes just that class fail.
    prepare(cash, 0, basic ? Decimal(1) : Decimal(), basic ? Decimal() : Decimal(1));
    cash.in._zaok_zalohy = Decimal(0);
    EXPECT_FALSE(kontrol_dph(context, cash, sums));
    EXPECT_EQ(cash.common.result.kodchyby, basic ? 73 : 77);
    EXPECT_EQ(cash.common.result.popischyby,
              basic ? "Nesouhlasí celková částka DPH - zakladní. (zaokrouhlit NAHORU na 2 des. míst)."
                    : "Nesouhlasí celková částka DPH - snížená. (zaokrouhlit NAHORU na 2des. míst).");
  }
}

TEST_F(VatCheckTest, AReducedClassWithoutRowsPassesNearZeroAndTheBasicRefusalComesFirst) {
  VatWorkingValues sums;
  sums.basic.nZak = Decimal(1000);
  InvoiceState invoice;
  invoice.in._zp_zaok_dph = vat_rounding::arithmetic;
  // The reduced class has no rows and is calculated as zero, yet up to 0.50 may be stated for it.
  prepare(invoice, 0, Decimal(210), d("0.50"));
  EXPECT_TRUE(kontrol_dph(context, invoice, sums));
  prepare(invoice, 0, Decimal(210), d("0.51"));
  EXPECT_FALSE(kontrol_dph(context, invoice, sums));
  EXPECT_EQ(invoice.common.result.kodchyby, 80);
  // Both classes are wrong now, the basic one by 10 and the reduced one by 0.51, and the code is
  // the basic 76, not 80.
  prepare(invoice, 0, Decimal(200), d("0.51"));
  invoice.common.result = {};
  EXPECT_FALSE(kontrol_dph(context, invoice, sums));
  EXPECT_EQ(invoice.common.result.kodchyby, 76);
}

}  // namespace
}  // namespace dilna::testing
