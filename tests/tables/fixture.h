/*
 * Each test gets its own folder: SetUp creates the installation there, then a session over the
 * fixture's connections. Tests call make_lines for a table of the small layout, fill it through
 * add, and commit, revert or look rows up themselves. TearDown ends the session before the folder
 * goes.
 */
#pragma once
// A fresh installation in a temporary folder, a context's connections and one data session,
// with a small table layout that has a text, an amount, a date and joined keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "base/error.h"

#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna::testing {

namespace lines {
inline constexpr Field<Int> id{"id"};
inline constexpr Field<Text> name{"name", 10};
inline constexpr Field<Decimal> amount{"amount", 12, 2};
inline constexpr Field<Date> day{"day"};
inline constexpr Field<Int> doc{"doc"};
inline constexpr FieldInfo fields[] = {id, name, amount, day, doc};
inline constexpr Tag ID{"ID", id};
// Keys are upper-cased, so a lookup passes "B" to find a row named "b".
inline constexpr Tag NAME{"NAME", upper(name)};
// A lookup may give doc alone: find(DOC_DAY, 7) walks that doc's rows in day order.
inline constexpr Tag DOC_DAY{"DOC_DAY", doc, day};
inline constexpr Tag AMOUNT{"AMOUNT", amount};
inline constexpr Tag tags[] = {ID, NAME, DOC_DAY, AMOUNT};
inline constexpr TableDef def{"lines", fields, tags, "id"};
}  // namespace lines

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("dilna-tables-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by a killed run could bear this same name.
    std::filesystem::remove_all(root);
    installation = Installation::create(root);
    session = std::make_unique<DataSession>(connections);
  }
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path path(const std::string& relative) const { return root / relative; }
  Table& make_lines(const std::string& relative = "data/servis/lines.dbf",
                    Buffering mode = Buffering::table_optimistic) {
    return session->create(path(relative), lines::def, OpenOptions{.buffering = mode});
  }

  std::filesystem::path root;
  std::shared_ptr<Installation> installation;
  // Declared before the session, which is built on it and so must be destroyed first.
  Connections connections;
  std::unique_ptr<DataSession> session;
};

// Leaves id unset and does not commit.
inline Row add(Table& t, Int doc, const char* name, Decimal amount, Date day = Date::ymd(2024, 3, 1)) {
  Row r = t.append();
  t.set(r, lines::doc, doc);
  t.set(r, lines::name, name);
  t.set(r, lines::amount, amount);
  t.set(r, lines::day, day);
  return r;
}

}  // namespace dilna::testing
