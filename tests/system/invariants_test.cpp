// The invariant check finds each kind of damage: a closed installation, broken in one place at a
// time through the table layer, is reported by the invariant that the damage breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "devhost/host_tables.h"
#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "host/table_homes.h"
#include "host/technical_context.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/job_orders.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "support/installation_invariants.h"
#include "support/temp_folder.h"
#include "system/host_process.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

// Changes the last row of a table that `pick` accepts, or appends one when `pick` is empty.
struct Damage {
  std::string name;
  std::function<fs::path(const TechnicalContext&, const devhost::InstallationLayout&)> table;
  std::function<bool(const Row&)> pick;
  // Gets the table as well as the row, since both setting a field and removing the row go through
  // the table.
  std::function<void(Table&, Row&)> change;
  std::string reported;  // a part of the line that reports it
};

// Makes a Damage::change that overwrites one field. The field is held by reference and so must
// outlive the static list of damages; the value is kept as a copy.
template <class T>
auto set_to(const Field<T>& field, T value) {
  return [&field, value](Table& table, Row& row) { table.set(row, field, value); };
}

// Gives a table known at compile time the signature of Damage::table, so that an entry can name it
// without a lambda. The layout is not needed here, as the technical context alone leads to the
// path.
template <const TableDef& def>
fs::path home(const TechnicalContext& tc, const devhost::InstallationLayout&) {
  return table_path(tc, def);
}

// Accepts every row, so the damage falls on the last row of the table.
bool any(const Row&) { return true; }

// The entries count on what the fixture closed: Z1000001 billed by invoice FV2600001 with a total
// of 2907.03, and Z1000003 by cash document PP2600001. A change to the sample orders or to the
// numbering changes the expected texts too.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> table{
      {"an order reopened beside its invoice", home<aozak::table>,
       [](const Row& r) { return text::trim(r[aozak::czak]) == "Z1000001"; }, set_to(aozak::adatfa, Date{}),
       "order Z1000001 is open but billed by FV2600001"},
      {"an order marked with another document", home<aozak::table>,
       [](const Row& r) { return text::trim(r[aozak::czak]) == "Z1000003"; }, set_to(aozak::adoklad, Text("FV2600001")),
       "order Z1000003 is marked with document 'FV2600001' but billed by [PP2600001]"},
      {"a number confirmed but never used",
       [](const TechnicalContext&, const devhost::InstallationLayout& l) {
         // This table is found through the layout, not through table_path. Its counter is set to 2
         // while the only invoice has number 1, so number 2 is confirmed without a document.
         return l.host_table(devhost::doklcit::table);
       },
       [](const Row& r) { return r[devhost::doklcit::id_rady] == devhost::sample_series::invoices; },
       set_to(devhost::doklcit::posledni, Int{2}), "confirmed up to 2, documents numbered [1]"},
      {"a cash document numbered in the invoice series", home<fi_plat::table>, any,
       set_to(fi_plat::cis_doklad, Text("FV2600001")), "has no number of series PP"},
      {"a temporary number left in a symbol", home<fi_hlav::table>, any,
       set_to(fi_hlav::varib_sym, Text("New00000001")), "keeps a temporary number in varib_sym"},
      {"a journal a haléř out", home<uc_radky::table>, any, set_to(uc_radky::castka, Decimal::from_text("2907.04")),
       "does not balance"},
      {"a journal lost", home<uc_hlav::table>, any, [](Table& t, Row& r) { t.remove(r); }, "has 0 journals"},
      {"an open item that does not start at the total", home<fi_parov::table>, any,
       set_to(fi_parov::castka, Decimal::from_text("2907.00")), "carries 2907.00, expected 2907.03"},
      {"an invoice stated paid without a payment", home<fi_hlav::table>, any,
       set_to(fi_hlav::uhrazeno, Decimal::from_text("100")), "states 100.00 paid"},
      {"a deposit of no document", home<fi_zaloh::table>, nullptr,
       [](Table& t, Row& r) {
         // The row is a new one, and 999 is an id that no document of the closed sample has.
         t.set(r, fi_zaloh::id_zal, Int{999});
         t.set(r, fi_zaloh::subsystem_zal, Text("VYF"));
       },
       "deposit VYF 999 has no document"},
      {"a desk line that does not close with its move", home<fi_fina::table>, any,
       set_to(fi_fina::kon_stav, Decimal::from_text("1000")), "not its opening plus receipts minus expenses"},
      {"a cash document without its desk line", home<fi_fina::table>, any, [](Table& t, Row& r) { t.remove(r); },
       "cash document PP2600001 has no desk line"},
  };
  return table;
}

// The sample is built and closed once for the whole suite and then only read: a test that changes
// anything works on its own copy of closed_root().
class InvariantCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    closed_ = new test::TempFolder;
    const fs::path root = fs::path(closed_->path()) / "inst";
    ASSERT_EQ(run_host(closed_->path(), {"init", root.string()}).exit_code, 0);
    run_host(closed_->path(), {"close", root.string(), "Z1000001", "Z1000003"});
  }
  static void TearDownTestSuite() { delete closed_; }

  static fs::path closed_root() { return fs::path(closed_->path()) / "inst"; }

  static test::TempFolder* closed_;
};
test::TempFolder* InvariantCheck::closed_ = nullptr;

// The baseline for the damages: the untouched sample reports nothing, so a line found after a
// damage comes from that damage.
TEST_F(InvariantCheck, closed_sample_holds) { EXPECT_EQ(invariant_report(closed_root()), ""); }

TEST_F(InvariantCheck, each_damage_is_reported) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    // A new copy for each damage, so that no damage adds to the one before.
    test::TempFolder copy;
    const fs::path root = fs::path(copy.path()) / "inst";
    fs::copy(closed_root(), root, fs::copy_options::recursive);
    {
      // The inner block ends the session and its connections before invariant_report reads the
      // same installation.
      const devhost::InstallationLayout layout{root};
      TechnicalContext tc;
      devhost::fill_sample_context(tc, layout);
      Connections connections;
      DataSession session(connections);
      Table& table = session.open(damage.table(tc, layout), {.alias = "damaged"});
      Row row;
      if (damage.pick) {
        // There is no break, so a later match replaces an earlier one and the last accepted row is
        // damaged. When no row matches, the row stays blank and the assertion below ends the test.
        for (const Row& r : table.all().all())
          if (damage.pick(r)) row = r;
        ASSERT_FALSE(row.blank());
      } else {
        row = table.append();
      }
      damage.change(table, row);
      session.close("damaged");
    }
    // Looks for a part of the report and not for the whole, since one damage may break several
    // invariants and add other lines.
    EXPECT_NE(invariant_report(root).find(damage.reported), std::string::npos) << invariant_report(root);
  }
}

}  // namespace
}  // namespace dilna::testing
