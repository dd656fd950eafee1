// The table session of the document objects: which tables each kind opens and closes, commits
// that store all or nothing, own and caller's transactions, and what releasing an object closes.
#include <gtest/gtest.h>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "base/codepage.h"
#include "devhost/host_tables.h"
#include "io/files.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// The tests follow one path: zacatek or start_write opens the tables, change leaves a pending row,
// and konec_lokal ends the operation, storing when given true. What was stored is then read with
// stored_rows, and what is still pending with changed().
class TableSessionTest : public AccountingTest {
 protected:
  // Adds a row to an open session table, to be committed or dropped with the operation.
  void change(std::string_view alias) {
    // The alias must be open already, so this comes after zacatek or start_write. A row without
    // values is enough to make changed() true.
    Table& t = session.table(alias);
    t.append();
  }
};

TEST_F(TableSessionTest, ConstructionPublishesTheFoldersAndOpensNothing) {
  // One table is opened beforehand so that pSele has an alias to take, and so that the last check
  // can show that this alias is still the only one.
  session.open(layout.host_table(devhost::texty::table), {.alias = "texty"});
  pokladna cash(context);
  EXPECT_EQ(cash.state.common.folders.OgCesta_data, host.tc.cfn_tcdata + "nuvelw\\");
  EXPECT_EQ(cash.state.common.folders.OgCesta_data1, host.tc.cfn_tcdata + "nuvelw\\nuvel\\");
  EXPECT_EQ(cash.state.common.folders.OgCesta_data2, host.tc.cfn_tcdata + "nuvelw\\free\\");
  // This free folder lies directly under the data folder, whereas OgCesta_data2 is the free folder
  // inside nuvelw.
  EXPECT_EQ(cash.state.common.folders.ogCesta_TC_free, host.tc.cfn_tcdata + "free\\");
  EXPECT_EQ(cash.state.common.pSele, "texty");
  EXPECT_EQ(cash.state.common._verze, 130307);
  // This object and the next live only for their statement, so the check of the aliases below
  // covers their release as well.
  EXPECT_EQ(pohledavka(context).state.common._verze, 141030);
  EXPECT_EQ(interni_doklad(context).state.common._verze, 131106);
  EXPECT_EQ(session.aliases(), std::vector<std::string>{"texty"});
}

