// The item lines of an invoice before anything is written: each line's cells checked and the
// missing ones given their defaults, then every line that carries money added to the sums of
// its VAT class; the class sums split into base and VAT by the VAT mode, the effective rate of
// each class settled, and the applied deposits totalled.
#include <fmt/format.h>

#include <algorithm>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/vat_classes.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/line_codes.h"
#include "accounting/writers/missing_values.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

bool rate_listed(InvoiceWrite& write, const Decimal& rate) {
  const ListRows list = write.code_list(code_list::vat_rates);
  InvoiceWrite::ListedRates& kept = write.listed_rates;
  if (kept.list != list) kept = {list, vat_rates_of(*list)};
  return std::any_of(kept.rates.begin(), kept.rates.end(), [&](const Decimal& listed) { return listed == rate; });
}

bool centre_listed(InvoiceWrite& write, std::string_view centre, bool by_prefix) {
  for (const Row& row : *write.code_list(code_list::cost_centres)) {
    const Text code = text::trim(row[ci_polo::cislo_po]);
    if (by_prefix ? text::starts_with(code, text::trim(centre)) : code == text::trim(centre)) return true;
  }
  return false;
}

// A plant is known when a list-1 code begins with it, so an empty plant passes whenever the list
// has a row.
bool plant_listed(InvoiceWrite& write, std::string_view plant) {
  for (const Row& row : *write.code_list(code_list::plants))
    if (text::starts_with(text::trim(row[ci_polo::cislo_po]), text::trim(plant))) return true;
  return false;
}

// The VAT class of a line's rate. The second reduced class exists only when the host has a
// fifth rate above 0 that is neither the basic nor the reduced rate; otherwise a fifth rate of
// 21 or 12 would pull ordinary lines into it.
VatClass class_of(const WriterDifferences& differs, const std::array<Decimal, 6>& host, const Decimal& r) {
  if (r.is_zero()) return VatClass::zero;
  const bool second = differs.second_reduced_class && host[5] > Decimal(0) && host[5] != host[1] && host[5] != host[2];
  if (second && r == host[5]) return VatClass::second_reduced;
  if ((r == host[2] || (r > Decimal(0) && r <= Decimal(16))) && host[2] != host[1]) return VatClass::reduced;
  if (r == host[1] || (r >= Decimal(differs.basic_band_from) && r <= Decimal(differs.basic_band_to)))
    return VatClass::basic;
  return VatClass::none;
}

// What the walk shares.
struct LineWalk {
  InvoiceWrite& write;
  bool strict;
  bool cost_rows;  // uc_nast.vy_naklad

  bool refuse_row(Int code, std::string_view a, Int row, std::string_view b) {
    return refuse(write, code, write.text(a) + std::to_string(row) + write.text(b), row);
  }
};

