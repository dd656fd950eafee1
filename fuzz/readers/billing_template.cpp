// The installation's billing request template filled with three values from outside. The
// input is the template, then up to three values, each after a NUL byte. A value never adds
// markup, and values that are the placeholders themselves give the template back.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "distributors/fleet/allow_unbilling.h"
#include "fuzz/readers.h"

void dilna::fuzz::billing_template(std::string_view input) {
  using namespace dilna;
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = input.find('\0', at);
    parts.emplace_back(input.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos || parts.size() == 4) break;
    at = end + 1;
  }
  parts.resize(4);
  const std::string& text = parts[0];
  const std::string filled = fill_billing_template(text, parts[1], parts[2], parts[3]);
  const auto count = [](const std::string& s, char c) { return std::count(s.begin(), s.end(), c); };
  expect(count(filled, '<') == count(text, '<') && count(filled, '>') == count(text, '>'));
  expect(fill_billing_template(text, "#icoOdesilatele#", "#icoPrijemce#", "#cisloFakturyOdesilatele#") == text);
}
