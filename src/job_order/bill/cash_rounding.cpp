/*
 * Rounds a price by one of five modes and finds the mode an order goes by. An order whose stored
 * row has adatfa filled keeps the mode stored there, or one inferred from its stored final price;
 * for other orders a foreign currency or the payment form's setting decides. OrderRounding takes
 * the stored row at construction and writes the mode into zak_zaokr on each call, so the last
 * amount asked about decides what stays there. The VAT step at the end works on totals whose
 * rounding and VAT sum are already set.
 */
#include "job_order/bill/cash_rounding.h"

#include <utility>

#include "host/vat.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {

namespace {

Decimal whole_part(const Decimal& x) { return x - x.fraction(); }

// Halves: a fraction below a quarter drops, up to three quarters gives a half, above a whole.
Decimal round_to_halves(const Decimal& amount) {
  // The bounds themselves go up: 12.24 gives 12, 12.25 gives 12.5, 12.74 gives 12.5 and 12.75
  // gives 13.
  const Decimal whole = whole_part(amount);
  const Decimal f = amount.fraction().abs();
  const Decimal sign = amount.sign();
  if (f < Decimal::from_text("0.25")) return whole;
  if (f < Decimal::from_text("0.75")) return whole + sign * Decimal::from_text("0.5");
  return whole + sign;
}

// Twentieths, with the smallest amounts lifted to 0.05 so that a price is never rounded away.
Decimal round_to_twentieths(const Decimal& amount) {
  // Zero has to leave first, since it is also below 0.05 and would enter the lifting branch.
  if (amount.is_zero()) return amount;
  const Decimal sign = amount.sign();
  if (amount.abs() < Decimal::from_text("0.05")) return sign * Decimal::from_text("0.05");
  // Halves of a tenth are twentieths: 1.23 becomes 12.3, its fraction 0.3 gives 12.5, and the
  // result is 1.25; 1.22 gives 1.20 and 1.28 gives 1.30.
  const Decimal c = amount * 10;
  const Decimal k = whole_part(c);
  const Decimal m = c.fraction().abs();
  if (m < Decimal::from_text("0.25")) return k / 10;
  if (m < Decimal::from_text("0.75")) return (k + sign * Decimal::from_text("0.5")) / 10;
  return (k + sign) / 10;
}

}  // namespace

Decimal round_cash(const Decimal& amount, int mode) {
  switch (mode) {
    case rounding_mode::tenths:
      return amount.rounded(1, Rounding::half_away_from_zero);
    case rounding_mode::halves:
      return round_to_halves(amount);
    case rounding_mode::units:
      return amount.rounded(0, Rounding::half_away_from_zero);
    case rounding_mode::twentieths:
      return round_to_twentieths(amount);
    // The cents mode has no case of its own and ends here, as does a mode of 0.
    default:
      return amount.rounded(2, Rounding::half_away_from_zero);
  }
}

int inferred_mode(const Decimal& amount, const Decimal& stored_price) {
  // Turned by sign so that a positive difference means the price was rounded towards zero: 100.30
  // stored as 100 and -100.30 stored as -100 both give 0.30.
  const Decimal d = amount > 0 ? amount - stored_price : stored_price - amount;
  const Decimal tolerance = Decimal::from_text("0.05");
  // The bounds differ because tenths round halves away from zero: 99.95 can become 100.0, a
  // difference of -0.05, but 100.05 becomes 100.1 and never 100.0.
  const bool beyond_cents = d >= tolerance || d < -tolerance;
  const Decimal fraction = stored_price.fraction().abs();
  if (fraction.is_zero()) {
    // Rounding to halves moves an amount by at most a quarter, so from there on a whole price is
    // taken as rounded to units; 100.10 stored as 100 gives halves, 100.04 gives tenths.
    if (d.abs() >= Decimal::from_text("0.25")) return rounding_mode::units;
    return beyond_cents ? rounding_mode::halves : rounding_mode::tenths;
  }
  if (fraction == Decimal::from_text("0.5")) return beyond_cents ? rounding_mode::halves : rounding_mode::tenths;
  return rounding_mode::tenths;
}

