// Cash receipts and expenses written end to end on the sample workshop's tables: the desk's
// running balance, header, rows, posting and the final number, read back from the store after
// every step.
#include <fstream>

#include "cash_fixture.h"
#include "io/paths.h"
#include "support/host_pending_rows.h"
#include "support/raising_numbering.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// Adds no members of its own: write(), written(), fill(), desk_lines() and the other helpers come
// from CashTest. GoogleTest builds a new fixture object for each test, so a test starts with its
// own context and session members.
class CashWriterTest : public CashTest {};

// Follows one taxable receipt through the tables it touches. The base of 1000 at 21 % carries 210
// of VAT, so 1210 has to turn up as the header's total, the desk's closing balance and the M side
// on 211000. The D side, 210 + 1000, adds up to the same 1210.
TEST_F(CashWriterTest, AReceiptIsStoredUnderItsFinalNumberEverywhere) {
  const Text number = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  EXPECT_EQ(number, "PP2400001");

  const std::vector<Row> headers = stored("fi_plat");
  // Has to be an ASSERT: front() on an empty vector is undefined, so the test must stop here when
  // no header was stored.
  ASSERT_EQ(headers.size(), 1u);
  const Row& h = headers.front();
  EXPECT_EQ(text::trim(h[fi_plat::cis_doklad]), number);
  EXPECT_EQ(text::trim(h[fi_plat::evc_dok]), number);
  EXPECT_EQ(text::trim(h[fi_plat::ucet]), "211000");
  EXPECT_EQ(h[fi_plat::cast_b_d], Decimal(1000));
  EXPECT_EQ(h[fi_plat::cast_dane], Decimal(210));
  EXPECT_EQ(h[fi_plat::cast_cel], Decimal(1210));
  EXPECT_EQ(h[fi_plat::id_rady], devhost::sample_series::cash);

  const std::vector<Row> rows = stored("fi_polo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(text::trim(rows[0][fi_polo::cis_dok]), number);
  // Rows hang on their header by id, id_fak holding the header's id_doklad, besides carrying the
  // document number. Both links are checked because they are separate columns.
  EXPECT_EQ(rows[0][fi_polo::id_fak], h[fi_plat::id_doklad]);
  EXPECT_EQ(rows[0][fi_polo::cast_dph], Decimal(210));
  EXPECT_EQ(text::trim(rows[0][fi_polo::dph_kod]), "21");
  EXPECT_EQ(text::trim(rows[0][fi_polo::ucet_dph]), "343021");

  // A Line is the document's number, its position within the day, and the desk's opening and
  // closing balance. On an empty desk the first document opens at 0 and closes at its own total.
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{number, 1, Decimal(0), Decimal(1210)}}));
  // Cash in on the desk, revenue and output VAT out.
  EXPECT_EQ(journal(number),
            (std::vector<Posting>{
                {"211000", "M", Decimal(1210)}, {"343021", "D", Decimal(210)}, {"602000", "D", Decimal(1000)}}));
  // desk_lines() compares numbers and balances but not ids, so the desk line's link to the header
  // is read from the raw table here.
  const std::vector<Row> lines = stored("fi_fina");
  EXPECT_EQ(lines.front()[fi_fina::id_doklad], h[fi_plat::id_doklad]);
}

// Three documents on one desk, the last dated before the others. The balance runs 0, 1210, 910 at
// first; the early receipt of 121 then takes the first place and lifts the two later lines by 121,
// while their positions on the 15th stay 1 and 2.
TEST_F(CashWriterTest, TheDeskBalanceRunsOnThroughExpensesAndBackDatedDocuments) {
  const Text first = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{first, 1, Decimal(0), Decimal(1210)}}));

  // This expense has no VAT, so exactly 300 leaves the desk: 1210 - 300 = 910. It is the second
  // document of the 15th and therefore gets position 2.
  const Text expense = write(Date::ymd(2024, 3, 15), Decimal(300), false);
  EXPECT_EQ(desk_lines(),
            (std::vector<Line>{{first, 1, Decimal(0), Decimal(1210)}, {expense, 2, Decimal(1210), Decimal(910)}}));

  // A receipt of 121 dated before both moves their balances on by its amount.
  const Text early = write(Date::ymd(2024, 3, 10), Decimal(100), true);
  // Both balances of a later line move, not just the closing one: the first receipt goes from
  // 0/1210 to 121/1331 and the expense from 1210/910 to 1331/1031. If one of the two were left
  // behind, a line would no longer open where the line before it closes.
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{early, 1, Decimal(0), Decimal(121)},
                                             {first, 1, Decimal(121), Decimal(1331)},
                                             {expense, 2, Decimal(1331), Decimal(1031)}}));

  // The expense is non-tax: its row carries the whole amount as base, without VAT or code.
  for (const Row& row : stored("fi_polo"))
    if (text::trim(row[fi_polo::cis_dok]) == expense) {
      EXPECT_EQ(row[fi_polo::cast_b_d], Decimal(300));
      EXPECT_EQ(row[fi_polo::cast_dph], Decimal(0));
      EXPECT_EQ(text::trim(row[fi_polo::dph_kod]), "");
    }
}

// A back-dated document moves every later line, however many there are: more than one batch of
// a walk, each line moved as it is reached, and none dated on or before it.
TEST_F(CashWriterTest, ABackDatedDocumentMovesEveryLaterLineOfALongDesk) {
  // The loop below spreads these over the 11th to the 25th of March and then starts again at the
  // 11th, so from the sixteenth receipt on many of them are back-dated themselves. The balances
  // must hold through that too, before the large early receipt arrives.
  constexpr int later_lines = 70;
  const Text same_day = write(Date::ymd(2024, 3, 10), Decimal(100), true);
  for (int i = 0; i < later_lines; ++i) write(Date::ymd(2024, 3, 11 + i % 15), Decimal(100), true);
  const Text early = write(Date::ymd(2024, 3, 10), Decimal(1000), true);
  const std::vector<Line> lines = desk_lines();
  // The 70 later receipts plus the two of the 10th. Checking the size first also makes lines[0]
  // and lines[1] valid to read.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(later_lines + 2));
  // The lines of the 10th keep their order of writing; each later line opens 1210 higher than it
  // did, where the receipts of 121 before it had brought the desk.
  EXPECT_EQ(lines[0], (Line{same_day, 1, Decimal(0), Decimal(121)}));
  // Dated the same day as same_day but written after it, so it follows as position 2 and leaves
  // the line before it untouched: 121 + 1210 = 1331.
  EXPECT_EQ(lines[1], (Line{early, 2, Decimal(121), Decimal(1331)}));
  for (std::size_t i = 2; i < lines.size(); ++i) {
    // Line i has one receipt of 1210 and i - 1 receipts of 121 before it. For i = 2 that is 121 +
    // 1210 = 1331, the closing balance of lines[1]; for the last line, i = 71, it opens at 9680
    // and closes at 9801, the sum of all 72 receipts.
    EXPECT_EQ(lines[i].opening, Decimal(121 * static_cast<Int>(i - 1) + 1210)) << i;
    EXPECT_EQ(lines[i].closing, Decimal(121 * static_cast<Int>(i) + 1210)) << i;
  }
}

