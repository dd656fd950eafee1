// The bill by job: a working copy of the bill per job, its sections without lines of the job
// left out, its subtotals replaced by the job's own, the packages it owns and its total.
#include "job_order/bill/bill_by_job.h"

#include <algorithm>
#include <map>
#include <set>

#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/packages.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_jobs.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

namespace b = rekapitu;

constexpr std::string_view by_job_alias = "rekapitu_joby";
// Bit of the variant's vzk_flags: this kind of order is never billed by job.
constexpr Int no_bill_by_job = Int{1} << 5;
// Sections that keep their rows in a job's block only when the job has lines in them.
constexpr Int sections_with_lines[] = {bill_section::order_text, bill_section::labour,
                                       bill_section::reserved,   bill_section::ordered,
                                       bill_section::issued,     bill_section::repair_description};

bool is_line_or_text(Int nadpis) { return nadpis == bill_row::line || nadpis == bill_row::text; }

// What the bill by job reads: the finished bill, its package lines and whether the "MJ"
// positions are split off the labour subtotal.
struct ByJobSources {
  const Table& bill;
  const Table* packages;
  bool split_mj;
};

// The two ways of building the bill by job differ in where the job list comes from and in
// whether a job's block shows its own discounts.
struct ByJobRules {
  std::vector<Int> (*jobs)(const JobOrder& order, const Table& bill);
  bool own_discounts;
};

// The distinct jobs of the bill in ascending order, the unassigned lines (0) last.
std::vector<Int> jobs_of_bill(const JobOrder&, const Table& bill) {
  std::set<Int> ids;
  for (const Row& row : bill.all()) ids.insert(row[b::ajobs_id]);
  std::vector<Int> jobs;
  for (Int id : ids)
    if (id != 0) jobs.push_back(id);
  if (ids.contains(0)) jobs.push_back(0);
  return jobs;
}

// Whether the bill has a named line or text of no job in its text, labour, reservation,
// purchase-order, issued-material or repair-description section.
bool has_unassigned_lines(const Table& bill) {
  for (const Row& row : bill.all()) {
    const Int kod = row[b::kod];
    if (kod >= bill_section::order_text && kod <= bill_section::issued && row[b::ajobs_id] == 0 &&
        !text::trim(row[b::ctext]).empty())
      return true;
  }
  return false;
}

// The order's own jobs by job number, then the unassigned lines (0) when the bill has any.
std::vector<Int> jobs_of_order(const JobOrder& order, const Table& bill) {
  std::vector<Int> jobs;
  if (Table* table = open_alias(order.context, zak_jobs::table.name))
    for (const Row& row : table->find(zak_jobs::CZAK, order.s.order.czak)) jobs.push_back(row[zak_jobs::ajobs_id]);
  if (has_unassigned_lines(bill)) jobs.push_back(0);
  return jobs;
}

constexpr ByJobRules by_bill_jobs{jobs_of_bill, true};
constexpr ByJobRules by_order_jobs{jobs_of_order, false};

// The rows of the bill a job's block starts from: every heading, caption and subtotal outside
// the package section, and the job's own lines and texts.
std::vector<Row> working_copy(const Table& bill, Int job) {
  std::vector<Row> rows;
  for (const Row& row : bill.all()) {
    const Int nadpis = row[b::nadpis];
    if (is_line_or_text(nadpis) ? row[b::ajobs_id] == job : row[b::kod] != bill_section::packages) rows.push_back(row);
  }
  return rows;
}

// The sections in which the job has no line: all their rows stay out of its block.
std::set<Int> sections_left_out(const std::vector<Row>& rows) {
  std::set<Int> out(std::begin(sections_with_lines), std::end(sections_with_lines));
  for (const Row& row : rows)
    if (row[b::nadpis] == bill_row::line) out.erase(row[b::kod]);
  return out;
}

// The smallest job among each package's items: the block the package is printed in.
std::map<Text, Int> package_blocks(const Table* packages) {
  std::map<Text, Int> blocks;
  if (packages == nullptr) return blocks;
  for (const Row& row : packages->all()) {
    auto [it, added] = blocks.try_emplace(row[b::paket], row[b::ajobs_id]);
    if (!added) it->second = std::min(it->second, row[b::ajobs_id]);
  }
  return blocks;
}

struct Title {
  bool found = false;
  Text text;
};

Title job_title(const JobOrder& order, Int job) {
  if (job == 0) return {true, host_text(order.context, "QOR30725")};
  if (Table* jobs = open_alias(order.context, zak_jobs::table.name))
    if (const std::optional<Row> row = jobs->first(zak_jobs::AJOBS_ID, job)) return {true, (*row)[zak_jobs::nadpis]};
  return {};
}

Row add_block_row(Table& block, const Row& values) {
  Row row = block.append(values);
  block.set(row, b::pres_joby, Int{1});
  return row;
}

