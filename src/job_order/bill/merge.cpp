// Merging equal labour positions into one bill line: equal in every billing respect, of the
// same origin, with their quantities and prices summed; the rest from the first row.
#include <algorithm>
#include <map>
#include <vector>

#include "job_order/bill/bill_common.h"
#include "job_order/bill/labour.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

namespace a = aopozice;

constexpr char separator = '\x1f';

// The merged lines live in a work cursor of the position layout while the merge runs.
constexpr std::string_view merged_lines = "c_pom_pozice";

// The key of a line: everything that must be equal for two positions to merge. The VAT type
// is part of it, so that a line never shows another position's rate; a type outside 1 to 5
// counts as 1.
std::string merge_key(const Row& row, int slot) {
  const LabourSlotFields& f = labour_slot(slot);
  const Int type = row[a::typdph] < 1 || row[a::typdph] > 5 ? 1 : row[a::typdph];
  std::string key;
  auto add = [&](const std::string& part) {
    key += part;
    key += separator;
  };
  add(text::rtrim(row[a::czak]));
  add(text::rtrim(row[a::bpol]));
  add(row[a::bnh].to_string());
  add(std::to_string(row[a::bkods]));
  add(row[*f.rate].to_string());
  add(row[a::bdph].to_string());
  add(text::upper(text::rtrim(row[a::bmj])));
  add(text::upper(text::rtrim(row[a::btext1])));
  for (int share = 0; share <= 6; ++share) add(row[*labour_slot(share).share].to_string());
  add(row[*f.discount].to_string());
  add(std::to_string(row[a::skupina]));
  add(text::rtrim(row[a::paket]));
  add(std::to_string(row[a::ajobs_id]));
  add(std::to_string(type));
  return key;
}

struct MergedLine {
  Row first;
  Decimal bvyx, base_price, final_price, bskut, bskutm, bmcn;
  bool parent = false;
};

// Groups the rows of one origin in the order of their first row.
void group_rows(const Table& positions, const Text& czak, int slot, bool parent, std::vector<MergedLine>& lines) {
  std::map<std::string, std::size_t> index;
  const LabourSlotFields& f = labour_slot(slot);
  for (const Row& row : positions.all()) {
    if (text::rtrim(row[a::czak]) != text::rtrim(czak) || row[a::id1] != 0) continue;
    const auto [it, added] = index.try_emplace(merge_key(row, slot), lines.size());
    if (added) lines.push_back(MergedLine{row, {}, {}, {}, {}, {}, {}, parent});
    MergedLine& line = lines[it->second];
    line.bvyx += row[a::bvyx];
    line.base_price += row[*f.base_price];
    line.final_price += row[*f.final_price];
    line.bskut += row[a::bskut];
    line.bskutm += row[a::bskutm];
    line.bmcn += row[a::bmcn];
  }
}

}  // namespace

void sloucit_pozice(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  std::vector<MergedLine> lines;
  group_rows(*run.positions, run.tcCzak, 0, false, lines);
  if (!text::trim(run.tcCzakR).empty() && run.slot != 0) group_rows(*run.positions, run.tcCzakR, run.slot, true, lines);

  const bool own_only = text::trim(run.tcCzakR).empty() || s.order.header.zak_typ == 7;
  const bool by_group = own_only && run.settings.z_sortskup == 1;
  if (run.sort_items) {
    std::stable_sort(lines.begin(), lines.end(), [&](const MergedLine& x, const MergedLine& y) {
      if (by_group && x.first[a::skupina] != y.first[a::skupina]) return x.first[a::skupina] < y.first[a::skupina];
      return x.first[a::bpol] < y.first[a::bpol];
    });
  } else if (by_group) {
    std::stable_sort(lines.begin(), lines.end(), [](const MergedLine& x, const MergedLine& y) {
      return x.first[a::skupina] < y.first[a::skupina];
    });
  }

  // The merged lines as rows of their own: the first row with the sums in place.
  DataSession& session = *order.context.data;
  Table& merged = session.create_cursor(merged_lines, c_aopozice::table);
  run.lnPozice = 1;
  for (const MergedLine& line : lines) {
    const LabourSlotFields& f = labour_slot(line.parent ? run.slot : 0);
    Row row = merged.append(line.first);
    merged.set(row, a::bvyx, line.bvyx);
    merged.set(row, *f.base_price, line.base_price);
    merged.set(row, *f.final_price, line.final_price);
    merged.set(row, a::bskut, line.bskut);
    merged.set(row, a::bskutm, line.bskutm);
    merged.set(row, a::bmcn, line.bmcn);

    if (row[a::bkods] == work_kind::small_material_surcharge) {
      OrderHeader& h = s.order.header;
      h.zak_typdph_djm = static_cast<int>(row[a::typdph]);
      if (h.zak_typdph_djm == 0) h.zak_typdph_djm = 1;
      if (h.zak_danova == 0)
        h.zak_typdph_djm = 4;
      else if (s.prepared.zak_vyvoz > 0)
        h.zak_typdph_djm = 3;
      if (!s.order.work.lDjmAutomaticky && run.settings.z_djmvypis < 2 && run.bill != nullptr)
        write_manual_surcharge(order, run, row, urci_sazbu_dph(s, h.zak_typdph_djm), row[a::bscnc]);
      continue;
    }
    if (run.bill == nullptr) continue;
    const PositionValues v = position_values(row, run);
    if (v.share.is_zero() && run.settings.z_tnulkul == 0) continue;
    if (v.final_price.is_zero() && run.settings.z_tnulkonc > 0) continue;
    if (!text::trim(row[a::paket]).empty() && run.settings.flag(bill_flag::package_section)) {
      write_package_position(order, run, row, v);
      continue;
    }
    write_labour_headings(order.context, run);
    write_position_line(order, run, row, v, true);
  }
  session.close(merged_lines);
}

}  // namespace dilna
