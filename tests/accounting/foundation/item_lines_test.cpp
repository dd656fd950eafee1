/*
 * Checks the line structures of invoices and cash documents in memory, without tables or a
 * session. Kind codes are turned into kinds and back, a filled line is read back from a list, and
 * the item code to be stored is chosen between two fields. The last test shows how a list ends at
 * its first line without leading values, whatever stands behind it.
 */
#include "accounting/foundation/item_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace dilna {
namespace {

// Unknown and empty codes give no kind at all, so a caller has to handle the empty optional.
TEST(ItemLines, LineKindCodesReadBack) {
  for (LineKind kind : {LineKind::item, LineKind::text, LineKind::deposit_application, LineKind::advance_payment})
    EXPECT_EQ(line_kind_of(code_of(kind)), kind);
  EXPECT_EQ(line_kind_of("U"), LineKind::advance_payment);
  EXPECT_EQ(line_kind_of("X"), std::nullopt);
  EXPECT_EQ(line_kind_of(""), std::nullopt);
}

TEST(ItemLines, AnInvoiceLineIsBuiltAndReadBack) {
  InvoiceLine line;
  line.kind = LineKind::item;
  line.name = "HEAD01 Výměna oleje";
  line.plant = "1";
  line.job_order = "A1000123";
  line.kind_code = item_kind::stock_material;
  line.id_skl_pol = 4711;  // the stock movement
  line.kod_poloz = "0W30-5L";
  line.object = LineObject{.kategorie_prace = work_category::own_subcontracting};

  std::vector<InvoiceLine> lines{line};
  const InvoiceLine& back = lines.front();
  EXPECT_EQ(back.kind, LineKind::item);
  EXPECT_EQ(back.name, "HEAD01 Výměna oleje");
  EXPECT_EQ(back.id_skl_pol, 4711);
  ASSERT_TRUE(back.object);
  // The optional object is copied along with the line into the vector; values never set stay empty
  // instead of turning into zero.
  EXPECT_EQ(back.object->kategorie_prace, 95);
  EXPECT_FALSE(back.object->polozka_mnozstvi);
  EXPECT_FALSE(back.quantity);
  EXPECT_EQ(back.stored_item_code(), "0W30-5L");
}

TEST(ItemLines, PostingRuleWinsOverItemCode) {
  InvoiceLine line;
  line.kod_poloz = "STOCK-7";
  line.posting_rule = "";
  EXPECT_EQ(line.stored_item_code(), "STOCK-7");  // an empty rule number does not count
  line.posting_rule = "9997";
  EXPECT_EQ(line.stored_item_code(), "9997");
}

TEST(ItemLines, TheFirstLineWithoutItsLeadingValuesEndsTheList) {
  InvoiceLine item;
  item.kind = LineKind::item;
  InvoiceLine only_late_values;  // values after the first eleven do not keep a line alive
  only_late_values.kind_code = item_kind::labour;
  only_late_values.kod_poloz = "P1";
  InvoiceLine account_only;
  account_only.account = "602100";

  // The third line has late values only and ends the list, so the filled fourth line is dropped
  // and two remain. An account alone is enough to keep a line.
  std::vector<InvoiceLine> lines{item, account_only, only_late_values, item};
  EXPECT_EQ(lines_in_use<InvoiceLine>(lines).size(), 2u);

  CashLine cash;
  cash.name = "Práce";
  CashLine cash_end;
  cash_end.kind_code = item_kind::cash_deposit_application;  // beyond the first eight values
  std::vector<CashLine> cash_lines{cash, cash_end, cash};
  EXPECT_EQ(lines_in_use<CashLine>(cash_lines).size(), 1u);
  EXPECT_TRUE(lines_in_use<CashLine>(std::vector<CashLine>{}).empty());
}

}  // namespace
}  // namespace dilna
