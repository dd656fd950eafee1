/*
 * Recomputes the VAT of the basic and the reduced class and refuses the document at the first
 * class whose stated VAT is too far off. The two `kontrol_dph` overloads turn their inputs and the
 * host's settings into a `CheckCopy`, and `check_classes` does the rest for both. It chooses a
 * case from the VAT mode and the rounding, then for each class takes the expected VAT and the
 * tolerance and compares. On a refusal it picks the code and text, shows a box for an invoice
 * outside silent mode, and records the result.
 */
#include "accounting/foundation/vat_check.h"

#include <string>

#include "host/context.h"

namespace dilna {

// Modes without a case of their own, 0 among them, compute the VAT from the net amount.
int calculator_mode(Int druh_vyp_dph) {
  switch (druh_vyp_dph) {
    case -1:
      return vat_method::coefficient;
    case 1:
      return vat_method::through_base;
    case 5:
      return vat_method::czech_coefficient;
    case 6:
      return vat_method::slovak_coefficient;
    default:
      return vat_method::from_net;
  }
}

namespace {

enum class VatClass { basic, reduced };

// How the expected VAT is worked out: the cases in the order they are tried.
enum class CheckCase {
  coefficient,   // VAT modes -1, 5 and 6: the VAT inside an amount with VAT
  through_base,  // VAT mode 1: the rows' VAT as the writer computed it
  rounding,      // any other mode, by the rounding method 1 to 4
};

// The mode is tested before the rounding, so a rounding outside 1 to 4 matters only to the
// remaining modes: mode 5 with rounding 0 is still checked, mode 0 with rounding 0 is not.
std::optional<CheckCase> case_of(Int mode, int rounding) {
  if (mode == -1 || mode == 5 || mode == 6) return CheckCase::coefficient;
  if (mode == 1) return CheckCase::through_base;
  if (rounding >= vat_rounding::up && rounding <= vat_rounding::arithmetic) return CheckCase::rounding;
  return std::nullopt;  // the class is not checked
}

// One class as the check sees it.
struct ClassCheck {
  VatClass vat_class;
  Decimal stated;  // S
  Decimal rate;    // r
  // Refers to the caller's sums, so a ClassCheck must not outlive them.
  const VatClassSums& sums;
};

// What the two copies do differently.
struct CheckCopy {
  bool invoice;
  int rounding;                // m
  int decimals;                // d
  bool deposit_vat_as_stated;  // `_zaok_zalohy` is 1
};

struct Expected {
  Decimal vat;
  Decimal box_vat;  // what the invoice's box shows as computed: V(Z + Zz + Dz + D)
};

// `nZak` and `nDPH` are the base and VAT of the ordinary rows, `nZakz` and `nDPHz` those of the
// deposit rows. The copy decides whether deposit VAT is recomputed together with the rest, added
// as it stands, or left out.
Expected expected_vat(const cdph& calculator, const CheckCopy& copy, CheckCase c, Int mode, const ClassCheck& k) {
  const VatClassSums& s = k.sums;
  auto V = [&](const Decimal& amount, int method) {
    return calculator.dph(amount, k.rate, method, copy.rounding, copy.decimals);
  };
  const int tcal = calculator_mode(mode);
  // Computed over all rows even when the tested value is not. It stays zero in the other cases,
  // where the box does not show it.
  const Decimal box = c == CheckCase::coefficient ? V(s.nZak + s.nZakz + s.nDPHz + s.nDPH, tcal) : Decimal();
  // Never true for the cash document, whichever way its deposit flag is set.
  const bool joint = copy.invoice && !copy.deposit_vat_as_stated;  // one computation over ordinary and deposit rows
  switch (c) {
    case CheckCase::coefficient:
      // The coefficient takes the VAT out of an amount that includes it, so base and VAT go in
      // together. Without the joint computation only the ordinary rows are recomputed, and the
      // deposit VAT is added unrounded.
      return {joint ? box : V(s.nZak + s.nDPH, tcal) + s.nDPHz, box};
    case CheckCase::through_base:
      // Nothing is recomputed here. With `nDPH` 210 and `nDPHz` -42 the invoice expects 168, and
      // so does a cash document with the deposit flag; a cash document without it expects 210.
      return {copy.invoice || copy.deposit_vat_as_stated ? s.nDPH + s.nDPHz : s.nDPH, box};
    case CheckCase::rounding:
      // Only bases go in here, because the VAT is computed on top of them.
      return {joint ? V(s.nZak + s.nZakz, tcal) : V(s.nZak, tcal) + s.nDPHz, box};
  }
  return {};
}

// The order of the tests matters: the invoice is always narrow, and the deposit flag makes a cash
// document wide before class or rounding is looked at. Without the flag the basic class goes by
// the rounding alone and the reduced class by the case alone. Under rounding down in mode 0, basic
// therefore gets 1.5 and reduced 0.5.
Decimal tolerance(const CheckCopy& copy, CheckCase c, VatClass vat_class) {
  const Decimal narrow = Decimal::from_text("0.5");
  const Decimal wide = Decimal::from_text("1.5");
  if (copy.invoice) return narrow;
  if (copy.deposit_vat_as_stated) return wide;
  if (vat_class == VatClass::basic) return copy.rounding == vat_rounding::down ? wide : narrow;
  return c == CheckCase::coefficient ? wide : narrow;
}

struct Refusal {
  Int code;
  std::string text;
};

// The code of a class's refused VAT by the rounding it was recomputed under.
Int rounding_code(bool basic, int rounding) {
  using namespace vat_check_code;
  switch (rounding) {
    case vat_rounding::up:
      return basic ? basic_rounded_up : reduced_rounded_up;
    case vat_rounding::none:
      return basic ? basic_not_rounded : reduced_not_rounded;
    case vat_rounding::down:
      return basic ? basic_rounded_down : reduced_rounded_down;
    default:
      return basic ? basic_rounded_arithmetically : reduced_rounded_arithmetically;
  }
}

// The codes and texts of the invoice, and of the cash document whose deposit VAT is taken as stated.
Refusal keyed_refusal(const Texts& texts, CheckCase c, int rounding, VatClass k, const std::string& d) {
  const bool basic = k == VatClass::basic;
  if (c == CheckCase::coefficient)
    return {vat_check_code::basic_not_rounded, basic ? "Nesouhlasí celková částka DPH -základní koeficientem."
                                                     : "Nesouhlasí celková částka DPH -snížená koeficientem."};
  // As with the coefficient, both classes share one code here, so only the text tells which class
  // was refused.
  if (c == CheckCase::through_base)
    return {vat_check_code::basic_not_rounded, basic ? "Nesouhlasí celková částka DPH -základní z celkové částky."
                                                     : "Nesouhlasí celková částka DPH -snížená z celkové částky."};
  // From here on the rounding is 1 to 4, since `case_of` lets no other value reach the rounding
  // case.
  const Int code = rounding_code(basic, rounding);
  switch (rounding) {
    case vat_rounding::up:
      return {code, basic ? texts.PS("NUV88") + d + texts.PS("NUV89") : texts.PS("NUV94") + d + texts.PS("NUV95")};
    case vat_rounding::none:
      return {code, basic ? texts.PS("NUV90") : texts.PS("NUV96")};
    case vat_rounding::down:
      return {code, basic ? texts.PS("NUV91") + d + texts.PS("NUV89") : texts.PS("NUV97") + d + texts.PS("NUV89")};
    default:
      return {code, basic ? texts.PS("NUV93") + d + texts.PS("NUV89") : texts.PS("NUV98") + d + texts.PS("NUV89")};
  }
}

// The cash document's own literal texts when the deposit VAT is computed.
Refusal cash_refusal(CheckCase c, int rounding, VatClass k, const std::string& d) {
  const bool basic = k == VatClass::basic;
  // Fixed to the rounding-up codes, whatever rounding is set: the two cases below return 73 for
  // the basic and 77 for the reduced class.
  const Int rounded_up = rounding_code(basic, vat_rounding::up);
  const std::string head =
      basic ? "Nesouhlasí celková částka DPH - zakladní." : "Nesouhlasí celková částka DPH - snížená.";
  if (c == CheckCase::coefficient)
    return {rounded_up,
            basic ? "Nesouhlasí celková částka DPH - zakladní. (-1)" : "Nesouhlasí celková částka DPH - snížená (-1)."};
  if (c == CheckCase::through_base)
    return {rounded_up,
            basic ? "Nesouhlasí celková částka DPH - zakladní (1.)" : "Nesouhlasí celková částka DPH - snžená (1)."};
  const Int code = rounding_code(basic, rounding);
  switch (rounding) {
    case vat_rounding::up:
      return {code, head + " (zaokrouhlit NAHORU na " + d + (basic ? " des. míst)." : "des. míst).")};
    case vat_rounding::none:
      return {code, head + " (NEZAOKROUHLOVAT)."};
    case vat_rounding::down:
      return {code, head + " (zaokrouhlit DOLU na " + d + " des. míst)."};
    default:
      return {code, head + " (zaokrouhlit ALGEBRAICKY na " + d + " des. míst)."};
  }
}

// The invoice's box shows the stated and the recomputed VAT of a basic coefficient refusal, and
// a longer text of a basic refusal rounded down.
std::string box_text(const Texts& texts, const Refusal& refusal, CheckCase c, int rounding, VatClass k,
                     const std::string& d, const Decimal& stated, const Decimal& computed) {
  // A reduced refusal shows the same text in the box as in the recorded result.
  if (k != VatClass::basic) return refusal.text;
  // `computed` is the VAT over all rows, so with deposit VAT taken as stated it can differ from
  // the value that the check compared.
  if (c == CheckCase::coefficient)
    return refusal.text + "Nárokováno: " + stated.to_string(2) + " Vypočteno: " + computed.to_string(2);
  if (c == CheckCase::rounding && rounding == vat_rounding::down) return texts.PS("NUV91") + d + texts.PS("NUV92");
  return refusal.text;
}

// Serves both document states, which need the same names for the members read here.
template <class State>
bool check_classes(Context& context, State& state, const CheckCopy& copy, const VatWorkingValues& sums) {
  const auto& in = state.in;
  // A missing mode counts as 0 and is checked by the rounding method.
  const Int mode = in._druh_vyp_dph.value_or(0);
  const std::optional<CheckCase> c = case_of(mode, copy.rounding);
  // A document that no case covers passes unchecked.
  if (!c) return true;
  // A missing stated VAT counts as zero, so it passes only while the expected VAT lies within the
  // tolerance of zero. Basic stands first, so its refusal is the one reported when both classes
  // are off.
  const ClassCheck classes[] = {
      {VatClass::basic, in._dph_zak_d.value_or(Decimal()), in._skutprocdph, sums.basic},
      {VatClass::reduced, in._dph_sni_d.value_or(Decimal()), in._skutprocsndph, sums.reduced},
  };
  const std::string d = std::to_string(copy.decimals);
  for (const ClassCheck& k : classes) {
    const Expected e = expected_vat(state.common.oDPH, copy, *c, mode, k);
    const Decimal t = tolerance(copy, *c, k.vat_class);
    // Both limits belong to the accepted range: with 210.00 expected and a tolerance of 0.5,
    // 209.50 and 210.50 pass and 210.51 is refused.
    if (k.stated <= e.vat + t && k.stated >= e.vat - t) continue;
    const Refusal refusal = copy.invoice || copy.deposit_vat_as_stated
                                ? keyed_refusal(context.goLn, *c, copy.rounding, k.vat_class, d)
                                : cash_refusal(*c, copy.rounding, k.vat_class, d);
    // Silent mode suppresses only the box; the refusal is recorded below either way, with its own
    // text and not the box's.
    if (copy.invoice && !state.common.tichy_chod)
      context.ui.message_box(
          {.text = box_text(context.goLn, refusal, *c, copy.rounding, k.vat_class, d, k.stated, e.box_vat),
           .style = box_style::ok | box_style::stop_icon,
           .title = context.goLn.PS("NUV2")});
    state.common.result.refuse(refusal.code, refusal.text);
    return false;
  }
  return true;
}

}  // namespace

// The document's own rounding and decimals take precedence, and the host's settings fill in what
// is missing. A missing deposit flag means that deposit VAT is recomputed.
bool kontrol_dph(Context& context, InvoiceState& invoice, const VatWorkingValues& sums) {
  const InvoiceInputs& in = invoice.in;
  const CheckCopy copy{.invoice = true,
                       .rounding = static_cast<int>(in._zp_zaok_dph.value_or(context.goTC.idph_zaok)),
                       .decimals = static_cast<int>(in._zaok_dph.value_or(context.goTC.idph_desm)),
                       .deposit_vat_as_stated = in._zaok_zalohy.value_or(0) == 1};
  return check_classes(context, invoice, copy, sums);
}

// Unlike the invoice, a cash document cannot override the rounding method, only the decimals. A
// missing deposit flag leaves the class tolerances and the cash texts in force.
bool kontrol_dph(Context& context, CashState& cash, const VatWorkingValues& sums) {
  const CashInputs& in = cash.in;
  const CheckCopy copy{.invoice = false,
                       .rounding = context.goTC.idph_zaok,
                       .decimals = static_cast<int>(in._zaok_dph.value_or(context.goTC.idph_desm)),
                       .deposit_vat_as_stated = in._zaok_zalohy.value_or(Decimal()) == Decimal(1)};
  return check_classes(context, cash, copy, sums);
}

}  // namespace dilna
