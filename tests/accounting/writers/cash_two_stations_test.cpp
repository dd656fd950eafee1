// Two stations writing to one desk at once, each a process of its own: the desk's running
// balance stays unbroken. And the write gate that makes it so is held only while the document
// is written: not while the user answers the header's question, nor while the receipt prints.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "cash_fixture.h"
#include "io/paths.h"
#include "tables/installation.h"

namespace dilna::testing {
namespace {

class CashStations : public CashTest {};

// Each station writes receipts and expenses of its own amounts, some back-dated.
TEST_F(CashStations, TwoProcessesWritingToOneDeskLeaveAnUnbrokenRunningBalance) {
  constexpr int per_station = 12;
  const auto amount_of = [](int station, int i) { return Decimal(100 * (station + 1) + i); };
  const auto receipt_of = [](int i) { return i % 3 != 2; };
  const auto date_of = [](int station, int i) { return Date::ymd(2024, 3, 15 + (i + station) % 4); };
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        // The station's own installation handle, numbering and data session.
        devhost::SeriesNumbering own_numbering(Installation::at(layout.root), layout, host.clock);
        host.tc.numbering = &own_numbering;
        Connections own;
        DataSession station_session(own);
        context.data = &station_session;
        for (int i = 0; i < per_station; ++i) {
          pokladna cash(context);
          fill(cash, date_of(station, i), amount_of(station, i), receipt_of(i));
          if (!cash.zapisdoklad()) {
            std::fprintf(stderr, "station %d: %lld %s\n", station, static_cast<long long>(cash.result().kodchyby),
                         cash.result().popischyby.c_str());
            status = 2;
          }
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "station %d: %s\n", station, e.what());
        status = 3;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  // Every document once, in date and position order, each opening where the one before closed.
  Decimal expected_total;
  for (int station = 0; station < 2; ++station)
    for (int i = 0; i < per_station; ++i) {
      const Decimal amount = amount_of(station, i);
      expected_total += receipt_of(i) ? (amount + (amount * Decimal(21) / Decimal(100)).money()) : -amount;
    }
  const std::vector<Line> lines = desk_lines();
  ASSERT_EQ(lines.size(), 2u * per_station);
  Decimal balance;
  std::set<Text> numbers;
  for (const Line& line : lines) {
    EXPECT_EQ(line.opening, balance) << line.number;
    balance = line.closing;
    numbers.insert(line.number);
  }
  EXPECT_EQ(balance, expected_total);
  EXPECT_EQ(numbers.size(), lines.size());  // no number twice
  // Positions count the documents of each day from 1.
  std::map<Date, std::vector<Int>> positions;
  for (const Row& r : stored("fi_fina")) positions[r[fi_fina::datum]].push_back(r[fi_fina::p_plat_dne]);
  for (auto& [date, list] : positions) {
    std::sort(list.begin(), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], static_cast<Int>(i + 1)) << date.dmy();
  }
  // The headers agree with their lines.
  for (const Row& h : stored("fi_plat"))
    for (const Row& l : stored("fi_fina"))
      if (l[fi_fina::id_doklad] == h[fi_plat::id_doklad]) {
        EXPECT_EQ(text::trim(l[fi_fina::cis_doklad]), text::trim(h[fi_plat::cis_doklad]));
        EXPECT_EQ(l[fi_fina::p_plat_dne], h[fi_plat::p_plat_dne]);
      }
}

// A user interface that notes, for every box, whether this thread held the installation's gate.
class GateWatcher final : public UserInterface {
 public:
  explicit GateWatcher(WriteGate& gate) : gate_(gate) {}
  int message_box(const MessageBox& box) override {
    shown.push_back({box.text, gate_.held_here()});
    return box_answer::yes;
  }
  bool report(const ReportRequest&) override { return true; }
  std::vector<std::pair<std::string, bool>> shown;

 private:
  WriteGate& gate_;
};

TEST_F(CashStations, TheGateIsFreeWhileTheUserConfirmsAnOverpayment) {
  const Int invoice = issued_invoice("FV2400007", Decimal(1000), Decimal(210));
  GateWatcher watcher(installation().gate());
  Context asking{host.tc, host.texts, host.errors, watcher, host.clock};
  asking.data = &session;
  pokladna cash(asking);
  CashInputs& in = cash.state.in;
  in._datum = Date::ymd(2024, 3, 15);
  in._id_aplikace = 106;
  in._id_operace = 0;
  in._pokladna_cis = "211000";
  in._druh_platby = "P";
  in._dan_udaj = "N";
  in._cast_cel = Decimal(1500);  // more than the 1210 open
  in._id_uhraditfa = invoice;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  ASSERT_EQ(watcher.shown.size(), 1u);
  EXPECT_FALSE(watcher.shown[0].second) << watcher.shown[0].first;
  EXPECT_FALSE(installation().gate().held_here());
}

TEST_F(CashStations, TheGateIsFreeWhileTheReceiptPrints) {
  // The station has fiscal settings; the desk's device has no address, which the front end says.
  const io::PathRoots roots{host.tc.drives_folder.string(), host.tc.program_folder.string()};
  std::ofstream(io::real_path("..\\Fiskal.ini", roots)) << "[FISKAL]\n";
  Table& lists = open_as_host("ci_polo", Buffering::none);
  for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211000")).all())
    lists.set(row, ci_polo::hod10, Text("FPT6"));
  session.close("ci_polo");
  GateWatcher watcher(installation().gate());
  Context printing{host.tc, host.texts, host.errors, watcher, host.clock};
  printing.data = &session;
  pokladna cash(printing);
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  cash.state.in._fiskal = true;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  ASSERT_FALSE(watcher.shown.empty());
  for (const auto& [text, held] : watcher.shown) EXPECT_FALSE(held) << text;
  EXPECT_EQ(desk_lines().size(), 1u);
}

}  // namespace
}  // namespace dilna::testing