// The rows add up to 1210.00 while the document states 1210.01. The stated total wins: the missing
// 0.01 becomes a row of its own on 648000, and both the header and the desk carry 1210.01.
TEST_F(CashWriterTest, AStatedTotalOffByAHellerGetsATotalRoundingRow) {
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  // Set after fill() so that it replaces the total prepared there; the item line itself is left at
  // 1000 + 210, which creates the difference.
  cash.state.in._cast_cel = Decimal(1210) + Decimal::from_text("0.01");
  cash.state.in._zaok = 1;  // a rounded total: strict checks allow it 0.10 off the stated breakdown
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  // Without this flag the test would pass when no rounding row exists, since the checks inside the
  // loop would simply not run.
  bool found = false;
  for (const Row& row : stored("fi_polo"))
    if (row[fi_polo::cis_radku] == 999997) {
      found = true;
      EXPECT_EQ(row[fi_polo::cast_b_d], Decimal::from_text("0.01"));
      EXPECT_EQ(text::trim(row[fi_polo::ucet_pol]), "648000");
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(stored("fi_plat").front()[fi_plat::cast_cel], Decimal::from_text("1210.01"));
  EXPECT_EQ(desk_lines().front().closing, Decimal::from_text("1210.01"));
}

// Covers the case where part of the rounding difference is VAT. Of the 6.05 over the rows, 1 goes
// to VAT and 5.05 stays as base, so the rounding row needs a VAT rate, code and account, and it
// takes those of the item row.
TEST_F(CashWriterTest, AVatShareSplitOffTheTotalRoundingTakesTheRowsVatCode) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  Row setting = settings.all().all().front();
  // The setting has to be in the store before the write to have an effect on it. The host's table
  // is unbuffered, so set() needs no separate commit, and it is closed again before the document
  // is made.
  settings.set(setting, uc_nast::ob_zaok_dan, Int{2});
  session.close("uc_nast");
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  // 6.05 over the rows' 1210: its VAT at 21 % is 6.05 x 21/121 = 1.05, whole crowns 1.
  cash.state.in._cast_cel = Decimal::from_text("1216.05");
  cash.state.in._zaok = 3;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  std::optional<Row> item, rounding;
  // Both branches name an optional of the same type, so the conditional yields the variable itself
  // and the row is assigned to whichever was picked. Row number 999997 marks the rounding row; the
  // one remaining row is the item.
  for (const Row& row : stored("fi_polo")) (row[fi_polo::cis_radku] == 999997 ? rounding : item) = row;
  // Both must be filled before they are dereferenced below; an empty optional here means that the
  // rounding row or the item was not stored.
  ASSERT_TRUE(item && rounding);
  // The parts must give back the whole difference: 5.05 + 1 = 6.05, which added to the rows' 1210
  // makes the stated 1216.05.
  EXPECT_EQ((*rounding)[fi_polo::cast_b_d], Decimal::from_text("5.05"));
  EXPECT_EQ((*rounding)[fi_polo::cast_dph], Decimal(1));
  EXPECT_EQ((*rounding)[fi_polo::dph_proc], Decimal(21));
  EXPECT_EQ(text::trim((*rounding)[fi_polo::dph_kod]), "21");
  // Checked by itself because the comparison on the next line would also hold if both accounts
  // were blank.
  EXPECT_FALSE(text::trim((*rounding)[fi_polo::ucet_dph]).empty());
  EXPECT_EQ((*rounding)[fi_polo::ucet_dph], (*item)[fi_polo::ucet_dph]);
  // The header's VAT includes the share taken out of the rounding: 210 + 1 = 211.
  EXPECT_EQ(stored("fi_plat").front()[fi_plat::cast_dane], Decimal(211));
}

// The note has three sources in order of precedence. A receipt id stored in the earlier document's
// guid comes first, even over a note given by the caller; then the caller's note; and with
// neither, the text "Dobropis k " with the earlier document's number.
TEST_F(CashWriterTest, ACreditDocumentsNoteRefersToTheEarlierDocument) {
  const Text first = write(Date::ymd(2024, 3, 15), Decimal(100), true);
  const Text second = write(Date::ymd(2024, 3, 15), Decimal(200), true);
  Table& headers = open_as_host("fi_plat", Buffering::none);
  Int first_id = 0, second_id = 0;
  // The id of the first receipt is picked up before the continue, since the rest of the body
  // applies to the second one alone. Only the second gets a guid, which is what separates the last
  // case from the one before it.
  for (Row h : headers.all().all()) {
    if (text::trim(h[fi_plat::cis_doklad]) == first) first_id = h[fi_plat::id_doklad];
    if (text::trim(h[fi_plat::cis_doklad]) != second) continue;
    second_id = h[fi_plat::id_doklad];
    headers.set(h, fi_plat::guid, Text("  o-4711-abc"));  // the device's receipt id, as it left it
  }
  // Closes the host's view of the headers before the credit documents are written through the same
  // session.
  session.close("fi_plat");
  struct Case {
    Int earlier;
    std::optional<Text> own_note;
    Text note;
  };
  // The first two cases refer to the receipt without a guid and differ in the caller's note. The
  // third has the same note as the second but refers to the receipt with a guid, so a changed
  // result can come from the guid alone.
  const Case cases[] = {
      {first_id, std::nullopt, "Dobropis k " + first},
      {first_id, Text("vrácení zboží"), "vrácení zboží"},
      {second_id, Text("vrácení zboží"), "o-4711-abc"},
  };
  for (const Case& c : cases) {
    pokladna cash(context);
    // A receipt with a negative amount, -50, dated a day after the two it may refer to. The
    // reference itself is made by _id_old_dok below.
    fill(cash, Date::ymd(2024, 3, 16), Decimal(-50), true);
    cash.state.in._id_old_dok = c.earlier;
    cash.state.in._poznamka = c.own_note;
    // The header is looked up by the number just returned, because the earlier receipts and the
    // credit documents of the previous cases are in the same table.
    const Text number = written(cash);
    const std::optional<Row> header = stored_header(number);
    ASSERT_TRUE(header);
    EXPECT_EQ(text::trim((*header)[fi_plat::poznamka]), c.note);
  }
}

// Each case spoils an otherwise valid receipt in one way and expects its own code and text, with
// nothing left in the header, row, desk, posting header and posting line tables. The cases share
// one store, so something left behind by one would also show up in those after it.
TEST_F(CashWriterTest, RefusalsStoreNothing) {
  // The change runs on the filled document, or on the store or numbering around it. The text can
  // be a string_view because the cases give it string literals, which live as long as the program.
  struct Case {
    std::function<void(pokladna&)> change;
    Int code;
    std::string_view text;
  };
  const Case cases[] = {
      {[this](pokladna& c) {
         // The desk is taken away from both places: the document's own field and column hod3 of
         // list 202. The list rows stay blank for the cases that follow, which nevertheless get as
         // far as their own refusals.
         c.state.in._pokladna_cis = "";
         Table& lists = open_as_host("ci_polo", Buffering::none);
         for (Row row : lists.find(ci_polo::CI_PO, Int{202}).all()) lists.set(row, ci_polo::hod3, Text(""));
         session.close("ci_polo");
       },
       103, "Není určena pokladna dokladu."},
      {[](pokladna& c) { c.state.in._id_cisrady = 4711; }, 6,
       "Nepodařilo se přidělit nové čislo dokladu. Chybný návratový kód z goTC."},
      // The series test passes; the final number is refused.
      {[this](pokladna&) {
         // The answers are used up in order, the first by the series test and the second by the
         // first call for the final number. A failure on that first call refuses the write at
         // once, unlike one that comes after a retry, as ARefusalAmongTheRetriesDoesNotStopThem
         // shows.
         numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});
         numbering->script().push({.kind = devhost::ScriptedNumber::Kind::failure, .message = "Řada je zamčena"});
       },
       99, "Řada je zamčena; 0"},
      {[this](pokladna&) { numbering->script().fail_next_confirmation(); }, 99,
       "Nepodařilo se provést změnu čísla dokladu"},
  };
  for (const Case& c : cases) {
    pokladna cash(context);
    cash.state.common.tichy_chod = true;
    fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
    // Must come after fill(), which would otherwise overwrite the fields that the case has
    // spoiled.
    c.change(cash);
    EXPECT_FALSE(cash.zapisdoklad()) << c.text;
    EXPECT_EQ(cash.result().kodchyby, c.code) << c.text;
    EXPECT_EQ(cash.result().popischyby, c.text);
    // Includes the posting tables, so a refusal that comes late, at the confirmation of the
    // number, must take back whatever had been written by then.
    for (std::string_view table : {"fi_plat", "fi_polo", "fi_fina", "uc_hlav", "uc_radky"})
      EXPECT_EQ(stored_rows(table), 0u) << c.text << " " << table;
  }
  // The numbers refused or rolled back are handed out again.
  EXPECT_EQ(write(Date::ymd(2024, 3, 15), Decimal(1000), true), "PP2400001");
}

