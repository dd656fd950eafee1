// The order's jobs for the host, and whether the order is billed at a contract price.
#include <algorithm>

#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_jobs.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The jobs referenced by a derived order's lines: the parent's positions and movements shared
// with its slot, and its own reservations and purchase-order items.
std::vector<Int> jobs_of_derived_order(JobOrder& order, int slot) {
  std::vector<Int> ids;
  auto add = [&](const Value& id) {
    const Int* job = id.get_if<Int>();
    if (job != nullptr && *job > 0 && std::find(ids.begin(), ids.end(), *job) == ids.end()) ids.push_back(*job);
  };
  const Text parent = order.s.order.header.related[related_slot::r].zak_souvis;
  const std::string share = "kulc" + std::to_string(slot);
  auto shared_lines = [&](std::string_view alias) {
    if (Table* lines = open_alias(order.context, alias))
      for (const Row& row : lines->find(Tag("CZAK", FieldInfo{}), parent)) {
        const Value part = row.value(share);
        if (const Decimal* amount = part.get_if<Decimal>(); amount && !amount->is_zero()) add(row.value("ajobs_id"));
      }
  };
  shared_lines("aopozice");
  shared_lines("skarty");
  for (std::string_view alias : {"skrezer", "skobjed", "skkobjed"})
    if (Table* lines = open_alias(order.context, alias); lines && lines->has_tag("CZAK"))
      for (const Row& row : lines->find(Tag("CZAK", FieldInfo{}), order.s.order.czak)) add(row.value("ajobs_id"));
  return ids;
}

int slot_at_parent(const JobOrder& order) {
  const Text slot = text::trim(order.s.order.header.zak_typ_v_rodici);
  return slot.size() == 1 && slot[0] >= '1' && slot[0] <= '6' ? slot[0] - '0' : 0;
}

void add_job(JobOrder& order, const Row& row) {
  std::vector<Record>& jobs = order.s.order.oJobs;
  const Int id = row[zak_jobs::ajobs_id];
  if (std::none_of(jobs.begin(), jobs.end(), [&](const Record& j) { return j[zak_jobs::ajobs_id] == id; }))
    jobs.emplace_back(row);
}

}  // namespace

void napln_joby(JobOrder& order) {
  Table* jobs = open_alias(order.context, zak_jobs::table.name);
  if ((general_flag(order.context, zakazky::z_flags1) & jobs_on) == 0 || jobs == nullptr) return;
  order.s.order.oJobs.clear();
  try {
    std::vector<Row> rows;
    if (!text::trim(order.s.order.header.related[related_slot::r].zak_souvis).empty()) {
      if (const int slot = slot_at_parent(order); slot > 0)
        for (Int id : jobs_of_derived_order(order, slot))
          if (std::optional<Row> job = jobs->first(zak_jobs::AJOBS_ID, id)) rows.push_back(*job);
    }
    for (const Row& row : jobs->find(zak_jobs::CZAK, order.s.order.czak)) rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a[zak_jobs::cis_job] < b[zak_jobs::cis_job]; });
    for (const Row& row : rows) add_job(order, row);
  } catch (const Error& e) {
    handle_quietly(order.context.goEr, "cuszakazka", e, order.context.data_session_id);
  }
}

void smluvni_cena_zakazky(JobOrder& order) {
  Table* prices = open_alias(order.context, zak_smlc::table.name);
  if (prices == nullptr) return;
  const std::optional<Row> head = prices->first(zak_smlc::CZAK_RADEK, order.s.order.czak, Int{0});
  if (!head || (*head)[zak_smlc::zm_cena].is_zero()) return;
  order.s.order.totals.lSmluvniCena = true;
  order.s.order.totals.ySmluvniCena = (*head)[zak_smlc::zm_cena];
}

}  // namespace dilna
