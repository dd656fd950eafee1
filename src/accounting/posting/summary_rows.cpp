#include "accounting/posting/summary_rows.h"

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
  return second_line_account(s, row) == second_line_account(s, summary);
}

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

std::vector<DocumentRow> invoice_summary_rows(const PostingSettings& s, const std::vector<DocumentRow>& rows) {
  std::vector<DocumentRow> summary;
  for (const DocumentRow& r : rows) {
    if (!summarised_kind(r)) continue;
    const KeyShape shape = shape_of(s, r);
    DocumentRow* group = nullptr;
    for (DocumentRow& g : summary)
      if (shape_of(s, g) == shape && same_key(s, shape, r, g)) {
        group = &g;
        break;
      }
    if (group != nullptr && !never_merged(r)) {
      group->cast_b_d += r.cast_b_d;
      group->cast_dph += r.cast_dph;
      group->cast_cm += r.cast_cm;
    } else {
      summary.push_back(r);
    }
  }
  append_deposits(summary, rows);
  return summary;
}

std::vector<DocumentRow> internal_summary_rows(const PostingSettings& s, const std::vector<DocumentRow>& rows) {
  std::vector<DocumentRow> summary;
  for (const DocumentRow& r : rows) {
    if (!summarised_kind(r)) continue;
    const KeyShape shape = shape_of(s, r);
    DocumentRow* group = nullptr;
    for (DocumentRow& g : summary)
      if (same_key(s, shape, r, g)) {
        group = &g;
        break;
      }
    if (group != nullptr) {
      group->cast_b_d += r.cast_b_d;
      group->cast_dph += r.cast_dph;
    } else {
      summary.push_back(r);
    }
  }
  for (DocumentRow& g : summary) {
    g.id_radek = 0;
    g.cis_radku = 0;
    g.cast_kc = Decimal();
  }
  append_deposits(summary, rows);
  return summary;
}

void name_summary_rows(std::vector<DocumentRow>& summary, Int application, const DocumentHeader& h,
                       SummaryTexts names) {
  const bool invoice = names == SummaryTexts::invoice;
  for (DocumentRow& r : summary) {
    if (r.druh_radku == row_kind::deposit) continue;
    const Int k = r.druh_rad;
    if (application == application::workshop) {
      if (is_labour_kind(k))
        r.pol_text = "Výkon";
      else if (is_material_kind(k, invoice ? 98 : 99))
        r.pol_text = "Materiál";
      else if (k == 3)
        r.pol_text = "Kooperace";
      else if (invoice && k == 4)
        r.pol_text = "Kooperace cizí";
      else if (invoice && k == 5)
        r.pol_text = "DJM";
    } else if (application == application::new_cars) {
      const bool named = r.druh_radku == row_kind::cost || (!invoice && r.druh_radku == row_kind::item);
      if (named) r.pol_text = h.vin_kod;
    }
  }
}

}  // namespace dilna
