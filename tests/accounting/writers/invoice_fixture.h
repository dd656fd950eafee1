#pragma once
// An invoice writer on the sample workshop's tables: numbering and customer cards of the
// stand-in host, the workshop's receivable kind, VAT codes and labour rule, and a plain labour
// invoice to start from.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/writers/running_balance.h"
#include "base/codepage.h"
#include "devhost/cards.h"
#include "devhost/numbering.h"
#include "io/files.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {

class InvoiceTest : public AccountingTest {
 protected:
  InvoiceTest() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering.get();
    cards = std::make_unique<devhost::TableCards>(session, layout);
    host.tc.customers = cards.get();
    Table& lists = open_as_host("ci_polo", Buffering::none);
    // The workshop's receivable kind and VAT codes for operation 0, and its labour rule.
    add(lists, {{"cislo_ci", Int{202}},
                {"cislo_po", Text("106")},
                {"hod1", Text("0")},
                {"hod2", Text("FV")},
                {"hod4", Text("21")},
                {"hod5", Text("12")},
                {"hod8", Text("0")}});
    add(lists, {{"cislo_ci", Int{205}},
                {"cislo_po", Text("Z")},
                {"hod1", Text("1")},
                {"hod2", Text("100")},
                {"hod3", Text("602000")}});
    add(lists, {{"cislo_ci", Int{210}}, {"cislo_po", Text("FV")}, {"hod2", Text("01")}, {"hod3", Text("100")}});
    session.close("ci_polo");
    post_and_check_strictly(true);
  }

  // The settings switch that both posts invoices and turns strict checks on for every write.
  void post_and_check_strictly(bool on) {
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    settings.set(row, uc_nast::ob_kon_exp, Int{on ? 1 : 0});
    session.close("uc_nast");
  }

  static void add(Table& t, std::initializer_list<std::pair<std::string_view, Value>> fields) {
    Row row = t.append();
    for (const auto& [name, value] : fields) t.set_value(row, name, value);
  }

  // A labour invoice of 2 hours at 500 without VAT, at 21 %.
  void fill(pohledavka& invoice) {
    InvoiceInputs& in = invoice.state.in;
    in._dan_udaj = "D";
    in._dat_pr_od = in._dat_zd_pl = Date::ymd(2024, 3, 15);
    in._dat_splat = Date::ymd(2024, 3, 29);
    in._cislo_fak = devhost::sample_series::invoices;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._id_organ = devhost::sample_customer::company;
    in._zp_platby = "P";
    in._zakazka = "Z000123";
    in._druh_vyp_dph = 0;
    in._dph_zak_z = Decimal(1000);
    in._dph_zak_d = Decimal(210);
    in._cast_cel = Decimal(1210);
    invoice.writer._uzi_id = 1;
    invoice.state._polozky.push_back({.kind = LineKind::item,
                                      .name = Text("Výměna rozvodů"),
                                      .unit = Text("hod"),
                                      .quantity = Decimal(2),
                                      .unit_price = Decimal(500),
                                      .vat_rate = Decimal(21),
                                      .plant = Text("1"),
                                      .job_order = Text("Z000123"),
                                      .kind_code = item_kind::labour,
                                      .mechanic = 101});
  }

  // Every stored row of a table, read in a session of its own.
  std::vector<Row> stored(std::string_view name) {
    Connections others;
    DataSession reader(others);
    return reader.open(accounting_table(name), {.alias = "reader"}).all().all();
  }

  // The open item of an invoice as every group of the register is kept: in date order each
  // row's balance is what the rows before it left of the gross total, one open row holds a rest
  // that is not 0 (dated the day after the last payment), and the header's paid amount and
  // state follow from the payments, applied deposits among them.
  void expect_open_item_holds(Int invoice_id) {
    std::optional<Row> header;
    for (const Row& row : stored("fi_hlav"))
      if (row[fi_hlav::id_fak] == invoice_id) header = row;
    ASSERT_TRUE(header.has_value()) << invoice_id;
    const Decimal gross = (*header)[fi_hlav::cast_sum];
    std::vector<Row> rows;
    for (const Row& row : stored("fi_parov"))
      if (row[fi_parov::id_doklad_1] == invoice_id && text::trim(row[fi_parov::subsystem_1]) == "VYF")
        rows.push_back(row);
    rows = in_date_order(open_item_rows, rows);
    Decimal balance = gross, paid;
    Date last_payment;
    std::size_t open_rows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows[i];
      EXPECT_EQ(row[fi_parov::castka], balance) << "row " << i;
      if (row[fi_parov::splaceno].is_zero()) {
        ++open_rows;
        EXPECT_EQ(i + 1, rows.size()) << "the open row comes last";
        if (!last_payment.empty()) {
          EXPECT_EQ(row[fi_parov::datum_2], last_payment.plus_days(1));
        }
      } else {
        balance -= row[fi_parov::splaceno];
        paid += row[fi_parov::splaceno];
        last_payment = row[fi_parov::datum_2];
      }
    }
    EXPECT_EQ(open_rows, balance.is_zero() ? 0u : 1u);
    EXPECT_EQ((*header)[fi_hlav::uhrazeno], paid);
    EXPECT_EQ(text::trim((*header)[fi_hlav::sparovano]), paid.is_zero() ? "N" : paid == gross ? "U" : "C");
  }

  // The rows of one deposit: in date order each carries what the applications before it left of
  // `full`, and one unapplied row, last and dated the day after the last application, holds
  // more than 0.01 left free.
  void expect_deposit_holds(Int deposit_id, const Decimal& full) {
    std::vector<Row> rows;
    for (const Row& row : stored("fi_zaloh"))
      if (row[fi_zaloh::id_zal] == deposit_id && text::trim(row[fi_zaloh::subsystem_zal]) == "VYF") rows.push_back(row);
    rows = in_date_order(deposit_register, rows);
    Decimal balance = full;
    Date last_application;
    std::size_t free_rows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows[i];
      EXPECT_EQ(row[fi_zaloh::castka], balance) << "row " << i;
      if (row[fi_zaloh::zapocteno].is_zero()) {
        ++free_rows;
        EXPECT_EQ(i + 1, rows.size()) << "the unapplied row comes last";
        EXPECT_EQ(row[fi_zaloh::datum_fak], last_application.plus_days(1));
      } else {
        balance -= row[fi_zaloh::zapocteno];
        last_application = row[fi_zaloh::datum_fak];
      }
    }
    EXPECT_EQ(free_rows, balance.abs() > Decimal::from_text("0.01") ? 1u : 0u);
  }

  // Protocol lines of the object go to a file of their own; the lines written so far, without
  // their date and time.
  void keep_protocol(pohledavka& invoice, std::string_view name) {
    invoice.state.in._protokol = 1;
    invoice.state.in._protokol_file = (host.folder.path() / name).string();
  }
  std::vector<std::string> protocol_lines(const pohledavka& invoice) {
    const std::string prefix = context.clock.local_now().dmy() + " ";
    std::vector<std::string> lines;
    std::string all = codepage::from_cp1250(io::read_file(invoice.state.in._protokol_file));
    for (std::size_t end; (end = all.find("\r\n")) != std::string::npos; all.erase(0, end + 2)) {
      std::string line = all.substr(0, end);
      EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;  // the server's clock runs with the local one here
      lines.push_back(line.substr(std::min(prefix.size(), line.size())));
    }
    return lines;
  }

  std::unique_ptr<devhost::SeriesNumbering> numbering;
  std::unique_ptr<devhost::TableCards> cards;
};

}  // namespace dilna::testing
