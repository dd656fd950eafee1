// The accounting settings row and the advance items, as a session finds and leaves them.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

class SettingsDefaultsTest : public AccountingTest {
 protected:
  // Replaces the sample's settings row by the given one, or by none.
  void store_settings(std::optional<std::pair<std::string_view, Value>> field) {
    // The changes are buffered, so they count only after commit(). The table is then closed, so
    // that the document under test opens it and finds the stored state.
    Table& t = open_as_host("uc_nast", Buffering::table_optimistic, "");
    for (Row row : t.all()) t.remove(row);
    if (field) {
      Row row = t.append();
      t.set_value(row, field->first, field->second);
    }
    ASSERT_TRUE(t.commit());
    session.close("uc_nast");
  }
  // Copies the rows out of an open table; the alias has to be open when this is called.
  std::vector<Row> rows(std::string_view alias) { return session.table(alias).all().all(); }
};

TEST_F(SettingsDefaultsTest, AnEmptyTableGetsOneRowWithEveryDefault) {
  store_settings(std::nullopt);
  pokladna cash(context);
  cash.state.common._zavritabulky = false;
  ASSERT_TRUE(cash.zacatek());
  const std::vector<Row> settings = rows("uc_nast");
  ASSERT_EQ(settings.size(), 1U);
  const Row& s = settings[0];
  EXPECT_EQ(s[uc_nast::ob_kon_exp], 2);     // no strict checks
  EXPECT_EQ(s[uc_nast::ob_zauctovani], 2);  // no posting while writing
  EXPECT_EQ(s[uc_nast::vy_splat], 10);
  EXPECT_EQ(s[uc_nast::uc_delka], 6);
  EXPECT_EQ(s[uc_nast::vy_penale], Decimal::from_scaled(5, 2));
  EXPECT_EQ(s[uc_nast::ob_zaok_pol], "668000");
  EXPECT_EQ(s[uc_nast::ob_dorov_tx], "Dorovnání částky v CM");
  EXPECT_EQ(s[uc_nast::ob_f_z], "dorovnání rozdílu v kursu Zálohy");
  // The default switch row turns no switch on.
  EXPECT_FALSE(setting_switch_is(s, settings_switch::workshop_cost_rows, "A"));
  EXPECT_FALSE(setting_switch_is(s, settings_switch::numbering_by_issue_date, "N"));
  EXPECT_EQ(setting_switch(s, settings_switch::deposit_row_text), "");
  EXPECT_TRUE(cash.state.common._rozpis_mech);  // the default material centre choice 2 asks for it

  // A second session finds the row and appends none.
  cash.konec_lokal(false);
  // The start has to be repeatable: defaults are stored once, and the next start must recognise
  // the row instead of adding another.
  ASSERT_TRUE(cash.zacatek());
  EXPECT_EQ(rows("uc_nast").size(), 1U);
  cash.konec(false);
}

// Defaults are decided field by field, not row by row: the given 1 stays, while ob_suma_exp next
// to it was left at zero and becomes 2. The kept 1 then switches strict checks on for this
// document.
TEST_F(SettingsDefaultsTest, AGivenSettingStaysAndZeroGetsTheDefault) {
  store_settings(std::pair{"ob_kon_exp", Value(Int{1})});
  pokladna cash(context);
  ASSERT_TRUE(start_write(context, cash.state, false));
  EXPECT_EQ(rows("uc_nast")[0][uc_nast::ob_kon_exp], 1);
  EXPECT_EQ(rows("uc_nast")[0][uc_nast::ob_suma_exp], 2);
  EXPECT_TRUE(cash.state.common.kontrol);
  cash.konec_lokal(false);
}

// The invoice adds the settings row as well, with account 324000 among its defaults, but
// ob_dorov_tx stays empty, which a cash document fills in. It also adds no advance items.
TEST_F(SettingsDefaultsTest, TheInvoiceLeavesTheSwitchRowAndTheAdvanceItemsAlone) {
  store_settings(std::nullopt);
  pohledavka invoice(context);
  invoice.state.common._zavritabulky = false;
  ASSERT_TRUE(invoice.zacatek());
  EXPECT_EQ(rows("uc_nast")[0][uc_nast::ob_dorov_tx], "");
  EXPECT_EQ(rows("uc_nast")[0][uc_nast::ob_zal_pri], "324000");
  EXPECT_TRUE(rows("polozky").empty());
  invoice.konec(false);
}

