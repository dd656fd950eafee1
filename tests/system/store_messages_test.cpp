// What a user is told when the installation's store cannot do what a command asks: each kind of
// refusal in Czech with what to do about it, and what the store said only in the error log.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/temp_folder.h"
#include "system/host_process.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    const Finished init = run_host(scratch.path(), {"init", root.string()});
    ASSERT_EQ(init.exit_code, 0) << init.err;
  }

  // One line on stderr that says `says`, and nothing of SQL or of the store's own words.
  static void expect_told(const Finished& run, const std::string& says) {
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_TRUE(run.err.starts_with("dilna-host: ")) << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    for (const char* raw : {"SELECT", "BEGIN", "PRAGMA", "database", "sqlite", "transaction"})
      EXPECT_EQ(run.err.find(raw), std::string::npos) << run.err;
  }

  test::TempFolder scratch;
  fs::path root = fs::path(scratch.path()) / "inst";
};

// A store that may not be written is read as usual: the bill of every sample order is shown,
// never billed before, and a close is refused as read-only. Root may write anything, so then the
// commands run as an ordinary user.
TEST_F(StoreMessages, AReadOnlyStoreIsReadAndItsWritesAreRefusedAsReadOnly) {
  HostProcess::Options options;
  if (::geteuid() == 0) {
    const fs::path program = scratch.path() / "dilna-host";
    fs::copy_file(DILNA_HOST_BINARY, program);
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    options = {.as_user = std::pair<uid_t, gid_t>{65534, 65534}, .program = program};
  }
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  fs::permissions(root, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  for (const char* order : {"Z1000001", "Z1000002", "Z1000003", "Z1000004", "Z1000005", "Z1000006"}) {
    const Finished bill = run_host(scratch.path(), {"bill", root.string(), order}, options);
    EXPECT_EQ(bill.exit_code, 0) << order << ": " << bill.err;
    EXPECT_NE(bill.out.find("K úhradě"), std::string::npos) << bill.out;
  }
  expect_told(run_host(scratch.path(), {"close", root.string(), "Z1000001"}, options),
              "jen pro čtení, zapisovat do ní nelze. Zkontrolujte práva");
  // The fleet batch, which makes its log's folder, is told that the installation's files may not be
  // written, not that its store may not be read.
  const Finished batch = run_host(scratch.path(), {"run", root.string(), "batch_fleet_automat", "AUTO"}, options);
  expect_told(batch, "K souborům instalace nemáte přístup. Zkontrolujte práva");
  // An installation to be made in it names the folder that refused, not a staging folder of its own.
  const Finished init = run_host(scratch.path(), {"init", (root / "druha").string()}, options);
  EXPECT_EQ(init.exit_code, 1);
  EXPECT_EQ(init.err, "dilna-host: Do složky nelze zapisovat: " + root.string() + ". Zkontrolujte práva k zápisu.\n");
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
}

// Only the store's file may not be written; its folder and the files beside it may. The first bill of an order is shown
// all the same (its texts keep no record ids), and a close is refused as read-only before the
// writer is asked, not as a document that could not be stored.
TEST_F(StoreMessages, AReadOnlyStoreFileInAWritableFolderIsBilledAndItsCloseRefusedAsReadOnly) {
  HostProcess::Options options;
  if (::geteuid() == 0) {
    const fs::path program = scratch.path() / "dilna-host";
    fs::copy_file(DILNA_HOST_BINARY, program);
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    options = {.as_user = std::pair<uid_t, gid_t>{65534, 65534}, .program = program};
  }
  fs::permissions(root, fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(root / "dilna.sqlite", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Finished bill = run_host(scratch.path(), {"bill", root.string(), "Z1000001"}, options);
  EXPECT_EQ(bill.exit_code, 0) << bill.err;
  EXPECT_NE(bill.out.find("2907.03 Kč"), std::string::npos) << bill.out;
  const Finished close = run_host(scratch.path(), {"close", root.string(), "Z1000001"}, options);
  expect_told(close, "jen pro čtení, zapisovat do ní nelze. Zkontrolujte práva");
  EXPECT_EQ(close.out.find("kód 99"), std::string::npos) << close.out;
}

// A disk that takes no more of the store's log: free space, nothing half stored.
TEST_F(StoreMessages, AFullDiskAsksForSpace) {
  expect_told(run_host(scratch.path(), {"close", root.string(), "--all"}, {.file_size_limit = 4096}),
              "Disk instalace je plný nebo odmítá zápis; rozpracovaný zápis nebyl uložen. Uvolněte místo");
}

// A plain file size limit, as a shell's ulimit sets it, fails the writes that pass it instead of
// killing the run: the run says, line by line and into a file too, what became of each order,
// and in the user's words.
TEST_F(StoreMessages, AFileSizeLimitDoesNotKillTheRunAndEachOrderIsAccountedFor) {
  HostProcess::Options shell{.program = "/bin/sh"};
  const Finished run = run_host(
      scratch.path(), {"-c", "ulimit -f 300; exec \"$0\" close \"$1\" --all", DILNA_HOST_BINARY, root.string()}, shell);
  EXPECT_EQ(run.signal, 0);
  EXPECT_NE(run.out.find("z 6, přeskočeno 0, odmítnuto"), std::string::npos) << run.out << run.err;
  for (const char* order : {"Z1000001: ", "Z1000002: ", "Z1000003: ", "Z1000004: ", "Z1000005: ", "Z1000006: "})
    EXPECT_NE(run.out.find(order), std::string::npos) << order << run.out;
  for (const char* raw : {"SELECT", "BEGIN", "database", "sqlite", "transaction", "could not"})
    EXPECT_EQ((run.out + run.err).find(raw), std::string::npos) << run.out << run.err;
  // An order whose document could not be stored says why, as the store told the error log.
  int refused = 0;
  for (std::size_t at = run.out.find(": kód 99: "); at != std::string::npos; at = run.out.find(": kód 99: ", at + 1)) {
    ++refused;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(line.find("Disk instalace je plný nebo odmítá zápis"), std::string::npos) << line;
  }
  EXPECT_GT(refused, 0) << run.out;
}

// Another program writing the store: close it or wait. What the store said is in the log.
TEST_F(StoreMessages, AStoreInUseAsksToCloseTheOtherProgram) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((root / "dilna.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Finished close = run_host(scratch.path(), {"close", root.string(), "Z1000001"});
  sqlite3_close(other);
  expect_told(close, "Databázi instalace právě používá jiný program. Ukončete ho");
  EXPECT_NE(contents(root / "chyby.log").find("database is locked"), std::string::npos);
}

// A file that is not a store, or a store cut short: restore a backup.
TEST_F(StoreMessages, ADamagedOrTruncatedStoreAsksForABackup) {
  const fs::path store = root / "dilna.sqlite";
  const fs::path whole = scratch.path() / "whole.sqlite";
  fs::copy_file(store, whole);
  const std::function<void()> damages[] = {
      [&] { std::ofstream(store, std::ios::trunc) << "Toto není databáze, jen text, který se za ni vydává."; },
      [&] { fs::resize_file(store, fs::file_size(whole) / 4); },
  };
  for (const auto& damage : damages) {
    fs::copy_file(whole, store, fs::copy_options::overwrite_existing);
    damage();
    for (const char* command : {"bill", "close"})
      expect_told(run_host(scratch.path(), {command, root.string(), "Z1000001"}),
                  "Databáze instalace je poškozená nebo nečitelná. Obnovte ji ze zálohy.");
  }
}

// Arguments that name no folder or no sensible count are refused in plain words.
TEST_F(StoreMessages, ArgumentsThatMakeNoSenseAreRefusedInPlainWords) {
  const Finished no_folder = run_host(scratch.path(), {"init", ""});
  EXPECT_EQ(no_folder.err, "dilna-host: DIR: složka není zadána (dilna-host --help)\n");
  const Finished negative = run_host(scratch.path(), {"init", (scratch.path() / "x").string(), "--orders", "-5"});
  EXPECT_EQ(negative.err,
            "dilna-host: --orders: počet zakázek musí být celé číslo od 0 do 100000 (dilna-host --help)\n");
}

}  // namespace
}  // namespace dilna::testing
