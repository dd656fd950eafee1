#pragma once
// How far a document's total may stray from what it is checked against, under each rounding
// kind of the total (`_zaok`), and the refusal each check gives. The invoice, the internal
// document and the cash document read their strict checks of the stated total from this one table.
#include <optional>
#include <span>

#include "accounting/foundation/input_defaults.h"
#include "base/decimal.h"

namespace dilna {

namespace total_code {
// The stated breakdown does not give the stated total.
inline constexpr Int breakdown_off_by_heller = 40;
inline constexpr Int breakdown_off_by_ten_hellers = 41;
inline constexpr Int breakdown_off_by_crown = 42;
inline constexpr Int breakdown_off_by_ten_crowns = 43;
// A home total lies below the lines' total by the tolerance or more.
inline constexpr Int home_short_by_ten_hellers = 41;
inline constexpr Int home_short_by_crown = 42;
inline constexpr Int home_short_by_ten_crowns = 43;
// A foreign total lies above the lines' total by more than its share of one unit's rate.
inline constexpr Int foreign_over_by_heller = 45;
inline constexpr Int foreign_over_by_ten_hellers = 46;
inline constexpr Int foreign_over_by_crown = 47;
inline constexpr Int foreign_over_by_ten_crowns = 48;
// A stated base differs from the lines' by more than 0.50.
inline constexpr Int basic_base_differs = 70;
inline constexpr Int reduced_base_differs = 71;
inline constexpr Int exempt_base_differs = 72;
}  // namespace total_code

// One check's refusal: its code, the text's key and the key of what the internal document's
// message box says.
struct TotalRefusal {
  Int code = 0;  // 0: the kind has no such check
  const char* key = "";
  const char* box_key = "";
};

// How the stated breakdown is held against the stated total.
enum class BreakdownTest {
  money_differs,  // the two differ once rounded to the heller
  at_least,       // they differ by the tolerance or more
  above,          // they differ by more than the tolerance
};

struct TotalTolerance {
  Int kinds[2];  // the rounding kinds `_zaok` of the row, once or twice
  // The stated breakdown against the stated total.
  TotalRefusal breakdown;
  BreakdownTest breakdown_test;
  const char* breakdown_tolerance;
  // A home total below the lines' total.
  TotalRefusal home;
  const char* home_tolerance;
  // A foreign total above the lines' total, by a share of one unit's rate.
  TotalRefusal foreign;
  const char* foreign_share;
};

inline constexpr TotalTolerance total_tolerances[] = {
    {{total_rounding::hellers, total_rounding::hellers},
     {total_code::breakdown_off_by_heller, "NUV44"},
     BreakdownTest::money_differs,
     "0.01",
     {},
     "",
     {total_code::foreign_over_by_heller, "NUV75", "NUV74"},
     "0.1"},
    {{total_rounding::ten_hellers, total_rounding::ten_hellers},
     {total_code::breakdown_off_by_ten_hellers, "NUV45"},
     BreakdownTest::at_least,
     "0.10",
     {total_code::home_short_by_ten_hellers, "NUV45", "NUV82"},
     "0.10",
     {total_code::foreign_over_by_ten_hellers, "NUV77", "NUV76"},
     "0.1"},
    {{total_rounding::crowns, total_rounding::crowns_too},
     {total_code::breakdown_off_by_crown, "NUV46"},
     BreakdownTest::at_least,
     "1",
     {total_code::home_short_by_crown, "NUV46", "NUV83"},
     "1.00",
     {total_code::foreign_over_by_crown, "NUV79", "NUV78"},
     "1"},
    {{total_rounding::ten_crowns, total_rounding::ten_crowns},
     {total_code::breakdown_off_by_ten_crowns, "NUV47"},
     BreakdownTest::at_least,
     "10",
     {total_code::home_short_by_ten_crowns, "NUV47", "NUV84"},
     "10.00",
     {total_code::foreign_over_by_ten_crowns, "NUV81", "NUV80"},
     "10"},
    {{total_rounding::five_hellers, total_rounding::five_hellers},
     {total_code::breakdown_off_by_ten_hellers, "NUV45"},
     BreakdownTest::above,
     "0.05",
     {total_code::home_short_by_ten_hellers, "NUV45", "NUV82"},
     "0.10",
     {total_code::foreign_over_by_ten_hellers, "NUV77", "NUV76"},
     "0.1"},
};

// The row of a rounding kind; none for a kind outside the table, which nothing checks.
inline const TotalTolerance* total_tolerance(std::optional<Int> kind) {
  for (const TotalTolerance& t : total_tolerances)
    for (const Int k : t.kinds)
      if (k == kind.value_or(total_rounding::hellers)) return &t;
  return nullptr;
}

}  // namespace dilna