namespace {

// The payment form of an order not yet invoiced: its own, the host's cursor's, or the first the
// variant offers.
Text payment_form(const JobOrder& order) {
  const Text own = text::trim(order.s.order.header.zak_formauh);
  if (!own.empty()) return own;
  // An open table answers even with a blank code; the variant is asked only when the table is not
  // open.
  if (Table* forms = open_alias(order.context, C_UHRADA::table.name))
    return text::trim(forms->current()[C_UHRADA::c_id]);
  const Record& variant = order.s.oVzk;
  if (variant[vzk::vzk_fu2] != 0) return "F";
  if (variant[vzk::vzk_fu1] != 0) return "H";
  if (variant[vzk::vzk_fu4] != 0) return "N";
  if (variant[vzk::vzk_fu3] != 0) return "K";
  return {};
}

int mode_of_form(const JobOrder& order, const Text& form) {
  if (order.s.host.lHromadnaFaktura) return rounding_mode::cents;
  const Record* settings = general_settings(order.context);
  if (settings == nullptr) return rounding_mode::cents;
  const Record& g = *settings;
  if (form == "H" || form == "D") return static_cast<int>(g[zakazky::z_zaokrh]);
  if (form == "N") return static_cast<int>(g[zakazky::z_zaokrn]);
  if (form == "K") return static_cast<int>(g[zakazky::z_zaokrk]);
  // Every other form, the empty one included, goes by this setting.
  return static_cast<int>(g[zakazky::z_zaokrf]);
}

std::optional<Row> stored_order(const JobOrder& order) {
  Table* aozak = open_alias(order.context, aozak::table.name);
  return aozak == nullptr ? std::nullopt : aozak->first(aozak::CZAK, order.s.order.czak);
}

}  // namespace

OrderRounding::OrderRounding(JobOrder& order) : order_(order), stored_(stored_order(order)) {}

OrderRounding::OrderRounding(JobOrder& order, std::optional<Row> stored) : order_(order), stored_(std::move(stored)) {}

int OrderRounding::mode(const Decimal& amount) {
  const int mode = chosen_mode(amount);
  order_.s.order.header.zak_zaokr = mode;
  return mode;
}

Decimal OrderRounding::operator()(const Decimal& amount) { return round_cash(amount, mode(amount)); }

int OrderRounding::chosen_mode(const Decimal& amount) const {
  const bool invoiced = stored_ && !(*stored_)[aozak::adatfa].empty();
  if (!invoiced) {
    if (order_.s.currency.me_cizi) return rounding_mode::cents;
    return mode_of_form(order_, payment_form(order_));
  }
  const Int mode = (*stored_)[aozak::azaokr];
  if (mode != 0) return static_cast<int>(mode);
  return inferred_mode(amount, (*stored_)[aozak::akoncena]);
}

// Looks up the stored row on each call; for several amounts one OrderRounding saves the repeated
// reads.
int zpusob_zaokrouhleni(JobOrder& order, const Decimal& amount) { return OrderRounding(order).mode(amount); }

Decimal zaokr50(JobOrder& order, const Decimal& amount, std::optional<int> mode) {
  // A mode given by the caller leaves zak_zaokr as it was.
  if (mode && *mode != 0) return round_cash(amount, *mode);
  return OrderRounding(order)(amount);
}

void rekapitu_zaokrouhleni(JobOrder& order) {
  JobOrderState& s = order.s;
  RoundingVat& result = s.rounding_vat;
  // Cleared before the early returns, so that an order with nothing to move does not keep the
  // result of an earlier call.
  result = RoundingVat{};
  BillTotals& t = s.order.totals;
  const TechnicalContext& tc = order.context.goTC;
  const Text form = text::trim(s.order.header.zak_formauh);
  const bool vat_stays_out = (general_flag(order.context, zakazky::z_flags2) & 2) != 0;
  if (tc.iNarodSpec != national_variant::czech || vat_stays_out || form.empty() || form == "H" ||
      t.zaokrouhleni.is_zero() || t.zaro.dan_sum.is_zero())
    return;
  // Only the first class that has VAT takes the rounding, basic before reduced.
  for (const auto& [vat_class, type] : {std::pair{VatClass::basic, 1}, std::pair{VatClass::reduced, 2}}) {
    if (t.zaro.dan_of(vat_class).is_zero()) continue;
    const Decimal vat =
        cdph{}.dph(t.zaokrouhleni, urci_sazbu_dph(s, type), vat_method::through_base, tc.idph_zaok, tc.idph_desm);
    // The two parts add up to the whole rounding: 0.40 with 0.07 of VAT in it adds 0.33 to the
    // class amount and 0.07 to its VAT.
    t.zaro.posleve_of(vat_class) += t.zaokrouhleni - vat;
    t.zaro.dan_of(vat_class) += vat;
    result.yDPH_ze_zaohrouhleni = vat;
    result.iTypDPH_ze_zaokrouhleni = type;
    return;
  }
}

}  // namespace dilna