TEST_F(TableSessionTest, EachKindOpensItsTablesAndClosesThemAgain) {
  struct Case {
    DocumentKind kind;
    std::vector<std::string> aliases;
  };
  // The aliases are compared as vectors, so their order counts: a table opened earlier, later or
  // in addition needs a change here too.
  const Case cases[] = {
      {DocumentKind::cash,
       {"stav_sys", "ci_polo", "csmeny_f", "uc_osno", "fi_plat", "fi_plat_et", "fi_polo", "afi_plat", "afi_polo",
        "fi_fina", "uc_nast", "fi_zaloh", "id_nuvel", "polozky", "uc_hlav", "uc_radky", "fi_parov", "fi_hlav"}},
      {DocumentKind::invoice,
       {"stav_sys", "ci_polo",  "csmeny_f", "uc_osno", "fi_hlav",  "fi_radky", "fi_plat",  "fi_plat_et",
        "fi_polo",  "afi_plat", "afi_polo", "uc_nast", "fi_parov", "uc_hlav",  "uc_radky", "fi_karty",
        "fi_zaloh", "id_nuvel", "polozky",  "zmeny",   "xxCis_13", "xxxCis_13"}},
      {DocumentKind::internal,
       {"stav_sys", "ci_polo", "uc_osno", "uc_nast", "uc_hlav", "uc_radky", "fi_karty", "fi_zaloh", "fi_parov",
        "id_nuvel", "polozky", "fi_hlav", "fi_plat", "cfi_hlav", "cfi_radky", "xxCis_13", "xxxCis_13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DocumentCommon document(c.kind);
    // No document object is built here to publish the folders, so they are filled in by hand
    // before open_tables uses them.
    document.folders = accounting_folders(context);
    ASSERT_TRUE(open_tables(context, document));
    EXPECT_EQ(session.aliases(), c.aliases);
    // Both aliases occur in all three lists, so one pair of checks serves every kind.
    EXPECT_EQ(session.table("id_nuvel").buffering(), Buffering::none);
    EXPECT_EQ(session.table("uc_osno").buffering(), Buffering::table_optimistic);
    // The false returned here means that nothing was stored, not that closing failed: the tables
    // and the database are closed below.
    EXPECT_FALSE(end_operation(context, document, false));
    EXPECT_TRUE(session.aliases().empty());
    EXPECT_FALSE(session.is_database_open("NUVEL"));
  }
}

TEST_F(TableSessionTest, TheVatCodeSnapshotsHoldCodeListThirteen) {
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  std::vector<Text> codes;
  // The rows are read in the order of the code, not in the order they were stored, so the
  // comparison does not depend on how the sample was filled.
  for (const Row& row : session.table("xxCis_13").all(xxcis_13::CISLO_PO)) codes.push_back(row[xxcis_13::cislo_po]);
  EXPECT_EQ(codes, (std::vector<Text>{"0", "12", "21"}));
  invoice.konec_lokal(false);
}

TEST_F(TableSessionTest, ATableFoundOpenStaysTheCallersForTheObjectsLife) {
  // The currency list is outside the accounting database, so only the object could close it.
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  cash.konec_lokal(false);
  EXPECT_FALSE(session.is_open("csmeny_f"));

  // Now the caller opens the list first. The object finds it open and leaves it open at the end,
  // where in the first round it closed its own.
  session.open(layout.company_folder() / "free" / "csmeny_f", {.alias = "csmeny_f"});
  ASSERT_TRUE(cash.zacatek());
  cash.konec_lokal(false);
  EXPECT_TRUE(session.is_open("csmeny_f"));

  session.close("csmeny_f");
  // Although the object opens the table itself now, the mark from the second round still holds, so
  // the table stays open. The mark is not worked out anew for each operation.
  ASSERT_TRUE(cash.zacatek());  // opens it itself this time
  cash.konec_lokal(false);
  EXPECT_TRUE(session.is_open("csmeny_f"));
}

TEST_F(TableSessionTest, ClosingTheAccountingDatabaseClosesTheCallersTablesToo) {
  open_as_host("fi_hlav");
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  // The table is marked as the caller's, just like csmeny_f above, yet the mark does not keep it
  // open: closing the database takes its tables along.
  EXPECT_TRUE(cash.state.common.session.found_open(SessionTable::fi_hlav));
  cash.konec_lokal(false);
  EXPECT_FALSE(session.is_open("fi_hlav"));
}

TEST_F(TableSessionTest, ACashCommitStoresEveryChangedTable) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  change("fi_plat");
  change("fi_polo");
  change("uc_radky");
  // One call has to commit three tables; the level of 0 below shows that the object also ended the
  // transaction it used for them.
  EXPECT_TRUE(cash.konec_lokal(true));
  EXPECT_EQ(stored_rows("fi_plat"), 1U);
  EXPECT_EQ(stored_rows("fi_polo"), 1U);
  EXPECT_EQ(stored_rows("uc_radky"), 1U);
  EXPECT_EQ(connections.level(), 0);
}

// Whichever counted table fails, nothing of the operation is stored: not the tables committed
// before it, nor those after it, and nothing stays pending for a later commit.
TEST_F(TableSessionTest, AFailedCountedCommitStoresNone) {
  // These ten of the cash document's tables decide whether it counts as stored. uc_nast is left
  // out, as the settings test below shows.
  const char* counted[] = {"ci_polo",  "fi_polo", "fi_plat",  "fi_plat_et", "fi_fina",
                           "fi_zaloh", "uc_hlav", "uc_radky", "fi_parov",   "fi_hlav"};
  for (const char* failing : counted) {
    SCOPED_TRACE(failing);
    pokladna cash(context);
    // The tables must outlive konec_lokal here, or changed() could not be asked afterwards. konec
    // closes them at the end of each round.
    cash.state.common._zavritabulky = false;
    ASSERT_TRUE(cash.zacatek());
    for (const char* alias : {"fi_polo", "fi_plat", "fi_hlav"}) change(alias);
    // When the failing table is one of the three above it gets a second row. Otherwise a fourth
    // table has changes, so that rows can be pending both before and after the failing one.
    change(failing);
    // The code list already holds rows of the sample, so it is compared with its earlier count,
    // while the other tables are expected at 0.
    const std::size_t codes_before = stored_rows("ci_polo");
    faults(installation()).fail_commit_of = stored_name(failing);
    EXPECT_FALSE(cash.konec_lokal(true));
    // The fault is cleared before anything else is stored, so it cannot reach the next round,
    // which names another table.
    faults(installation()).fail_commit_of.clear();

    EXPECT_EQ(cash.result().kodchyby, result_code::not_stored);
    EXPECT_EQ(cash.result().popischyby, "Doklad se nepodařilo uložit.");
    EXPECT_EQ(cash.result().radekchyby, -1);
    EXPECT_EQ(cash.result().noveID, -1);
    EXPECT_EQ(cash.result().noveCislo, DocumentNumber{Int{-1}});
    for (const char* alias : {"fi_polo", "fi_plat", "fi_hlav"}) EXPECT_EQ(stored_rows(alias), 0U) << alias;
    EXPECT_EQ(stored_rows("ci_polo"), codes_before);
    EXPECT_EQ(connections.level(), 0);
    // Dropping the changes matters as much as the rollback: a row still pending would be stored by
    // the next commit of the same open table.
    for (const char* alias : {"fi_polo", "fi_plat", "fi_hlav", failing}) EXPECT_FALSE(session.table(alias).changed());
    cash.konec(false);
  }
}

TEST_F(TableSessionTest, AFailedSettingsCommitDoesNotFailTheDocument) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  change("fi_plat");
  change("uc_nast");
  faults(installation()).fail_commit_of = stored_name("uc_nast");
  // The failing table is not among the counted ones, so the document is stored, the result is ok
  // and only the settings change is lost.
  EXPECT_TRUE(cash.konec_lokal(true));
  faults(installation()).fail_commit_of.clear();
  EXPECT_EQ(cash.result().kodchyby, result_code::ok);
  EXPECT_EQ(stored_rows("fi_plat"), 1U);
  EXPECT_EQ(stored_rows("uc_nast"), 1U);  // the sample's row alone
}

