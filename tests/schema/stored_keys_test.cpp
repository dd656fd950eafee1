// The accounting keys and widths at work on stored tables: how the documents find their
// item catalogue rows, code-list rows and invoice numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "schema/all.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna {
namespace {

class StoredKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("dilna-schema-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    installation = Installation::create(root);
    session = std::make_unique<DataSession>(connections);
  }
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(root);
  }
  Table& create(const TableDef& def) {
    return session->create(root / "data" / "nuvelw" / "nuvel" / std::string(def.name), def,
                           {.alias = std::string(def.name)});
  }

  std::filesystem::path root;
  std::shared_ptr<Installation> installation;
  Connections connections;
  std::unique_ptr<DataSession> session;
};

// The advance item "9996" is found by its numeric value whatever blanks or leading zeros the
// stored number has.
TEST_F(StoredKeys, AnItemIsFoundByTheNumericValueOfItsNumber) {
  Table& items = create(polozky::table);
  for (const char* number : {"9995", "  09996", "9997 "}) {
    Row row = items.append();
    items.set(row, polozky::cis_polo, Text(number));
    items.set(row, polozky::naz_polo, Text(std::string("položka ") + number));
  }
  ASSERT_TRUE(items.commit());
  const std::optional<Row> advance = items.first(polozky::CIS_POLO, Text("9996"));
  ASSERT_TRUE(advance);
  EXPECT_EQ((*advance)[polozky::naz_polo], "položka   09996");
  EXPECT_TRUE(items.first(polozky::CIS_POLO, Text("9997")));
  EXPECT_FALSE(items.first(polozky::CIS_POLO, Text("9998")));
}

// A code-list key is the list number and the code, compared whole after trimming.
TEST_F(StoredKeys, ACodeListRowIsFoundByListAndTrimmedCode) {
  Table& lists = create(ci_polo::table);
  const struct {
    Int list;
    const char* code;
  } rows[] = {{13, " 21 "}, {13, "210"}, {131, "21"}};
  for (const auto& r : rows) {
    Row row = lists.append();
    lists.set(row, ci_polo::cislo_ci, r.list);
    lists.set(row, ci_polo::cislo_po, Text(r.code));
  }
  ASSERT_TRUE(lists.commit());
  EXPECT_EQ(lists.find(ci_polo::CI_PO, Int{13}, Text("21")).all().size(), 1u);
  EXPECT_EQ(lists.find(ci_polo::CI_PO, Int{131}, Text(" 21")).all().size(), 1u);
  EXPECT_TRUE(lists.find(ci_polo::CI_PO, Int{13}, Text("2")).all().empty());
}

// A row text longer than its 70 characters is stored cut to them, counted in characters.
TEST_F(StoredKeys, AnInvoiceRowTextIsCutToSeventyCharacters) {
  Table& rows = create(fi_radky::table);
  Row row = rows.append();
  const std::string long_text = std::string(69, 'a') + "ěščř";
  rows.set(row, fi_radky::pol_text, Text(long_text));
  ASSERT_TRUE(rows.commit());
  const std::optional<Row> stored = rows.stored(row);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)[fi_radky::pol_text], std::string(69, 'a') + "ě");
}

// An invoice is found by its number, and by its id joined with subsystem and type.
TEST_F(StoredKeys, AnInvoiceIsFoundByTrimmedNumberAndByIdSubsystemAndType) {
  Table& headers = create(fi_hlav::table);
  Row row = headers.append();
  headers.set(row, fi_hlav::cis_fak, Text("FV240017"));
  headers.set(row, fi_hlav::subsystem, Text("VYF"));
  headers.set(row, fi_hlav::typ_fak, Text("F"));
  const Int id = row[fi_hlav::id_fak];
  ASSERT_TRUE(headers.commit());
  EXPECT_TRUE(headers.first(fi_hlav::CIS_FAK, Text("FV240017")));
  EXPECT_TRUE(headers.first(fi_hlav::IDFAK_SUBS, id, Text("VYF"), Text("F")));
  EXPECT_FALSE(headers.first(fi_hlav::IDFAK_SUBS, id, Text("POK"), Text("F")));
}

}  // namespace
}  // namespace dilna
