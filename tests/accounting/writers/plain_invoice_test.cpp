// A plain workshop invoice written end to end on the sample workshop's tables: header, open item,
// rows, posting, final number and one commit.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "invoice_fixture.h"
#include "support/host_pending_rows.h"
#include "support/raising_numbering.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

using PlainInvoiceTest = InvoiceTest;

TEST_F(PlainInvoiceTest, IsStoredUnderItsFinalNumberWithNoTemporaryNumberLeft) {
  pohledavka invoice(context);
  fill(invoice);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
  const Text* number = invoice.result().number_text();
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(text::starts_with(*number, "FV24")) << *number;

  const std::vector<Row> headers = stored("fi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  const Row& h = headers.front();
  EXPECT_EQ(h[fi_hlav::id_fak], invoice.result().noveID);
  EXPECT_EQ(text::trim(h[fi_hlav::cis_fak]), *number);
  EXPECT_EQ(text::trim(h[fi_hlav::varib_sym]), *number);
  EXPECT_EQ(text::trim(h[fi_hlav::ucet]), "311000");
  EXPECT_EQ(h[fi_hlav::cast_cel], Decimal(1000));
  EXPECT_EQ(h[fi_hlav::cast_dane], Decimal(210));
  EXPECT_EQ(h[fi_hlav::cast_sum], Decimal(1210));

  const std::vector<Row> rows = stored("fi_radky");
  ASSERT_EQ(rows.size(), 1u);  // the stated VAT and total match the row: no rounding rows
  EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal(500));
  EXPECT_EQ(rows[0][fi_radky::cast_b_d], Decimal(1000));
  EXPECT_EQ(rows[0][fi_radky::cast_dph], Decimal(210));
  EXPECT_EQ(text::trim(rows[0][fi_radky::dph_kod]), "21");
  EXPECT_EQ(text::trim(rows[0][fi_radky::ucet_dph]), "343021");
  EXPECT_EQ(text::trim(rows[0][fi_radky::ucet_pol]), "602000");
  EXPECT_EQ(text::trim(rows[0][fi_radky::cis_fak]), *number);

  const std::vector<Row> items = stored("fi_parov");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0][fi_parov::castka], Decimal(1210));
  EXPECT_EQ(text::trim(items[0][fi_parov::doklad_1]), *number);

  Decimal debit, credit;
  for (const Row& line : stored("uc_radky")) {
    EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), *number);
    EXPECT_EQ(text::at(line[uc_radky::text], "New"), std::nullopt) << line[uc_radky::text];
    (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
  }
  EXPECT_EQ(debit, credit);
  for (const Row& journal : stored("uc_hlav")) EXPECT_EQ(text::trim(journal[uc_hlav::cis_dok]), *number);
}

TEST_F(PlainInvoiceTest, IsPostedLineByLine) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.state._polozky.front().plant.reset();  // a line without a plant is posted under plant "1"
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
  const Text number = *invoice.result().number_text();

  // 2 h at 500 is 1000 without VAT and 210 VAT at 21 %: the customer owes 1210 on the receivable
  // account, paired by the invoice number; the work is revenue, the VAT a liability.
  struct Line {
    const char* side;
    const char* account;
    Decimal amount;
    Text text;
  };
  const Line expected[] = {{"M", "311000", Decimal(1210), "VYFA č.: " + number},
                           {"D", "602000", Decimal(1000), "Výměna rozvodů"},
                           {"D", "343021", Decimal(210), "Výměna rozvodů"}};
  const std::vector<Row> lines = stored("uc_radky");
  ASSERT_EQ(lines.size(), std::size(expected));
  Decimal debit, credit;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Row& line = lines[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(text::trim(line[uc_radky::strana]), expected[i].side);
    EXPECT_EQ(text::trim(line[uc_radky::ucet]), expected[i].account);
    EXPECT_EQ(line[uc_radky::castka], expected[i].amount);
    EXPECT_EQ(text::trim(line[uc_radky::text]), expected[i].text);
    EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), number);
    (expected[i].side == std::string_view("M") ? debit : credit) += line[uc_radky::castka];
  }
  EXPECT_EQ(text::trim(lines[0][uc_radky::parov_sym]), number);
  EXPECT_EQ(text::trim(lines[1][uc_radky::zavod]), "1");
  EXPECT_EQ(text::trim(lines[2][uc_radky::dph_kod]), "21");
  EXPECT_EQ(lines[2][uc_radky::dan_zakl], Decimal(1000));
  EXPECT_EQ(debit, credit);
  const std::vector<Row> journals = stored("uc_hlav");
  ASSERT_EQ(journals.size(), 1u);
  EXPECT_EQ(text::trim(journals[0][uc_hlav::cis_dok]), number);
  EXPECT_TRUE(stored("fi_hlav").front()[fi_hlav::zauctovano]);
}

