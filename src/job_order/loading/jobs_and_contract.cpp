// The order's jobs for the host, and whether the order is billed at a contract price.
#include <algorithm>

#include "job_order/loading/steps.h"
#include "job_order/state/bill_run.h"
#include "schema/job_orders.h"
#include "schema/order_jobs.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Adds a job id once; 0 is no job.
void add_job_id(std::vector<Int>& ids, Int job) {
  if (job > 0 && std::find(ids.begin(), ids.end(), job) == ids.end()) ids.push_back(job);
}

// The jobs referenced by a derived order's lines: the parent's positions and movements shared
// with its slot, and its own reservations and purchase-order items.
std::vector<Int> jobs_of_derived_order(JobOrder& order, int slot) {
  std::vector<Int> ids;
  // Slot r holds the parent's number; napln_joby calls this only when that number is not blank.
  const Text parent = order.s.order.header.related[related_slot::r].zak_souvis;
  if (Table* positions = open_alias(order.context, aopozice::table.name))
    for (const Row& row : positions->find(aopozice::CZAK, parent))
      if (!row[*aopozice::slots[slot].share].is_zero()) add_job_id(ids, row[aopozice::ajobs_id]);
  if (Table* movements = open_alias(order.context, skarty::table.name))
    for (const Row& row : movements->find(skarty::CZAK_A, parent))
      if (!row[*skarty::slots[slot].share].is_zero()) add_job_id(ids, row[skarty::ajobs_id]);
  // These three tables are read through the shared stock_order_line fields and by this order's own
  // number, not the parent's. One that is not open or lacks the CZAK tag is skipped, as find needs
  // that tag.
  for (const TableDef* lines : {&skrezer::table, &skobjed::table, &skkobjed::table})
    if (Table* table = open_alias(order.context, lines->name); table && table->has_tag(stock_order_line::CZAK.name))
      for (const Row& row : table->find(stock_order_line::CZAK, order.s.order.czak))
        add_job_id(ids, row[stock_order_line::ajobs_id]);
  return ids;
}

// Keeps the first row for each job id, so the order in which the caller passes rows decides which
// duplicate stays.
void add_job(JobOrder& order, const Row& row) {
  std::vector<Record>& jobs = order.s.order.oJobs;
  const Int id = row[zak_jobs::ajobs_id];
  if (std::none_of(jobs.begin(), jobs.end(), [&](const Record& j) { return j[zak_jobs::ajobs_id] == id; }))
    jobs.emplace_back(row);
}

}  // namespace

void napln_joby(JobOrder& order) {
  Table* jobs = open_alias(order.context, zak_jobs::table.name);
  // Returning here leaves oJobs as it was; the list is emptied only once the jobs are switched on
  // and their table is open.
  if ((general_flag(order.context, zakazky::z_flags1) & jobs_on) == 0 || jobs == nullptr) return;
  order.s.order.oJobs.clear();
  try {
    // Rows are gathered apart from oJobs, so an Error while reading the tables leaves the order
    // with an empty list, not a partial one.
    std::vector<Row> rows;
    if (!text::trim(order.s.order.header.related[related_slot::r].zak_souvis).empty()) {
      if (const int slot = slot_of(text::trim(order.s.order.header.zak_typ_v_rodici)); slot > 0)
        for (Int id : jobs_of_derived_order(order, slot))
          if (std::optional<Row> job = jobs->first(zak_jobs::AJOBS_ID, id)) rows.push_back(*job);
    }
    // The order's own jobs may repeat ones already fetched through the parent's lines; add_job
    // drops the repeats below.
    for (const Row& row : jobs->find(zak_jobs::CZAK, order.s.order.czak)) rows.push_back(row);
    // Stability keeps referenced jobs ahead of own ones with an equal cis_job: referenced 2, own 1
    // and own 2 become own 1, referenced 2, own 2.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a[zak_jobs::cis_job] < b[zak_jobs::cis_job]; });
    for (const Row& row : rows) add_job(order, row);
  } catch (const Error& e) {
    handle_quietly(order.context.goEr, "cuszakazka", e, order.context.data_session_id);
  }
}

// Sets the contract price but never clears it: with no row, or a zero price, the totals stay
// untouched. naplneni calls this after load_header has set lDjmAutomaticky, because a contract
// price then switches that flag off.
void smluvni_cena_zakazky(JobOrder& order) {
  Table* prices = open_alias(order.context, zak_smlc::table.name);
  if (prices == nullptr) return;
  // Only the row with 0 as the second key part is looked up; the order's other rows in this table
  // have no effect here.
  const std::optional<Row> head = prices->first(zak_smlc::CZAK_RADEK, order.s.order.czak, Int{0});
  if (!head || (*head)[zak_smlc::zm_cena].is_zero()) return;
  order.s.order.totals.lSmluvniCena = true;
  order.s.order.totals.ySmluvniCena = (*head)[zak_smlc::zm_cena];
}

}  // namespace dilna
