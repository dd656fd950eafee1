// What a write keeps of the tables it reads: only the rows of the installation whose write gate
// it holds, from when it holds it; every other read sees what another station stored meanwhile.
#include "accounting/foundation/gated_reads.h"

#include <gtest/gtest.h>

#include "schema/code_lists.h"
#include "support/accounting_fixture.h"
#include "support/temp_folder.h"

namespace dilna::testing {
namespace {

class GatedReadsTest : public AccountingTest {
 protected:
  // Another station renames the basic rate of the VAT rates' list in the code lists at `path`.
  static void rename_basic_rate(const std::filesystem::path& path, std::string_view name) {
    Connections others;
    DataSession station(others);
    Table& lists = station.open(path, {.alias = "station_lists"});
    Row row = *lists.first(ci_polo::CI_PO, Int{code_list::vat_rates}, Text("21"));
    lists.set(row, ci_polo::nazev_po, Text(name));
  }

  static Text basic_rate_name(GatedReads& reads, const Table& lists) {
    return (*first_with_code(reads.code_list(lists, code_list::vat_rates), "21"))[ci_polo::nazev_po];
  }
};

TEST_F(GatedReadsTest, WithoutTheGateEveryReadIsFresh) {
  const Table& lists = open_as_host("ci_polo", Buffering::none);
  GatedReads reads;
  EXPECT_EQ(basic_rate_name(reads, lists), "Základní sazba");
  rename_basic_rate(accounting_table("ci_polo"), "Sazba 21");
  EXPECT_EQ(basic_rate_name(reads, lists), "Sazba 21");
}

TEST_F(GatedReadsTest, UnderTheGateOnlyTheGatesOwnInstallationIsKept) {
  // Code lists of another installation, which its own gate guards.
  test::TempFolder far_root;
  const std::shared_ptr<Installation> far = Installation::create(far_root.path());
  const std::filesystem::path far_path = far_root.path() / "ci_polo";
  {
    Connections builder_connections;
    DataSession builder(builder_connections);
    Table& made = builder.create(far_path, ci_polo::table, {.alias = "made"});
    Row row = made.append();
    made.set(row, ci_polo::cislo_ci, Int{code_list::vat_rates});
    made.set(row, ci_polo::cislo_po, Text("21"));
    made.set(row, ci_polo::nazev_po, Text("Základní sazba"));
  }
  const Table& near_lists = open_as_host("ci_polo", Buffering::none);
  const Table& far_lists = session.open(far_path, {.alias = "far_lists"});

  WriteGate::Hold hold(installation().gate());
  GatedReads reads;
  reads.keep_under(installation().gate());
  EXPECT_EQ(basic_rate_name(reads, near_lists), "Základní sazba");
  const Int read = session.rows_read();
  EXPECT_EQ(basic_rate_name(reads, near_lists), "Základní sazba");
  EXPECT_EQ(session.rows_read(), read) << "kept: the store is not read again";

  EXPECT_EQ(basic_rate_name(reads, far_lists), "Základní sazba");
  rename_basic_rate(far_path, "Sazba 21");
  EXPECT_EQ(basic_rate_name(reads, far_lists), "Sazba 21");
}

}  // namespace
}  // namespace dilna::testing