TEST_F(PlainInvoiceTest, AStatedTotalOffByAHellerGetsATotalRoundingRow) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._zaok = 2;  // differences below 1.00 pass the totals check
  invoice.state.in._cast_cel = Decimal::from_text("1210.40");
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  const std::vector<Row> rows = stored("fi_radky");
  ASSERT_EQ(rows.size(), 2u);
  const Row& rounding = rows[1];
  EXPECT_EQ(text::trim(rounding[fi_radky::druh_radku]), "Z");
  EXPECT_EQ(rounding[fi_radky::cis_radku], 999999);
  EXPECT_EQ(rounding[fi_radky::cast_kc], Decimal::from_text("0.40"));
  EXPECT_EQ(text::trim(rounding[fi_radky::ucet_pol]), "648000");
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::cast_sum], Decimal::from_text("1210.40"));
}

TEST_F(PlainInvoiceTest, ANumberAlreadyUsedIsSkippedAndTheNextTaken) {
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  add(headers, {{"subsystem", Text("VYF")}, {"cis_fak", Text("FV2400001")}});
  session.close("fi_hlav");
  pohledavka invoice(context);
  fill(invoice);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 94);
  EXPECT_EQ(invoice.result().popischyby, "Číslo faktury FV2400001 již existuje! ");
  EXPECT_EQ(*invoice.result().number_text(), "FV2400002");
  EXPECT_EQ(stored("fi_hlav").size(), 2u);
}

// After numbering the protocol tells the call's kind, the last number a round obtained and
// the invoice's id and number; the end of the call follows.
TEST_F(PlainInvoiceTest, TheProtocolTellsTheNumberObtained) {
  pohledavka invoice(context);
  fill(invoice);
  keep_protocol(invoice, "protokol.txt");
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  const std::string id = std::to_string(invoice.result().noveID);
  const std::vector<std::string> lines = protocol_lines(invoice);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "zp3 False" + text::padded("FV2400001", 15) + "FalseFalse" + text::padded_left(id, 8) +
                          text::padded("FV2400001", 15));
  EXPECT_TRUE(text::starts_with(lines[1], "kl1 ")) << lines[1];

  // A refused number leaves 15 blanks for it, and the failure's -1 for the id and number.
  numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});  // the series test passes
  for (int i = 0; i < 15; ++i)
    numbering->script().push({.kind = devhost::ScriptedNumber::Kind::failure, .message = "Řada je uzavřena"});
  pohledavka refused(context);
  fill(refused);
  keep_protocol(refused, "refused.txt");
  EXPECT_FALSE(refused.zapispohledavku());
  const std::vector<std::string> refused_lines = protocol_lines(refused);
  ASSERT_FALSE(refused_lines.empty());
  EXPECT_EQ(refused_lines[0],
            "zp3 False" + std::string(15, ' ') + "FalseFalse" + text::padded_left("-1", 8) + std::string(15, ' '));
}

// A line whose price is the line's total (flag 1) counts that price once, in the sums that the
// strict checks hold the stated totals against as in its row; with prices including VAT the
// total is split into its contained VAT and the base.
TEST_F(PlainInvoiceTest, ALinePricedAsItsTotalCountsItOnce) {
  struct Case {
    const char* what;
    Int vat_mode;
    Decimal price;
  };
  const Case cases[] = {
      {"prices without VAT", 0, Decimal(1000)},
      {"prices with VAT", 1, Decimal(1210)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pohledavka invoice(context);
    fill(invoice);
    invoice.state.in._druh_vyp_dph = c.vat_mode;
    InvoiceLine& line = invoice.state._polozky.front();
    line.quantity = Decimal(2);
    line.unit_price = c.price;
    line.price_flag = price_flag::unit_price_is_total;
    ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
    std::vector<Row> rows;
    for (const Row& row : stored("fi_radky"))
      if (row[fi_radky::id_fak] == invoice.result().noveID) rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u);  // the stated totals match: no rounding row
    EXPECT_EQ(rows[0][fi_radky::mnozstvi], Decimal(2));
    EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal(500));
    EXPECT_EQ(rows[0][fi_radky::cast_b_d], Decimal(1000));
    EXPECT_EQ(rows[0][fi_radky::cast_dph], Decimal(210));
    EXPECT_EQ(rows[0][fi_radky::cast_kc], Decimal(1210));
  }
}

