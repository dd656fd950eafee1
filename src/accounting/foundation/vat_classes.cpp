/*
 * Sorts a VAT rate into a class by trying the caller's rules in order. The host's rates and the
 * document's own basic rate are first gathered into one set, and each rule names rates from that
 * set, so a rule table holds no host percentages. Since the first rule that holds wins, the order
 * of the rules settles any overlap.
 */
#include "accounting/foundation/vat_classes.h"

#include "host/technical_context.h"

namespace dilna {
namespace {

Decimal named(const VatRates& r, RateName name, const Decimal& fixed) {
  switch (name) {
    case RateName::none:
      return fixed;
    case RateName::basic:
      return r.basic;
    case RateName::reduced:
      return r.reduced;
    case RateName::exempt:
      return r.exempt;
    case RateName::second_reduced:
      return r.second_reduced;
    case RateName::document_basic:
      return r.document_basic;
  }
  return fixed;
}

bool within(const Decimal& rate, const VatRates& rates, const RateLimit& limit) {
  const Decimal bound = named(rates, limit.rate, limit.fixed);
  switch (limit.kind) {
    case RateLimit::above:
      return rate > bound;
    case RateLimit::at_least:
      return rate >= bound;
    case RateLimit::below:
      return rate < bound;
    case RateLimit::at_most:
      return rate <= bound;
  }
  return false;
}

// The distinctness demands can veto a rule before its rates are compared. After that, one equal
// rate is enough, even outside the band.
bool holds(const Decimal& rate, const VatRates& rates, const VatClassRule& rule) {
  if (rule.needs_distinct_second_reduced && !second_reduced_rate_counts(rates)) return false;
  if (rule.needs_distinct_reduced && rates.reduced == rates.basic) return false;
  for (RateName name : rule.equal_to)
    if (rate == named(rates, name, Decimal())) return true;
  // Without this test a rule with no band would pass the loop below unchecked and take every rate.
  if (rule.band.size() == 0) return false;
  for (const RateLimit& limit : rule.band)
    if (!within(rate, rates, limit)) return false;
  return true;
}

}  // namespace

VatRates host_vat_rates(const TechnicalContext& tc, const Decimal& document_basic) {
  return {tc.ats_dph[1], tc.ats_dph[2], tc.ats_dph[3], tc.ats_dph[5], document_basic};
}

bool second_reduced_rate_counts(const VatRates& r) {
  return r.second_reduced > Decimal() && r.second_reduced != r.basic && r.second_reduced != r.reduced;
}

VatClass classify(const Decimal& rate, const VatRates& rates, std::span<const VatClassRule> rules) {
  for (const VatClassRule& rule : rules)
    if (holds(rate, rates, rule)) return rule.vat_class;
  // A rate that no rule takes, or an empty rule list, ends here.
  return VatClass::none;
}

}  // namespace dilna
