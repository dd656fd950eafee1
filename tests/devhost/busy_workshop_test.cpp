// A busy workshop: `init --orders N` makes N varied open orders, the same for the same N, and
// `close --all` closes them all, once each, also when two stations run it at the same time.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "devhost/busy_workshop.h"
#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "host/table_homes.h"
#include "host_command.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "support/test_host.h"
#include "tables/installation.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

class BusyWorkshop : public ::testing::Test {
 protected:
  fs::path installed(const std::string& name, int orders) {
    const fs::path dir = fs::path(place.path()) / name;
    const Outcome o = run_host(scratch.path(), {"init", dir.string(), "--orders", std::to_string(orders)});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    return dir;
  }

  static fs::path table(const fs::path& dir, const TableDef& def) {
    TechnicalContext tc;
    devhost::fill_sample_context(tc, devhost::InstallationLayout{dir});
    return table_path(tc, def);
  }

  // Every live row of a table as text, field by field, in the order the rows were stored.
  static std::vector<std::string> dump(const fs::path& dir, const TableDef& def) {
    std::vector<std::string> rows;
    for (const Row& row : stored_rows(table(dir, def))) {
      std::string line;
      for (const FieldInfo& field : row.fields())
        line += std::string(field.name) + "=" + row.value(field.name).to_string() + ";";
      rows.push_back(line);
    }
    return rows;
  }

  // The orders that `init --orders` added, by number.
  static std::map<Text, Row> added_orders(const fs::path& dir) {
    std::map<Text, Row> orders;
    for (const Row& row : stored_rows(table(dir, aozak::table)))
      if (text::trim(row[aozak::czak]) >= devhost::busy_order_number(1))
        orders.emplace(text::trim(row[aozak::czak]), row);
    return orders;
  }

  test::TempFolder scratch;
  test::TempFolder place;
};

// The generator's numbers are fixed by its seed alone, on every machine: the first of seed 0
// is the published first value of its algorithm.
TEST(SeededRandom, GivesTheSameNumbersEverywhere) {
  devhost::SeededRandom random(0);
  EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
  devhost::SeededRandom a(7), b(7);
  for (int i = 0; i < 100; ++i) {
    const int drawn = a.below(6);
    EXPECT_EQ(drawn, b.below(6));
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 6);
  }
}

TEST_F(BusyWorkshop, TheSameNumberOfOrdersGivesTheSameOrders) {
  const fs::path first = installed("prvni", 12), second = installed("druha", 12);
  for (const TableDef* def : {&aozak::table, &aopozice::table, &skarty::table, &aotext::table, &sklad::table}) {
    SCOPED_TRACE(def->name);
    const std::vector<std::string> rows = dump(first, *def);
    EXPECT_EQ(rows, dump(second, *def));
  }
  const auto deposits = [](const fs::path& dir) {
    std::vector<std::string> rows;
    for (const Row& row : stored_rows(dir / "data/tc01/nuvelw/nuvel" / "fi_hlav"))
      rows.push_back(text::trim(row[fi_hlav::cis_fak]) + " " + row[fi_hlav::dat_pr_od].iso() + " " +
                     row[fi_hlav::cast_sum].to_string(2) + " " + std::to_string(row[fi_hlav::id_organ]));
    return rows;
  };
  EXPECT_EQ(deposits(first), deposits(second));
  EXPECT_EQ(added_orders(first).size(), 12u);
}