// Who owns the transaction decides who ends it; whatever fails on the way to the commit stores
// nothing, confirms no number and leaves no id or number of an unstored invoice.
TEST_F(PlainInvoiceTest, TransactionOutcomes) {
  enum class Owner { writer, caller, left_open };
  enum class Fault { none, table_commit, confirmation, numbering };
  struct Case {
    const char* what;
    Owner owner;
    Fault fault;
    Int code;  // 0: stored
  };
  const Case cases[] = {
      {"writer's own", Owner::writer, Fault::none, 0},
      {"writer's own, rows not stored", Owner::writer, Fault::table_commit, 99},
      {"writer's own, numbers not confirmed", Owner::writer, Fault::confirmation, 99},
      {"writer's own, no number", Owner::writer, Fault::numbering, 6},
      {"caller's", Owner::caller, Fault::none, 0},
      {"caller's, rows not stored", Owner::caller, Fault::table_commit, 99},
      {"caller's, numbers not confirmed", Owner::caller, Fault::confirmation, 99},
      {"left open for the caller", Owner::left_open, Fault::none, 0},
      {"left open, rows not stored", Owner::left_open, Fault::table_commit, 99},
      {"left open, no number", Owner::left_open, Fault::numbering, 6},
  };
  std::size_t invoices = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool stores = c.code == 0;
    faults(installation()).fail_commit_of = c.fault == Fault::table_commit ? stored_name("fi_radky") : "";
    if (c.fault == Fault::confirmation) numbering->script().fail_next_confirmation();
    if (c.fault == Fault::numbering) {
      // The series test passes; each of the three rounds is refused.
      numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});
      for (int i = 0; i < 3; ++i)
        numbering->script().push({.kind = devhost::ScriptedNumber::Kind::failure, .message = "Řada je uzavřena"});
    }
    pohledavka invoice(context);
    fill(invoice);
    invoice.state.in._end_my_trans = c.owner == Owner::left_open;
    if (c.owner == Owner::caller) connections.begin();
    EXPECT_EQ(invoice.zapispohledavku(), stores) << invoice.result().popischyby;
    EXPECT_EQ(invoice.result().kodchyby, c.code) << invoice.result().popischyby;
    if (stores) {
      // Every stored invoice took the next number: none was confirmed by a failed write.
      ASSERT_NE(invoice.result().number_text(), nullptr);
      EXPECT_EQ(*invoice.result().number_text(), fmt::format("FV24{:05d}", invoices + 1));
      EXPECT_GT(invoice.result().noveID, 0);
    } else {
      EXPECT_EQ(invoice.result().noveID, -1);
      EXPECT_EQ(invoice.result().radekchyby, -1);
      EXPECT_EQ(invoice.result().number_text(), nullptr);
    }
    if (c.owner == Owner::writer) {
      EXPECT_EQ(connections.level(), 0);
    } else {
      EXPECT_EQ(connections.level(), 1);  // the writer ended nothing of it
      if (stores) {
        connections.end();
      } else {
        connections.rollback();
        for (std::string_view alias :
             {"fi_hlav", "fi_radky", "fi_parov", "fi_plat_et", "uc_hlav", "uc_radky", "fi_karty", "fi_zaloh", "zmeny"})
          if (Table* t = session.find(alias)) t->revert();
      }
    }
    faults(installation()).fail_commit_of.clear();
    session.close_all();
    if (stores) ++invoices;
    EXPECT_EQ(stored("fi_hlav").size(), invoices);
    EXPECT_EQ(stored("fi_radky").size(), invoices);
    EXPECT_EQ(stored("fi_parov").size(), invoices);
    EXPECT_EQ(stored("uc_hlav").size(), invoices);
  }
}

