// A row appended filled by one commit: when the store refuses the commit, the error raised says
// why, so that a full disk reaches the user as a full disk and not as another's change.
#include <gtest/gtest.h>

#include <functional>

#include "application/filled_row.h"
#include "base/error.h"
#include "sample_company.h"
#include "schema/invoices.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

class FilledRow : public SampleCompany {};

TEST_F(FilledRow, ARefusedRowRaisesTheStoresReason) {
  struct Case {
    const char* fault;
    std::function<void(Faults&)> set;
    int raised;
  };
  const Case cases[] = {
      {"full disk at the commit", [](Faults& f) { f.full_disk_at_commit = true; }, error_number::disk_full},
      {"full disk at the write", [](Faults& f) { f.full_disk_at_write = true; }, error_number::disk_full},
  };
  const std::filesystem::path path = layout.accounting_table(fi_guid::table);
  Table& guids = session.exists(path) ? session.open(path, {.alias = "guids"})
                                      : session.create(path, fi_guid::table, {.alias = "guids"});
  const auto installation = Installation::containing(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    c.set(faults(*installation));
    int raised = 0;
    try {
      append_filled(guids, [&](Row& row) {
        guids.set(row, fi_guid::id_fak, Int{990077});
        guids.set(row, fi_guid::guid, Text("a1b2"));
      });
    } catch (const Error& e) {
      raised = e.number();
    }
    faults(*installation) = Faults{};
    EXPECT_EQ(raised, c.raised);
    EXPECT_FALSE(guids.changed());
    EXPECT_FALSE(guids.first(fi_guid::IIDFAK, Int{990077}).has_value());
  }
}

}  // namespace
}  // namespace dilna::testing