// A COMMIT that the disk refuses takes back what the write's commits had stored, the host's own
// pending open items among them: they are pending again, and nothing of the document is left.
TEST_F(CashWriterTest, AFailedCommitLeavesTheHostsPendingChangesPending) {
  // With optimistic table buffering the host's edits stay pending in the session until they are
  // committed. That is the state the refused write must hand back to the host unchanged.
  Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
  // Judging by what is read back below, the store holds HOST0 while HOST1 and HOST2 wait as
  // pending changes.
  hold_host_rows(open_items, "doklad_1");
  // Switched on after the host's rows are prepared, so that it is the document's COMMIT that meets
  // the full disk.
  faults(installation()).full_disk_at_commit = true;
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  EXPECT_FALSE(cash.zapisdoklad());
  EXPECT_EQ(cash.result().kodchyby, 99);
  // A refused COMMIT is reported with the same code and text as a number that could not be
  // confirmed, so a caller can't tell the two apart from the result.
  EXPECT_EQ(cash.result().popischyby, "Nepodařilo se provést změnu čísla dokladu");
  EXPECT_EQ(cash.result().noveID, -1);
  // Level 0 means that no transaction is left open. One left open would take in whatever the host
  // stores next.
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(stored("fi_plat").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());
  EXPECT_TRUE(desk_lines().empty());
  // HOST0 shows that the store has its old value again. The checks after it show the other half:
  // the changes were not lost, they are pending once more and the host can still commit them
  // itself.
  EXPECT_EQ(texts_of(stored("fi_parov"), "doklad_1"), (std::vector<Text>{"HOST0"}));
  ASSERT_TRUE(open_items.changed());
  ASSERT_TRUE(open_items.commit());
  EXPECT_EQ(texts_of(stored("fi_parov"), "doklad_1"), (std::vector<Text>{"HOST1", "HOST2"}));
}

