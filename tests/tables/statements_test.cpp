// A connection's cache of prepared statements keeps the ones in use and stays bounded however
// many texts a long-running station asks for.
#include <gtest/gtest.h>

#include <string>

#include "tables/store.h"

namespace dilna::testing {
namespace {

TEST(StatementCache, KeepsWhatIsInUseAndDropsWhatWasLongUnused) {
  Connection memory(nullptr);
  Statement& often = memory.prepare("SELECT 0");
  bool kept = true;
  for (int i = 1; i <= 3000; ++i) {
    memory.prepare("SELECT " + std::to_string(i)).run();
    kept = kept && &memory.prepare("SELECT 0") == &often;
  }
  EXPECT_TRUE(kept) << "a statement used all along was prepared again";
  EXPECT_LT(memory.prepared_statements(), 1000);

  Statement& first = memory.prepare("SELECT 1");  // dropped long ago: prepared again
  Reset reset(first);
  ASSERT_TRUE(first.step());
  EXPECT_EQ(first.integer(0), 1);
}

}  // namespace
}  // namespace dilna::testing
