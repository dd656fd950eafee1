// A class or entry program is found by its name in any letter case, and with blanks around it
// as a host's fixed-width field gives it; a name that differs in anything else names nothing.
#include <gtest/gtest.h>

#include "support/test_host.h"

namespace dilna {
namespace {

TEST(ClassNames, AreMatchedInAnyLetterCaseAndNothingElse) {
  testing::TestHost host;
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"ambroSoap", true},   {"AMBROSOAP", true},   {"ambrosoap  ", true}, {" AmbroSoap", true},
      {"ambro Soap", false}, {"ambroSoap1", false}, {"ambroSo", false},    {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host.registry.create(c.name, host.context) != nullptr, c.found);
  }
  EXPECT_TRUE(host.registry.has_program("Batch_Fleet_Automat "));
  EXPECT_FALSE(host.registry.has_program("batch fleet_automat"));
  EXPECT_FALSE(host.registry.has_program("batch_fleet_auto mat"));
}

}  // namespace
}  // namespace dilna