TEST_F(TableSessionTest, AFullDiskAtCommitStoresNone) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  change("fi_polo");
  change("fi_plat");
  faults(installation()).full_disk_at_commit = true;
  // No table is singled out this time, and the outcome is the same as for a single failing table:
  // both rows are missing.
  EXPECT_FALSE(cash.konec_lokal(true));
  EXPECT_EQ(cash.result().kodchyby, result_code::not_stored);
  EXPECT_EQ(stored_rows("fi_polo"), 0U);
  EXPECT_EQ(stored_rows("fi_plat"), 0U);
}

TEST_F(TableSessionTest, InsideTheCallersTransactionTheCallerDecides) {
  pokladna cash(context);
  cash.state.common._zavritabulky = false;
  // The transaction is opened before zacatek, so the object finds level 1 and has to leave it at 1
  // on success and on failure.
  connections.begin();
  ASSERT_TRUE(cash.zacatek());
  change("fi_plat");
  EXPECT_TRUE(cash.konec_lokal(true));
  EXPECT_EQ(connections.level(), 1);  // not ended by the object
  change("fi_polo");
  faults(installation()).fail_commit_of = stored_name("fi_polo");
  EXPECT_FALSE(cash.konec_lokal(true));
  faults(installation()).fail_commit_of.clear();
  EXPECT_EQ(connections.level(), 1);                // not rolled back by the object
  EXPECT_TRUE(session.table("fi_polo").changed());  // nor its changes dropped
  connections.end();
  // The payment came from the successful call and survives the later failure of fi_polo, since
  // only the caller's end settles the transaction.
  EXPECT_EQ(stored_rows("fi_plat"), 1U);
  cash.konec(false);
}

