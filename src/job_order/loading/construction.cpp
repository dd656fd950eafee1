// Construction and clearing of a job-order object.
#include <algorithm>

#include "application/app.h"
#include "application/app_serw.h"
#include "application/application_object.h"
#include "host/failure_paths.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

const Record* general_settings(const Context& context) {
  if (context.goApp == nullptr || !context.goApp->oObecneNastaveni) return nullptr;
  return &*context.goApp->oObecneNastaveni;
}

Int general_flag(const Context& context, const Field<Int>& field) {
  const Record* settings = general_settings(context);
  return settings ? (*settings)[field] : 0;
}

Table* open_alias(const Context& context, std::string_view alias) {
  return context.data ? context.data->find(alias) : nullptr;
}

void commit_order_row(JobOrder& order, Table& aozak, const Row& row) {
  if (order.s.switches.iBuffAozak > 1) aozak.commit_row(row, CommitMode::force);
}

// A concurrent change of the same row wins: the write then stays pending for the host.
void commit_order_row_unforced(JobOrder& order, Table& aozak, const Row& row) {
  if (order.s.switches.iBuffAozak > 1) aozak.commit_row(row, CommitMode::detect_conflicts);
}

namespace {

// Whether the host serves one of the brands.
bool serves_brand(const Context& context, std::initializer_list<int> brands) {
  return std::any_of(brands.begin(), brands.end(),
                     [&](int brand) { return ApplicationObject::podporaznacky(context, brand); });
}

// The VAT-rate cursor of the data session, shared by every job order in it.
void create_vat_cursor(JobOrder& order) {
  DataSession* session = order.context.data;
  if (session == nullptr || session->is_open(CDPH::table.name)) return;
  Table& rates = session->create_cursor(CDPH::table.name, CDPH::table);
  for (int type = 1; type <= 5; ++type) {
    Row row = rates.append();
    rates.set(row, CDPH::cid, Int{type});
    const bool has_rate = type == 1 || type == 2 || type == 5;
    rates.set(row, CDPH::csazba, has_rate ? order.context.goTC.ats_dph[static_cast<std::size_t>(type)] : Decimal());
  }
}

// With several marketing lines an installation serves brand 7 for the job order only when
// the brand's settings belong to a company (a numeric f_id above 0).
bool brand_7_settings_allow(const Context& context) {
  const auto* full_app = dynamic_cast<const app_serw*>(context.goApp);
  if (full_app == nullptr || !full_app->flags.lViceMarketingu) return true;
  const Record* settings = full_app->brands.find("goSet007");
  return settings != nullptr && (*settings)[nast_znacky::f_id] > 0;
}

void set_brand_switches(JobOrder& order) {
  const Context& context = order.context;
  const TechnicalContext& tc = context.goTC;
  ObjectSwitches& sw = order.s.switches;
  sw.lZnacka600 = serves_brand(context, {1, 600});
  sw.lZnacka7 = serves_brand(context, {7, 77}) && brand_7_settings_allow(context);
  sw.lZnacka400 = serves_brand(context, {400});
  sw.lZnacka35 = serves_brand(context, {35});
  sw.lZnacka5 = serves_brand(context, {5});
  sw.lZnacka702 = serves_brand(context, {702});
  sw.lZnacka16 = serves_brand(context, {16});
  // The brands of the Fiat group, as the host's brand test knows them.
  sw.lFiatBrand = tc.znacPodp && tc.znacPodp(0, {2, 12, 13, 30, 44, 64}) == 1;
}

// Without goApp the order makes an empty one, which the context keeps for the rest of its life,
// and gives it the members it needs below.
void make_empty_application(Context& context) {
  if (context.goApp != nullptr) return;
  context.batch_app = std::make_shared<ApplicationObject>();
  context.goApp = context.batch_app.get();
}

// The accounting class library that documents are created from, chosen by the host's SQL
// support, when goApp names none.
void name_accounting_library(Context& context) {
  if (context.goApp == nullptr || !context.goApp->cNuvel_libs_library.empty()) return;
  context.goApp->cNuvel_libs_library =
      host_supports_sql(context) ? accounting_library::with_sql : accounting_library::tables_only;
}

}  // namespace

bool shows_transferred_lines(const Context& context) {
  // Only the batch's application object has the flag; the host's lacks it.
  const auto* batch_app = dynamic_cast<const app*>(context.goApp);
  return batch_app == nullptr || batch_app->lZobrazitPrevedene;
}

void construct_job_order(JobOrder& order) {
  Context& context = order.context;
  make_empty_application(context);
  name_accounting_library(context);
  order.oZal = std::make_unique<zalohy>(context);
  create_vat_cursor(order);
  order.s.switches.iBuffAozak = 0;
  set_brand_switches(order);
  const auto* full_app = dynamic_cast<const app_serw*>(context.goApp);
  ObjectSwitches& sw = order.s.switches;
  sw.lExistuje_goApp_omeny = full_app != nullptr && full_app->oMeny.has_value();
  sw.lExistuje_goApp_oObecneNastaveni = general_settings(context) != nullptr;
  sw.lExistuje_goApp_oZakOsna = full_app != nullptr && full_app->oZakOsna.has_value();
  if (context.modules.common != nullptr) {
    CommonModule& common = *context.modules.common;
    order.oVyhledavac = made_or_none([&] { return common.zak_vyhledavac(); });
    if (context.data != nullptr) order.oZak_slevy = made_or_none([&] { return common.zak_slevy(*context.data); });
  }
  create_bank_accounts_cursor(order);
  order.s.oknm2e = {};
  const SecondCurrencyService* display = context.goTC.op_knm2e ? context.goTC.op_knm2e_display : nullptr;
  if (display != nullptr && display->n_Stav() == 1) order.s.oknm2e.cKurz = display->napis(1);
  sw.iJobs = (general_flag(context, zakazky::z_flags1) & jobs_on) != 0 ? 1 : 0;
}

void vyprazdneni(JobOrder& order, int status) {
  clear_order_state(order.s, status);
  set_zak_adattimprv(order.s.order.header, false);
  clear_brand_records(order);
}

}  // namespace dilna
