#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "application/app_serw.h"
#include "application/record_ids.h"
#include "sample_company.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "support/store_faults.h"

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

// Three order texts, the middle one with an id of its own.
std::vector<Row> order_texts(Table& texts) {
  std::vector<Row> rows;
  for (Int given : {0, 70, 0}) {
    Row row = texts.append();
    texts.set(row, aotext::czak, Text("Z0000001"));
    texts.set(row, aotext::id, given);
    rows.push_back(row);
  }
  return rows;
}

std::vector<Int> stored_ids(Table& texts) {
  std::vector<Int> ids;
  for (const Row& row : texts.find(aotext::CZAK, Text("Z0000001"))) ids.push_back(row[aotext::id]);
  return ids;
}

TEST_F(RecordIds, RowsWithoutAnIdTakeTheNextIdsForGood) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  std::vector<Row> rows = order_texts(texts);
  std::vector<Row*> given = {&rows[0], &rows[1], &rows[2]};
  give_record_ids(context(), texts, given, aotext::id);
  EXPECT_EQ(rows[0][aotext::id], 1);
  EXPECT_EQ(rows[1][aotext::id], 70);
  EXPECT_EQ(rows[2][aotext::id], 2);
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{1, 70, 2}));
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 2);
  EXPECT_EQ(session.connections().level(), 0);
  give_record_ids(context(), texts, given, aotext::id);  // nothing is left to give
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 2);
}

TEST_F(RecordIds, ARefusedRowStoresNeitherItsIdNorTheCountersStep) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  std::vector<Row> rows = order_texts(texts);
  EXPECT_EQ(ZZID(context()), 1);
  std::shared_ptr<Installation> installation = Installation::at(layout.root);
  faults(*installation).fail_commit_of = texts.name();
  std::vector<Row*> first = {&rows[0]};
  EXPECT_THROW(give_record_ids(context(), texts, first, aotext::id), Error);
  faults(*installation).fail_commit_of.clear();
  EXPECT_EQ(session.connections().level(), 0);
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{0, 70, 0}));
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 1);
  // The id that the refused row did not keep is handed out next, once.
  std::optional<Row> again = texts.first(aotext::CZAK, Text("Z0000001"));
  ASSERT_TRUE(again);
  give_record_id(context(), texts, *again, aotext::id);
  EXPECT_EQ((*again)[aotext::id], 2);
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{2, 70, 0}));
}

// An unbuffered table stores each id at once, inside the counter's step: when the step is
// rolled back (a refused row, a full disk at its commit), the caller's rows keep no id of it.
TEST_F(RecordIds, AnUnbufferedTableWhoseIdsAreRolledBackLeavesTheRowsWithout) {
  const std::pair<const char*, std::function<void(Faults&, const std::string&)>> cases[] = {
      {"refused row", [](Faults& f, const std::string& table) { f.fail_commit_of = table; }},
      {"full disk at the commit", [](Faults& f, const std::string&) { f.full_disk_at_commit = true; }},
      {"full disk at the counter's write", [](Faults& f, const std::string&) { f.full_disk_at_write = true; }},
  };
  for (const auto& [name, set] : cases) {
    SCOPED_TRACE(name);
    Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
    std::vector<Row> rows = order_texts(texts);
    std::shared_ptr<Installation> installation = Installation::at(layout.root);
    set(faults(*installation), texts.name());
    std::vector<Row*> both = {&rows[0], &rows[2]};
    EXPECT_THROW(give_record_ids(context(), texts, both, aotext::id), Error);
    faults(*installation) = Faults{};
    EXPECT_EQ(session.connections().level(), 0);
    EXPECT_EQ(rows[0][aotext::id], 0);
    EXPECT_EQ(rows[2][aotext::id], 0);
    EXPECT_EQ(stored_ids(texts), (std::vector<Int>{0, 70, 0}));
    session.close("texts");
  }
}

// A buffered table commits the ids itself; when it refuses them, the call raises and no row
// keeps an id of the step that was rolled back.
TEST_F(RecordIds, ABufferedTableThatRefusesItsIdsKeepsNone) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  std::vector<Row> rows = order_texts(texts);
  EXPECT_EQ(ZZID(context()), 1);
  texts.set_buffering(Buffering::table_optimistic);
  std::shared_ptr<Installation> installation = Installation::at(layout.root);
  faults(*installation).fail_commit_of = texts.name();
  std::vector<Row*> both = {&rows[0], &rows[2]};
  EXPECT_THROW(give_record_ids(context(), texts, both, aotext::id), Error);
  faults(*installation).fail_commit_of.clear();
  EXPECT_EQ(session.connections().level(), 0);
  EXPECT_EQ(rows[0][aotext::id], 0);
  EXPECT_EQ(rows[2][aotext::id], 0);
  EXPECT_EQ(stored_lid(session, data("servis/ciselnik/zzcis")), 1);
  ASSERT_TRUE(texts.commit());
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{0, 70, 0}));
}