TEST_F(SettingsDefaultsTest, CashAndInternalDocumentsKeepTheAdvanceItemsRight) {
  {
    // Prepares two of the four advance items, one right but oddly written and one with a wrong
    // rate, so that the start has to keep, repair and add in one go.
    Table& items = open_as_host("polozky", Buffering::table_optimistic, "");
    Row kept = items.append();
    items.set(kept, polozky::cis_polo, " 09996");  // found by its numeric value
    items.set(kept, polozky::naz_polo, "záloha");
    Row wrong_rate = items.append();
    items.set(wrong_rate, polozky::cis_polo, "9998");
    items.set(wrong_rate, polozky::dph_proc, Decimal(15));
    ASSERT_TRUE(items.commit());
    session.close("polozky");
  }
  pokladna cash(context);
  cash.state.common._zavritabulky = false;
  ASSERT_TRUE(cash.zacatek());
  struct Expected {
    Text number, name, account, vat_account;
    Decimal rate;
  };
  // " 09996" counts as 9996 and gets no duplicate, and its own name stays. Item 9998 has its rate
  // changed from 15 to 21 and its accounts filled in, but its empty name is left. 9997 and 9999
  // are new.
  const Expected expected[] = {
      {" 09996", "záloha", "314000", "", Decimal()},
      {"9997", "zálohová platba přijatá", "324000", "", Decimal()},
      {"9998", "", "314000", "343022", Decimal(21)},
      {"9999", "zálohová platba přijatá daň.", "324000", "343122", Decimal(21)},
  };
  // Read in the order of the item number; the leading blank sorts " 09996" before the others,
  // which the expected list relies on.
  const std::vector<Row> items = session.table("polozky").all(polozky::CIS_POLO).all();
  ASSERT_EQ(items.size(), 4U);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].number);
    EXPECT_EQ(items[i][polozky::cis_polo], expected[i].number);
    EXPECT_EQ(items[i][polozky::naz_polo], expected[i].name);
    EXPECT_EQ(items[i][polozky::ucet_polo], expected[i].account);
    EXPECT_EQ(items[i][polozky::ucet_dph], expected[i].vat_account);
    EXPECT_EQ(items[i][polozky::dph_proc], expected[i].rate);
    EXPECT_EQ(items[i][polozky::zavod_polo], "1");
  }
  EXPECT_EQ(session.selected_alias(), "polozky");
  cash.konec(false);
}

// Without a row the answer is no, although a start that stores the defaults turns the breakdown on
// through material centre choice 2. This call reads what is stored and applies no defaults. It
// closes the table again when it opened it itself.
TEST_F(SettingsDefaultsTest, TheMechanicBreakdownIsReadFromTheStoredRow) {
  struct Case {
    std::optional<std::pair<std::string_view, Value>> field;
    bool asks;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {std::pair{"vy_mat_st", Value(Int{2})}, true},
      {std::pair{"vy_vykon_uc", Value(Int{1})}, true},
      {std::pair{"vy_vykon_st", Value(Int{2})}, false},
  };
  for (const Case& c : cases) {
    store_settings(c.field);
    pohledavka invoice(context);
    EXPECT_EQ(invoice.rozpis_mech(), c.asks);
    EXPECT_EQ(invoice.state.common._rozpis_mech, c.asks);
    EXPECT_FALSE(session.is_open("uc_nast"));
  }
}

// Two situations: a table the caller has open is used and left open, and a table that cannot be
// opened counts as no.
TEST_F(SettingsDefaultsTest, TheMechanicBreakdownUsesAnOpenTableAndReportsOneThatWillNotOpen) {
  store_settings(std::pair{"vy_vykon_st", Value(Int{1})});
  open_as_host("uc_nast", Buffering::none);
  pokladna cash(context);
  EXPECT_TRUE(cash.rozpis_mech());
  EXPECT_TRUE(session.is_open("uc_nast"));  // the caller's table stays open
  EXPECT_TRUE(cash.state.common.session.found_open(SessionTable::uc_nast));
  session.close("uc_nast");

  pohledavka invoice(context);
  // Set to true beforehand, to show that a failed read overwrites the old answer with false
  // instead of leaving it. The failure is logged once, without a dialog.
  invoice.state.common._rozpis_mech = true;
  invoice.state.common.folders.OgCesta_data1 = host.tc.cfn_tcdata + "nikde\\";
  EXPECT_FALSE(invoice.rozpis_mech());
  EXPECT_FALSE(invoice.state.common._rozpis_mech);
  const auto logged = host.errors.entries();
  ASSERT_EQ(logged.size(), 1U);
  EXPECT_EQ(logged[0].object, "pohledavka");
  EXPECT_FALSE(logged[0].dialog);
}

TEST_F(SettingsDefaultsTest, ACallersSettingsLeftPastTheirLastRowGetNoSecondRow) {
  store_settings(std::pair{"ob_kon_exp", Value(Int{1})});
  Table& settings = open_as_host("uc_nast", Buffering::none);
  // Moves the cursor behind the last row. A start that judged by the current row would take the
  // table for empty there and append a second one.
  settings.go_bottom();
  settings.skip();
  ASSERT_TRUE(settings.eof());
  pokladna cash(context);
  ASSERT_TRUE(start_write(context, cash.state, false));
  EXPECT_EQ(rows("uc_nast").size(), 1U);
  EXPECT_TRUE(cash.state.common.kontrol);  // the stored row's strict checks hold
  cash.konec_lokal(false);
}

}  // namespace
}  // namespace dilna::testing
