/*
 * Builds a small accounting installation in the test host's folder and gives tests the means to
 * fill it, post against it and read the ledger back. SetUp has to run before any helper, because
 * they all reach their tables through the one DataSession it creates. The helpers append or change
 * rows in those tables directly, and books() and ledger() hand the same tables to the posting
 * code. Results come back as plain Line values, whether read from the tables or taken from a
 * Journal, so the two can be compared.
 */
#pragma once
// A small accounting installation on real tables: chart of accounts, code lists, closed
// months, settings, the ledger and the document tables, all buffered as a write holds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/posting/posting.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna::testing {

class LedgerTest : public ::testing::Test {
 protected:
  // The order matters: the session must exist before the tables, and the tables before chart(),
  // code() and the settings row, which look them up by alias.
  void SetUp() override {
    installation = Installation::create(host.folder.path());
    session = std::make_unique<DataSession>(connections);
    host.context.data = session.get();
    host.tc.uzi_jmeno = "Novák";
    host.tc.uzi_id = 7;
    const OpenOptions buffered{.buffering = Buffering::table_optimistic};
    // The ledger and document tables are opened with table-optimistic buffering; the four
    // reference tables of the next loop take the default options.
    for (const TableDef* def :
         {&uc_hlav::table, &uc_radky::table, &fi_hlav::table, &fi_radky::table, &fi_plat::table, &fi_polo::table})
      session->create(host.folder.path() / std::string(def->name), *def, buffered);
    for (const TableDef* def : {&uc_osno::table, &stav_sys::table, &ci_polo::table, &uc_nast::table})
      session->create(host.folder.path() / std::string(def->name), *def);
    // Each entry is number, saldo flag and currency. 311100 carries "S" and "EUR", so it is a
    // saldo account in a foreign currency, while 602000 has neither.
    for (auto [number, saldo, currency] :
         std::vector<std::tuple<const char*, const char*, const char*>>{{"311000", "S", ""},
                                                                        {"311100", "S", "EUR"},
                                                                        {"602000", "", ""},
                                                                        {"604000", "", ""},
                                                                        {"343021", "", ""},
                                                                        {"501000", "", ""},
                                                                        {"132000", "", ""},
                                                                        {"121000", "", ""},
                                                                        {"324000", "S", ""},
                                                                        {"211000", "", ""},
                                                                        {"211100", "", "EUR"},
                                                                        {"518000", "", ""},
                                                                        {"640000", "", ""},
                                                                        {"540000", "", ""},
                                                                        {"602100", "", "EUR"}})
      chart(number, saldo, currency);
    code(1, "1");
    code(2, "100");
    code(2, "200");
    // One rate is written with a decimal comma and the other with a point, so code that reads hod1
    // as a number meets both spellings.
    code(13, "21", "21,00");
    code(13, "12", "12.00");
    // This must stay the first row of uc_nast: setting() and books() both take the front row and
    // would have nothing to take from an empty table.
    Table& s = table("uc_nast");
    Row r = s.append();
    s.set(r, uc_nast::ob_kon_exp, Int{1});
    s.set(r, uc_nast::ob_zauctovani, Int{1});
    s.set(r, uc_nast::ob_suma_exp, Int{2});
    s.set(r, uc_nast::ob_roz_vyr, "121000");
    s.set(r, uc_nast::ob_dorov_cm, "640000");
    s.set(r, uc_nast::ob_dorov_cm1, "540000");
    s.set(r, uc_nast::ob_dorov_tx, "Dorovnání částky v CM");
  }

  Table& table(std::string_view alias) { return session->table(alias); }

  // The value of closed goes into aktivni unchanged; the accounts made in SetUp all get 0.
  void chart(const char* number, const char* saldo, const char* currency, Int closed = 0) {
    Table& t = table("uc_osno");
    Row r = t.append();
    t.set(r, uc_osno::cislo_uc, number);
    t.set(r, uc_osno::saldo, saldo);
    t.set(r, uc_osno::mena, currency);
    t.set(r, uc_osno::aktivni, closed);
  }
  void code(Int list, const char* code, const char* hod1 = "", const char* hod4 = "", const char* hod5 = "") {
    Table& t = table("ci_polo");
    Row r = t.append();
    t.set(r, ci_polo::cislo_ci, list);
    t.set(r, ci_polo::cislo_po, code);
    t.set(r, ci_polo::hod1, hod1);
    t.set(r, ci_polo::hod4, hod4);
    t.set(r, ci_polo::hod5, hod5);
  }
  // Appends without looking for an earlier row, so two calls for one subsystem leave two rows.
  void close_month(const char* subsystem, Date day) {
    Table& t = table("stav_sys");
    Row r = t.append();
    t.set(r, stav_sys::subsystem, subsystem);
    t.set(r, stav_sys::uzav_mesic, day);
  }
  // Changes the existing row in place. Call it before books(), which builds PostingSettings from
  // that row when it is called.
  void setting(const Field<Int>& field, Int value) {
    Table& t = table("uc_nast");
    Row r = t.all().all().front();
    t.set(r, field, value);
  }

  PostingBooks books() {
    return {.settings = PostingSettings::from(table("uc_nast").all().all().front()),
            .chart = Chart(table("uc_osno")),
            .stav_sys = table("stav_sys"),
            .ci_polo = table("ci_polo")};
  }
  LedgerTables ledger() { return {table("uc_hlav"), table("uc_radky")}; }

  // The stored lines of every journal, as (side, account, amount) in the order written.
  struct Line {
    std::string side, account;
    Decimal amount;
    bool operator==(const Line&) const = default;
  };
  // Does not filter by journal: after two postings the lines of both are in the result.
  std::vector<Line> stored_lines() {
    std::vector<Line> out;
    for (const Row& r : table("uc_radky").all())
      out.push_back({r[uc_radky::strana], r[uc_radky::ucet], r[uc_radky::castka]});
    return out;
  }
  // Turns the side into its code text, the form the table column holds, so that the result
  // compares with stored_lines().
  static std::vector<Line> lines_of(const Journal& j) {
    std::vector<Line> out;
    out.reserve(j.lines.size());
    for (const LedgerLine& l : j.lines) out.push_back({std::string(code_of(l.strana)), l.ucet, l.castka});
    return out;
  }
  std::size_t journal_count() { return table("uc_hlav").all().all().size(); }

  // Members are destroyed in reverse order, so the session goes before the connections it was
  // built on, and the host, whose folder holds the tables, goes last.
  TestHost host;
  std::shared_ptr<Installation> installation;
  Connections connections;
  std::unique_ptr<DataSession> session;
};

inline Decimal dec(const char* text) { return Decimal::from_text(text); }

}  // namespace dilna::testing
