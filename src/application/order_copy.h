#pragma once
// Copying a job order into a new order of another variant with its own number, and taking
// the next free order number of a variant's series.
#include <optional>
#include <string>

#include "application/record.h"
#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;
class Table;

// iErrorNo of goApp after a copy.
namespace copy_result {
inline constexpr int copied = 0;
inline constexpr int source_not_text = -1;
inline constexpr int variant_not_text = -2;
inline constexpr int table_not_opened = -3;
inline constexpr int source_not_found = -4;
inline constexpr int source_not_read = -5;
inline constexpr int variant_not_found = -6;
inline constexpr int not_appended = -7;
inline constexpr int no_number = -8;
inline constexpr int not_stored = -9;
inline constexpr int texts_not_copied = 1;  // the new order exists without its texts
}  // namespace copy_result

// Relation of a copy to its source.
namespace copy_relation {
inline constexpr Int none = 0;
inline constexpr Int audaweb = 1;    // an order made for the AudaWeb damage calculation
inline constexpr Int silverdat = 2;  // the same for SilverDat
}  // namespace copy_relation

namespace copy_flags {
inline constexpr Int with_texts = 1;  // bit 0: copy the order's texts too
}

struct OrderCopy {
  Value source;                    // the source order's number; must be a text
  Value variant;                   // kind and variant of the new order, e.g. "ZB"; must be a text
  DataSession* session = nullptr;  // null: the context's
  std::optional<Int> flags;
  std::optional<Int> relation_kind;
  std::optional<Int> relation_type;  // none: 1, one to one
};

class app_serw;

// The record of the new order's row, or none; iErrorNo and cErrorMessage of goApp tell why.
std::optional<Record> kopie_zakazky(app_serw& app, Context& context, const OrderCopy& copy);

// The next free number of a series for an order kind and variant: kind, variant and six
// digits; 8 blanks with the reason in `message` when there is none. `orders` is the open
// orders table, searched for numbers already used.
std::string nove_cislo_zakazky(Context& context, const Table& orders, const std::string& kind,
                               const std::string& variant, Int series, std::string& message);

}  // namespace dilna