// A numbering that raises, when the number is taken or when it is confirmed, refuses the write
// as a failed numbering: nothing of the document is stored or left pending, no transaction
// stays open, the host's own pending changes stay its own, and the error is in the log.
TEST_F(CashWriterTest, ANumberingThatRaisesRefusesTheWrite) {
  // Wraps the fixture's numbering and raises when a number is taken. The confirmation case uses
  // the fixture's numbering directly and raises from its confirmation callback instead.
  NumberingThatRaises raising(*numbering);
  struct Case {
    const char* name;
    bool at_confirmation;
    const char* text;
  } cases[] = {{"taking the number", false, "Řada je zamčena; 0"},
               {"confirming it", true, "Nepodařilo se provést změnu čísla dokladu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chosen anew in each pass. The confirmation case comes last, so when the loop ends the host
    // points at the fixture's numbering again and not at this test's local wrapper.
    host.tc.numbering = c.at_confirmation ? static_cast<NumberingService*>(numbering.get()) : &raising;
    // Set in both passes, replacing the callback of the pass before. It raises only for the
    // confirmation case and otherwise accepts the number.
    numbering->store_on_confirmation([&](const std::string&) -> bool {
      if (c.at_confirmation) fail(error_number::general, "Řada je zamčena");
      return true;
    });
    Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
    // A new row that the host has not committed. It must neither be stored together with the
    // document nor be thrown away when the document is rolled back.
    Row own = open_items.append();
    open_items.set(own, fi_parov::doklad_1, Text("HOST1"));
    // The log keeps its entries from pass to pass, so the test compares with the count before the
    // write; exactly one entry may be added.
    const std::size_t logged = host.errors.entries().size();
    pokladna cash(context);
    fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
    cash.state.common.tichy_chod = true;
    // Starts as true so that an exception leaving zapisdoklad() is caught twice: EXPECT_NO_THROW
    // reports it, and the variable, left unassigned, fails the next check.
    bool written = true;
    EXPECT_NO_THROW(written = cash.zapisdoklad());
    EXPECT_FALSE(written);
    EXPECT_EQ(cash.result().kodchyby, 99);
    EXPECT_EQ(cash.result().popischyby, c.text);
    EXPECT_EQ(cash.result().noveID, -1);
    EXPECT_EQ(connections.level(), 0);
    EXPECT_TRUE(stored("fi_plat").empty());
    EXPECT_TRUE(stored("fi_polo").empty());
    EXPECT_EQ(host.errors.entries().size(), logged + 1);
    // Read through the host's own buffered table, which shows pending rows too, and not with
    // stored(), which reads what the store holds.
    EXPECT_EQ(texts_of(open_items.all().all(), "doklad_1"), (std::vector<Text>{"HOST1"}));
    // Drops the pending HOST1 before the tables are closed, so the next pass begins with one host
    // row again and not two.
    open_items.revert();
    session.close_all();
  }
}

// Each case expects an error code and the number of the line at fault. Lines count from 1, and -1
// stands for a document without lines, where there is no line to name.
TEST_F(CashWriterTest, FaultyItemLinesAreRefusedWithTheirRowNumber) {
  struct Case {
    std::function<void(pokladna&)> change;
    Int code;
    Int row;
  };
  // Adds a copy of the valid first line and returns the copy to be spoiled, so the expected row 2
  // shows that the check went past a good line. push_back() may be given an element of the same
  // vector; the returned reference holds until the vector grows again.
  const auto second = [](pokladna& c) -> CashLine& {
    c.state._polozky.push_back(c.state._polozky.front());
    return c.state._polozky.back();
  };
  const Case cases[] = {
      {[](pokladna& c) { c.state._polozky.clear(); }, 50, -1},
      {[&](pokladna& c) { second(c).amount.reset(); }, 115, 2},
      {[&](pokladna& c) { second(c).vat_rate.reset(); }, 56, 2},
      {[](pokladna& c) { c.state._polozky[0].vat_rate = Decimal(15); }, 57, 1},
      {[](pokladna& c) { c.state._polozky[0].plant = Text("7"); }, 58, 1},
      {[](pokladna& c) { c.state._polozky[0].cost_centre = Text("777"); }, 59, 1},
      {[](pokladna& c) {
         // Posting rule P needs an item kind beside it: with the kind missing the code is 60. The
         // next case uses the same rule with labour as the kind and gets 64, so a missing kind and
         // an unsuitable one are told apart.
         c.state._polozky[0].posting_rule = Text("P");
         c.state._polozky[0].kind_code.reset();
       },
       60, 1},
      {[](pokladna& c) {
         c.state._polozky[0].posting_rule = Text("P");
         c.state._polozky[0].kind_code = item_kind::labour;
       },
       64, 1},
      {[](pokladna& c) { c.state.in._typ_dok = "Z"; }, 201, 1},
  };
  for (const Case& c : cases) {
    pokladna cash(context);
    cash.state.common.tichy_chod = true;
    fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
    c.change(cash);
    EXPECT_FALSE(cash.zapisdoklad()) << c.code;
    EXPECT_EQ(cash.result().kodchyby, c.code) << cash.result().popischyby;
    EXPECT_EQ(cash.result().radekchyby, c.row) << c.code;
    // Checked inside the loop so that a stored header is reported with the case that left it.
    EXPECT_EQ(stored_rows("fi_plat"), 0u) << c.code;
  }
  // Once is enough after the loop: the cases share the store and nothing clears it between them,
  // so a desk line left by one of them would still be here.
  EXPECT_EQ(stored_rows("fi_fina"), 0u);
}

// Gives one line two things that FaultyItemLinesAreRefusedWithTheirRowNumber sees refused, plant 7
// (code 58) and rule P without a kind (code 60). With ob_kon_exp at 2 the same line is accepted
// and its gaps are filled.
TEST_F(CashWriterTest, WithoutStrictChecksALineNeedsOnlyItsAmountAndRate) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  settings.set(settings.all().all().front(), uc_nast::ob_kon_exp, Int{2});
  session.close("uc_nast");
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  // A reference into the document's lines, so the changes below reach the line that is written; a
  // copy would leave the document as fill() made it.
  CashLine& line = cash.state._polozky[0];
  line.plant = Text("7");
  line.posting_rule = Text("P");
  line.kind_code.reset();
  line.amount = Decimal::from_text("999.995");  // rounds half away from zero to 1000.00
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  const std::vector<Row> rows = stored("fi_polo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_polo::cast_b_d], Decimal(1000));
  EXPECT_EQ(rows[0][fi_polo::druh_rad], item_kind::labour);  // a missing kind is labour
}

// Material sold from warehouse 1: its revenue and centre come from the warehouse's row, and its
// purchase price of 640 moves from the stock account to the cost account in a cost row.
TEST_F(CashWriterTest, SoldMaterialBringsItsCostRow) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  Row s = settings.all().all().front();
  settings.set(s, uc_nast::vy_naklad, true);
  settings.set(s, uc_nast::vy_mat_uc, Int{3});
  settings.set(s, uc_nast::vy_mat_st, Int{3});
  settings.set(s, uc_nast::ob_dorov_tx, Text("   A"));  // the warehouse's stock account stands
  session.close("uc_nast");
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // The row of list 206 that describes the warehouse. The assertions below show how it is used:
  // hod1 is the revenue account and hod2 its centre, hod3 is the cost account, and hod5 is the
  // stock account.
  Row w = lists.append();
  lists.set(w, ci_polo::cislo_ci, Int{206});
  lists.set(w, ci_polo::cislo_po, Text("106"));
  lists.set(w, ci_polo::nazev_po, Text("1"));
  lists.set(w, ci_polo::hod1, Text("604000"));
  lists.set(w, ci_polo::hod2, Text("300"));
  lists.set(w, ci_polo::hod3, Text("504000"));
  lists.set(w, ci_polo::hod4, Text("300"));
  lists.set(w, ci_polo::hod5, Text("132000"));
  session.close("ci_polo");
  Table& chart = open_as_host("uc_osno", Buffering::none);
  // Enters 132000 in the chart of accounts, as the cost row posts its 640 to that account.
  Row stock = chart.append();
  chart.set(stock, uc_osno::cislo_uc, Text("132000"));
  session.close("uc_osno");

  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  CashLine& line = cash.state._polozky[0];
  line.kind_code = item_kind::stock_material;
  line.warehouse = 1;
  // The purchase price of the whole line, not of one piece. With the quantity of 2 set below, the
  // cost row's unit price is 640 / 2 = 320.
  line.purchase_total = Decimal(640);
  line.issue_slip = Text("V-17");
  // The quantity reaches the line through its object. It divides the sale as well: 1000 / 2 = 500
  // for one piece.
  line.object = LineObject{.polozka_mnozstvi = Decimal(2)};
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  const Text number = *cash.result().number_text();

  std::optional<Row> item, cost;
  // Row number 999998 marks the cost row, as 999997 marks a rounding row; the other row is the
  // item.
  for (const Row& row : stored("fi_polo")) (row[fi_polo::cis_radku] == 999998 ? cost : item) = row;
  ASSERT_TRUE(item && cost);
  EXPECT_EQ(text::trim((*item)[fi_polo::ucet_pol]), "604000");
  EXPECT_EQ(text::trim((*item)[fi_polo::stredisko]), "300");
  EXPECT_EQ((*item)[fi_polo::mnozstvi], Decimal(2));
  EXPECT_EQ((*item)[fi_polo::cena_jed], Decimal(500));
  EXPECT_EQ((*cost)[fi_polo::cast_b_d], Decimal(640));
  EXPECT_EQ((*cost)[fi_polo::cena_jed], Decimal(320));
  EXPECT_EQ(text::trim((*cost)[fi_polo::ucet_pol]), "504000");
  // The cost row names both ends of the move: the cost account 504000 in ucet_pol and the stock
  // account it comes from in ucet_pom.
  EXPECT_EQ(text::trim((*cost)[fi_polo::ucet_pom]), "132000");
  EXPECT_EQ(text::trim((*cost)[fi_polo::pol_text]), "V-17");
  EXPECT_EQ((*cost)[fi_polo::druh_rad], item_kind::stock_material);
  // The cost row adds nothing to the document's total or the desk.
  EXPECT_EQ(stored("fi_plat").front()[fi_plat::cast_cel], Decimal(1210));
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{number, 1, Decimal(0), Decimal(1210)}}));
  // Two balanced pairs in one journal: 1210 on 211000 against 210 + 1000, and 640 on 504000
  // against 640 on 132000. Both sides come to 1850.
  EXPECT_EQ(journal(number), (std::vector<Posting>{{"132000", "D", Decimal(640)},
                                                   {"211000", "M", Decimal(1210)},
                                                   {"343021", "D", Decimal(210)},
                                                   {"504000", "M", Decimal(640)},
                                                   {"604000", "D", Decimal(1000)}}));
}

// The workshop rules assign every workshop row of a cash document, whatever its application:
// here a labour row of application 110 takes the account and centre of its mechanic's row.
TEST_F(CashWriterTest, ALabourRowOfAnyApplicationTakesItsMechanicsAccount) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  Row s = settings.all().all().front();
  settings.set(s, uc_nast::vy_vykon_uc, Int{1});
  settings.set(s, uc_nast::vy_vykon_st, Int{1});
  // With this switch at 1 the rows are booked on the document's centre, as
  // ADepositOutsideTheRegisterIsAPlainDeductionOnTheDocumentsCentre shows. It is 0 here so that
  // the centre of the mechanic's row can come through.
  settings.set(s, uc_nast::uc_ipar1, Int{0});
  session.close("uc_nast");
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // The row for mechanic 7 in list 204: hod2 holds the account and hod1 the centre expected below,
  // and hod5 carries the same 110 as the document's application.
  add(lists, {{"cislo_ci", Int{204}},
              {"cislo_po", Text("7")},
              {"hod1", Text("S7")},
              {"hod2", Text("602710")},
              {"hod5", Text("110")}});
  session.close("ci_polo");

  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._id_aplikace = 110;
  CashLine& line = cash.state._polozky[0];
  line.kind_code = item_kind::labour;
  // For a labour line this is the key into list 204. On a deduction line the same field carries
  // the id of the advance instead, so its meaning depends on kind_code.
  line.mechanic = 7;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  const std::vector<Row> rows = stored_rows_of(*cash.result().number_text());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(text::trim(rows.front()[fi_polo::ucet_pol]), "602710");
  EXPECT_EQ(text::trim(rows.front()[fi_polo::stredisko]), "S7");
}