TEST_F(BusyWorkshop, OrdersVaryInPaymentDiscountsDepositsAndLines) {
  const int count = 40;
  const fs::path dir = installed("dilna", count);
  const std::map<Text, Row> orders = added_orders(dir);
  ASSERT_EQ(orders.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(orders.begin()->first, "Z1000007");  // after the sample's Z1000001 to Z1000006
  EXPECT_EQ(orders.rbegin()->first, "Z1000046");

  std::map<Text, int> lines;
  std::set<Text> discounted;
  for (const Row& p : stored_rows(table(dir, aopozice::table))) {
    ++lines[text::trim(p[aopozice::czak])];
    if (!p[aopozice::bslevc].is_zero()) discounted.insert(text::trim(p[aopozice::czak]));
  }
  std::set<Int> stock_cards;
  for (const Row& card : stored_rows(table(dir, sklad::table))) stock_cards.insert(card[sklad::poloz_id]);
  for (const Row& m : stored_rows(table(dir, skarty::table))) {
    ++lines[text::trim(m[skarty::czak])];
    if (!m[skarty::sslev].is_zero()) discounted.insert(text::trim(m[skarty::czak]));
    EXPECT_TRUE(stock_cards.contains(m[skarty::poloz_id])) << m[skarty::sjkpov];
    EXPECT_LT(m[skarty::spocet], Decimal(0));  // an issue from the warehouse
  }
  for (const Row& t : stored_rows(table(dir, aotext::table))) ++lines[text::trim(t[aotext::czak])];

  // Deposits the bill finds: a deposit invoice whose row names the order, paid in full.
  std::set<Text> with_deposit_invoice;
  for (const Row& row : stored_rows(dir / "data/tc01/nuvelw/nuvel" / "fi_radky"))
    with_deposit_invoice.insert(text::trim(row[fi_radky::kalkul_vz]));
  for (const Row& header : stored_rows(dir / "data/tc01/nuvelw/nuvel" / "fi_hlav")) {
    EXPECT_EQ(text::trim(header[fi_hlav::typ_fak]), "Z");
    EXPECT_EQ(text::trim(header[fi_hlav::sparovano]), "U");
  }

  int in_cash = 0, by_invoice = 0, deposits = 0;
  std::set<Int> customers, vehicles;
  for (const auto& [czak, order] : orders) {
    SCOPED_TRACE(czak);
    const bool cash = text::trim(order[aozak::atypz]) == "H";
    (cash ? in_cash : by_invoice) += 1;
    if (!cash) {
      EXPECT_EQ(order[aozak::uct_objekt], 1);
    }
    const bool deposit = !order[aozak::azaloha].is_zero();
    deposits += deposit;
    EXPECT_EQ(deposit, with_deposit_invoice.contains(czak));
    if (deposit) {
      EXPECT_FALSE(cash);
    }
    EXPECT_GE(lines[czak], 26);  // about thirty
    EXPECT_LE(lines[czak], 36);
    customers.insert(order[aozak::f_id]);
    vehicles.insert(order[aozak::v_id]);
  }
  EXPECT_GT(in_cash, 0);
  EXPECT_GT(by_invoice, in_cash);
  EXPECT_GT(deposits, 0);
  EXPECT_GT(discounted.size(), 0u);
  EXPECT_LT(discounted.size(), orders.size());
  EXPECT_EQ(customers.size(), 2u);  // the leasing company's car is paid for by the company
  EXPECT_EQ(vehicles.size(), 4u);
}

// The numbers of the documents that closed orders: each closed order names its own.
struct Closed {
  std::set<Text> marked;     // adoklad of every order marked as invoiced
  std::size_t orders = 0;    // how many orders are marked
  std::set<Text> documents;  // final invoices and the receipts of orders paid in cash
};

Closed closed_in(const fs::path& dir) {
  Closed c;
  TechnicalContext tc;
  devhost::fill_sample_context(tc, devhost::InstallationLayout{dir});
  for (const Row& order : stored_rows(table_path(tc, aozak::table)))
    if (!order[aozak::adatfa].empty()) {
      ++c.orders;
      c.marked.insert(text::trim(order[aozak::adoklad]));
    }
  const fs::path accounting = dir / "data/tc01/nuvelw/nuvel";
  for (const Row& h : stored_rows(accounting / "fi_hlav"))
    if (text::trim(h[fi_hlav::typ_fak]) == "F") c.documents.insert(text::trim(h[fi_hlav::cis_fak]));
  for (const Row& h : stored_rows(accounting / "fi_plat"))
    if (text::trim(h[fi_plat::ucel]).starts_with("Zakázka ")) c.documents.insert(text::trim(h[fi_plat::cis_doklad]));
  return c;
}

TEST_F(BusyWorkshop, CloseAllClosesEveryOrderOnceAndASecondRunFindsNoneOpen) {
  const fs::path dir = installed("dilna", 10);
  const Outcome first = run_host(scratch.path(), {"close", dir.string(), "--all"});
  EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
  const std::vector<std::string> lines = lines_of(first.out);
  ASSERT_FALSE(lines.empty());
  // The sample's six orders and the ten added.
  EXPECT_EQ(lines.back(), std::string("Uzavřeno 16 z 16, přeskočeno 0, odmítnuto 0"));
  const Closed closed = closed_in(dir);
  EXPECT_EQ(closed.orders, 16u);
  EXPECT_EQ(closed.marked.size(), 16u);  // no document closed two orders
  EXPECT_EQ(closed.marked, closed.documents);

  const Outcome second = run_host(scratch.path(), {"close", dir.string(), "--all"});
  EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_EQ(lines_of(second.out).back(), std::string("Uzavřeno 0 z 0, přeskočeno 0, odmítnuto 0"));
  EXPECT_EQ(closed_in(dir).documents, closed.documents);
}

// An order another station holds is skipped and stays open for a later run.
TEST_F(BusyWorkshop, AnOrderLockedElsewhereIsSkippedAndLeftOpen) {
  const fs::path dir = installed("dilna", 2);
  const std::string held = devhost::busy_order_number(1);
  {
    Connections connections;
    DataSession station(connections);
    Table& orders = station.open(table(dir, aozak::table), {.alias = "aozak"});
    const std::optional<Row> order = orders.first(aozak::CZAK, Text(held));
    ASSERT_TRUE(order && orders.lock(*order));
    const Outcome o = run_host(scratch.path(), {"close", dir.string(), "--all"});
    EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find(held + ": přeskočena: Zakázka " + held + " je otevřena na jiné stanici."), std::string::npos)
        << o.out;
    EXPECT_EQ(lines_of(o.out).back(), std::string("Uzavřeno 7 z 8, přeskočeno 1, odmítnuto 0"));
    orders.unlock(*order);
  }
  const Outcome later = run_host(scratch.path(), {"close", dir.string(), "--all"});
  EXPECT_EQ(lines_of(later.out).back(), std::string("Uzavřeno 1 z 1, přeskočeno 0, odmítnuto 0"));
  EXPECT_EQ(closed_in(dir).orders, 8u);
}

