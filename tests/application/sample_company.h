#pragma once
// The sample company installed in a temporary folder, with the context's data session open
// on it: what goApp loads from in the tests of this folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "host/exchange_rates.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::testing {

// Rates by currency code; a code without one is not found.
class FixedRates final : public ExchangeRates {
 public:
  std::map<std::string, Decimal, std::less<>> rates;
  ExchangeRate Kurzy_Listek(std::string_view code, const Date&) const override {
    auto it = rates.find(code);
    if (it == rates.end()) return {};
    return {1, it->second};
  }
};

class SampleCompany : public ::testing::Test {
 protected:
  SampleCompany() {
    Installation::create(layout.root);
    devhost::build_sample_installation(session, layout);
    devhost::fill_sample_context(host.tc, layout);
    host.tc.server_clock = &host.clock;
    host.tc.rates = &rates;
    rates.rates = {{"EUR", Decimal::from_text("25.34")}, {"USD", Decimal::from_text("23.10")}};
    host.context.data = &session;
  }

  Context& context() { return host.context; }
  std::filesystem::path data(const std::string& relative) const { return layout.data_root() / relative; }
  // A table of the installation, opened for a look or a change.
  Table& open(const std::string& relative, const std::string& alias) {
    return session.open(data(relative), {.alias = alias});
  }
  // A table of the installation with no rows: the sample's rows are removed, or the table is
  // made when the sample has none.
  Table& emptied(const std::string& relative, const TableDef& def, const std::string& alias) {
    if (!session.exists(data(relative))) return session.create(data(relative), def, {.alias = alias});
    {
      Table& t = session.open(data(relative), {.alias = "emptying", .exclusive = true});
      for (Row row : t.all().all()) t.remove(row);
      t.purge();
      session.close("emptying");
    }
    return session.open(data(relative), {.alias = alias});
  }
  // Error numbers recorded by the host's error handler, and whether their dialog was suppressed.
  std::vector<std::pair<int, bool>> recorded_errors() const {
    std::vector<std::pair<int, bool>> recorded;
    for (const auto& e : host.errors.entries()) recorded.emplace_back(e.number, !e.dialog);
    return recorded;
  }

  TestHost host;
  devhost::InstallationLayout layout{host.folder.path() / "inst"};
  Connections connections;
  DataSession session{connections};
  FixedRates rates;
};

}  // namespace dilna::testing
