#pragma once
// The VAT class of a row's rate. Each use states its own rules, in the order they are tried:
// the host rates that belong to a class and the band of other rates it takes. The first rule
// that holds decides.
#include <optional>
#include <span>

#include "base/decimal.h"

namespace dilna {

struct TechnicalContext;

enum class VatClass { zero, second_reduced, reduced, basic, none };

// The rates a rule can name: the host's, and the basic rate the writer found in the rows.
struct VatRates {
  Decimal basic;           // host rate 1
  Decimal reduced;         // host rate 2
  Decimal exempt;          // host rate 3
  Decimal second_reduced;  // host rate 5
  Decimal document_basic;  // `_skutprocdph`
};
VatRates host_vat_rates(const TechnicalContext& tc, const Decimal& document_basic);

// Host rate 5 counts only when it is above 0 and differs from rates 1 and 2; otherwise a row at
// it would be booked twice.
bool second_reduced_rate_counts(const VatRates& rates);

enum class RateName { none, basic, reduced, exempt, second_reduced, document_basic };

// One limit of a band: a fixed number or a named rate.
struct RateLimit {
  enum Kind { above, at_least, below, at_most } kind;
  Decimal fixed;
  RateName rate = RateName::none;  // when set, the named rate stands instead of `fixed`
};

struct VatClassRule {
  VatClass vat_class;
  std::initializer_list<RateName> equal_to;  // a rate equal to one of these is in the class
  std::initializer_list<RateLimit> band;     // or a rate within every limit (no band when empty)
  bool needs_distinct_second_reduced = false;
  bool needs_distinct_reduced = false;  // host rate 2 differs from host rate 1
};

VatClass classify(const Decimal& rate, const VatRates& rates, std::span<const VatClassRule> rules);

}  // namespace dilna
