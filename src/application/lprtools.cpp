/*
 * Small text and value helpers that keep no state between calls; the number and code page
 * functions hand the work to the base library, the last two to the operating system.
 */
#include "application/lprtools.h"

#include "application/value_texts.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "io/named_mutex.h"

namespace dilna {
namespace {

// Runs parallel to `plain`: the letter at a position here is replaced by the one at the same
// position there, so both must change together. "ř" is at 23, and plain[23] is "r".
constexpr std::string_view marked = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
constexpr std::string_view plain = "ACDEEINORSTUUYZacdeeinorstuuyz";

constexpr int normal_window = 1;

}  // namespace

std::string bezdiakr(std::string_view t) {
  std::string out;
  for (std::size_t i = 0; i < text::length(t); ++i) {
    const std::string c = text::char_at(t, i);
    const std::optional<std::size_t> at = text::at(marked, c);
    out += at ? std::string(1, plain[*at]) : c;
  }
  return out;
}

Value ccase(const Value& value, const std::vector<Value>& pairs) {
  std::size_t i = 0;
  for (; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == value) return pairs[i + 1];
  // After the pairs, i stands on an odd last element or at the end: with five elements it stops at
  // 4, the default.
  return i < pairs.size() ? pairs[i] : Value();
}

std::string AlltStr(const Decimal& number) { return number.rounded(0, Rounding::half_away_from_zero).to_string(0); }

Decimal ctoy(std::string_view t) { return string2value(t, FieldKind::decimal).get<Decimal>(); }

std::string ccptokam(std::string_view t) { return codepage::to_kamenicky(t); }
std::string kamtoccp(std::string_view bytes) { return codepage::from_kamenicky(bytes); }

bool FirstInstance(const std::string& name) { return io::create_named_mutex(name); }

bool StartEmail(Context& context, const std::string& address) {
  if (context.shell == nullptr) return false;
  context.shell->execute({.file = "mailto:" + address, .verb = "open", .window_mode = normal_window});
  return true;
}

}  // namespace dilna