// A COMMIT that the disk refuses stores nothing and is refused as not stored; what the store said
// is in the error log, as the refusal gives no reason.
TEST_F(PlainInvoiceTest, AFailedCommitIsRefusedAndItsReasonLogged) {
  faults(installation()).full_disk_at_commit = true;
  pohledavka invoice(context);
  fill(invoice);
  EXPECT_FALSE(invoice.zapispohledavku());
  EXPECT_EQ(invoice.result().kodchyby, 99);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());
  const std::vector<devhost::ErrorEntry> logged = host.errors.entries();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].number, error_number::disk_full);
  EXPECT_FALSE(logged[0].dialog);
}

// A COMMIT that the disk refuses takes back what the write's commits had stored, the host's own
// pending open items among them: they are pending again, and nothing of the invoice is left.
TEST_F(PlainInvoiceTest, AFailedCommitLeavesTheHostsPendingChangesPending) {
  Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
  hold_host_rows(open_items, "doklad_1");
  faults(installation()).full_disk_at_commit = true;
  pohledavka invoice(context);
  fill(invoice);
  EXPECT_FALSE(invoice.zapispohledavku());
  EXPECT_EQ(invoice.result().kodchyby, 99);
  EXPECT_EQ(invoice.result().noveID, -1);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());
  EXPECT_EQ(texts_of(stored("fi_parov"), "doklad_1"), (std::vector<Text>{"HOST0"}));
  ASSERT_TRUE(open_items.changed());
  ASSERT_TRUE(open_items.commit());
  EXPECT_EQ(texts_of(stored("fi_parov"), "doklad_1"), (std::vector<Text>{"HOST1", "HOST2"}));
}

// A numbering that raises, when the final number is taken or when it is confirmed, refuses the
// invoice as not stored: nothing of it is stored or left pending, no transaction stays open, the
// host's own pending changes stay its own, and the error is in the log.
TEST_F(PlainInvoiceTest, ANumberingThatRaisesRefusesTheInvoice) {
  NumberingThatRaises raising(*numbering);
  for (const bool at_confirmation : {false, true}) {
    SCOPED_TRACE(at_confirmation ? "confirming the number" : "taking it");
    host.tc.numbering = at_confirmation ? static_cast<NumberingService*>(numbering.get()) : &raising;
    numbering->store_on_confirmation([&](const std::string&) -> bool {
      if (at_confirmation) fail(error_number::general, "Řada je zamčena");
      return true;
    });
    Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
    Row own = open_items.append();
    open_items.set(own, fi_parov::doklad_1, Text("HOST1"));
    const std::size_t logged = host.errors.entries().size();
    pohledavka invoice(context);
    fill(invoice);
    bool written = true;
    EXPECT_NO_THROW(written = invoice.zapispohledavku());
    EXPECT_FALSE(written);
    EXPECT_NE(invoice.result().kodchyby, 0);
    EXPECT_EQ(invoice.result().noveID, -1);
    EXPECT_EQ(connections.level(), 0);
    EXPECT_TRUE(stored("fi_hlav").empty());
    EXPECT_TRUE(stored("uc_hlav").empty());
    EXPECT_GT(host.errors.entries().size(), logged);  // each raised request; the writer asks three times
    EXPECT_EQ(texts_of(open_items.all().all(), "doklad_1"), (std::vector<Text>{"HOST1"}));
    open_items.revert();
    session.close_all();
  }
}

// The stock issue's number is taken after the invoice's: a numbering that raises for that series
// refuses the invoice as a failed numbering, with nothing stored and no transaction left open.
TEST_F(PlainInvoiceTest, ANumberingThatRaisesForTheStockIssueRefusesTheInvoice) {
  constexpr Int issue_series = 7;
  NumberingThatRaises raising(*numbering, issue_series);
  host.tc.numbering = &raising;
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._id_rad_vydej = issue_series;
  bool written = true;
  EXPECT_NO_THROW(written = invoice.zapispohledavku());
  EXPECT_FALSE(written);
  EXPECT_EQ(invoice.result().kodchyby, 6);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());
}

