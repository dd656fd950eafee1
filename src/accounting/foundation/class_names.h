#pragma once
// The class name by which the host creates each document object, as its error records name it.
#include <string_view>

#include "accounting/foundation/session_tables.h"

namespace dilna {

inline std::string_view class_name(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::invoice:
      return "pohledavka";
    case DocumentKind::cash:
      return "pokladna";
    case DocumentKind::internal:
      return "interni_doklad";
  }
  return "";
}

}  // namespace dilna
