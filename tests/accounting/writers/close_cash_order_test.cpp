// Closing the sample workshop's order paid in cash: the closing run of its bill fills the rows
// of a posted cash receipt of the Kolín desk, rounded to whole crowns, and the order is marked
// with the receipt's number.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "devhost/close_orders.h"
#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "invoice_fixture.h"
#include "schema/cash.h"
#include "schema/job_orders.h"

namespace dilna::testing {
namespace {

class CloseCashOrderTest : public InvoiceTest {
 protected:
  CloseCashOrderTest() { host.tc.dwkdate = Date::ymd(2024, 3, 20); }

  int close() {
    output.str("");
    return devhost::close_orders(context, *numbering, run, {devhost::sample_orders::paid_in_cash}, output);
  }

  Row stored_order() {
    Connections others;
    DataSession reader(others);
    return *reader.open(table_path(host.tc, aozak::table), {.alias = "reader"})
                .first(aozak::CZAK, Text(devhost::sample_orders::paid_in_cash));
  }

  std::ostringstream output;
  devhost::ClosingRun run;  // the test is one run of the host
};

TEST_F(CloseCashOrderTest, TheOrderPaidInCashBecomesAPostedReceiptRoundedToCrowns) {
  ASSERT_EQ(close(), 0) << output.str();
  // Labour 0.8 h x 950 = 760 and an oil filter at 342.45, both at 21 %: base 1102.45, VAT
  // 159.60 + 71.91 = 231.51, together 1333.96, paid as 1334.
  EXPECT_EQ(output.str(), "Z1000003: pokladní doklad PP2400001 na 1334.00 Kč\n");
  const std::vector<Row> headers = stored("fi_plat");
  ASSERT_EQ(headers.size(), 1u);
  const Row& h = headers[0];
  EXPECT_EQ(text::trim(h[fi_plat::cis_doklad]), "PP2400001");
  EXPECT_EQ(text::trim(h[fi_plat::ucet]), "211000");
  EXPECT_EQ(h[fi_plat::cast_cel], Decimal(1334));
  EXPECT_EQ(h[fi_plat::cast_dane], Decimal::from_text("231.51"));
  EXPECT_EQ(h[fi_plat::cast_b_d], Decimal::from_text("1102.49"));  // with the 0.04 of the rounding
  EXPECT_TRUE(h[fi_plat::zauctovano]);
  // The receipt's rows are the bill's lines, each named by its code and text as the bill names
  // it; a single piece shows no unit. The cash desk's rounding follows as its own row.
  struct ExpectedRow {
    Int number;
    Text text;
    const char *quantity, *unit_price, *base, *vat, *account;
  };
  const std::vector<ExpectedRow> expected = {
      {1, "0101 Výměna motorového oleje", "0.8", "950", "760", "159.6", "602000"},
      {2, "04E115561H Filtr olejový", "1", "342.45", "342.45", "71.91", "604000"},  // 342.45 x 21 % = 71.9145
      {999997, "zaokrouhlení částky", "1", "0.04", "0.04", "0", "648000"},
  };
  std::vector<Row> rows = stored("fi_polo");
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a[fi_polo::cis_radku] < b[fi_polo::cis_radku]; });
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    const Row& r = rows[i];
    EXPECT_EQ(r[fi_polo::cis_radku], expected[i].number);
    EXPECT_EQ(text::trim(r[fi_polo::pol_text]), expected[i].text);
    EXPECT_EQ(r[fi_polo::mnozstvi], Decimal::from_text(expected[i].quantity));
    EXPECT_EQ(r[fi_polo::cena_jed], Decimal::from_text(expected[i].unit_price));
    EXPECT_EQ(r[fi_polo::cast_b_d], Decimal::from_text(expected[i].base));
    EXPECT_EQ(r[fi_polo::cast_dph], Decimal::from_text(expected[i].vat));
    EXPECT_EQ(text::trim(r[fi_polo::ucet_pol]), expected[i].account);
  }
  const std::vector<Row> desk = stored("fi_fina");
  ASSERT_EQ(desk.size(), 1u);
  EXPECT_EQ(desk[0][fi_fina::kon_stav], Decimal(1334));

  Decimal debit, credit, cash_account;
  for (const Row& line : stored("uc_radky")) {
    EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), "PP2400001");
    const bool is_debit = text::trim(line[uc_radky::strana]) == "M";
    (is_debit ? debit : credit) += line[uc_radky::castka];
    if (is_debit && text::trim(line[uc_radky::ucet]) == "211000") cash_account += line[uc_radky::castka];
  }
  EXPECT_EQ(cash_account, Decimal(1334));
  EXPECT_EQ(credit, debit);

  const Row order = stored_order();
  EXPECT_EQ(order[aozak::adatfa], Date::ymd(2024, 3, 20));
  EXPECT_EQ(text::trim(order[aozak::adoklad]), "PP2400001");
  EXPECT_EQ(close(), 1);  // closed once only
  EXPECT_EQ(output.str(), "Z1000003: kód 3: Zakázka Z1000003 je již vyfakturována dokladem PP2400001.\n");
}

}  // namespace
}  // namespace dilna::testing