TEST_F(PlainInvoiceTest, ARefusedNumberStoresNothing) {
  // The series test before the write passes; every request for a number is refused.
  numbering->script().push({.kind = devhost::ScriptedNumber::Kind::retry});
  for (int i = 0; i < 15; ++i)
    numbering->script().push({.kind = devhost::ScriptedNumber::Kind::failure, .message = "Řada je uzavřena"});
  pohledavka invoice(context);
  fill(invoice);
  EXPECT_FALSE(invoice.zapispohledavku());
  EXPECT_EQ(invoice.result().kodchyby, 6);
  EXPECT_EQ(invoice.result().noveID, -1);
  EXPECT_TRUE(stored("fi_hlav").empty());
  EXPECT_TRUE(stored("fi_radky").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());
}

// An application with no tries of its own takes the general row of its operation, not the first
// row of the operation whatever its series.
TEST_F(PlainInvoiceTest, AnApplicationWithoutTriesTakesTheGeneralRowOfItsOperation) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  add(lists, {{"cislo_ci", Int{202}},
              {"cislo_po", Text("300")},
              {"hod1", Text("0")},
              {"hod2", Text("ZF")},
              {"hod4", Text("21")},
              {"hod6", Text("Z")}});
  add(lists, {{"cislo_ci", Int{202}},
              {"cislo_po", Text("300")},
              {"hod1", Text("0")},
              {"hod2", Text("FV")},
              {"hod4", Text("21")},
              {"hod6", Text("")}});
  session.close("ci_polo");
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._id_aplikace = 300;
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  const std::vector<Row> headers = stored("fi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(text::trim(headers[0][fi_hlav::druh_fak]), "FV");
  EXPECT_EQ(text::trim(headers[0][fi_hlav::ucet]), "311000");
}

// In internal mode an invoice may name no operation: its VAT rounding row then takes the VAT
// code of the application's first list-202 row, as its item rows do, not that of operation 0.
TEST_F(PlainInvoiceTest, WithoutAnOperationTheVatRoundingRowTakesTheApplicationsFirstRow) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  add(lists, {{"cislo_ci", Int{202}},
              {"cislo_po", Text("300")},
              {"hod1", Text("5")},
              {"hod2", Text("FV")},
              {"hod4", Text("21")}});
  add(lists, {{"cislo_ci", Int{202}},
              {"cislo_po", Text("300")},
              {"hod1", Text("0")},
              {"hod2", Text("FV")},
              {"hod4", Text("0")}});
  add(lists, {{"cislo_ci", Int{201}}, {"cislo_po", Text("FI")}, {"hod1", Text("311000")}, {"hod2", Text("1")}});
  session.close("ci_polo");
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._interni = true;
  invoice.state.in._id_aplikace = 300;
  invoice.state.in._id_operace.reset();
  invoice.state._polozky[0].account = Text("602000");
  invoice.state._polozky[0].cost_centre = Text("100");
  invoice.state.in._zaok = 2;
  invoice.state.in._dph_zak_d = Decimal::from_text("210.40");
  invoice.state.in._cast_cel = Decimal::from_text("1210.40");
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
  bool vat_rounding = false;
  for (const Row& row : stored("fi_radky")) {
    EXPECT_EQ(text::trim(row[fi_radky::dph_kod]), "21") << row[fi_radky::druh_radku];
    if (text::trim(row[fi_radky::druh_radku]) != "D") continue;
    vat_rounding = true;
    EXPECT_EQ(text::trim(row[fi_radky::ucet_dph]), "343021");
  }
  EXPECT_TRUE(vat_rounding);
  EXPECT_TRUE(stored("fi_hlav").front()[fi_hlav::zauctovano]);
}

// A rate of 0 makes a home-currency invoice, and the currency inputs the caller gave stay as
// given; only the header shows no currency.
TEST_F(PlainInvoiceTest, ARateOfZeroMakesAHomeInvoiceAndKeepsTheInputs) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.writer._mena = Text("EUR");
  invoice.writer._kurz = Decimal(0);
  invoice.writer._jednotka = 1;
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.writer._mena, Text("EUR"));
  EXPECT_EQ(invoice.writer._jednotka, 1);
  EXPECT_EQ(text::trim(stored("fi_hlav").front()[fi_hlav::mena]), "");
}

