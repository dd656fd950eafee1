// Invoices registered with EET through a scripted client: the sale under the final number, an
// unconfirmed submission stored with the invoice, a refusal that stores nothing, the
// cancellation of a registered invoice and the certificate test before a write.
#include <filesystem>
#include <fstream>

#include "invoice_fixture.h"
#include "schema/eet.h"
#include "support/scripted_eet.h"

namespace dilna::testing {
namespace {

// Writes invoices with registration switched on and compares the scripted client's record with the
// rows in fi_hlav and fi_plat_et. The settings come from the receivable kind's list row, except in
// the certificate test, which uses the cash desk that the invoice names. registered() writes at
// once and returns the object whatever the outcome, so answers and changed settings have to be in
// place before it is called. A reversal is a second object that refers to the first invoice by
// number, so the original must be stored first, and sent[0] and sent[1] follow that order.
class EetInvoiceTest : public InvoiceTest {
 protected:
  EetInvoiceTest() {
    host.tc.dwkdate = Date::ymd(2024, 3, 15);
    context.modules.eet_clients = &eet;
    std::ofstream(host.tc.program_folder / "eet.p12") << "x";
    std::ofstream(host.tc.program_folder / "eet.pwd") << "x";
    // Five fields, without the sixth that gives a cash desk its number of attempts. That is why
    // the time-out test expects a single sending.
    set_up_kind("eet.p12;eet.pwd;3;FAKTURY;2500");
  }
  // The receivable kind's row of list 210 carries the EET settings.
  void set_up_kind(const Text& settings) {
    // Replaces the settings each time it is called, so a test can spoil them after the constructor
    // has run.
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.all().all())
      if (row[ci_polo::cislo_ci] == 210 && text::trim(row[ci_polo::cislo_po]) == "FV") {
        lists.set(row, ci_polo::hod10, Text("EET"));
        lists.set(row, ci_polo::popis, settings);
      }
    session.close("ci_polo");
  }
  std::unique_ptr<pohledavka> registered() {
    auto invoice = std::make_unique<pohledavka>(context);
    invoice->state.common.tichy_chod = true;
    fill(*invoice);
    // For invoices the switch sits on the writer, while a cash receipt has it in its inputs.
    invoice->writer._eet_gener = true;
    invoice->zapispohledavku();
    return invoice;
  }

  ScriptedEet eet;
};

TEST_F(EetInvoiceTest, AnAcceptedInvoiceIsLinkedToItsSubmission) {
  eet.answers = {accepted_answer()};
  const auto invoice = registered();
  ASSERT_EQ(invoice->result().kodchyby, 0) << invoice->result().popischyby;
  const Text number = *invoice->result().number_text();
  ASSERT_EQ(eet.sent.size(), 1u);
  EXPECT_EQ(eet.sent[0].receipt_number, number);
  EXPECT_EQ(eet.sent[0].total, Decimal(1210));
  EXPECT_EQ(eet.sent[0].breakdown.basic_base, Decimal(1000));
  EXPECT_EQ(eet.sent[0].breakdown.basic_vat, Decimal(210));
  EXPECT_EQ(eet.settings[0].register_id, "FAKTURY");
  EXPECT_EQ(eet.settings[0].timeout_ms, 2500);

  const std::vector<Row> submissions = stored("fi_plat_et");
  ASSERT_EQ(submissions.size(), 1u);
  const Row header = stored("fi_hlav").front();
  // Header and submission refer to each other: fiskal holds the submission's row id, id_doklad the
  // invoice's id.
  EXPECT_EQ(header[fi_hlav::fiskal], submissions[0][fi_plat_et::id_radek]);
  EXPECT_EQ(submissions[0][fi_plat_et::id_doklad], header[fi_hlav::id_fak]);
  EXPECT_EQ(submissions[0][fi_plat_et::id_provoz], 3);
  EXPECT_EQ(invoice->state.in._tisk_eet_kod, Text(sample_fik));
}

TEST_F(EetInvoiceTest, ATimeOutStoresTheInvoiceWithItsUnconfirmedSubmission) {
  eet.answers = {failed_answer(-1)};
  const auto invoice = registered();
  // A code other than 0 does not mean that nothing was stored. Here the invoice has its number and
  // its rows; the refusal test below gets noveID -1 and empty tables instead.
  EXPECT_EQ(invoice->result().kodchyby, 311);
  ASSERT_NE(invoice->result().number_text(), nullptr);
  EXPECT_EQ(eet.sent.size(), 1u);  // the kind's row allows one attempt
  ASSERT_EQ(stored_rows("fi_hlav"), 1u);
  const std::vector<Row> submissions = stored("fi_plat_et");
  ASSERT_EQ(submissions.size(), 1u);
  EXPECT_EQ(text::trim(submissions[0][fi_plat_et::fik]), "");
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::fiskal], submissions[0][fi_plat_et::id_radek]);
  EXPECT_EQ(invoice->state.in._tisk_eet_kod, Text("c2lnbmF0dXJl"));
}

