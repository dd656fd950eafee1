// The customer of a stored invoice or cash document replaced from the host's card.
#include <gtest/gtest.h>

#include "cash_fixture.h"
#include "invoice_fixture.h"
#include "support/host_pending_rows.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

using CustomerChangeTest = InvoiceTest;

TEST_F(CustomerChangeTest, TheNewCustomerAndItsLegalFormAreStored) {
  pohledavka invoice(context);
  fill(invoice);  // written for a company
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  const Int id = invoice.result().noveID;
  // Checked before the change, so that the 10 found afterwards can only come from the new
  // customer.
  EXPECT_NE(stored("fi_hlav").front()[fi_hlav::fyz_osoba], 10);

  // This object is never filled: the id of the stored invoice and the id of the customer's card
  // are all the change needs.
  pohledavka change(context);
  Text errmsg;
  ASSERT_TRUE(change.zmenazakaznika(id, devhost::sample_customer::natural_person, errmsg))
      << change.result().kodchyby << " " << change.result().popischyby;
  EXPECT_EQ(change.result().noveID, id);
  EXPECT_EQ(*change.result().number_text(), *invoice.result().number_text());
  const Row header = stored("fi_hlav").front();
  EXPECT_EQ(header[fi_hlav::id_organ], devhost::sample_customer::natural_person);
  EXPECT_EQ(header[fi_hlav::fyz_osoba], 10);  // a natural person now, not the company it was
  EXPECT_TRUE(text::at(header[fi_hlav::naz_organ1], "Dvořáková").has_value()) << header[fi_hlav::naz_organ1];
}

TEST_F(CustomerChangeTest, AMissingInvoiceOrCustomerIsRefusedWithItsText) {
  pohledavka invoice(context);
  fill(invoice);
  ASSERT_TRUE(invoice.zapispohledavku());
  const Int id = invoice.result().noveID;
  // Each case has one thing missing. The first pairs an unknown invoice with a customer, the other
  // two pair the stored invoice with customer ids that have no card. Only the end of the message
  // is compared.
  struct Case {
    Int invoice, customer;
    const char* text;
  } cases[] = {{id + 1000, devhost::sample_customer::leasing, "nenalezena."},
               {id, 1, "Zákazník s ID: 1 nenalezen."},
               {id, 999999, "Zákazník s ID: 999999 nenalezen."}};
  for (const Case& c : cases) {
    pohledavka change(context);
    Text errmsg;
    EXPECT_FALSE(change.zmenazakaznika(c.invoice, c.customer, errmsg));
    EXPECT_EQ(change.result().kodchyby, 2);
    // A refusal gives no document id: noveID is -1, where a successful change returns the
    // invoice's own id.
    EXPECT_EQ(change.result().noveID, -1);
    EXPECT_TRUE(errmsg.ends_with(c.text)) << errmsg;
    // Read again after each case, since the refusals share one stored invoice and a change made by
    // one would spoil the next.
    EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::id_organ], devhost::sample_customer::company);
  }
}

// A change whose COMMIT the disk refuses stores nothing, and the host's own pending changes of
// the headers, which the change's commit had taken, are the host's again.
TEST_F(CustomerChangeTest, AFailedCommitLeavesTheHostsPendingChangesPending) {
  pohledavka invoice(context);
  fill(invoice);
  ASSERT_TRUE(invoice.zapispohledavku());
  const Int id = invoice.result().noveID;
  const Text number = *invoice.result().number_text();
  Table& headers = open_as_host("fi_hlav", Buffering::table_optimistic, "");
  // Leaves the host with work of its own in the headers. As the checks below show, the stored row
  // is HOST0, while the values waiting for a commit are HOST1 and HOST2.
  hold_host_rows(headers, "cis_fak");
  // Set only after the invoice and the host's rows are in place, so the refused COMMIT is that of
  // the customer change.
  faults(installation()).full_disk_at_commit = true;
  pohledavka change(context);
  Text errmsg;
  EXPECT_FALSE(change.zmenazakaznika(id, devhost::sample_customer::natural_person, errmsg));
  EXPECT_EQ(change.result().kodchyby, 99);
  EXPECT_EQ(texts_of(stored("fi_hlav"), "cis_fak"), (std::vector<Text>{number, "HOST0"}));
  // An unchanged buffer here would mean that the host's edits were lost with the failed change.
  // The commit that follows then stores them, turning HOST0 into HOST1 and adding HOST2.
  ASSERT_TRUE(headers.changed());
  ASSERT_TRUE(headers.commit());
  EXPECT_EQ(texts_of(stored("fi_hlav"), "cis_fak"), (std::vector<Text>{number, "HOST1", "HOST2"}));
  // The host's later commit must not bring the abandoned change with it: the invoice still belongs
  // to the company.
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::id_organ], devhost::sample_customer::company);
}