// A workshop row that names a job order of its own moves the invoice's job order from the next
// row on: that row takes the VAT code of its series' list-202 row, the rows before it the general one.
TEST_F(PlainInvoiceTest, ARowOfAnotherJobOrderChangesTheVatCodeOfTheRowsAfterIt) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  add(lists, {{"cislo_ci", Int{202}},
              {"cislo_po", Text("106")},
              {"hod1", Text("0")},
              {"hod2", Text("FV")},
              {"hod4", Text("21K")},
              {"hod6", Text("K")}});
  add(lists, {{"cislo_ci", Int{13}}, {"cislo_po", Text("21K")}, {"hod1", Text("21")}, {"hod2", Text("343000")}});
  session.close("ci_polo");
  pohledavka invoice(context);
  fill(invoice);
  InvoiceLine line = invoice.state._polozky.front();
  line.job_order = Text("K0000001");
  invoice.state._polozky.push_back(line);
  line.job_order = Text("Z000123");
  invoice.state._polozky.push_back(line);
  InvoiceInputs& in = invoice.state.in;
  in._dph_zak_z = Decimal(3000);
  in._dph_zak_d = Decimal(630);
  in._cast_cel = Decimal(3630);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;

  std::vector<Row> rows = stored("fi_radky");
  ASSERT_EQ(rows.size(), 3u);
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a[fi_radky::cis_radku] < b[fi_radky::cis_radku]; });
  const std::pair<const char*, const char*> expected[] = {{"21", "343021"}, {"21", "343021"}, {"21K", "343000"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(text::trim(rows[i][fi_radky::dph_kod]), expected[i].first) << "row " << i + 1;
    EXPECT_EQ(text::trim(rows[i][fi_radky::ucet_dph]), expected[i].second) << "row " << i + 1;
  }
}

// A write keeps what it reads of the settings, code lists and chart only while it holds the
// write gate: the next write, on the same open tables, sees what another station changed in
// between.
TEST_F(PlainInvoiceTest, TheNextWriteSeesSettingsCodeListsAndChartChangedMeanwhile) {
  for (std::string_view name : {"uc_nast", "ci_polo", "uc_osno"}) open_as_host(name, Buffering::none);
  pohledavka first(context);
  fill(first);
  ASSERT_TRUE(first.zapispohledavku()) << first.result().kodchyby << " " << first.result().popischyby;

  {
    Connections others;
    DataSession station(others);
    Table& settings = station.open(accounting_table("uc_nast"), {.alias = "settings"});
    Row row = settings.all().all().front();
    settings.set(row, uc_nast::vy_var_sym, Int{2});  // a symbol given by the caller is kept
    Table& lists = station.open(accounting_table("ci_polo"), {.alias = "lists"});
    Row code = *lists.first(ci_polo::CI_PO, Int{13}, Text("21"));
    lists.set(code, ci_polo::hod2, Text("343000"));  // the basic VAT code's account
    Table& chart = station.open(accounting_table("uc_osno"), {.alias = "chart"});
    Row revenue = *chart.first(uc_osno::CISLO_UC, Text("602000"));
    chart.set(revenue, uc_osno::saldo, Text("S"));  // revenue lines get a pairing symbol
  }

  pohledavka second(context);
  fill(second);
  second.state.in._varib_sym = "777";
  ASSERT_TRUE(second.zapispohledavku()) << second.result().kodchyby << " " << second.result().popischyby;
  for (const Row& header : stored("fi_hlav")) {
    const bool later = header[fi_hlav::id_fak] == second.result().noveID;
    EXPECT_EQ(text::trim(header[fi_hlav::varib_sym]), later ? "777" : text::trim(header[fi_hlav::cis_fak]));
  }
  for (const Row& row : stored("fi_radky")) {
    const bool later = row[fi_radky::id_fak] == second.result().noveID;
    EXPECT_EQ(text::trim(row[fi_radky::ucet_dph]), later ? "343000" : "343021");
    // An open-item revenue account pairs by the row's job order.
    EXPECT_EQ(text::trim(row[fi_radky::parov_sym]), later ? "Z000123" : "");
  }
}

}  // namespace
}  // namespace dilna::testing