void write_block(const JobOrder& order, const ByJobSources& sources, const ByJobRules& rules, Table& block, Int job,
                 const std::map<Text, Int>& packages) {
  const Title title = job_title(order, job);
  if (title.found) {
    Row row = add_bill_row(block, bill_section::job_heading, bill_row::heading);
    block.set(row, b::ctext, title.text);
    block.set(row, b::ajobs_id, job);
    block.set(row, b::pres_joby, Int{1});
  }
  const std::vector<Row> rows = working_copy(sources.bill, job);
  const std::set<Int> left_out = sections_left_out(rows);
  const auto values = order.s.order.oJobsVal.find(job_key(job));
  const JobValues* own = values == order.s.order.oJobsVal.end() ? nullptr : &values->second;
  for (const Row& source : rows) {
    if (left_out.contains(source[b::kod])) continue;
    Row row = add_block_row(block, source);
    block.set(row, b::ajobs_id, job);
    if (own == nullptr || (!rules.own_discounts && source[b::nadpis] != bill_row::subtotal)) continue;
    if (const std::optional<Decimal> amount = job_subtotal(*own, source[b::kod], source[b::nadpis], sources.split_mj))
      block.set(row, b::ccena, *amount);
  }
  for (const auto& [code, first_job] : packages) {
    if (first_job != job) continue;
    for (const Row& row : sources.bill.all())
      if (row[b::kod] == bill_section::packages && row[b::paket] == code) add_block_row(block, row);
  }
  Row total = add_bill_row(block, bill_section::job_total, bill_row::job_total);
  block.set(total, b::ctext, title.text);
  block.set(total, b::ccena, own == nullptr ? Decimal() : job_total(*own));
  block.set(total, b::ajobs_id, job);
  block.set(total, b::pres_joby, Int{1});
}

}  // namespace

std::optional<Decimal> job_subtotal(const JobValues& job, Int kod, Int nadpis, bool split_mj) {
  auto at = [&](Int k, Int n) { return kod == k && nadpis == n; };
  namespace s = bill_section;
  namespace r = bill_row;
  // With the "MJ" positions split off, the labour rows take the job's own split, as the whole
  // order's subtotal splits it.
  if (split_mj && kod == s::labour) {
    if (at(s::labour, r::subtotal)) return job.yCelkemPoziceTisk - job.yCenaPaketPozice - job.prac_mj;
    if (at(s::labour, r::discount_total)) return job.prac_sleva - job.prac_sleva_mj;
    if (at(s::labour, r::units_total)) return job.prac_mj;
    if (at(s::labour, r::units_discount)) return job.prac_sleva_mj;
    return std::nullopt;
  }
  if (at(s::labour, r::subtotal)) return job.yCelkemPoziceTisk - job.yCenaPaketPozice;
  if (at(s::labour, r::discount_total)) return job.prac_sleva;
  if (at(s::labour, r::units_total)) return job.prac_sleva_mj;
  if (at(s::reserved, r::subtotal)) return job.reze_posleve - job.yCenaPaketRezervace;
  if (at(s::ordered, r::subtotal)) return job.obje_posleve - job.yCenaPaketObjednavky;
  if (at(s::issued, r::subtotal)) return job.mate_posleve - job.yCenaPaketVydanyMaterial;
  if (at(s::issued, r::discount_total)) return job.mate_sleva;
  return std::nullopt;
}

Decimal job_total(const JobValues& job) {
  return job.yCelkemPoziceTisk + job.reze_posleve + job.obje_posleve + job.mate_posleve;
}

namespace {

// Drops the previous run's bill by job and builds it anew under the given rules; false, with no
// rekapitu_joby, when jobs are off, the order's variant bills without them, or no bill exists.
bool build_bill_by_job(JobOrder& order, const Table* bill, const Table* packages, bool split_mj,
                       const ByJobRules& rules) {
  DataSession* session = order.context.data;
  if (session == nullptr) return false;
  if (session->is_open(by_job_alias)) session->close(by_job_alias);
  if (order.s.switches.iJobs == 0 || (order.s.oVzk[vzk::vzk_flags] & no_bill_by_job) != 0) return false;
  if (bill == nullptr) return false;
  Table& block = session->create_cursor(by_job_alias, rekapitu::table);
  const ByJobSources sources{*bill, packages, split_mj};
  const std::map<Text, Int> package_rows = package_blocks(packages);
  for (Int job : rules.jobs(order, *bill)) write_block(order, sources, rules, block, job, package_rows);
  return true;
}

}  // namespace

bool rekapitu_tisk_joby(JobOrder& order, const BillRun& run) {
  return build_bill_by_job(order, run.bill, run.packages, run.settings.z_tisklakm == 1, by_bill_jobs);
}

bool rekapitu_tisk_joby_new(JobOrder& order) {
  DataSession* session = order.context.data;
  if (session == nullptr) return false;
  const bool split_mj = read_bill_settings(order.context).z_tisklakm == 1;
  return build_bill_by_job(order, session->find(rekapitu::table.name), session->find(rekapipa::table.name), split_mj,
                           by_order_jobs);
}

}  // namespace dilna
