#include "devhost/numbering.h"

#include <gtest/gtest.h>

#include "devhost/cards.h"
#include "devhost/sample_company.h"
#include "support/sample_installation.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna {
namespace {

using devhost::ScriptedNumber;
namespace series = devhost::sample_series;

class SampleNumbering : public ::testing::Test, protected testing::SampleInstallation {
 protected:
  std::string take(DocumentNumbering& numbering, Int series_id) {
    NumberResult r;
    numbering.NoveCislo(series_id, number_request::take, Date::ymd(2024, 3, 15), r);
    EXPECT_TRUE(r.ok()) << r.cHlaseni;
    return r.cCisloDokladu;
  }

  devhost::SeriesNumbering service{installation, layout, host.clock};
};

TEST_F(SampleNumbering, ConfirmedNumbersFollowWithoutGaps) {
  auto numbering = service.DoklRady_Cislovac(session);
  EXPECT_EQ(take(*numbering, series::invoices), "FV2400001");
  EXPECT_EQ(take(*numbering, series::invoices), "FV2400002");
  EXPECT_TRUE(numbering->ulozcisla());
  numbering.reset();
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::invoices), "FV2400003");
}

TEST_F(SampleNumbering, UnconfirmedAndRolledBackNumbersAreHandedOutAgain) {
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::cash), "PP2400001");
  connections.begin();
  {
    auto numbering = service.DoklRady_Cislovac(session);
    EXPECT_EQ(take(*numbering, series::cash), "PP2400001");
    EXPECT_TRUE(numbering->ulozcisla());
  }
  connections.rollback();
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::cash), "PP2400001");
}

TEST_F(SampleNumbering, JobOrderNumberIsConsumedAtOnceAndATestTakesNothing) {
  NumberResult r;
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::test, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000001");
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::take, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000001");
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::take, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000002");
}

TEST_F(SampleNumbering, ScriptedRetryDuplicateAndFailure) {
  auto numbering = service.DoklRady_Cislovac(session);
  EXPECT_EQ(take(*numbering, series::invoices), "FV2400001");
  service.script().push({ScriptedNumber::Kind::retry});
  service.script().push({ScriptedNumber::Kind::duplicate});
  service.script().push({ScriptedNumber::Kind::failure, "Řada je zamčena."});
  EXPECT_TRUE(is_retry_number(take(*numbering, series::invoices)));
  EXPECT_EQ(take(*numbering, series::invoices), "FV2400001");
  NumberResult r;
  numbering->NoveCislo(series::invoices, number_request::take, Date::ymd(2024, 3, 15), r);
  EXPECT_EQ(r.iVysledek, 0);
  EXPECT_EQ(r.cHlaseni, "Řada je zamčena.");
  EXPECT_EQ(take(*numbering, series::invoices), "FV2400002");
  numbering->NoveCislo(999, number_request::take, Date::ymd(2024, 3, 15), r);
  EXPECT_EQ(r.iVysledek, 0);
}

TEST_F(SampleNumbering, CardsComeFromTheTables) {
  devhost::TableCards cards(session, layout);
  CustomerCard person = cards.Zakaznik_Karta(devhost::sample_customer::natural_person, 2, 1);
  EXPECT_EQ(person.z_pf, legal_form_natural_person);
  EXPECT_EQ(person.address().za_misto, "Kutná Hora");
  CustomerCard firm = cards.Zakaznik_Karta(devhost::sample_customer::company, 2);
  firm.iAdresaIndex = address_index::postal;
  EXPECT_EQ(firm.address().za_ulice1, "P. O. Box 27");
  firm.iAdresaIndex = address_index::registration;
  EXPECT_EQ(firm.address().za_ulice1, "");
  EXPECT_EQ(cards.Zakaznik_Karta(4711, 2).z_id, 0);
  auto company = cards.Firma_Karta(2);
  ASSERT_TRUE(company);
  EXPECT_EQ(company->iuctu(), 1);
  EXPECT_EQ(company->account().iban, "CZ6501000000194411220033");
  EXPECT_TRUE(cards.Firma_Karta(2, 2));
  EXPECT_FALSE(cards.Firma_Karta(2, 77));
}

}  // namespace
}  // namespace dilna
