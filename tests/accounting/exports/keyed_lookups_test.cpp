// The exports read the order records and the cash documents' text ids by key, also in an
// installation made before those keys existed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/cash_xml.h"
#include "export_fixture.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "tables/installation.h"

namespace dilna::testing {
namespace {

class ExportLookups : public ExportTest {
 protected:
  ExportLookups() {
    exports.vehicles = &vehicles;
    cash._polozky.resize(1);
  }
  NoVehicleCard vehicles;
  CashState cash;
  // Takes a tag out of the installation's file, as a release before it made the table.
  void remove_tag(const TableDef& def, const std::string& tag) {
    // Closed first, so that the session does not hold the table open while its structure changes
    // underneath; the next accounting() call opens it afresh.
    session.close(def.name);
    sqlite3* db = nullptr;
    const auto file = Installation::containing(layout.accounting_table(def))->database_file();
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql) {
      char* error = nullptr;
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
      sqlite3_free(error);
    };
    std::string table;
    sqlite3_stmt* s = nullptr;
    // Stored names end in a slash and the table's name, so the pattern matches whatever folder
    // part comes before it.
    sqlite3_prepare_v2(db, "SELECT name FROM _dilna_tables WHERE name LIKE ?1", -1, &s, nullptr);
    const std::string pattern = "%/" + std::string(def.name);
    sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
    // string here.
    if (sqlite3_step(s) == SQLITE_ROW) table = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    ASSERT_FALSE(table.empty());
    // The index goes before the column, because SQLite refuses to drop a column that an index
    // still uses. For SUBS_OBJ the column is _key_subs_obj; the row in _dilna_tags is the third
    // trace to remove.
    exec("DROP INDEX \"" + table + "." + tag + "\"");
    exec("ALTER TABLE \"" + table + "\" DROP COLUMN \"_key_" + text::lower(tag) + "\"");
    exec("DELETE FROM _dilna_tags WHERE tbl = '" + table + "' AND tag = '" + tag + "'");
    sqlite3_close(db);
  }
};

TEST_F(ExportLookups, TheOrderDateIsReadByKeyOnceTheOpeningHasGivenTheTableItsTag) {
  const Int id = store_shared_invoice();
  remove_tag(fi_hobj::table, "SUBS_OBJ");
  {
    Table& orders = accounting(fi_hobj::table);
    ASSERT_FALSE(orders.has_tag("SUBS_OBJ"));
    // A hundred other orders for the lookup to pass over. One of them is OBJ-77, the beginning of
    // the wanted OBJ-77/2024, so a match on the start of the number alone could pick the wrong
    // date.
    for (int n = 0; n < 100; ++n) {
      Row o = orders.append();
      orders.set(o, fi_hobj::subsystem, "VYF");
      orders.set(o, fi_hobj::cis_obj, "OBJ-" + std::to_string(n));
      orders.set(o, fi_hobj::dat_zap, Date::ymd(2024, 1, 1));
    }
    // Three records share one order number. The POK one has the latest date but belongs to another
    // subsystem, so the expected date is 10 March, from the second VYF record.
    for (const auto& [subsystem, date] :
         {std::pair{"VYF", Date::ymd(2024, 3, 4)}, {"VYF", Date::ymd(2024, 3, 10)}, {"POK", Date::ymd(2024, 3, 12)}}) {
      Row o = orders.append();
      orders.set(o, fi_hobj::subsystem, subsystem);
      orders.set(o, fi_hobj::cis_obj, "OBJ-77/2024");
      orders.set(o, fi_hobj::dat_zap, date);
    }
    // Committed and closed, so that the export has to open the table itself; that opening is what
    // adds the missing tag.
    ASSERT_TRUE(orders.commit());
    session.close(fi_hobj::table.name);
  }
  exports._isdoc_path = out_folder("isdoc51");
  ASSERT_TRUE(export_xmlisdoc(context, invoice, exports, id, std::nullopt));
  const io::xml::Node doc = parsed(exports._isdoc_file);
  EXPECT_EQ(doc.at("OrderReferences/OrderReference/IssueDate")->text(), "2024-03-10");  // the POK record aside
  // The export's opening stored the tag for good.
  EXPECT_TRUE(accounting(fi_hobj::table).has_tag("SUBS_OBJ"));
}

TEST_F(ExportLookups, ACashDocumentIsFoundByItsTextIdWithoutAWalk) {
  cash.in._xml_path_history = out_folder("historie");
  accounting(fi_polo::table);  // the documents' lines: none
  Table& headers = accounting(fi_plat::table);
  // Text ids and document numbers run in step: id 7 gets POK-7 and PP24 followed by 1007, hence
  // the PP241007 expected below.
  for (Int id = 1; id <= 120; ++id) {
    Row h = headers.append();
    headers.set(h, fi_plat::id_doklad, id);
    headers.set(h, fi_plat::cid_doklad, "POK-" + std::to_string(id));
    headers.set(h, fi_plat::subsystem, id == 42 ? "BAN" : "POK");  // 42 is another subsystem's
    headers.set(h, fi_plat::cis_doklad, "PP24" + std::to_string(1000 + id));
  }
  ASSERT_TRUE(headers.commit());
  // Taken after the commit, so the difference counts the reads made during the export and not
  // those of the filling.
  const Int before = headers.rows_read();
  // The blanks around the id must not matter.
  ASSERT_TRUE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Text(" POK-7 "))))
      << cash.common.result.kodchyby;
  // POK-7 is the seventh record, so a walk from the first one would read seven and break the limit
  // of four.
  EXPECT_LE(headers.rows_read() - before, 4);
  EXPECT_EQ(parsed(cash.in._xml_file_history).at("Hlavicka/Cis_Fak")->text(), "PP241007");
  // Record 42 has this very text id but lies in subsystem BAN, so the export must fail rather than
  // take it.
  EXPECT_FALSE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Text("POK-42"))));
}

}  // namespace
}  // namespace dilna::testing
