// The final bill of an order with 100 and with 1,000 labour positions and as many stock
// movements: a bill ten times as long should take at most about ten times as long (scripts/bench
// fails above 11).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>

#include "application/application_object.h"
#include "devhost/clocks.h"
#include "devhost/console_ui.h"
#include "devhost/error_log.h"
#include "devhost/language_texts.h"
#include "host/cards.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::bench {
namespace {

namespace fs = std::filesystem;

// The order has no customer card.
class NoCards final : public CustomerCards {
 public:
  CustomerCard Zakaznik_Karta(Int, int, std::optional<int>, DataSession*) override { return {}; }
};

// An installation with one taxable order of `n` positions and `n` movements.
struct BillShop {
  // The size is part of the folder name, so the shops for 100 and 1,000 do not share files. All
  // members are already constructed when the body runs, which is why it can use session and
  // context at once.
  explicit BillShop(Int n) : root(fs::temp_directory_path() / ("dilna-bench-bill-" + std::to_string(n))) {
    fs::remove_all(root);
    installation = Installation::create(root);
    Table& orders = session.create(root / "data/servis/zakazky/aozak", aozak::table);
    Row order = orders.append();
    // This number ties the data together: every position and movement below repeats it, and
    // BM_Bill asks for the same one.
    orders.set(order, aozak::czak, Text("ZA000001"));
    orders.set(order, aozak::adanova, Int{1});
    orders.set(order, aozak::asazdph1, Decimal(21));
    orders.set(order, aozak::asazdph2, Decimal(12));
    session.create(root / "data/servis/zakazky/_aozak", _aozak::table);
    session.create(root / "data/servis/zakazky/vzk", vzk::table);
    session.create(root / "data/servis/zakazky/zak_values", zak_values::table);
    Table& positions = session.create(root / "data/servis/zakazky/aopozice", aopozice::table);
    Table& movements = session.create(root / "data/sklady/skarty", skarty::table);
    for (Int i = 1; i <= n; ++i) {
      Row p = positions.append();
      positions.set(p, aopozice::czak, Text("ZA000001"));
      // Starting from 100000 keeps the codes unique and equally long, P100001 to P101000 for n =
      // 1,000, so their text order is also their numeric order.
      positions.set(p, aopozice::bpol, "P" + std::to_string(100000 + i));
      positions.set(p, aopozice::bdef, true);
      positions.set(p, aopozice::bvyx, Decimal(1));
      positions.set(p, aopozice::bnh, Decimal::from_text("0.5"));
      positions.set(p, aopozice::bskut1, Decimal::from_text("0.5"));
      positions.set(p, aopozice::bhodc, Decimal(950));
      positions.set(p, aopozice::bkcnc, Decimal(475));
      positions.set(p, aopozice::kulcc, Decimal(1));
      // Alternates 2, 1, 2, 1 with i, so 100 positions split into 50 of each value, while the
      // movements all carry 1.
      positions.set(p, aopozice::typdph, Int{1 + i % 2});
      Row m = movements.append();
      movements.set(m, skarty::czak, Text("ZA000001"));
      movements.set(m, skarty::id, i);
      // Cycles through 2, 3, 1 as i grows, spreading the movements over three values of sklad_id.
      movements.set(m, skarty::sklad_id, Int{1 + i % 3});
      movements.set(m, skarty::sjkpov, "D" + std::to_string(100000 + i));
      movements.set(m, skarty::spocet, Decimal(-2));
      movements.set(m, skarty::kulcc, Decimal(1));
      movements.set(m, skarty::skcenac, Decimal::from_text("123.45"));
      movements.set(m, skarty::socena, Decimal::from_text("123.45"));
      movements.set(m, skarty::typdph, Int{1});
    }
    // Each table is committed once, after all its rows are appended, and before the bill's own
    // preparation below.
    for (Table* t : {&orders, &positions, &movements}) t->commit();
    // From here on tc, context and the objects they point to belong together: the pointers lead to
    // members of this same shop, so it must stay where it was built and outlive whatever uses
    // context.
    tc.customers = &cards;
    app.oObecneNastaveni = Record();
    context.goApp = &app;
    context.data = &session;
    otevri_c_polozky_rekapitu(session);
  }
  ~BillShop() {
    // The tables are closed before their files are deleted. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    session.close_all();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The order of these members matters: each is built after those its initializer names, such as
  // session after connections, errors after clock and context after all five of its arguments.
  // Destruction runs the other way round.
  fs::path root;
  std::shared_ptr<Installation> installation;
  Connections connections;
  DataSession session{connections};
  TechnicalContext tc;
  NoCards cards;
  devhost::LanguageTexts texts;
  devhost::SystemClock clock;
  // The log lies beside the shop's folder, not in it, so the destructor leaves it in place, and
  // shops of both sizes name the same file.
  devhost::FileErrorHandler errors{fs::temp_directory_path() / "dilna-bench-bill.log", clock};
  devhost::ConsoleUserInterface ui{std::cerr};
  Context context{tc, texts, errors, ui, clock};
  ApplicationObject app;
};

void BM_Bill(benchmark::State& state) {
  // Filling the tables happens before the timed loop, so only rekapitu_run and the read of its
  // total are measured. Each iteration bills the same order again with the same arguments.
  BillShop shop(state.range(0));
  cuszakazka order(shop.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  for (auto _ : state) {
    rekapitu_run(order, arguments);
    benchmark::DoNotOptimize(order.s.order.totals.koncova_cena);
  }
  state.SetComplexityN(state.range(0));
}
// The median of a few runs, as the machine's load moves single runs.
BENCHMARK(BM_Bill)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace dilna::bench
