#pragma once
// The sample workshop installed in a temporary folder, with a data session in the context:
// what every test of the accounting foundation stands on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::testing {

class AccountingTest : public ::testing::Test {
 protected:
  AccountingTest();

  // The path of an accounting table, and its name in the installation.
  std::filesystem::path accounting_table(std::string_view name) const;
  std::string stored_name(std::string_view name) const;
  // Opens a table of the accounting folder as the host does, outside any document object.
  Table& open_as_host(std::string_view name, Buffering buffering = Buffering::table_optimistic,
                      std::string_view database = "NUVEL");
  // Rows of a stored table, read in a session of its own so that no buffer is seen.
  std::size_t stored_rows(std::string_view name);
  Installation& installation() const;
  // The sample's Kolín desk numbers its receipts in the cash series and prints on an N5
  // register, and its cash sales have a posting rule.
  void desk_on_fiscal_register();

  TestHost host;
  devhost::InstallationLayout layout{host.folder.path()};
  Connections connections;
  DataSession session{connections};
  Context& context = host.context;
  std::shared_ptr<Installation> installation_;
};

}  // namespace dilna::testing
