// The start of every write of the three document kinds when one of its tables is held by
// another station: the start refuses with its code, records the failure without a dialog and
// leaves no table open behind it.
#include <gtest/gtest.h>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/foundation/document_objects.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

using StartFailures = AccountingTest;

// Starts a write of a new document of the kind; its result lands in `result`.
template <class Document>
bool start_of(Context& context, DocumentResult& result) {
  Document document(context);
  const bool started = start_write(context, document.state, false);
  result = document.result();
  return started;
}

TEST_F(StartFailures, ATableHeldElsewhereRefusesTheStartWithCode91) {
  struct Case {
    const char* kind;
    const char* table;
    bool (*start)(Context&, DocumentResult&);
  };
  const Case cases[] = {
      {"pokladna", "fi_plat", start_of<pokladna>},
      {"pohledavka", "fi_hlav", start_of<pohledavka>},
      {"interni_doklad", "uc_hlav", start_of<interni_doklad>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Connections others;
    DataSession station(others);
    station.open(accounting_table(c.table), {.alias = "held", .exclusive = true});
    const std::size_t before = host.errors.entries().size();
    DocumentResult result;
    bool started = true;
    EXPECT_NO_THROW(started = c.start(context, result));
    EXPECT_FALSE(started);
    EXPECT_EQ(result.kodchyby, result_code::tables_not_opened);
    EXPECT_TRUE(session.aliases().empty());
    const auto logged = host.errors.entries();
    ASSERT_GT(logged.size(), before);
    for (std::size_t i = before; i < logged.size(); ++i) EXPECT_FALSE(logged[i].dialog);
  }
}

}  // namespace
}  // namespace dilna::testing
