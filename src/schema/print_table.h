#pragma once
// The work table a report prints from: made anew in the application's temporary folder for
// each print, and read by the report under its alias.
#include <string_view>

#include "tables/field.h"

namespace dilna {

namespace tisk {
inline constexpr Field<Text> t_rt1{"t_rt1", 254};  // the report's text lines
inline constexpr Field<Text> t_rt2{"t_rt2", 254};
inline constexpr Field<Text> t_rt3{"t_rt3", 254};
inline constexpr Field<Text> t_rt4{"t_rt4", 254};
inline constexpr Field<Text> t_ro{"t_ro", 254};
inline constexpr FieldInfo fields[] = {t_rt1, t_rt2, t_rt3, t_rt4, t_ro};
inline constexpr TableDef table{"tisk", fields};
inline constexpr std::string_view alias = "TISK";
}  // namespace tisk

}  // namespace dilna