TEST_F(TableSessionTest, AFailedCommitCanKeepTheNumbersOfAStoredDocument) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  // The numbers are set by hand to stand for a document that has already received them when the
  // commit fails.
  cash.state.common.result.noveID = 41;
  cash.state.common.result.noveCislo = Text("PP2400041");
  change("fi_plat");
  faults(installation()).fail_commit_of = stored_name("fi_plat");
  // The free function is called directly to pass keeps_numbers. The member konec_lokal(true) sets
  // noveID and noveCislo to -1 after a failure, as seen above.
  EXPECT_FALSE(konec_lokal(context, cash.state, true, FailedCommit::keeps_numbers));
  faults(installation()).fail_commit_of.clear();
  EXPECT_EQ(cash.result().kodchyby, result_code::not_stored);
  EXPECT_EQ(cash.result().noveID, 41);
  EXPECT_EQ(cash.result().noveCislo, DocumentNumber{Text("PP2400041")});
}

TEST_F(TableSessionTest, EndingWithoutStoringRevertsNothingOfTablesThatStayOpen) {
  pokladna cash(context);
  cash.state.common._zavritabulky = false;
  ASSERT_TRUE(cash.zacatek());
  change("fi_plat");
  EXPECT_FALSE(cash.konec_lokal(false));
  // With false nothing is committed, but the pending row remains in the open table. A later
  // konec_lokal(true) on the same tables would find it still changed.
  EXPECT_TRUE(session.table("fi_plat").changed());
  cash.konec(false);
}

TEST_F(TableSessionTest, ARefusedWriteDropsItsChangesUnlessTheCallerOwnsTheTransaction) {
  // The host's table has to be open before start_write, so that the object finds it and does not
  // count it as its own.
  Table& host_rows = open_as_host("fi_polo");
  host_rows.append();  // the host's own pending edit
  pokladna cash(context);
  cash.state.common._zavritabulky = false;
  ASSERT_TRUE(start_write(context, cash.state, false));
  change("fi_plat");
  EXPECT_FALSE(refuse_write(context, cash.state, 152, "Chybí daňový údaj", -1));
  // The object opened fi_plat itself and drops its row; the host's fi_polo keeps the pending one.
  EXPECT_FALSE(session.table("fi_plat").changed());
  EXPECT_TRUE(session.table("fi_polo").changed());
  EXPECT_EQ(cash.result().kodchyby, 152);

  // The same refusal inside a caller's transaction drops nothing, not even in the object's own
  // table: the rollback is left to the caller.
  connections.begin();
  change("fi_plat");
  EXPECT_FALSE(refuse_write(context, cash.state, 152, "Chybí daňový údaj", -1));
  EXPECT_TRUE(session.table("fi_plat").changed());
  connections.rollback();
  cash.konec(false);
}

