// Under strict checks the caller's stated figures are held against what the lines give: the
// total within the tolerance of its rounding kind, each class's base within 0.50, and on a tax
// document the VAT amounts through the VAT check. Nothing is written yet.
#include <string>

#include "accounting/foundation/table_session.h"
#include "accounting/foundation/vat_check.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/missing_values.h"
#include "accounting/writers/total_tolerances.h"
#include "base/text.h"
#include "host/context.h"

namespace dilna {
namespace {

// The two amounts that the invoice's refusal names after its text; the internal document's
// refusal is the text alone.
std::string amounts(const InvoiceWrite& write, const Decimal& stated, const Decimal& computed) {
  if (!write.differs.amounts_in_texts) return {};
  return "Nárokováno: " + stated.money().to_string(2) + " Vypočteno: " + computed.money().to_string(2);
}

Decimal computed_total(const VatWorkingValues& s) {
  Decimal total = s.nZak_0;
  for (const VatClassSums* c : {&s.basic, &s.reduced, &s.second_reduced})
    total += c->nZak + c->nDPH + c->nZakz + c->nDPHz;
  return total;
}

bool refuse_total(InvoiceWrite& write, const TotalRefusal& refusal, const std::string& amounts_text) {
  return refuse_showing(write, refusal.code, write.text(refusal.key) + amounts_text, write.text(refusal.box_key));
}

// A foreign total may lie below the lines' total; above it only within a share of one unit's rate.
bool check_foreign_total(InvoiceWrite& write, const Decimal& computed) {
  const InvoiceInputs& in = write.in();
  const TotalTolerance* t = total_tolerance(in._zaok);
  if (t == nullptr) return true;
  const Decimal unit_rate = or_zero(write.extra._kurz) / Decimal(write.extra._jednotka.value_or(1));
  if (computed + unit_rate * Decimal::from_text(t->foreign_share) < or_zero(in._cast_cel))
    return refuse_total(write, t->foreign, {});
  return true;
}

// A home total may lie above the lines' total; below it only by less than the tolerance.
bool check_home_total(InvoiceWrite& write, const Decimal& computed) {
  const InvoiceInputs& in = write.in();
  const TotalTolerance* t = total_tolerance(in._zaok);
  if (t == nullptr || t->home.code == 0) return true;
  const Decimal stated = or_zero(in._cast_cel);
  if (computed - stated >= Decimal::from_text(t->home_tolerance))
    return refuse_total(write, t->home, amounts(write, stated, computed));
  return true;
}

bool check_bases(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  const VatWorkingValues& s = write.sums;
  const struct {
    const std::optional<Decimal>& stated;
    Decimal computed;
    Int code;
    const char* key;
  } bases[] = {{in._dph_zak_z, s.basic.nZak + s.basic.nZakz, total_code::basic_base_differs, "NUV85"},
               {in._dph_sni_z, s.reduced.nZak + s.reduced.nZakz, total_code::reduced_base_differs, "NUV86"},
               {in._dph_bez_z, s.nZak_0, total_code::exempt_base_differs, "NUV87"}};
  for (const auto& b : bases)
    if ((or_zero(b.stated) - b.computed).abs() > Decimal::from_text("0.50"))
      return refuse(write, b.code, write.text(b.key) + amounts(write, or_zero(b.stated), b.computed));
  return true;
}

}  // namespace

bool check_stated_totals(InvoiceWrite& write) {
  if (!write.invoice.common.kontrol) return true;
  const Decimal computed = computed_total(write.sums);
  if (!(write.foreign ? check_foreign_total(write, computed) : check_home_total(write, computed))) return false;
  if (!check_bases(write)) return false;
  const InvoiceInputs& in = write.in();
  if (!write.differs.checks_vat_amounts) return true;
  if (!text::starts_with(text::trim(in._dan_udaj.value_or(Text{})), "D") || in._druh_vyp_dph.value_or(0) == -2)
    return true;
  write.result().kodchyby = result_code::ok;
  if (!kontrol_dph(write.context, write.invoice, write.sums) || write.result().kodchyby > 0)
    return konec_lokal(write.context, write.invoice, false);
  return true;
}

}  // namespace dilna
