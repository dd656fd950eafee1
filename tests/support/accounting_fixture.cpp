#include "support/accounting_fixture.h"

#include "schema/code_lists.h"

namespace dilna::testing {

AccountingTest::AccountingTest() {
  installation_ = Installation::create(layout.root);
  {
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

}  // namespace dilna::testing
