#include "devhost/order_bill.h"

#include <filesystem>

#include "application/app_serw.h"
#include "base/error.h"
#include "devhost/host_objects.h"
#include "host/table_homes.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/cuszakazka.h"
#include "schema/job_orders.h"
#include "schema/order_jobs.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "schema/warehouses.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {

namespace {

// Opens a stored table under its own name; one the installation lacks stays closed, as the
// bill expects of an optional table.
// Asking first spares the failed open of a table the installation lacks, which every closing
// would pay again.
void open_if_present(DataSession& session, const TechnicalContext& tc, const TableDef& def) {
  if (session.is_open(def.name)) return;
  try {
    const std::filesystem::path path = table_path(tc, def);
    if (session.exists(path)) session.open(path, {.alias = std::string(def.name), .def = &def});
  } catch (const Error&) {
  }
}

// The host sets the currency of an order not yet invoiced, as its order form does.
void set_order_currency(const TechnicalContext& tc, cuszakazka& job, const Row& order) {
  const Text currency = text::trim(order[aozak::me_kod]);
  if (currency.empty() || currency == tc.ccurrency_kod) return;
  BillCurrency& c = job.s.currency;
  c.me_kod = currency;
  c.me_cizi = true;
  c.me_kurz = order[aozak::me_kurz];
  c.me_jedn = Decimal(order[aozak::me_jedn]);
  c.me_symbol = currency;
}

// Puts the host's application object back when the run ends, also by an error.
struct ApplicationInPlace {
  Context& context;
  ApplicationObject* before;
  ~ApplicationInPlace() { context.goApp = before; }
};

}  // namespace

void open_order_tables(Context& context) {
  for (const TableDef* def : {&aozak::table, &aopozice::table, &aotext::table, &skarty::table, &sklady::table,
                              &sklad::table, &skrezer::table, &skobjed::table, &skkobjed::table, &vzk::table,
                              &zak_values::table, &zak_finpol::table, &dfinpol::table, &zak_smlc::table})
    open_if_present(*context.data, context.goTC, *def);
}

void run_bill(Context& context, const Row& order, BillArguments arguments,
              const std::function<void(const cuszakazka&)>& use) {
  std::unique_ptr<app_serw> application = create_object<app_serw>(context, "app_serw");
  application->nacti_meny(context);
  ApplicationInPlace restore{context, context.goApp};
  context.goApp = application.get();
  otevri_c_polozky_rekapitu(*context.data);
  std::unique_ptr<cuszakazka> job = create_object<cuszakazka>(context, "cuszakazka");
  set_order_currency(context.goTC, *job, order);
  arguments.tcCzak = order[aozak::czak];
  job->rekapitu(arguments);
  use(*job);
}

}  // namespace dilna::devhost