// Type Z makes the receipt an advance. Its base goes to 324000 instead of revenue, the row's text
// becomes "záloha", and a register row is stored that a later final receipt can deduct from.
TEST_F(CashWriterTest, AnAdvanceEntersTheDepositRegisterUnderItsFinalNumber) {
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._typ_dok = "Z";
  // An advance needs its costing order; without one the write is refused with code 201.
  cash.state._polozky[0].costing_order = Text("Z240017");
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  const Text number = *cash.result().number_text();

  const std::vector<Row> rows = stored("fi_polo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(text::trim(rows[0][fi_polo::pol_text]), "záloha");
  EXPECT_EQ(text::trim(rows[0][fi_polo::ucet_pol]), "324000");

  const std::vector<Row> deposits = stored("fi_zaloh");
  ASSERT_EQ(deposits.size(), 1u);
  const Row& d = deposits[0];
  // The register knows the advance by its header's id together with the subsystem POK. A deduction
  // line later gives the same pair in mechanic and issue_slip, so these two columns must be right
  // for the advance to be found.
  EXPECT_EQ(d[fi_zaloh::id_zal], stored("fi_plat").front()[fi_plat::id_doklad]);
  EXPECT_EQ(text::trim(d[fi_zaloh::subsystem_zal]), "POK");
  EXPECT_EQ(text::trim(d[fi_zaloh::cis_zal]), number);
  EXPECT_EQ(text::trim(d[fi_zaloh::ucet]), "324000");
  EXPECT_EQ(text::trim(d[fi_zaloh::strana]), "D");
  EXPECT_EQ(d[fi_zaloh::castka], Decimal(1000));  // the base, which a final document deducts
  EXPECT_EQ(d[fi_zaloh::zapocteno], Decimal(0));
  EXPECT_EQ(d[fi_zaloh::datum_zal], Date::ymd(2024, 3, 15));

  EXPECT_EQ(desk_lines(), (std::vector<Line>{{number, 1, Decimal(0), Decimal(1210)}}));
  // The desk receives the whole 1210 while the advance account gets just the base of 1000; the VAT
  // of 210 is posted at once, with the advance and not with the final receipt.
  EXPECT_EQ(journal(number),
            (std::vector<Posting>{
                {"211000", "M", Decimal(1210)}, {"324000", "D", Decimal(1000)}, {"343021", "D", Decimal(210)}}));
}

// Each receipt handed to the fiscal device is described by its own header and rows only, even
// when the host writes several in one session.
TEST_F(CashWriterTest, TheFiscalDeviceReadsOnlyTheDocumentJustWritten) {
  const io::PathRoots roots{host.tc.drives_folder.string(), host.tc.program_folder.string()};
  // Creates the file that gives the station its fiscal settings. The stream is a temporary, so it
  // is flushed and closed at the end of this statement, before the first receipt is written.
  std::ofstream(io::real_path("..\\Fiskal.ini", roots)) << "[FISKAL]\n";
  Text last;
  // Two different amounts, so that what the device's tables hold at the end can be traced to one
  // receipt: 1210 would belong to the first and 363 to the second.
  for (const Decimal& amount : {Decimal(1000), Decimal(300)}) {
    pokladna cash(context);
    fill(cash, Date::ymd(2024, 3, 15), amount, true);
    cash.state.common.tichy_chod = true;
    cash.state.in._fiskal = true;
    last = written(cash);
  }
  // The header and row sets made for the device are still open in the session under these names
  // after the write. find() returns a pointer, which is checked before it is used.
  Table* headers = session.find("QFI_PLAT");
  Table* rows = session.find("QFI_POLO");
  ASSERT_TRUE(headers && rows);
  const std::vector<Row> header_rows = headers->all().all();
  ASSERT_EQ(header_rows.size(), 1u);
  // The second receipt alone: 300 + 63 VAT = 363. Had the sets been added to rather than replaced,
  // the size check before this would have found two headers.
  EXPECT_EQ(header_rows[0][qfi_plat::cast_cel], Decimal(363));
  const std::vector<Row> item_rows = rows->all().all();
  ASSERT_EQ(item_rows.size(), 1u);
  EXPECT_EQ(item_rows[0][qfi_polo::cast_b_d], Decimal(300));
}

// An advance of 1000 + 210 VAT, then the final receipt for 3000 of work that deducts it whole.
TEST_F(CashWriterTest, AFinalReceiptDeductsTheAdvanceAndUsesItUp) {
  pokladna advance(context);
  fill(advance, Date::ymd(2024, 3, 15), Decimal(1000), true);
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z240017");
  ASSERT_TRUE(advance.zapisdoklad()) << advance.result().popischyby;
  const Text advance_number = *advance.result().number_text();
  // front() is the advance because it is the one header stored so far; the id has to be read
  // before the final receipt is written.
  const Int advance_id = stored("fi_plat").front()[fi_plat::id_doklad];

  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 20), Decimal(3000), true);
  // The deduction is an ordinary line with a negative amount. Its kind marks it as a deposit,
  // mechanic carries the advance's id and issue_slip the subsystem, and together they find the
  // register row.
  CashLine deposit{.name = Text("Záloha"),
                   .amount = Decimal(-1000),
                   .vat_rate = Decimal(21),
                   .plant = Text("1"),
                   .cost_centre = Text("100"),
                   .kind_code = item_kind::cash_deposit_application,
                   .mechanic = advance_id,
                   .issue_slip = Text("POK")};
  cash.state._polozky.push_back(deposit);
  // The stated breakdown is what remains after the deduction: 3000 - 1000 = 2000 as base, 21 % of
  // it or 420 as VAT, and 2420 to pay.
  cash.state.in._dph_zak_z = Decimal(2000);
  cash.state.in._dph_zak_d = Decimal(420);
  cash.state.in._cast_cel = Decimal(2420);
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  const Text number = *cash.result().number_text();
  EXPECT_EQ(number, "PP2400002");

  std::optional<Row> deduction;
  for (const Row& row : stored("fi_polo"))
    if (text::trim(row[fi_polo::cis_dok]) == number && text::trim(row[fi_polo::druh_radku]) == "U") deduction = row;
  ASSERT_TRUE(deduction);
  EXPECT_EQ((*deduction)[fi_polo::druh_rad], 9);
  // The line's own name, "Záloha", is replaced by a text built from the advance's number and date.
  EXPECT_EQ(text::trim((*deduction)[fi_polo::pol_text]), "Odpočet zálohy " + advance_number + " ze dne: 15.03.2024");
  EXPECT_EQ((*deduction)[fi_polo::cast_b_d], Decimal(-1000));
  EXPECT_EQ((*deduction)[fi_polo::cast_dph], Decimal(-210));
  EXPECT_EQ(text::trim((*deduction)[fi_polo::ucet_pol]), "324000");
  // The pairing symbol is the advance's number, so that the amount taken off 324000 can be matched
  // with the amount the advance put there.
  EXPECT_EQ(text::trim((*deduction)[fi_polo::parov_sym]), advance_number);
  EXPECT_EQ(text::trim((*deduction)[fi_polo::dph_kod]), "21");

  // The register keeps only the application row: the advance is used up.
  const std::vector<Row> register_rows = stored("fi_zaloh");
  // A single row shows that the advance's open row was turned into the application row, and that
  // no remainder row is kept when nothing is left.
  ASSERT_EQ(register_rows.size(), 1u);
  const Row& applied = register_rows[0];
  EXPECT_EQ(applied[fi_zaloh::id_zal], advance_id);
  EXPECT_EQ(applied[fi_zaloh::castka], Decimal(1000));
  EXPECT_EQ(applied[fi_zaloh::zapocteno], Decimal(1000));
  EXPECT_EQ(text::trim(applied[fi_zaloh::cis_fak]), number);
  EXPECT_EQ(text::trim(applied[fi_zaloh::subsystem_fak]), "POK");
  EXPECT_EQ(applied[fi_zaloh::datum_fak], Date::ymd(2024, 3, 20));
  // The application points at the very row of the final receipt that made it, not just at the
  // document.
  EXPECT_EQ(applied[fi_zaloh::id_radku_fa], (*deduction)[fi_polo::id_radek]);

  const std::vector<Row> headers = stored("fi_plat");
  // Picks the header by its number, so the test does not depend on the order in which the store
  // returns the two.
  const Row& h = text::trim(headers[0][fi_plat::cis_doklad]) == number ? headers[0] : headers[1];
  EXPECT_EQ(h[fi_plat::cast_b_d], Decimal(2000));
  EXPECT_EQ(h[fi_plat::cast_dane], Decimal(420));
  // The final receipt is the first document of its day, hence position 1 again, while the balance
  // carries on from the 15th: 1210 + 2420 = 3630.
  EXPECT_EQ(desk_lines(), (std::vector<Line>{{advance_number, 1, Decimal(0), Decimal(1210)},
                                             {number, 1, Decimal(1210), Decimal(3630)}}));
  // The advance account is cleared by the deduction; revenue and VAT are those of the work
  // less the advance's.
  EXPECT_EQ(balances(number), (std::map<Text, Decimal>{{"211000", Decimal(2420)},
                                                       {"324000", Decimal(1000)},
                                                       {"343021", Decimal(-420)},
                                                       {"602000", Decimal(-3000)}}));
}