// The host's own pending rows that take their ids are stored one by one inside the counter's
// step. When that step's COMMIT fails, they are the host's pending rows again, without the ids
// the failed step gave, and the next call gives the same ids afresh.
TEST_F(RecordIds, ABufferedTableWhoseCommitFailsKeepsTheHostsRowsPendingWithoutIds) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  texts.set_buffering(Buffering::table_optimistic);
  std::vector<Row> rows = order_texts(texts);
  std::shared_ptr<Installation> installation = Installation::at(layout.root);
  faults(*installation).full_disk_at_commit = true;
  std::vector<Row*> both = {&rows[0], &rows[2]};
  EXPECT_THROW(give_record_ids(context(), texts, both, aotext::id), Error);
  EXPECT_EQ(session.connections().level(), 0);
  EXPECT_TRUE(texts.changed());
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{0, 70, 0}));  // as the buffer has them
  for (const Row& row : texts.find(aotext::CZAK, Text("Z0000001"))) EXPECT_FALSE(texts.stored(row).has_value());
  give_record_ids(context(), texts, both, aotext::id);
  EXPECT_EQ(rows[0][aotext::id], 1);
  EXPECT_EQ(rows[2][aotext::id], 2);
  ASSERT_TRUE(texts.commit());
  // Equal keys in the order of storing: the two rows went in with their ids, the third after.
  EXPECT_EQ(stored_ids(texts), (std::vector<Int>{1, 2, 70}));
}

// A host's own pending change of another row of the table stays pending: only the rows that
// took their ids are stored.
TEST_F(RecordIds, ABufferedTableStoresOnlyTheRowsThatTookTheirIds) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  std::vector<Row> rows = order_texts(texts);
  texts.set_buffering(Buffering::table_optimistic);
  texts.set(rows[1], aotext::czak, Text("Z0000002"));  // the host's own edit, not saved yet
  std::vector<Row*> first = {&rows[0]};
  give_record_ids(context(), texts, first, aotext::id);
  EXPECT_EQ(rows[0][aotext::id], 1);
  Connections others;
  DataSession reader{others};
  std::vector<Int> stored;
  for (const Row& row : reader.open(data("servis/zakazky/aotext"), {.alias = "r"}).find(aotext::CZAK, Text("Z0000001")))
    stored.push_back(row[aotext::id]);
  EXPECT_EQ(stored, (std::vector<Int>{1, 70, 0}));
  EXPECT_TRUE(texts.changed());  // the host's edit is still its own
}

// A row-buffered table gets nothing back from the rolled-back step: the row it held was stored
// inside the step and is gone with it. The caller still hears why the step failed (the full
// disk), its stored rows keep no id of the undone step, and the next ids are the same ones.
TEST_F(RecordIds, ARowBufferedTableWhoseCommitFailsReportsTheFailedCommit) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  texts.set_buffering(Buffering::row_optimistic);
  std::vector<Row> rows = order_texts(texts);  // the first two stored on leaving them, the last held
  std::shared_ptr<Installation> installation = Installation::at(layout.root);
  faults(*installation).full_disk_at_commit = true;
  std::vector<Row*> both = {&rows[0], &rows[2]};
  try {
    give_record_ids(context(), texts, both, aotext::id);
    ADD_FAILURE() << "the failed commit was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), error_number::disk_full);
  }
  EXPECT_EQ(session.connections().level(), 0);
  EXPECT_EQ(rows[0][aotext::id], 0);
  EXPECT_FALSE(texts.get(rows[2].recno()).has_value());
  std::vector<Row*> first = {&rows[0]};
  give_record_ids(context(), texts, first, aotext::id);
  EXPECT_EQ(rows[0][aotext::id], 1);
}

// Inside the caller's transaction the counter's step is stored only with it. When the caller
// rolls it back, the counter gives the same ids again, so the rows that the buffer holds again
// lose theirs: no two rows are ever stored with one id.
TEST_F(RecordIds, ACallersRolledBackTransactionLeavesNoRowWithAnIdGivenAgain) {
  Table& texts = emptied("servis/zakazky/aotext", aotext::table, "texts");
  texts.set_buffering(Buffering::table_optimistic);
  std::vector<Row> rows = order_texts(texts);
  session.connections().begin();
  std::vector<Row*> first = {&rows[0]};
  give_record_ids(context(), texts, first, aotext::id);
  session.connections().rollback();
  Row later = texts.append();
  texts.set(later, aotext::czak, Text("Z0000001"));
  std::vector<Row*> second = {&later};
  give_record_ids(context(), texts, second, aotext::id);
  EXPECT_EQ(later[aotext::id], 1);
  EXPECT_EQ(texts.get(rows[0].recno()).value()[aotext::id], 0);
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
