/*
 * Computes VAT, formats amounts and drives the message box and the bell. dph settles its method,
 * rounding and decimals from the arguments or the host's defaults before it calculates, and leaves
 * the sign-dependent rounding to rounded_vat. ytoc builds its text from a two-decimal number
 * through grouped. cmbx checks its arguments from the outside in and shows the box only when they
 * pass; refuse reports the others to the host's error handler.
 */
#include "application/messages_and_amounts.h"

#include <filesystem>

#include "application/app_paths.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "host/main_window.h"
#include "host/vat.h"

namespace dilna {
namespace {

constexpr int caption_of_window = -1;
constexpr std::size_t most_parts = 7;

// Rounding 1 and 3 by the sign: towards plus and towards minus infinity.
Decimal rounded_vat(const Decimal& vat, int rounding, int decimals) {
  // With two decimals, -1.234 becomes -1.23 under `up` and -1.24 under `down`; 1.234 becomes 1.24
  // and 1.23. Under `none` the product keeps its digits and `decimals` has no effect.
  switch (rounding) {
    case vat_rounding::up:
      return vat.rounded(decimals, vat.is_negative() ? Rounding::toward_zero : Rounding::away_from_zero);
    case vat_rounding::down:
      return vat.rounded(decimals, vat.is_negative() ? Rounding::away_from_zero : Rounding::toward_zero);
    case vat_rounding::none:
      return vat;
    default:
      return vat.rounded(decimals, Rounding::half_away_from_zero);
  }
}

std::string grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A blank goes in where the digits still to come are a multiple of three: "1234567" gives "1
    // 234 567". The sign must be off already, or "-123" would become "- 123".
    if (i > 0 && (n - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

void refuse(Context& context, const std::string& message) {
  context.goEr.Handle("cmbx", error_number::user_error, "cmbx", 0, context.data_session_id, message);
}

}  // namespace

Decimal dph(const Context& context, const Decimal& amount, const Decimal& rate, int method, int rounding,
            std::optional<int> decimals) {
  if (method == vat_method::none) return Decimal();
  const TechnicalContext& defaults = context.goTC;
  // The default is taken before the coefficient is chosen, since that choice depends on the final
  // method.
  if (method != vat_method::from_net && method != vat_method::coefficient) method = defaults.idph_tcal;
  if (rounding < vat_rounding::up || rounding > vat_rounding::arithmetic) rounding = defaults.idph_zaok;
  const int places = decimals.value_or(defaults.idph_desm);
  // A net amount is multiplied by the rate as a fraction, 21 giving 0.21; otherwise cdph supplies
  // the coefficient.
  const Decimal coefficient = method == vat_method::from_net
                                  ? (rate / Decimal(100)).rounded(4, Rounding::half_away_from_zero)
                                  : cdph::coefficient(rate);
  return rounded_vat(amount.rounded(4, Rounding::half_away_from_zero) * coefficient, rounding, places);
}

std::string ytoc(const Context& context, const Value& amount) {
  Decimal number;
  if (const Decimal* d = amount.get_if<Decimal>()) {
    number = *d;
  } else if (const Int* i = amount.get_if<Int>()) {
    number = Decimal(static_cast<int>(*i));
  } else {
    return {};
  }
  const std::string plain = number.to_string(2);
  const bool negative = text::starts_with(plain, "-");
  const std::string unsigned_text = negative ? plain.substr(1) : plain;
  const std::size_t point = unsigned_text.find('.');
  const std::string whole = grouped(unsigned_text.substr(0, point));
  // With a decimal comma, -1234.5 becomes "-1 234,50" and the currency symbol. The trim drops the
  // trailing blank when that symbol is empty.
  return text::trim((negative ? "-" : "") + whole + context.goTC.cnumber_point + unsigned_text.substr(point + 1) + " " +
                    context.goTC.ccurrency_symbol);
}

int cmbx(Context& context, const std::vector<Value>& arguments) {
  if (arguments.size() < 3) {
    refuse(context, "Příliž málo argumentů");
    return 0;
  }
  const Value& style = arguments[arguments.size() - 2];
  const Value& caption = arguments.back();
  if (!style.is<Int>()) {
    refuse(context, "Předposlední předaný parametr musí být numerický");
    return 0;
  }
  std::string message;
  // Texts beyond the seventh are dropped and their type is not checked.
  const std::size_t parts = std::min(arguments.size() - 2, most_parts);
  for (std::size_t i = 0; i < parts; ++i) {
    if (!arguments[i].is<Text>()) {
      // Parts are counted from 1 in the message, and the first one that is not a text ends the
      // call without a box.
      refuse(context, std::to_string(i + 1) + ". parametr musí být textový");
      return 0;
    }
    message += (i > 0 ? "\n\n" : "") + arguments[i].get<Text>();
  }
  std::string title;
  // A caption that is neither a text nor -1 leaves the title empty, as does -1 without a main
  // window.
  if (caption.is<Text>()) title = caption.get<Text>();
  if (caption.is<Int>() && caption.get<Int>() == caption_of_window && context.main_window != nullptr)
    title = context.main_window->active_form_caption().value_or(context.main_window->Caption());
  return context.ui.message_box({message, static_cast<int>(style.get<Int>()), title, std::nullopt});
}

void fbeep(Context& context, const std::string& name) {
  const std::filesystem::path sound = real_path(context, "zvuky\\" + name + ".waw");
  // An empty name or a missing sound file passes an empty path, which rings the default bell.
  context.ui.bell(!name.empty() && std::filesystem::is_regular_file(sound) ? sound.string() : std::string());
}

void Chime(Context& context, std::optional<int> times) {
  for (int i = 0; i < times.value_or(1); ++i) context.ui.bell({});
}

}  // namespace dilna
