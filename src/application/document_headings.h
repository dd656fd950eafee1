#pragma once
// Document headings per area and ident code, with the area's default heading as fallback.
#include <optional>
#include <string>

#include "base/value.h"

namespace dilna {

struct Context;

namespace heading_area {
inline constexpr Int job_orders = 1;
inline constexpr Int warehouses = 2;
}  // namespace heading_area

// How dokl_nadp looks a heading up.
enum class HeadingFallback {
  area_default,  // an ident without a row of its own gets the area's default heading
  none,          // only the ident's own row
};

// The heading text, or empty text when the table is missing or holds no such heading. An
// empty table is first filled with the default headings.
std::string dokl_nadp(Context& context, Int area, const std::string& ident, Int heading_id,
                      HeadingFallback fallback = HeadingFallback::area_default);
// Appends the default headings to the open table `alias`, texts in the host's language.
void imp_pop_dokl(Context& context, const std::string& alias);
// Fills the code table open under `alias` with its default rows; only "pop_dokl" has them.
void import(Context& context, const std::string& alias);

}  // namespace dilna
