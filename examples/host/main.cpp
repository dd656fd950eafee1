// A small host: it gives the module the few services a host must provide, opens an
// installation made by `dilna-host init`, and prints what the customer pays for one job order.
//
//   bill-total INSTALLATION ORDER
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "application/app_serw.h"
#include "base/error.h"
#include "host/cards.h"
#include "host/context.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "programs/entry_programs.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "schema/warehouses.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace fs = std::filesystem;
using namespace dilna;

namespace {

// Texts by key: this host has no translations, so a key stands for itself.
class KeyTexts : public Texts {
 public:
  std::string PS(std::string_view key) const override { return std::string(key); }
};

// Unexpected errors go to the terminal.
class PrintedErrors : public ErrorHandler {
 protected:
  void record(const ErrorReport& report) override {
    std::cerr << "error " << report.number << " in " << report.procedure << ": " << report.message << "\n";
  }
};

// A host without a window: a message box is printed and answered with its first button.
class Terminal : public UserInterface {
 public:
  int message_box(const MessageBox& box) override {
    std::cout << "[" << box.title << "] " << box.text << "\n";
    return (box.style & 0xF) == box_style::yes_no ? box_answer::yes : box_answer::ok;
  }
  bool report(const ReportRequest&) override { return false; }
};

// This host keeps no customer register: every order is billed as to a customer without a card.
class NoCards : public CustomerCards {
 public:
  CustomerCard Zakaznik_Karta(Int, int, std::optional<int>, DataSession*) override { return {}; }
};

class SystemClock : public Clock {
 public:
  static std::int64_t seconds_since_epoch() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
  }
  DateTime now() const override { return DateTime::from_unix(seconds_since_epoch()); }
  DateTime local_now() const override { return DateTime::from_unix_local(seconds_since_epoch()); }
  void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// The folders of an installation as `dilna-host init` lays it out.
void set_folders(TechnicalContext& tc, const fs::path& root) {
  tc.program_folder = root / "MekoraW";
  tc.drives_folder = root / "drives";
  tc.cfn_root = root.string() + "/";
  tc.cfn_dataroot = (root / "data").string() + "/";
  tc.cfn_tcdata = (root / "data" / "tc01").string() + "/";
  tc.cfn_systemroot = (root / "system").string() + "/";
  tc.cfn_dblsystemroot = tc.cfn_systemroot;
  tc.cfl_apptemp = (root / "temp").string() + "/";
  tc.ats_dph = {Decimal{}, Decimal{21}, Decimal{12}, Decimal{}, Decimal{}, Decimal{12}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bill-total INSTALLATION ORDER\n";
    return 2;
  }
  const fs::path root = fs::absolute(argv[1]);
  const std::string order_number = argv[2];
  try {
    auto installation = Installation::at(root);
    Connections connections;
    DataSession session(connections);
    KeyTexts texts;
    PrintedErrors errors;
    Terminal terminal;
    SystemClock clock;
    TechnicalContext tc;
    set_folders(tc, root);
    NoCards cards;
    tc.customers = &cards;
    tc.server_clock = &clock;
    tc.dwkdate = clock.local_now().date();
    Context context(tc, texts, errors, terminal, clock);
    context.data = &session;

    // The host opens the order's tables under their own names (the bill opens its own). The
    // financial items are optional: an installation without them stays without them.
    for (const TableDef* def :
         {&aozak::table, &aopozice::table, &aotext::table, &skarty::table, &sklady::table, &sklad::table,
          &skrezer::table, &skobjed::table, &skkobjed::table, &vzk::table, &zak_values::table})
      session.open(table_path(tc, *def), {.alias = std::string(def->name)});
    for (const TableDef* def : {&zak_finpol::table, &dfinpol::table}) {
      try {
        session.open(table_path(tc, *def), {.alias = std::string(def->name)});
      } catch (const Error&) {
      }
    }
    if (!session.find("aozak")->first(aozak::CZAK, order_number)) {
      std::cerr << "no job order " << order_number << "\n";
      return 1;
    }
    // The module's objects are made by class name, as a host of the suite makes them.
    ClassRegistry registry;
    register_module(registry);
    context.classes = &registry;
    std::unique_ptr<app_serw> application = registry.create_as<app_serw>("app_serw", context);
    context.goApp = application.get();
    std::unique_ptr<cuszakazka> order = registry.create_as<cuszakazka>("cuszakazka", context);
    order->otevri_c_polozky_rekapitu();
    BillArguments arguments;
    arguments.tcCzak = order_number;
    order->rekapitu(arguments);
    const BillTotals& totals = order->s.order.totals;
    std::cout << "order " << order_number << ": without VAT " << totals.zaro.posleve_sum.to_string(2) << ", VAT "
              << totals.zaro.dan_sum.to_string(2) << ", to pay " << totals.koncova_cena.to_string(2) << " "
              << tc.ccurrency_symbol << "\n";
    return 0;
  } catch (const Error& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
