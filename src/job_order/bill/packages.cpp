// The package section: one priced line per package, then its labour items, then its other items.
#include "job_order/bill/packages.h"

#include <algorithm>

#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/table.h"

namespace dilna {

namespace {

namespace b = rekapitu;

// The package's name: the host's default, else the package list's note or name, else, when
// the list lacks the code, the order's own package record.
Text package_name(const JobOrder& order, const Text& code) {
  const Context& context = order.context;
  Text name = host_text(context, "QOR30724") + " " + code;
  Table* list = open_alias(context, cp_sezn_rek::table.name);
  if (list == nullptr) return name;
  if (const std::optional<Row> entry = list->first(cp_sezn_rek::PS_KOD, code)) {
    const Text note = text::rtrim((*entry)[cp_sezn_rek::ps_pozn]);
    return note.empty() ? text::rtrim((*entry)[cp_sezn_rek::ps_popis]) : note;
  }
  // A closed table of the orders' packages names nothing: its last row belongs to no one.
  Table* own = open_alias(context, zak_pakety::table.name);
  if (own == nullptr) return name;
  if (const std::optional<Row> entry = own->first(zak_pakety::CZAKKOD, order.s.order.czak, code))
    return text::rtrim((*entry)[zak_pakety::ps_popis]);
  return name;
}

struct Package {
  Text code;
  Decimal ccena, cenavcdph;
  Int job = 0;  // the largest job among its items
  std::vector<Row> labour, others;
};

Package gather(const Table& items, const Text& code) {
  Package p{.code = code};
  for (const Row& row : items.all()) {
    if (row[b::paket] != code) continue;
    p.ccena += row[b::ccena];
    p.cenavcdph += row[b::cenavcdph];
    p.job = std::max(p.job, row[b::ajobs_id]);
    (row[b::nadpis] == bill_section::labour ? p.labour : p.others).push_back(row);
  }
  return p;
}

void write_package(Table& bill, const Package& p, const Text& name) {
  auto marked = [&](Int nadpis) {
    Row row = add_bill_row(bill, bill_section::packages, nadpis);
    bill.set(row, b::paket, p.code);
    bill.set(row, b::ajobs_id, p.job);
    return row;
  };
  marked(bill_row::package_opening);
  Row line = marked(bill_row::package_line);
  bill.set(line, b::bpol, p.code);
  bill.set(line, b::ctext, name);
  bill.set(line, b::ccena, p.ccena);
  bill.set(line, b::cenavcdph, p.cenavcdph);
  marked(bill_row::after_package_line);
  for (const Row& item : p.labour) bill.append(item);
  for (const Row& item : p.others) bill.append(item);
}

}  // namespace

std::vector<Text> package_codes(const Table& packages) {
  std::vector<Text> codes;
  for (const Row& row : packages.all()) codes.push_back(row[b::paket]);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

void rekapitu_pakety(JobOrder& order, BillRun& run) {
  if (run.packages == nullptr || run.bill == nullptr) return;
  const std::vector<Text> codes = package_codes(*run.packages);
  if (codes.empty()) return;
  Table& bill = *run.bill;
  add_bill_row(bill, bill_section::packages, bill_row::text);
  add_bill_row(bill, bill_section::packages, bill_row::heading);
  for (const Text& code : codes) write_package(bill, gather(*run.packages, code), package_name(order, code));
}

}  // namespace dilna