// The cells of one line; false when the line was refused.
bool check_cells(LineWalk& w, InvoiceLine& line, Int n) {
  if (!line.kind) return w.refuse_row(line_code::no_kind, "NUV56", n, "NUV57");
  if (!line.kind->known()) return w.refuse_row(line_code::unknown_kind, "NUV56", n, "NUV58");
  const LineKind kind = *line.kind->known();
  if (!line.posting_rule) line.posting_rule = Text{};
  if (!line.name) line.name = Text{};
  if (!line.unit) line.unit = Text{};
  const bool item = kind == LineKind::item;
  // Deposit lines carry money as items do; a missing quantity, amount or rate cannot be guessed.
  const bool deposit = kind == LineKind::deposit_application || kind == LineKind::advance_payment;
  if (item || deposit) {
    if (!line.quantity) {
      if (w.strict || deposit) return w.refuse_row(line_code::no_quantity, "NUV56", n, "NUV59");
      line.quantity = Decimal(1);
    } else if (item && line.quantity->is_zero()) {
      if (w.strict) return w.refuse_row(line_code::zero_quantity, "NUV56", n, "NUV60");
      line.quantity = Decimal(1);
    }
    if (!line.unit_price) return w.refuse_row(line_code::no_unit_price, "NUV56", n, "NUV61");
    if (!line.vat_rate) return w.refuse_row(line_code::no_vat_rate, "NUV56", n, "NUV62");
  }
  if (item && w.strict && !line.vat_rate->is_zero() && !rate_listed(w.write, *line.vat_rate))
    return w.refuse_row(line_code::rate_not_listed, "NUV56", n, "NUV63");
  const WriterDifferences& differs = w.write.differs;
  if (differs.plants_listed && w.strict && line.plant && !plant_listed(w.write, *line.plant))
    return w.refuse_row(line_code::plant_not_listed, "NUV56", n, "NUV64");
  if (!line.plant) line.plant = Text{};
  if (!line.cost_centre) line.cost_centre = Text{};
  if (w.strict && !text::trim(*line.cost_centre).empty() &&
      !centre_listed(w.write, *line.cost_centre, differs.centre_by_prefix))
    return w.refuse_row(line_code::centre_not_listed, "NUV56", n, "NUV65");
  if (!line.job_order) line.job_order = Text{};
  if (!line.costing_order) line.costing_order = Text{};
  const bool own_item = item && !w.write.in()._interni;
  if (own_item) {
    const bool operation_given = line.kind_code.has_value();
    if (!operation_given) {
      if (w.strict) return w.refuse_row(line_code::no_item_kind, "NUV56", n, "NUV66");
      line.kind_code = item_kind::labour;
    }
    const bool stock_costed =
        operation_given && *line.kind_code == item_kind::stock_material && w.cost_rows && w.strict;
    if (stock_costed && !line.purchase_price) return w.refuse_row(line_code::no_purchase_price, "NUV68", n, "NUV69");
    if (stock_costed && !line.issue_slip) return w.refuse_row(line_code::no_issue_slip, "NUV68", n, "NUV70");
    if (!line.mechanic) {
      if (*line.kind_code == item_kind::labour && w.strict)
        return w.refuse_row(line_code::no_mechanic, "NUV56", n, "NUV71");
      line.mechanic = 0;
    }
  }
  if (item && w.strict && !rate_listed(w.write, *line.vat_rate)) {
    // The internal document's box words the missing zero rate in its own way.
    InvoiceWrite& write = w.write;
    const std::string row = std::to_string(n);
    return refuse_showing(write, line_code::zero_rate_not_listed, write.text("NUV56") + row + write.text("NUV73"),
                          write.text("NUV56") + row + write.text("NUV72"), n);
  }
  return true;
}

// Whether an applied deposit line finds its deposit's unapplied register row with enough left.
// The invoice compares absolute amounts; the internal document wants at least the line's
// amount negated, so that a deduction of 1000 needs 1000 left.
bool deposit_available(InvoiceWrite& write, const InvoiceLine& line) {
  const Text subsystem = text::trim(line.unit.value_or(Text{}));
  const Decimal amount = or_zero(line.unit_price);
  const bool signed_amount = write.differs.deposit_by_signed_amount;
  for (const Row& row : write.table(fi_zaloh::table.name).find(fi_zaloh::ID_ZAL, line.mechanic.value_or(0))) {
    const Decimal left = row[fi_zaloh::castka];
    const bool enough = signed_amount ? left >= -amount : left.abs() >= amount.abs();
    if (text::starts_with(text::trim(row[fi_zaloh::subsystem_zal]), subsystem) && row[fi_zaloh::zapocteno].is_zero() &&
        enough)
      return true;
  }
  return false;
}

// The amount a line adds: its unit price times its quantity, or its price once where the row
// writer takes the price as the line's total.
Decimal line_amount(const InvoiceLine& line, Int vat_mode) {
  const Decimal q = or_zero(line.quantity), p = or_zero(line.unit_price);
  return price_is_line_total(line, vat_mode) ? p : q * p;
}

