#pragma once
// The workshop's counter of unique record ids: one row holding the last id handed out.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace zzcis {
inline constexpr Field<Int> lid{"lid", 11};  // the last id handed out
inline constexpr FieldInfo fields[] = {lid};
inline constexpr TableDef table{"zzcis", fields, {}, {}, home::workshop_code_lists};
}  // namespace zzcis

}  // namespace dilna