TEST_F(EetInvoiceTest, ARefusalBeforeSendingStoresNoInvoice) {
  // The fourth field, the register, is empty, which is refused with 305 before the client is
  // called.
  set_up_kind("eet.p12;eet.pwd;3;");
  eet.answers = {accepted_answer()};
  const auto invoice = registered();
  EXPECT_EQ(invoice->result().kodchyby, 305);
  EXPECT_EQ(invoice->result().noveID, -1);
  EXPECT_TRUE(eet.sent.empty());
  EXPECT_EQ(stored_rows("fi_hlav"), 0u);
  EXPECT_EQ(stored_rows("fi_plat_et"), 0u);
}

TEST_F(EetInvoiceTest, TheCancellationOfARegisteredInvoiceIsRegisteredNegated) {
  eet.answers = {accepted_answer()};
  const auto invoice = registered();
  const Text number = *invoice->result().number_text();

  pohledavka cancel(context);
  cancel.state.common.tichy_chod = true;
  cancel.writer._uzi_id = 1;
  // The cancellation is not filled with items. It gets a number series of its own and the number
  // of the invoice it cancels; the amounts sent are the original's, negated.
  cancel.state.in._cislo_fak = devhost::sample_series::invoices;
  // _eet_gener is left unset on this object, yet a second sending is expected, because the
  // cancelled invoice was registered.
  ASSERT_TRUE(cancel.zapispohledavku({.cis_opr_fa = number, .storno = true})) << cancel.result().popischyby;
  ASSERT_EQ(eet.sent.size(), 2u);
  EXPECT_EQ(eet.sent[1].receipt_number, *cancel.result().number_text());
  EXPECT_EQ(eet.sent[1].total, Decimal(-1210));
  EXPECT_EQ(eet.sent[1].breakdown.basic_base, Decimal(-1000));
  EXPECT_EQ(eet.sent[1].breakdown.basic_vat, Decimal(-210));
  EXPECT_EQ(stored_rows("fi_plat_et"), 2u);
  for (const Row& h : stored("fi_hlav")) EXPECT_GT(h[fi_hlav::fiskal], 0);
}