// The effective-rate pair of a class: the first follows every line, the second items and deposit rows.
struct RatePair {
  Decimal& all;
  Decimal& items;
};

// Adds a line to the sums of its class; false when the line was refused.
bool add_to_sums(LineWalk& w, const InvoiceLine& line, Int n) {
  InvoiceWrite& write = w.write;
  VatWorkingValues& s = write.sums;
  InvoiceInputs& in = write.in();
  const Decimal r = or_zero(line.vat_rate);
  const Decimal a = line_amount(line, in._druh_vyp_dph.value_or(0));
  const bool applied_line = *line.kind == LineKind::deposit_application;
  const bool free_vat = in._druh_vyp_dph.value_or(0) == -2;
  const WriterDifferences& differs = write.differs;
  const bool deposit_vat_given = differs.stated_deposit_vat && in._zaok_zalohy.value_or(0) == 1;
  // Under free VAT every item or deposit row with a rate states its VAT; a missing one is not 0.
  if (free_vat && !applied_line && !r.is_zero() && !line.vat_amount)
    return refuse(write, line_code::no_stated_vat,
                  "U faktury s volným DPH [-2] není vyplněna částka DPH u položky na řádku " + std::to_string(n), n);
  const VatClass c = class_of(differs, write.context.goTC.ats_dph, r);
  if (c == VatClass::none) return true;
  if (c == VatClass::zero) {
    s.nZak_0 += a.money();
    if (applied_line && deposit_available(write, line)) {
      s.Cast_uplat_zalohy += a;
      if (write.foreign) s.Cast_uplat_zal_cm += or_zero(line.currency_amount);
    }
    return true;
  }
  VatClassSums& sums = c == VatClass::basic ? s.basic : c == VatClass::reduced ? s.reduced : s.second_reduced;
  RatePair rates = c == VatClass::basic     ? RatePair{in._skutprocdph, in._skutprocphf}
                   : c == VatClass::reduced ? RatePair{in._skutprocsndph, in._skutprocsnphf}
                                            : RatePair{in._skutprocvsdph, in._skutprocvsphf};
  // The basic class adds rounded amounts, the others re-round the running sum.
  auto add_base = [&](Decimal& sum) { sum = c == VatClass::basic ? sum + a.money() : (sum + a).money(); };
  rates.all = r;
  if (!applied_line) {
    rates.items = r;
    add_base(sums.nZak);
    if (free_vat) sums.nDPH += or_zero(line.vat_amount);
    return true;
  }
  const bool applied = deposit_available(write, line) || (differs.correction_deposits && write.args.oprava &&
                                                          deposit_vat_given && line.vat_amount.has_value());
  if (applied) {
    sums.nZakz = (sums.nZakz + a).money();
    if (deposit_vat_given && !or_zero(line.vat_amount).is_zero()) sums.nDPHz += *line.vat_amount;
    if (write.foreign) s.Cast_uplat_zal_cm += or_zero(line.currency_amount);
    return true;
  }
  add_base(sums.nZak);
  if (differs.unfound_deposit_vat && c == VatClass::basic && free_vat && !or_zero(line.vat_amount).is_zero())
    sums.nDPH += *line.vat_amount;
  return true;
}

// The internal document's ledger lines take the first job order that a line names.
void note_first_costing_order(InvoiceWrite& write, const InvoiceLine& line) {
  if (write.internal == nullptr || !write.internal->xobecnykalkul.empty()) return;
  write.internal->xobecnykalkul = text::trim(line.costing_order.value_or(Text{}));
}

// After the walk both rates of a pair hold the rate of the class's last item or deposit row,
// else of its last applied deposit, else the host's rate.
void settle_pair(Decimal& all, Decimal& items) {
  if (!items.is_zero() && items != all) all = items;
  if (items.is_zero()) items = all;
}