// Two stations closing the same orders at once: each order is closed by one of them, and what
// the other found closed or held it skipped.
TEST_F(BusyWorkshop, TwoStationsAtOnceCloseEachOrderOnce) {
  const fs::path dir = installed("dilna", 12);
  RunningHost a(scratch.path(), {"close", dir.string(), "--all"});
  RunningHost b(scratch.path(), {"close", dir.string(), "--all"});
  const Outcome first = a.finish(), second = b.finish();
  EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
  const auto closed_by = [](const Outcome& o) {
    int closed = 0, skipped = 0, of = 0, refused = 0;
    EXPECT_EQ(std::sscanf(lines_of(o.out).back().c_str(), "Uzavřeno %d z %d, přeskočeno %d, odmítnuto %d", &closed, &of,
                          &skipped, &refused),
              4)
        << o.out;
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(closed + skipped, of);  // every order it set out to close was closed or skipped
    return closed;
  };
  const Closed closed = closed_in(dir);
  EXPECT_EQ(closed_by(first) + closed_by(second), 18);
  EXPECT_EQ(closed.orders, 18u);
  EXPECT_EQ(closed.marked.size(), 18u);
  EXPECT_EQ(closed.marked, closed.documents);
}

// What dilna-host writes to a terminal: the child's standard output is a pseudo-terminal.
Outcome run_on_terminal(std::vector<std::string> args) {
  args.insert(args.begin(), DILNA_HOST_BINARY);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int terminal = -1, station = -1;
  Outcome outcome;
  if (::openpty(&terminal, &station, nullptr, nullptr, nullptr) != 0) return outcome;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, station, 1);
  pid_t child = 0;
  const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(station);
  char buffer[4096];
  for (ssize_t n; started && (n = ::read(terminal, buffer, sizeof buffer)) > 0;) outcome.out.append(buffer, n);
  ::close(terminal);
  int status = 0;
  if (started && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

// On a terminal one line is rewritten in place after each order, and the documents get no lines.
TEST_F(BusyWorkshop, OnATerminalOneLineCountsTheOrders) {
  const fs::path dir = installed("dilna", 1);
  const Outcome o = run_on_terminal({"close", dir.string(), "--all"});
  EXPECT_EQ(o.exit_code, 0) << o.out;
  const std::string redraw = "\r\033[K";
  std::string expected;
  // Every sample order posts without a warning, so no box interrupts the line.
  for (int closed = 0; closed <= 7; ++closed)
    expected += redraw + "Uzavřeno " + std::to_string(closed) + " z 7, přeskočeno 0, odmítnuto 0";
  expected += redraw + "Uzavřeno 7 z 7, přeskočeno 0, odmítnuto 0\r\n";  // the terminal's line end
  EXPECT_EQ(o.out, expected);
}

}  // namespace
}  // namespace dilna::testing
