#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "application/app_serw.h"
#include "application/record_ids.h"
#include "sample_company.h"
#include "schema/settings.h"

extern char** environ;

namespace dilna::testing {
namespace {

// The sample company with its record-id counter emptied, as a new installation has it.
class RecordIds : public SampleCompany {
 protected:
  RecordIds() {
    Table& counter = open("servis/ciselnik/zzcis", "empty_counter");
    for (Row row : counter.all().all()) counter.remove(row);
    session.set_hide_deleted(true);
    counter.commit();
    session.close("empty_counter");
  }
};

Int stored_lid(DataSession& session, const std::filesystem::path& path) {
  Table& t = session.open(path, {.alias = "look"});
  std::vector<Row> rows = t.all().all();
  session.close("look");
  return rows.empty() ? -1 : rows.front()[zzcis::lid];
}

TEST_F(RecordIds, AnEmptyCounterStartsAtOne) {
  EXPECT_EQ(ZZID(context()), 1);
  EXPECT_EQ(ZZID(context()), 2);
  EXPECT_EQ(ZZIDx(context()), 3);  // the older counter shares table and lock
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 3);
  EXPECT_FALSE(session.is_open("ZZCIS"));
}

TEST_F(RecordIds, ALockedCounterGivesZeroAndKeepsTheCallersTable) {
  ZZID(context());
  Table& own = open("servis/ciselnik/zzcis", "ZZCIS");
  open("servis/free/zakazky", "zakazky");
  session.select("zakazky");

  Connections others;
  DataSession station{others};
  Table& theirs = station.open(data("servis/ciselnik/zzcis"), {.alias = "zzcis"});
  Row row = theirs.all().all().front();
  ASSERT_TRUE(theirs.lock(row));
  EXPECT_EQ(ZZID(context()), 0);
  EXPECT_EQ(stored_lid(station, data("servis/ciselnik/zzcis")), 1);
  theirs.unlock(row);

  EXPECT_EQ(ZZID(context()), 2);
  EXPECT_TRUE(session.is_open("ZZCIS"));
  EXPECT_EQ(own.buffering(), Buffering::none);
  EXPECT_EQ(session.selected_alias(), "zakazky");
}

TEST_F(RecordIds, WithoutTheCounterTableOnlyTheOlderCounterTellsTheHost) {
  app_serw goApp(context());
  context().goApp = &goApp;
  host.tc.cfn_dataroot = (layout.root / "elsewhere").string() + "/";
  EXPECT_EQ(ZZID(context()), 0);
  EXPECT_TRUE(recorded_errors().empty());
  EXPECT_EQ(goApp.ierror, 0);
  EXPECT_EQ(ZZIDx(context()), 0);
  EXPECT_EQ(goApp.ierror, error_number::file_missing);
  EXPECT_EQ(recorded_errors().size(), 1u);
}

// One station of the test below: hands out ids and writes them to a file, one a line.
TEST(RecordIdStation, HandsOutIds) {
  const char* root = std::getenv("DILNA_TEST_ZZID_ROOT");
  if (root == nullptr) GTEST_SKIP() << "runs as a station of RecordIds.TwoProcessesNeverShareAnId";
  TestHost host;
  devhost::fill_sample_context(host.tc, devhost::InstallationLayout{root});
  Connections connections;
  DataSession session{connections};
  host.context.data = &session;
  std::ofstream out(std::getenv("DILNA_TEST_ZZID_OUT"));
  for (int i = 0; i < std::atoi(std::getenv("DILNA_TEST_ZZID_COUNT")); ++i) out << ZZID(host.context) << "\n";
}

pid_t start_station(const std::filesystem::path& root, const std::filesystem::path& out, int count) {
  std::vector<std::string> env_text = {"DILNA_TEST_ZZID_ROOT=" + root.string(), "DILNA_TEST_ZZID_OUT=" + out.string(),
                                       "DILNA_TEST_ZZID_COUNT=" + std::to_string(count)};
  std::vector<char*> env;
  env.reserve(env_text.size());
  for (std::string& e : env_text) env.push_back(e.data());
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(nullptr);
  std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=RecordIdStation.HandsOutIds";
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
  return pid;
}

TEST_F(RecordIds, TwoProcessesNeverShareAnId) {
  constexpr int per_station = 150;
  const std::filesystem::path a = host.folder.path() / "a.txt", b = host.folder.path() / "b.txt";
  pid_t first = start_station(layout.root, a, per_station);
  pid_t second = start_station(layout.root, b, per_station);
  for (pid_t pid : {first, second}) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<Int> ids;
  int handed_out = 0;
  for (const auto& file : {a, b}) {
    std::ifstream in(file);
    for (Int id = 0; in >> id; ++handed_out) {
      EXPECT_GT(id, 0);
      ids.insert(id);
    }
  }
  EXPECT_EQ(handed_out, 2 * per_station);
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(2 * per_station));
  EXPECT_EQ(*ids.rbegin(), 2 * per_station);
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 2 * per_station);
}

}  // namespace
}  // namespace dilna::testing