// The class sums split into base and VAT by the document's VAT mode.
void split_class(InvoiceWrite& write, VatClassSums& sums, const Decimal& rate) {
  const InvoiceInputs& in = write.in();
  const Int mode = in._druh_vyp_dph.value_or(0);
  if (mode == -2) return;
  const int method = calculator_mode(mode);
  // The internal document rounds as the host does, except in the two coefficient modes.
  const bool host_rounding = write.differs.host_vat_rounding && mode != 5 && mode != 6;
  const TechnicalContext& tc = write.context.goTC;
  // Inputs the internal document never defaults take the host's rounding, as the invoice's do.
  const Int rounding = host_rounding ? tc.idph_zaok : in._zp_zaok_dph.value_or(tc.idph_zaok);
  const Int decimals = host_rounding ? tc.idph_desm : in._zaok_dph.value_or(tc.idph_desm);
  auto V = [&](const Decimal& x) { return write.invoice.common.oDPH.dph(x, rate, method, rounding, decimals).money(); };
  const bool gross = mode != 0;
  if (mode == 0 || mode == 1 || !sums.nZak.is_zero()) {
    sums.nDPH = V(sums.nZak);
    if (gross) sums.nZak = (sums.nZak - sums.nDPH).money();
  }
  if (!sums.nZakz.is_zero()) {
    if (in._zaok_zalohy.value_or(0) < 1 || sums.nDPHz.is_zero()) sums.nDPHz = V(sums.nZakz);
    if (gross) sums.nZakz = (sums.nZakz - sums.nDPHz).money();
  }
}

}  // namespace

bool price_is_line_total(const InvoiceLine& line, Int vat_mode) {
  const Decimal q = or_zero(line.quantity);
  const bool net_or_through_base = vat_mode == 0 || vat_mode == 1 || vat_mode == -2;
  return line.kind == LineKind::item && net_or_through_base &&
         line.price_flag.value_or(0) == price_flag::unit_price_is_total && q != Decimal(0) && q != Decimal(1);
}

bool check_lines(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  const auto& host = write.context.goTC.ats_dph;
  write.sums = {};
  in._skutprocdph = host[1];
  in._skutprocsndph = host[2];
  in._skutprocvsdph = host[5];
  in._skutprocphf = in._skutprocsnphf = in._skutprocvsphf = Decimal{};
  const Row& settings = write.settings();
  LineWalk walk{.write = write, .strict = write.invoice.common.kontrol, .cost_rows = settings[uc_nast::vy_naklad]};
  std::vector<InvoiceLine>& lines = write.invoice._polozky;
  if (lines.empty() || lines.front().ends_lines()) return refuse(write, line_code::no_lines, write.text("NUV55"), -1);
  for (std::size_t i = 0; i < lines.size() && !lines[i].ends_lines(); ++i) {
    const Int n = static_cast<Int>(i) + 1;
    write.sums.nRadek = n;
    if (!check_cells(walk, lines[i], n)) return false;
    note_first_costing_order(write, lines[i]);
    if (*lines[i].kind != LineKind::text && !add_to_sums(walk, lines[i], n)) return false;
  }
  settle_pair(in._skutprocdph, in._skutprocphf);
  settle_pair(in._skutprocsndph, in._skutprocsnphf);
  settle_pair(in._skutprocvsdph, in._skutprocvsphf);
  VatWorkingValues& s = write.sums;
  split_class(write, s.basic, in._skutprocdph);
  split_class(write, s.reduced, in._skutprocsndph);
  split_class(write, s.second_reduced, in._skutprocvsdph);
  if (write.differs.applied_total)
    for (const VatClassSums* c : {&s.basic, &s.reduced, &s.second_reduced}) s.Cast_uplat_zalohy += c->nZakz + c->nDPHz;
  else
    s.Cast_uplat_zalohy = s.Cast_uplat_zal_cm = Decimal{};
  return true;
}

}  // namespace dilna
