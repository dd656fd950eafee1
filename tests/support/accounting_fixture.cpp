/*
 * Builds the sample installation on disk before a test body runs, then connects the fixture's
 * host, clock and session to it. The constructor creates the installation, fills it through a
 * short-lived session and only then completes the context that the tests use. The helpers turn a
 * table's name into its path in the accounting folder and open it either in the shared session or,
 * for counting, in a separate one.
 */
#include "support/accounting_fixture.h"

#include "schema/code_lists.h"

namespace dilna::testing {

AccountingTest::AccountingTest() {
  installation_ = Installation::create(layout.root);
  {
    // The builder closes its tables before the test's own session opens any.
    DataSession builder(connections);
    devhost::build_sample_installation(builder, layout);
    builder.close_all();
  }
  devhost::fill_sample_context(host.tc, layout);
  host.tc.server_clock = &host.clock;
  context.data = &session;
}

std::filesystem::path AccountingTest::accounting_table(std::string_view name) const {
  return layout.accounting_folder() / std::string(name);
}

std::string AccountingTest::stored_name(std::string_view name) const {
  return installation().table_name(accounting_table(name));
}

Installation& AccountingTest::installation() const { return *installation_; }

Table& AccountingTest::open_as_host(std::string_view name, Buffering buffering, std::string_view database) {
  return session.open(accounting_table(name),
                      {.alias = std::string(name), .database = std::string(database), .buffering = buffering});
}

std::size_t AccountingTest::stored_rows(std::string_view name) {
  Connections others;
  DataSession reader(others);
  Table& table = reader.open(accounting_table(name), {.alias = "reader"});
  std::size_t count = 0;
  for (const Row& row : table.all()) {
    (void)row;
    ++count;
  }
  return count;
}

void AccountingTest::desk_on_fiscal_register() {
  Table& lists = open_as_host("ci_polo", Buffering::none);
  // The desk's existing rows are changed in place, whereas the row of list 202 below is appended
  // on each call, so a second call would add it twice.
  for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text(devhost::sample_desk)).all()) {
    lists.set(row, ci_polo::hod2, Text("2"));
    lists.set(row, ci_polo::hod3, Text("2"));
    lists.set(row, ci_polo::hod10, Text("FPN5"));
  }
  Row codes = lists.append();
  lists.set(codes, ci_polo::cislo_ci, Int{202});
  lists.set(codes, ci_polo::cislo_po, Text("106"));
  lists.set(codes, ci_polo::hod1, Text("0"));
  lists.set(codes, ci_polo::hod3, Text(devhost::sample_desk));
  lists.set(codes, ci_polo::hod4, Text("21"));
  lists.set(codes, ci_polo::hod5, Text("12"));
  lists.set(codes, ci_polo::hod8, Text("0"));
  session.close("ci_polo");
}

}  // namespace dilna::testing
