// A host may ask for an object by name before it has given the module a data session, as a
// batch without tables does. A class that works in the caller's session from its construction
// on is then refused with null, as any class the registry cannot make; every other class is
// made. Neither takes the host down.
#include <gtest/gtest.h>

#include <set>

#include "support/test_host.h"

namespace dilna {
namespace {

// The classes that read or remember the caller's session as they are made: the application
// object loads the general settings, the job order makes its rate cursor, the table-set
// opener, the deposit queries, the invoice states and the order searchers remember the session.
const std::set<std::string> session_classes = {"app_serw", "cuszakazka", "data__400",  "stav_faktur",
                                               "zalohy",   "vyhledavac", "vyhledavac1"};

TEST(ClassesWithoutASession, AClassOfTheCallersSessionIsRefusedAndEveryOtherIsMade) {
  testing::TestHost host;
  ASSERT_EQ(host.context.data, nullptr);
  for (const std::string& name : host.registry.class_names()) {
    SCOPED_TRACE(name);
    // Classes that need an object among their arguments are refused for that already.
    if (name == "cmddiscount400" || name == "frmisconnector" || name == "ws_sag" || name == "frmkomunik421") continue;
    std::unique_ptr<HostObject> made = host.registry.create(name, host.context);
    EXPECT_EQ(made == nullptr, session_classes.count(name) == 1);
  }
  EXPECT_EQ(host.registry.create("DATA__400", host.context, {EntryArgument(Value("cuszakazka"))}), nullptr);
}

}  // namespace
}  // namespace dilna
