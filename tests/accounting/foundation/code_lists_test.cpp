// A code list is read in the order its rows were stored, whatever their codes.
#include <gtest/gtest.h>

#include "accounting/foundation/code_lists.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

class CodeListOrderTest : public AccountingTest {
 protected:
  void add(Table& lists, Int list, const char* code, const char* value) {
    Row row = lists.append();
    lists.set(row, ci_polo::cislo_ci, list);
    lists.set(row, ci_polo::cislo_po, Text(code));
    lists.set(row, ci_polo::hod1, Text(value));
  }
  static std::vector<Text> values(const std::vector<Row>& rows) {
    std::vector<Text> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.push_back(text::trim(row[ci_polo::hod1]));
    return out;
  }
};

// Stored rows in the order they were stored, then the rows still pending in the host's buffer in
// the order they were appended; a code stored twice is found by its first row.
TEST_F(CodeListOrderTest, RowsComeInTheOrderTheyWereStored) {
  Table& lists = open_as_host("ci_polo", Buffering::table_optimistic);
  add(lists, 850, "B", "1");
  add(lists, 850, "A", "2");
  add(lists, 850, "B", "3");
  add(lists, 851, "A", "other list");
  ASSERT_TRUE(lists.commit());
  add(lists, 850, "C", "4");
  add(lists, 850, "A", "5");
  EXPECT_EQ(values(code_list_rows(lists, 850)), (std::vector<Text>{"1", "2", "3", "4", "5"}));
  const CodeList read = read_code_list(lists, 850);
  EXPECT_EQ(values({read.rows().begin(), read.rows().end()}), (std::vector<Text>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(values(code_list_rows(lists, 850, " A ")), (std::vector<Text>{"2", "5"}));
  ASSERT_TRUE(code_list_row(lists, 850, "B").has_value());
  EXPECT_EQ(text::trim((*code_list_row(lists, 850, "B"))[ci_polo::hod1]), "1");
  EXPECT_FALSE(code_list_row(lists, 850, "D").has_value());
}

// A list-12 code stands for the rate it reads as: its leading number, "," and "." both the
// decimal point, 0 without one. Every writer checks its rates by this reading.
TEST(VatRateOfCode, ReadsTheLeadingNumberWithEitherDecimalPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"21", "21"},  {"21,0", "21"}, {"10,5", "10.5"}, {"10.5", "10.5"}, {"  15  ", "15"},
      {"+21", "21"}, {"-5", "-5"},   {"12 %", "12"},   {"12%", "12"},    {"1.000,5", "1"},
      {"21,", "21"}, {"sazba", "0"}, {"", "0"},        {",5", "0.5"},    {"+", "0"},
  };
  for (const auto& [code, rate] : cases) EXPECT_EQ(vat_rate_of_code(code), Decimal::from_text(rate)) << code;
}

}  // namespace
}  // namespace dilna::testing