// An invoice that deducts an applied deposit registered what it asked to be paid; its credit
// note takes back that amount, not the gross total of its items. (A cancellation refuses an
// invoice that a deposit settled in part.)
TEST_F(EetInvoiceTest, AReversalTakesBackTheAmountThatWasRegistered) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  for (Row row : lists.all().all())
    if (row[ci_polo::cislo_ci] == 202 && text::trim(row[ci_polo::cislo_po]) == "106")
      lists.set(row, ci_polo::hod7, Text("324000"));
  session.close("ci_polo");
  pohledavka deposit(context);
  // Registration stays off for the deposit, so the client's record below holds only the invoice
  // and its reversal.
  deposit.state.common.tichy_chod = true;
  fill(deposit);
  deposit.state.in._typ_fak = "Z";
  // 100 + 21 = 121, matching the one item below.
  deposit.state.in._dph_zak_z = Decimal(100);
  deposit.state.in._dph_zak_d = Decimal(21);
  deposit.state.in._cast_cel = Decimal(121);
  deposit.state._polozky = {{.kind = LineKind::advance_payment,
                             .name = Text("Záloha"),
                             .quantity = Decimal(1),
                             .unit_price = Decimal(100),
                             .vat_rate = Decimal(21),
                             .plant = Text("1")}};
  ASSERT_TRUE(deposit.zapispohledavku()) << deposit.result().popischyby;
  eet.answers = {accepted_answer(), accepted_answer()};
  pohledavka invoice(context);
  invoice.state.common.tichy_chod = true;
  fill(invoice);
  invoice.writer._eet_gener = true;
  // Needs the id and number of the stored deposit, so the deposit has to be written before this
  // line is built.
  invoice.state._polozky.push_back({.kind = LineKind::deposit_application,
                                    .name = *deposit.result().number_text(),
                                    .unit = Text("VYF"),
                                    .quantity = Decimal(1),
                                    .unit_price = Decimal(-100),
                                    .vat_rate = Decimal(21),
                                    .plant = Text("1"),
                                    .mechanic = deposit.result().noveID});
  // The filled invoice comes to 1000 + 210. Less the deposit's 100 + 21 that leaves 900 + 189 =
  // 1089, the amount to be registered.
  invoice.state.in._dph_zak_z = Decimal(900);
  invoice.state.in._dph_zak_d = Decimal(189);
  invoice.state.in._cast_cel = Decimal(1089);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  pohledavka reversal(context);
  reversal.state.common.tichy_chod = true;
  reversal.writer._uzi_id = 1;
  reversal.writer._eet_gener = true;
  reversal.state.in._cislo_fak = devhost::sample_series::invoices;
  // dobropis together with storno makes the reversal a credit note.
  ASSERT_TRUE(
      reversal.zapispohledavku({.cis_opr_fa = *invoice.result().number_text(), .storno = true, .dobropis = true}))
      << reversal.result().popischyby;
  ASSERT_EQ(eet.sent.size(), 2u);
  EXPECT_EQ(eet.sent[0].total, Decimal(1089));
  EXPECT_EQ(eet.sent[1].total, Decimal(-1089));
  // The writer puts the reversed amount back into the inputs: -1089, not the -1210 that the work
  // item alone would give.
  EXPECT_EQ(reversal.state.in._cast_cel, Decimal(-1089));
}

TEST_F(EetInvoiceTest, AFailedCertificateTestRefusesTheWrite) {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // This certificate test looks at the desk's row in list 101, so the kind's settings from the
  // constructor are not enough.
  for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211000")).all()) {
    lists.set(row, ci_polo::hod10, Text("EET"));
    lists.set(row, ci_polo::popis, Text("eet.p12;eet.pwd;3;POK1"));
  }
  session.close("ci_polo");
  // Builds a new invoice on each call, so the refused attempt leaves nothing behind in the object
  // used for the second one.
  const auto write_with_test = [&] {
    auto invoice = std::make_unique<pohledavka>(context);
    invoice->state.common.tichy_chod = true;
    fill(*invoice);
    invoice->writer._eet_test = true;
    invoice->state.in._cis_pokladny = "211000";
    invoice->zapispohledavku();
    return invoice;
  };
  eet.installed = false;
  // The write reports 300 for the failed certificate test, whereas calling the certificate test
  // directly without an installed client gives 307.
  EXPECT_EQ(write_with_test()->result().kodchyby, 300);
  EXPECT_EQ(stored_rows("fi_hlav"), 0u);

  eet.installed = true;
  eet.answers = {accepted_answer()};
  const auto passed = write_with_test();
  EXPECT_NE(passed->result().number_text(), nullptr) << passed->result().popischyby;
  // The one sending is the verification. _eet_gener was not set, so the invoice itself is not
  // registered and no submission is stored.
  EXPECT_TRUE(eet.sent.front().verification);
  EXPECT_EQ(stored_rows("fi_hlav"), 1u);
  EXPECT_EQ(stored_rows("fi_plat_et"), 0u);
}

}  // namespace
}  // namespace dilna::testing