class CashCustomerChangeTest : public CashTest {
 protected:
  // The change looks customers up through the host, so the cards are built on the test's session
  // and handed over as a plain pointer.
  CashCustomerChangeTest() {
    cards = std::make_unique<devhost::TableCards>(session, layout);
    host.tc.customers = cards.get();
  }
  // Owns the cards that host.tc.customers points to, so it has to live as long as the host uses
  // them.
  std::unique_ptr<devhost::TableCards> cards;
};

// The cash copy writes the customer's numbers, name, main address and legal form, and commits
// at the end of the operation.
TEST_F(CashCustomerChangeTest, TheNewCustomerIsStoredOnTheCashDocument) {
  const Text number = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  // write() returns only the number, so the id that the change needs is read from the stored
  // header.
  const Int id = (*stored_header(number))[fi_plat::id_doklad];
  pokladna change(context);
  ASSERT_TRUE(change.zmenazakaznika(id, devhost::sample_customer::natural_person))
      << change.result().kodchyby << " " << change.result().popischyby;
  EXPECT_EQ(change.result().noveID, id);
  EXPECT_EQ(*change.result().number_text(), number);
  const Row header = *stored_header(number);
  EXPECT_EQ(header[fi_plat::id_organ], devhost::sample_customer::natural_person);
  EXPECT_EQ(header[fi_plat::fyz_osoba], 10);
  EXPECT_TRUE(text::at(header[fi_plat::naz_1], "Dvořáková").has_value()) << header[fi_plat::naz_1];
  EXPECT_FALSE(text::trim(header[fi_plat::misto]).empty());
  // A successful change shows the user nothing.
  EXPECT_TRUE(host.ui.boxes().empty());
}

// A refusal is shown under "změna zákazníka" unless the object is silent, and stores nothing.
TEST_F(CashCustomerChangeTest, ARefusalIsShownUnlessSilent) {
  const Text number = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  const Int id = (*stored_header(number))[fi_plat::id_doklad];
  // The last two cases differ only in the silent flag, so the missing message box can be put down
  // to that flag alone.
  struct Case {
    Int document, customer;
    bool silent;
    Text text;
  } cases[] = {{id + 1000, devhost::sample_customer::company, false,
                "Pokladní doklad ID: " + std::to_string(id + 1000) + " nenalezena."},
               {id, 1, false, "Zákazník s ID: 1 nenalezen."},
               {id, 1, true, "Zákazník s ID: 1 nenalezen."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Boxes pile up over the cases, so each case counts from what was shown before it.
    const std::size_t shown = host.ui.boxes().size();
    pokladna change(context);
    change.state.common.tichy_chod = c.silent;
    EXPECT_FALSE(change.zmenazakaznika(c.document, c.customer));
    EXPECT_EQ(change.result().kodchyby, 2);
    // The code and text are set in silent mode too; only the box is left out.
    EXPECT_EQ(change.result().popischyby, c.text);
    EXPECT_EQ(change.result().noveID, -1);
    // Must hold before back() is read below, which needs at least one box.
    ASSERT_EQ(host.ui.boxes().size(), shown + (c.silent ? 0 : 1));
    if (!c.silent) {
      EXPECT_EQ(host.ui.boxes().back().title, "změna zákazníka");
      EXPECT_EQ(host.ui.boxes().back().text, c.text);
    }
    // The document was written without a customer, so 0 means that the refused change left it
    // alone.
    EXPECT_EQ((*stored_header(number))[fi_plat::id_organ], 0);
  }
}

}  // namespace
}  // namespace dilna::testing