// Summarised posting of a final receipt that deducts an advance: the work and the deduction
// differ in account, item kind and pairing symbol, so each is a group of its own with its base
// and VAT line, on the receipt's credit side with its own sign, and the desk takes the rest.
// Ordinary groups carry no row reference; a group text is cut to the work table's 40 characters.
TEST_F(CashWriterTest, ASummarisedFinalReceiptPostsTheDeductionAsAGroupOfItsOwn) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  // Switches posting to groups. It is set before the advance is written, so both documents are
  // posted this way; the test reads the journal of the second alone.
  settings.set(settings.all().all().front(), uc_nast::ob_suma_exp, Int{1});
  session.close("uc_nast");
  pokladna advance(context);
  fill(advance, Date::ymd(2024, 3, 15), Decimal(1000), true);
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z240017");
  ASSERT_TRUE(advance.zapisdoklad()) << advance.result().popischyby;
  const Int advance_id = stored("fi_plat").front()[fi_plat::id_doklad];

  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 20), Decimal(3000), true);
  cash.state._polozky.push_back({.name = Text("Záloha"),
                                 .amount = Decimal(-1000),
                                 .vat_rate = Decimal(21),
                                 .plant = Text("1"),
                                 .cost_centre = Text("100"),
                                 .kind_code = item_kind::cash_deposit_application,
                                 .mechanic = advance_id,
                                 .issue_slip = Text("POK")});
  cash.state.in._dph_zak_z = Decimal(2000);
  cash.state.in._dph_zak_d = Decimal(420);
  cash.state.in._cast_cel = Decimal(2420);
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  ASSERT_EQ(*cash.result().number_text(), "PP2400002");

  // Hides the fixture's Line inside this test. These are posting lines, with the text and the two
  // row references that journal() leaves out.
  struct Line {
    Text account, side;
    Decimal amount;
    Text text;
    Int row_id, row_number;
    // The amount has to be part of the order, because 343021 appears twice on side D: the
    // deduction's -210 must sort before the work's 630. Equality is defaulted and compares the
    // remaining fields as well.
    bool operator<(const Line& o) const {
      return std::tie(account, side, amount) < std::tie(o.account, o.side, o.amount);
    }
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  for (const Row& r : stored("uc_radky"))
    if (text::trim(r[uc_radky::cis_dok]) == "PP2400002")
      lines.push_back({text::trim(r[uc_radky::ucet]), text::trim(r[uc_radky::strana]), r[uc_radky::castka],
                       text::trim(r[uc_radky::text]), r[uc_radky::por_ext_dok], r[uc_radky::por_na_dok]});
  std::sort(lines.begin(), lines.end());
  // The full text ends in 15.03.2024 and has 43 characters; the cut leaves 40. The limit counts
  // characters and not bytes, since the accented letters take more than one byte in UTF-8.
  const Text deduction = "Odpočet zálohy PP2400001 ze dne: 15.03.2";
  // The groups keep their signs and still balance: 3000 + 630 - 1000 - 210 = 2420, the amount on
  // the desk. The work's VAT is taken from the full 3000, not from the 2000 that remains.
  EXPECT_EQ(lines, (std::vector<Line>{{"211000", "M", Decimal(2420), "pokladní dok.: PP2400002", 0, 0},
                                      {"324000", "D", Decimal(-1000), deduction, 0, 0},
                                      {"343021", "D", Decimal(-210), deduction, 0, 0},
                                      {"343021", "D", Decimal(630), "Výměna oleje", 0, 0},
                                      {"602000", "D", Decimal(3000), "Výměna oleje", 0, 0}}));
}