TEST_F(TableSessionTest, AMissingTableFailsTheStartWithCode91) {
  pokladna cash(context);
  // The constructor has already published the folders, so the wrong one is put in afterwards. Only
  // this folder is changed, which lets the opening get under way before it fails.
  cash.state.common.folders.ogCesta_TC_free = host.tc.cfn_tcdata + "nikde\\";
  EXPECT_FALSE(cash.zacatek());
  EXPECT_EQ(cash.result().kodchyby, result_code::tables_not_opened);
  EXPECT_EQ(cash.result().popischyby, "Chyba otevření souboru ");
  EXPECT_TRUE(session.aliases().empty());  // what it had opened is closed again
  const auto logged = host.errors.entries();
  // Exactly one entry is logged, under the object's name and without a dialog.
  ASSERT_EQ(logged.size(), 1U);
  EXPECT_EQ(logged[0].object, "pokladna");
  EXPECT_FALSE(logged[0].dialog);

  pohledavka invoice(context);
  invoice.state.common.folders.ogCesta_TC_free = host.tc.cfn_tcdata + "nikde\\";
  // start_write reports the same code as zacatek but its own text, and it also sets the new id to
  // -1.
  EXPECT_FALSE(start_write(context, invoice.state, false));
  EXPECT_EQ(invoice.result().kodchyby, result_code::tables_not_opened);
  EXPECT_EQ(invoice.result().popischyby, "Nepodařilo se otevření tabulek.");
  EXPECT_EQ(invoice.result().noveID, -1);
}

TEST_F(TableSessionTest, StrictChecksOnceAskedForStayOn) {
  pokladna cash(context);
  ASSERT_TRUE(start_write(context, cash.state, true));
  cash.konec_lokal(false);
  // Passing false does not switch the strict checks off again: kontrol keeps the true from the
  // first call, even across konec_lokal.
  ASSERT_TRUE(start_write(context, cash.state, false));
  EXPECT_TRUE(cash.state.common.kontrol);
  cash.konec_lokal(false);
}

TEST_F(TableSessionTest, ReleaseClosesOnlyTablesTheObjectOpened) {
  // The host's table is open before either object exists. The first object never opens anything,
  // so its release has nothing to close.
  open_as_host("stav_sys", Buffering::none, "");
  { pohledavka never_ran(context); }
  EXPECT_TRUE(session.is_open("stav_sys"));

  {
    pohledavka invoice(context);
    // Without this konec_lokal would close the tables, and the release at the end of the block
    // would have nothing left to show.
    invoice.state.common._zavritabulky = false;
    ASSERT_TRUE(invoice.zacatek());
    invoice.konec_lokal(false);
    EXPECT_TRUE(session.is_open("fi_hlav"));
    EXPECT_TRUE(session.is_open("zmeny"));
  }
  EXPECT_TRUE(session.is_open("stav_sys"));  // the host's
  EXPECT_FALSE(session.is_open("fi_hlav"));  // released
  EXPECT_TRUE(session.is_open("zmeny"));     // not among the tables a release closes
}

TEST_F(TableSessionTest, TheInvoiceEndWritesItsProtocolLineAndForgetsTheNumberToKeep) {
  pohledavka invoice(context);
  invoice.state.in._protokol = 1;
  invoice.state.in._protokol_file = (host.folder.path() / "protokol.txt").string();
  invoice.state.in._cis_fak = "FV2400007";
  ASSERT_TRUE(invoice.zacatek());
  // The refusal is set by hand; its code 3 and its text have to turn up in the protocol line.
  invoice.state.common.result.refuse(3, "Faktura je zaúčtována");
  invoice.konec_lokal(false);
  // The columns have a fixed width: "-1" is followed by six blanks and "3" by seven, which makes
  // eight characters each.
  const std::string line = io::read_file(invoice.state.in._protokol_file);
  // The file is in the suite's code page; the server's clock runs with the local one here.
  EXPECT_EQ(codepage::from_cp1250(line), context.clock.local_now().dmy() + " kl1 -1      " + std::string(15, ' ') +
                                             "3       Faktura je zaúčtována\r\n");
  // The number is cleared although nothing was stored, so an object used again does not carry it
  // into its next document.
  EXPECT_EQ(invoice.state.in._cis_fak, Text{});
}

