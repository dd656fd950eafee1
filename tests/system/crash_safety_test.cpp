// Nothing lost, nothing doubled: dilna-host closing the sample workshop's orders is killed at
// random moments, raced by other stations, starved by a full disk and refused its export
// folder, and after each the installation must hold every invariant of its books.
// DILNA_STRESS_ROUNDS makes each scenario run that many rounds (1 by default).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "support/installation_invariants.h"
#include "support/temp_folder.h"
#include "system/host_process.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

int stress_rounds() {
  const char* rounds = std::getenv("DILNA_STRESS_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 1;
}

// The seed of a round's random choices: DILNA_STRESS_SEED when given, else a fresh one. It is
// printed with every failure so that the round can be run again.
unsigned round_seed() {
  const char* seed = std::getenv("DILNA_STRESS_SEED");
  return seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
}

// The orders a run printed as billed, by the document's number.
std::map<std::string, std::string> billed_in(const std::string& out) {
  static const std::regex line("(?:^|\\n)(\\S+): (?:faktura|pokladní doklad) (\\S+) na ");
  std::map<std::string, std::string> billed;
  for (std::sregex_iterator m(out.begin(), out.end(), line), end; m != end; ++m) billed[(*m)[1]] = (*m)[2];
  return billed;
}

class System : public ::testing::Test {
 protected:
  void SetUp() override { fresh_installation(); }

  // The sample workshop with further varied orders: invoices and cash, discounts, deposits.
  void fresh_installation() {
    fs::remove_all(root);
    const Finished init = run_host(scratch.path(), {"init", root.string(), "--orders", std::to_string(busy_orders)});
    ASSERT_EQ(init.exit_code, 0) << init.err;
  }

  std::vector<std::string> close_arguments() const { return {"close", root.string(), "--all"}; }

  // Closes what is open without disturbance: afterwards every order is billed.
  void close_the_rest() {
    const Finished run = run_host(scratch.path(), close_arguments());
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    for (const std::string& order : open_orders(root))
      ADD_FAILURE() << order << " is still open after\n" << run.out << run.err;
    expect_e_invoices(run);
  }

  // After a close that exited 0 every stored invoice of a closed order has its e-invoice.
  void expect_e_invoices(const Finished& run) {
    for (const std::string& line : invoices_without_e_invoice(root)) ADD_FAILURE() << line << "\n" << run.out;
  }

  void expect_books_hold(const std::string& after) { EXPECT_EQ(invariant_report(root), "") << after; }

  // What a run printed as billed is stored: no success is reported for a document that is lost.
  void expect_reported_truly(const Finished& run) {
    const std::set<std::string> open = [&] {
      std::vector<std::string> v = open_orders(root);
      return std::set<std::string>(v.begin(), v.end());
    }();
    for (const auto& [order, number] : billed_in(run.out))
      EXPECT_FALSE(open.contains(order)) << order << " was reported billed by " << number << " but is open\n"
                                         << run.out;
  }

  test::TempFolder scratch;
  fs::path root = fs::path(scratch.path()) / "inst";
  int busy_orders = 12;
};

// A close killed at any moment leaves the books whole, and a close started again finishes
// the work without billing an order twice.
TEST_F(System, close_killed_at_random_moments_and_started_again) {
  for (int round = 0; round < stress_rounds(); ++round) {
    const unsigned seed = round_seed();
    SCOPED_TRACE(fmt::format("round {}, DILNA_STRESS_SEED={}", round, seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 2'000'000);
    if (round > 0) fresh_installation();
    // Until a close outruns its kill: that one has closed all it could.
    for (int attempt = 0; attempt < 40; ++attempt) {
      HostProcess close(scratch.path(), "close", close_arguments());
      const int delay = delay_us(random);
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      close.kill_now();
      const Finished run = close.wait();
      expect_books_hold(fmt::format("after a close killed at {} µs\n{}", delay, run.out));
      if (::testing::Test::HasFailure()) return;
      if (run.signal == 0) {
        expect_reported_truly(run);
        if (run.exit_code == 0) expect_e_invoices(run);
        break;
      }
    }
    close_the_rest();
    expect_books_hold("after the last close");
  }
}

// Four stations closing the same orders at once bill each order once.
TEST_F(System, four_stations_close_the_same_orders_at_once) {
  for (int round = 0; round < stress_rounds(); ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    if (round > 0) fresh_installation();
    std::vector<std::unique_ptr<HostProcess>> stations;
    stations.reserve(4);
    for (int i = 0; i < 4; ++i)
      stations.push_back(std::make_unique<HostProcess>(scratch.path(), fmt::format("station{}", i), close_arguments()));
    std::map<std::string, int> billings;
    std::string outputs;
    for (auto& station : stations) {
      const Finished run = station->wait();
      // Another station's order is skipped, never refused: each station's lock holds while it bills.
      EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
      for (const auto& [order, number] : billed_in(run.out)) ++billings[order];
      outputs += run.out + run.err;
    }
    expect_books_hold(outputs);
    for (const auto& [order, count] : billings) EXPECT_EQ(count, 1) << order << "\n" << outputs;
    close_the_rest();
    expect_books_hold("after the last close");
  }
}

// A station killed while three others close: its lock dies with it, the others go on, and
// nothing it left half done is stored.
TEST_F(System, a_station_killed_among_three_closing) {
  for (int round = 0; round < stress_rounds(); ++round) {
    const unsigned seed = round_seed();
    SCOPED_TRACE(fmt::format("round {}, DILNA_STRESS_SEED={}", round, seed));
    std::mt19937 random(seed);
    if (round > 0) fresh_installation();
    std::vector<std::unique_ptr<HostProcess>> stations;
    stations.reserve(4);
    for (int i = 0; i < 4; ++i)
      stations.push_back(std::make_unique<HostProcess>(scratch.path(), fmt::format("station{}", i), close_arguments()));
    const int delay = std::uniform_int_distribution<int>(0, 1'000'000)(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    stations[0]->kill_now();
    std::string outputs = fmt::format("station 0 killed at {} µs\n", delay);
    for (auto& station : stations) {
      const Finished run = station->wait();
      outputs += run.out + run.err;
    }
    expect_books_hold(outputs);
    if (::testing::Test::HasFailure()) return;
    close_the_rest();
    expect_books_hold("after the last close");
  }
}

// A disk that refuses writes part-way through fails the close plainly; the books stay whole,
// and a close without the limit finishes the work.
TEST_F(System, full_disk_refuses_the_close_whole_and_a_rerun_finishes) {
  for (int round = 0; round < stress_rounds(); ++round) {
    const unsigned seed = round_seed();
    SCOPED_TRACE(fmt::format("round {}, DILNA_STRESS_SEED={}", round, seed));
    std::mt19937 random(seed);
    if (round > 0) fresh_installation();
    const auto store_size = static_cast<long>(fs::file_size(root / "dilna.sqlite"));
    // From a log that cannot take its first page to one that takes a few documents.
    for (const long limit : {4'096L, std::uniform_int_distribution<long>(4'096, 200'000)(random),
                             std::uniform_int_distribution<long>(4'096, store_size)(random)}) {
      SCOPED_TRACE(fmt::format("file size limit {}", limit));
      const Finished starved = run_host(scratch.path(), close_arguments(), {.file_size_limit = limit});
      EXPECT_EQ(starved.signal, 0) << starved.out << starved.err;
      // A close that says it did all is believed: no order stays open.
      if (starved.exit_code == 0)
        for (const std::string& order : open_orders(root)) ADD_FAILURE() << order << " is open\n" << starved.out;
      // A store that a full disk refuses is whole: calling it damaged would send its user to a backup.
      EXPECT_EQ(starved.err.find("poškozená"), std::string::npos) << starved.err;
      expect_books_hold(starved.out + starved.err);
      expect_reported_truly(starved);
      if (::testing::Test::HasFailure()) return;
    }
    close_the_rest();
    expect_books_hold("after the close without a limit");
  }
}

// A close killed after an invoice's commit and before its export: the order is billed and is
// not closed again, so the next close exports the e-invoice before it closes anything and names
// its file as a close names one.
TEST_F(System, an_invoice_stored_without_its_e_invoice_gets_it_at_the_next_close) {
  const Finished first = run_host(scratch.path(), {"close", root.string(), "Z1000001"});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  std::vector<fs::path> exported;
  for (const auto& entry : fs::directory_iterator(root / "isdoc")) exported.push_back(entry.path());
  ASSERT_EQ(exported.size(), 1u);
  fs::remove(exported[0]);  // what the kill would have left
  ASSERT_EQ(invoices_without_e_invoice(root).size(), 1u);

  const Finished next = run_host(scratch.path(), close_arguments());
  ASSERT_EQ(next.exit_code, 0) << next.out << next.err;
  EXPECT_TRUE(next.out.starts_with("  ISDOC: " + exported[0].string() + "\n")) << next.out;
  EXPECT_TRUE(fs::exists(exported[0]));
  expect_e_invoices(next);
  expect_books_hold(next.out);
}

// The e-invoice folder cannot be made: the invoice is stored whole all the same, and the
// close says that its export failed instead of naming a file.
TEST_F(System, unwritable_export_folder_keeps_the_invoice_and_reports_the_failure) {
  std::ofstream(root / "isdoc") << "a file where the folder should be";
  const Finished run = run_host(scratch.path(), close_arguments());
  expect_books_hold(run.out + run.err);
  const std::map<std::string, std::string> billed = billed_in(run.out);
  ASSERT_TRUE(billed.contains("Z1000001")) << run.out << run.err;
  EXPECT_FALSE(std::regex_search(run.out, std::regex("ISDOC: /"))) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("ISDOC.*(kód|:)"))) << run.out;
  expect_reported_truly(run);
}

// What a killed run leaves is gone after the next one: an init killed while it builds leaves
// its staging folder beside the target, and a close killed while it writes an e-invoice leaves
// the file in the making beside it, named as the writer names it.
TEST_F(System, the_next_run_removes_what_a_killed_run_left) {
  const fs::path target = scratch.path() / "nova";
  const auto staging_left = [&] {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
      if (entry.path().filename().string().starts_with(".nova.init-")) left.push_back(entry.path().filename());
    return left;
  };
  for (int attempt = 0; attempt < 20; ++attempt) {
    HostProcess init(scratch.path(), "init", {"init", target.string(), "--orders", "50"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * attempt));
    init.kill_now();
    // A kill that came before the staging folder was made, or after the init had finished,
    // shows nothing: try a later moment.
    if (init.wait().signal != 0 && !staging_left().empty()) break;
    fs::remove_all(target);
  }
  ASSERT_FALSE(staging_left().empty()) << "no init was killed while it built";
  const Finished again = run_host(scratch.path(), {"init", target.string()});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(staging_left(), std::vector<std::string>{});

  fs::create_directories(root / "isdoc");
  const fs::path in_the_making = root / "isdoc" / ".0421_28456712_27081753_FV2600001.isdoc.Xq3b9Z";
  const fs::path foreign = root / "isdoc" / ".poznamka.txt.Xq3b9Z";
  std::ofstream(in_the_making) << "<?xml version=\"1.0\"?><Invoice";
  std::ofstream(foreign) << "not ours";
  const Finished close = run_host(scratch.path(), {"close", root.string(), "Z1000001"});
  EXPECT_EQ(close.exit_code, 0) << close.out << close.err;
  EXPECT_FALSE(fs::exists(in_the_making));
  EXPECT_TRUE(fs::exists(foreign));
}

}  // namespace
}  // namespace dilna::testing