// A deposit the register does not know is deducted on the deposit account with the line's
// VAT; the workshop's switch books it on the document's centre, as it does the items.
TEST_F(CashWriterTest, ADepositOutsideTheRegisterIsAPlainDeductionOnTheDocumentsCentre) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  Row s = settings.all().all().front();
  settings.set(s, uc_nast::uc_ipar1, Int{1});
  session.close("uc_nast");
  pokladna cash(context);
  fill(cash, Date::ymd(2024, 3, 20), Decimal(3000), true);
  // Differs on purpose from the 100 that the deduction line gives, so the 200 expected below shows
  // that the document's centre wins when uc_ipar1 is 1.
  cash.state.in._stredisko = "200";
  // No register row exists for this id, so there is nothing to take the number or date from. The
  // text is built from the line's name with a leading asterisk, and the same name serves as the
  // pairing symbol.
  cash.state._polozky.push_back({.name = Text("ZF240099"),
                                 .amount = Decimal(-500),
                                 .vat_rate = Decimal(21),
                                 .plant = Text("1"),
                                 .cost_centre = Text("100"),
                                 .kind_code = item_kind::cash_deposit_application,
                                 .mechanic = 999999,
                                 .issue_slip = Text("VYF")});
  // What is left after the deduction: 3000 - 500 = 2500, VAT of 525, and 3025 in total. The
  // deduction's own VAT is computed as 21 % of -500, which is -105.
  cash.state.in._dph_zak_z = Decimal(2500);
  cash.state.in._dph_zak_d = Decimal(525);
  cash.state.in._cast_cel = Decimal(3025);
  const Text number = written(cash);
  const std::vector<Row> rows = stored_rows_of(number);
  ASSERT_EQ(rows.size(), 2u);
  const Row& deduction = rows[1];
  EXPECT_EQ(text::trim(deduction[fi_polo::pol_text]), "*Odpočet zálohy ZF240099");
  EXPECT_EQ(deduction[fi_polo::druh_rad], 9);
  EXPECT_EQ(deduction[fi_polo::cast_b_d], Decimal(-500));
  EXPECT_EQ(deduction[fi_polo::cast_dph], Decimal(-105));
  EXPECT_EQ(text::trim(deduction[fi_polo::ucet_pol]), "324000");
  EXPECT_EQ(text::trim(deduction[fi_polo::stredisko]), "200");
  EXPECT_EQ(text::trim(deduction[fi_polo::parov_sym]), "ZF240099");
  // A deduction that finds no advance must not create a register row either.
  EXPECT_TRUE(stored("fi_zaloh").empty());

  // With the deposit rounding on, the deposit's VAT is the one the line states.
  pokladna stated(context);
  fill(stated, Date::ymd(2024, 3, 21), Decimal(3000), true);
  stated.state.in._zaok_zalohy = Decimal(1);
  // Copied from the first document so that the stated VAT amount is the one thing that changes on
  // the line; cash itself stays as it was written.
  CashLine line = cash.state._polozky[1];
  // One crown away from the computed -105, so the stored value tells which of the two was used.
  // The breakdown follows it: 630 - 104 = 526, and 2500 + 526 = 3026.
  line.vat_amount = Decimal(-104);
  stated.state._polozky.push_back(line);
  stated.state.in._dph_zak_z = Decimal(2500);
  stated.state.in._dph_zak_d = Decimal(526);
  stated.state.in._cast_cel = Decimal(3026);
  const std::vector<Row> stated_rows = stored_rows_of(written(stated));
  ASSERT_EQ(stated_rows.size(), 2u);
  EXPECT_EQ(stated_rows[1][fi_polo::cast_b_d], Decimal(-500));
  EXPECT_EQ(stated_rows[1][fi_polo::cast_dph], Decimal(-104));
}

// The advance of 1000 deducted in two parts: 400, then the 600 left.
TEST_F(CashWriterTest, APartlyDeductedAdvanceKeepsItsRemainderUnapplied) {
  pokladna advance(context);
  fill(advance, Date::ymd(2024, 3, 15), Decimal(1000), true);
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z240017");
  ASSERT_TRUE(advance.zapisdoklad()) << advance.result().popischyby;
  const Int advance_id = stored("fi_plat").front()[fi_plat::id_doklad];

  // The register columns that matter here. On a partly used row, free is the amount that was open
  // before the deduction and not what is left after it.
  struct Register {
    Decimal free, applied;
    Date date;
    bool operator==(const Register&) const = default;
  };
  // Writes one final receipt and returns the register after it. A lambda that returns a value
  // can't use ASSERT_TRUE, which returns nothing, so the write is checked with EXPECT_TRUE.
  const auto deduct = [&](const Date& date, const Decimal& part) {
    pokladna cash(context);
    fill(cash, date, Decimal(3000), true);
    cash.state._polozky.push_back({.name = Text("Záloha"),
                                   .amount = -part,
                                   .vat_rate = Decimal(21),
                                   .plant = Text("1"),
                                   .kind_code = item_kind::cash_deposit_application,
                                   .mechanic = advance_id,
                                   .issue_slip = Text("POK")});
    // For the part of 400 the base is 2600, its VAT 546 and the total 3146. They are worked out
    // from the part so that the stated breakdown agrees with the lines in both calls.
    const Decimal base = Decimal(3000) - part;
    cash.state.in._dph_zak_z = base;
    cash.state.in._dph_zak_d = (base * Decimal(21) / Decimal(100)).money();
    cash.state.in._cast_cel = base + *cash.state.in._dph_zak_d;
    EXPECT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
    std::vector<Register> rows;
    for (const Row& r : stored("fi_zaloh"))
      rows.push_back({r[fi_zaloh::castka], r[fi_zaloh::zapocteno], r[fi_zaloh::datum_fak]});
    // Sorted by date so that the result does not depend on the order of the rows in the store; the
    // two dates differ in both expected results.
    std::sort(rows.begin(), rows.end(), [](const Register& a, const Register& b) { return a.date < b.date; });
    return rows;
  };
  // The applied row keeps the full 1000 with 400 used, and the remainder of 600 is a new row with
  // nothing applied, dated the day after the deduction.
  EXPECT_EQ(deduct(Date::ymd(2024, 3, 20), Decimal(400)),
            (std::vector<Register>{{Decimal(1000), Decimal(400), Date::ymd(2024, 3, 20)},
                                   {Decimal(600), Decimal(0), Date::ymd(2024, 3, 21)}}));
  // The second deduction finds the open 600 by the same advance id. It fills in that row and
  // replaces its date by its own, the 25th, while the row of the first deduction stays as it was.
  EXPECT_EQ(deduct(Date::ymd(2024, 3, 25), Decimal(600)),
            (std::vector<Register>{{Decimal(1000), Decimal(400), Date::ymd(2024, 3, 20)},
                                   {Decimal(600), Decimal(600), Date::ymd(2024, 3, 25)}}));
}