TEST_F(TableSessionTest, TheInvoiceReadsTheSecondXmlSettings) {
  io::make_folders(layout.system_folder() / "102" / "files");
  io::write_file((layout.system_folder() / "102" / "files" / "exp_xml2.ini").string(),
                 "C:\\Export\\XML\r\n  FZ  \r\n ANO \r\n");
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  EXPECT_TRUE(invoice.state.in._xml_gener2);
  // The lines are trimmed and then treated differently: the folder gets a closing backslash, the
  // type keeps its capitals and the last one is put in small letters.
  EXPECT_EQ(invoice.state.in._xml_path2, "C:\\Export\\XML\\");
  EXPECT_EQ(invoice.state.in._xml_typ2, "FZ");
  EXPECT_EQ(invoice.state.in._xml_mail, "ano");
  invoice.konec_lokal(false);

  // A line of 300 characters is cut after 254, and its rest is read as the second line.
  const std::string long_folder = "D:\\" + std::string(297, 'a');
  io::write_file((layout.system_folder() / "102" / "files" / "exp_xml2.ini").string(),
                 long_folder + "\r\nFZ\r\nmail\r\n");
  // The same object reads the file again at each start, so a changed file takes effect without a
  // new object.
  ASSERT_TRUE(invoice.zacatek());
  EXPECT_EQ(invoice.state.in._xml_path2, long_folder.substr(0, 254) + "\\");
  // The folder line has 3 + 297 = 300 characters, and 300 - 254 = 46 of them are left over for the
  // second line.
  EXPECT_EQ(invoice.state.in._xml_typ2, std::string(46, 'a'));
  // Everything moves down by one: the type "FZ" is read as the third line and put in small
  // letters, and "mail" is not read at all.
  EXPECT_EQ(invoice.state.in._xml_mail, "fz");
  invoice.konec_lokal(false);
}

TEST_F(TableSessionTest, TheInternalDocumentStartsEverySessionWithEmptyWorkCursors) {
  interni_doklad internal(context);
  internal.state.common._zavritabulky = false;
  ASSERT_TRUE(internal.zacatek());
  change("cfi_hlav");
  change("cfi_radky");
  // The second start comes without an end in between and with the tables still open, so the rows
  // can only be gone because zacatek empties the work cursors.
  ASSERT_TRUE(internal.zacatek());
  EXPECT_TRUE(session.table("cfi_hlav").all().all().empty());
  EXPECT_TRUE(session.table("cfi_radky").all().all().empty());
  internal.konec(false);
  EXPECT_FALSE(session.is_open("cfi_hlav"));
}

TEST_F(TableSessionTest, TheAccountingMonthIsTheFirstDayOfTheMonth) {
  EXPECT_EQ(dej_uc_mes(Date::ymd(2024, 3, 17)), Date::ymd(2024, 3, 1));
  EXPECT_EQ(dej_uc_mes(Date::ymd(2024, 12, 31)), Date::ymd(2024, 12, 1));
  // An empty date stays empty and does not turn into the first day of some month.
  EXPECT_TRUE(dej_uc_mes(Date{}).empty());
}

TEST_F(TableSessionTest, TheGuardPutsTheEnvironmentBack) {
  // The values are the opposite of what the guard sets, so each check inside the block shows a
  // change and each one after it a restoration.
  SessionSwitches switches{.date_format = DateFormat::other,
                           .open_exclusive = true,
                           .prefix_comparison = false,
                           .whole_query_comparison = false};
  session.set_hide_deleted(false);
  {
    // The guard works on the caller's own switches, not on a copy, and puts them back when the
    // block ends.
    NastavSety guard({session, switches});
    EXPECT_TRUE(session.hide_deleted());
    EXPECT_TRUE(switches.prefix_comparison);
    EXPECT_FALSE(switches.open_exclusive);
  }
  EXPECT_FALSE(session.hide_deleted());
  EXPECT_EQ(switches.date_format, DateFormat::other);
  EXPECT_TRUE(switches.open_exclusive);
  EXPECT_FALSE(switches.prefix_comparison);
  EXPECT_FALSE(switches.whole_query_comparison);
}

}  // namespace
}  // namespace dilna::testing
