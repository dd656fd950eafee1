/*
 * Merges a document's rows in one pass: the incoming row's application and item kind pick the key
 * shape, the first summary row with a matching key takes its amounts, and a row without a match
 * opens a new summary row. Deposit rows are copied unmerged to the end, and text rows are dropped.
 * Naming is a separate step on the finished summary, as texts take no part in the key.
 */
#include "accounting/posting/summary_rows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "accounting/foundation/settings_defaults.h"
#include "accounting/posting/posting_lines.h"
#include "base/text.h"
#include "schema/invoices.h"

namespace dilna {

namespace {

// Which fields beyond the base key a workshop row is grouped by.
enum class KeyShape { base, with_counter_account, with_item_kind };

// For workshop stock material the switch decides: on, the counter account joins the key; off, the
// item kind does.
KeyShape shape_of(const PostingSettings& s, const DocumentRow& r) {
  if (r.id_apl != application::workshop) return KeyShape::base;
  if (item_kind::subcontracting(r.druh_rad) ||
      (r.druh_rad == item_kind::stock_material && s.on(settings_switch::workshop_cost_rows)))
    return KeyShape::with_counter_account;
  if (r.druh_rad == item_kind::stock_material) return KeyShape::with_item_kind;
  return KeyShape::base;
}

// The account of a row's second line: the credit of a cost row, the debit of an internal-order
// row. Rows whose second lines go to different accounts must not merge, or the whole sum
// would land on the first row's account.
std::optional<std::string> second_line_account(const PostingSettings& s, const DocumentRow& r) {
  if (r.druh_radku == row_kind::cost) return cost_credit_account(s, r);
  if (r.druh_radku == row_kind::internal_order) return r.ucet_pom;
  return std::nullopt;
}

// The item kind is not compared here, so rows of two kinds can share a summary row; its first
// row's kind then picks the name.
bool same_base(const DocumentRow& a, const DocumentRow& b) {
  return std::tie(a.zavod, a.stredisko, a.zakazka, a.ucet_pol, a.ucet_dph, a.dph_kod, a.druh_radku, a.parov_sym,
                  a.parov_dat) == std::tie(b.zavod, b.stredisko, b.zakazka, b.ucet_pol, b.ucet_dph, b.dph_kod,
                                           b.druh_radku, b.parov_sym, b.parov_dat);
}

// Whether `row` matches `summary` on the fields of the shape given.
bool same_key(const PostingSettings& s, KeyShape shape, const DocumentRow& row, const DocumentRow& summary) {
  if (!same_base(row, summary)) return false;
  if (shape == KeyShape::with_counter_account && row.ucet_pom != summary.ucet_pom) return false;
  if (shape == KeyShape::with_item_kind && row.druh_rad != summary.druh_rad) return false;
  // Both rows have the same druh_radku by now; for kinds without a second line both sides are
  // nullopt and compare equal.
  return second_line_account(s, row) == second_line_account(s, summary);
}

// Needs testing on the incoming row only: ucet_pol is part of the key, so a matching summary row
// has the same account.
bool never_merged(const DocumentRow& r) {
  return text::starts_with(r.ucet_pol, "31") || text::starts_with(r.ucet_pol, "32");
}

bool summarised_kind(const DocumentRow& r) {
  return r.druh_radku != row_kind::text && r.druh_radku != row_kind::deposit;
}

void append_deposits(std::vector<DocumentRow>& summary, const std::vector<DocumentRow>& rows) {
  for (const DocumentRow& r : rows)
    if (r.druh_radku == row_kind::deposit) summary.push_back(r);
}

}  // namespace

std::vector<DocumentRow> summary_rows(const PostingSettings& s, const std::vector<DocumentRow>& rows,
                                      const SummaryRules& rules) {
  std::vector<DocumentRow> summary;
  for (const DocumentRow& r : rows) {
    if (!summarised_kind(r)) continue;
    const KeyShape shape = shape_of(s, r);
    auto group = std::find_if(summary.begin(), summary.end(), [&](const DocumentRow& g) {
      // Without same_key_shape the result depends on row order: a base-shaped workshop row can
      // join an earlier stock-material row with equal base fields, but stock material keyed by
      // item kind cannot join that row when it comes second.
      return (!rules.same_key_shape || shape_of(s, g) == shape) && same_key(s, shape, r, g);
    });
    if (group != summary.end() && !(rules.receivables_apart && never_merged(r))) {
      group->cast_b_d += r.cast_b_d;
      group->cast_dph += r.cast_dph;
      if (rules.sums_currency) group->cast_cm += r.cast_cm;
    } else {
      summary.push_back(r);
    }
  }
  if (rules.clears_row_identity)
    for (DocumentRow& g : summary) {
      g.id_radek = 0;
      g.cis_radku = 0;
      g.cast_kc = Decimal();
    }
  // Appended after the clearing above, so deposit rows keep their id, number and gross.
  append_deposits(summary, rows);
  return summary;
}

// A kind whose switch is off falls through to nullopt: with internal_summary, kind 5 gets no name
// because djm is false.
std::optional<std::string> workshop_group_text(Int k, const WorkshopGroupTexts& texts) {
  if (is_labour_kind(k)) return "Výkon";
  if (is_material_kind(k, texts.last_material_kind)) return "Materiál";
  if (k == 3) return texts.own_subcontracting;
  if (k == 4 && texts.outside_subcontracting) return "Kooperace cizí";
  if (k == 5 && texts.djm) return "DJM";
  if (k == 6 && texts.body_and_paint) return "Karosárna";
  if (k == 7 && texts.body_and_paint) return "Lakovna";
  return std::nullopt;
}

void name_summary_rows(std::vector<DocumentRow>& summary, Int application, const DocumentHeader& h,
                       const SummaryRules& rules) {
  for (DocumentRow& r : summary) {
    if (r.druh_radku == row_kind::deposit) continue;
    if (application == application::workshop) {
      // Without a group name the row keeps the text of its first row.
      if (auto name = workshop_group_text(r.druh_rad, rules.workshop_texts)) r.pol_text = *name;
    } else if (application == application::new_cars) {
      const bool named = r.druh_radku == row_kind::cost || (rules.vehicle_on_items && r.druh_radku == row_kind::item);
      if (named) r.pol_text = h.vin_kod;
    }
  }
}

}  // namespace dilna
