// The customer of a stored invoice replaced from the host's card.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

using CustomerChangeTest = InvoiceTest;

TEST_F(CustomerChangeTest, TheNewCustomerAndItsLegalFormAreStored) {
  pohledavka invoice(context);
  fill(invoice);  // written for a company
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
  const Int id = invoice.result().noveID;
  EXPECT_NE(stored("fi_hlav").front()[fi_hlav::fyz_osoba], 10);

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
    EXPECT_EQ(change.result().noveID, -1);
    EXPECT_TRUE(errmsg.ends_with(c.text)) << errmsg;
    EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::id_organ], devhost::sample_customer::company);
  }
}

}  // namespace
}  // namespace dilna::testing