// Invoice FV2400007 of 2000 + 420 VAT, open on 311000, paid at the desk in two instalments.
TEST_F(CashWriterTest, AnInvoicePaidInTwoInstalmentsIsSettled) {
  Table& invoices = open_as_host("fi_hlav", Buffering::none);
  Row invoice = invoices.append();
  // The id is there as soon as the row is appended. It is kept because both the open item and the
  // payments refer to the invoice by it.
  const Int invoice_id = invoice[fi_hlav::id_fak];
  invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
  invoices.set(invoice, fi_hlav::cis_fak, Text("FV2400007"));
  invoices.set(invoice, fi_hlav::varib_sym, Text("2400007"));
  invoices.set(invoice, fi_hlav::cast_cel, Decimal(2000));
  invoices.set(invoice, fi_hlav::cast_dane, Decimal(420));
  invoices.set(invoice, fi_hlav::sparovano, Text("N"));
  session.close("fi_hlav");
  Table& items = open_as_host("fi_parov", Buffering::none);
  Row item = items.append();
  items.set(item, fi_parov::ucet, Text("311000"));
  items.set(item, fi_parov::strana, Text("M"));
  // Ties the open item to the invoice by id and subsystem. The open amount of 2420 includes the
  // VAT, while the invoice row stores 2000 and 420 apart.
  items.set(item, fi_parov::id_doklad_1, invoice_id);
  items.set(item, fi_parov::subsystem_1, Text("VYF"));
  items.set(item, fi_parov::doklad_1, Text("FV2400007"));
  items.set(item, fi_parov::datum_1, Date::ymd(2024, 3, 1));
  items.set(item, fi_parov::castka, Decimal(2420));
  session.close("fi_parov");

  // A payment is given without item lines: just the total and the invoice's id. The writer makes
  // the one row itself, on the account of the open item, and with _dan_udaj set to N no VAT is
  // posted.
  const auto pay = [&](const Date& date, const Decimal& amount) {
    pokladna cash(context);
    CashInputs& in = cash.state.in;
    in._datum = date;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._pokladna_cis = "211000";
    in._druh_platby = "P";
    in._dan_udaj = "N";
    in._cast_cel = amount;
    in._id_uhraditfa = invoice_id;
    EXPECT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
    return *cash.result().number_text();
  };
  // One row of the pairing table: the amount that was open, how much of it was paid, and the date
  // and number of the paying document. An unpaid row has an empty number.
  struct Item {
    Decimal open, paid;
    Date date;
    Text by;
    bool operator==(const Item&) const = default;
  };
  const auto open_item = [&] {
    std::vector<Item> rows;
    for (const Row& r : stored("fi_parov"))
      rows.push_back(
          {r[fi_parov::castka], r[fi_parov::splaceno], r[fi_parov::datum_2], text::trim(r[fi_parov::doklad_2])});
    std::sort(rows.begin(), rows.end(), [](const Item& a, const Item& b) { return a.date < b.date; });
    return rows;
  };
  const auto paid_state = [&] {
    // The invoice's own view of its payments: the sum paid, the state and the date of the last
    // payment. The state goes from N through C, when partly paid, to U, when settled.
    const Row h = stored("fi_hlav").front();
    return std::make_tuple(h[fi_hlav::uhrazeno], text::trim(h[fi_hlav::sparovano]), h[fi_hlav::dat_uhrady]);
  };

  const Text first = pay(Date::ymd(2024, 3, 15), Decimal(1420));
  // The paid row keeps the original 2420 with 1420 paid, and the remaining 1000 becomes a new open
  // row dated a day later, the same way a partly used advance is split.
  EXPECT_EQ(open_item(), (std::vector<Item>{{Decimal(2420), Decimal(1420), Date::ymd(2024, 3, 15), first},
                                            {Decimal(1000), Decimal(0), Date::ymd(2024, 3, 16), ""}}));
  EXPECT_EQ(paid_state(), std::make_tuple(Decimal(1420), Text("C"), Date::ymd(2024, 3, 15)));
  const std::vector<Row> rows = stored("fi_polo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(text::trim(rows[0][fi_polo::ucet_pol]), "311000");
  EXPECT_EQ(text::trim(rows[0][fi_polo::parov_sym]), "FV2400007");
  // The caller gives no variable symbol; the header has the one stored with the invoice.
  EXPECT_EQ(text::trim(stored("fi_plat").front()[fi_plat::varib_sym]), "2400007");
  EXPECT_EQ(balances(first), (std::map<Text, Decimal>{{"211000", Decimal(1420)}, {"311000", Decimal(-1420)}}));

  const Text second = pay(Date::ymd(2024, 3, 20), Decimal(1000));
  // The second payment fits the open row exactly, so it is closed in place and no third row
  // appears.
  EXPECT_EQ(open_item(), (std::vector<Item>{{Decimal(2420), Decimal(1420), Date::ymd(2024, 3, 15), first},
                                            {Decimal(1000), Decimal(1000), Date::ymd(2024, 3, 20), second}}));
  // The paid sum adds up over the documents, 1420 + 1000 = 2420, which equals 2000 + 420 and turns
  // the state to U.
  EXPECT_EQ(paid_state(), std::make_tuple(Decimal(2420), Text("U"), Date::ymd(2024, 3, 20)));
  EXPECT_EQ(desk_lines(),
            (std::vector<Line>{{first, 1, Decimal(0), Decimal(1420)}, {second, 1, Decimal(1420), Decimal(2420)}}));
  EXPECT_EQ(balances(second), (std::map<Text, Decimal>{{"211000", Decimal(1000)}, {"311000", Decimal(-1000)}}));
}

// A credit note of -1000 refunded by an expense of 1000: the expense pays minus its total, so the
// credit note is settled rather than left at -2000.
TEST_F(CashWriterTest, AnExpenseRefundingACreditNoteSettlesIt) {
  Table& invoices = open_as_host("fi_hlav", Buffering::none);
  Row invoice = invoices.append();
  const Int invoice_id = invoice[fi_hlav::id_fak];
  invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
  invoices.set(invoice, fi_hlav::cis_fak, Text("FV2400008"));
  invoices.set(invoice, fi_hlav::cast_cel, Decimal(-1000));
  session.close("fi_hlav");
  Table& items = open_as_host("fi_parov", Buffering::none);
  Row item = items.append();
  items.set(item, fi_parov::ucet, Text("311000"));
  items.set(item, fi_parov::id_doklad_1, invoice_id);
  items.set(item, fi_parov::subsystem_1, Text("VYF"));
  // The open item is negative like the invoice, so a payment has to carry the same sign to reduce
  // it.
  items.set(item, fi_parov::castka, Decimal(-1000));
  session.close("fi_parov");

  pokladna cash(context);
  CashInputs& in = cash.state.in;
  in._datum = Date::ymd(2024, 3, 15);
  in._id_aplikace = 106;
  in._id_operace = 0;
  in._pokladna_cis = "211000";
  in._druh_platby = "V";
  in._dan_udaj = "N";
  // The document's amount is positive and V makes it an expense; the sign is turned when the
  // payment is matched. Taken as +1000, it would move the item away from zero.
  in._cast_cel = Decimal(1000);
  in._id_uhraditfa = invoice_id;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;

  const std::vector<Row> rows = stored("fi_parov");
  ASSERT_EQ(rows.size(), 1u);  // paid whole: no open row is left
  EXPECT_EQ(rows[0][fi_parov::castka], Decimal(-1000));
  EXPECT_EQ(rows[0][fi_parov::splaceno], Decimal(-1000));
  const Row h = stored("fi_hlav").front();
  EXPECT_EQ(h[fi_hlav::uhrazeno], Decimal(-1000));
  EXPECT_EQ(text::trim(h[fi_hlav::sparovano]), "U");
  // The desk had no documents before, so it goes from 0 to -1000; the write does not refuse a
  // balance below zero.
  EXPECT_EQ(desk_lines().front().closing, Decimal(-1000));
}

TEST_F(CashWriterTest, ANumberAskedAgainIsTakenOnTheRetry) {
  // The series test uses up the first retry and the first call for the final number the second.
  // The script is then empty, so the next call gets a real number, still the first of the series.
  numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});
  numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});
  EXPECT_EQ(write(Date::ymd(2024, 3, 15), Decimal(1000), true), "PP2400001");
  EXPECT_EQ(stored_rows("fi_plat"), 1u);
}

// The first scripted answer goes to the series test, the rest to the final number's calls.
TEST_F(CashWriterTest, ARefusalAmongTheRetriesDoesNotStopThem) {
  using Kind = devhost::ScriptedNumber::Kind;
  // The failure falls on the second call for the final number. Since a retry came before it, the
  // calls go on, and the next one, with the script used up, succeeds.
  for (Kind kind : {Kind::retry, Kind::retry, Kind::failure}) numbering->script().push({.kind = kind});
  EXPECT_EQ(write(Date::ymd(2024, 3, 15), Decimal(1000), true), "PP2400001");
  EXPECT_EQ(stored_rows("fi_plat"), 1u);
}

TEST_F(CashWriterTest, TheFifthCallDecidesTheNumber) {
  using Kind = devhost::ScriptedNumber::Kind;
  numbering->script().push({.kind = Kind::retry});  // the series test
  // Four calls ask for another try, so the failure pushed after them meets the fifth and last
  // call. There is no further attempt to recover with, and its message is what the caller gets.
  for (int call = 0; call < 4; ++call) numbering->script().push({.kind = Kind::retry});
  numbering->script().push({.kind = Kind::failure, .message = "Řada je zamčena"});
  pokladna cash(context);
  cash.state.common.tichy_chod = true;
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  EXPECT_FALSE(cash.zapisdoklad());
  EXPECT_EQ(cash.result().kodchyby, 99);
  EXPECT_EQ(cash.result().popischyby, "Řada je zamčena; 0");
  EXPECT_EQ(stored_rows("fi_plat"), 0u);
}

}  // namespace
}  // namespace dilna::testing
