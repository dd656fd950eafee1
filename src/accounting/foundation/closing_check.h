#pragma once
// `uzaverka_kontrola`: the checks run before an accounting period is closed. The findings are
// appended to the protocol of the period's closing record.
#include <optional>

#include "accounting/foundation/own_tables.h"
#include "base/date.h"
#include "host/class_registry.h"

namespace dilna {

struct Context;

// The result of a check.
namespace closing_finding {
inline constexpr Int none = 0;
inline constexpr Int minor = 1;     // unbalanced or stray journal lines, unposted documents
inline constexpr Int critical = 2;  // a journal line names an account, cost centre or plant that its list lacks
}  // namespace closing_finding

class uzaverka_kontrola : public HostObject {
 public:
  explicit uzaverka_kontrola(Context& context) : context_(context) {}

  // Checks the month of `ucetni_obdobi` (a yearly closing checks the same one month), or every
  // row when no period is given. Without a period no closing record is located and the
  // findings are only counted. Raises Error when one of its tables cannot be opened.
  Int run_kontrola(std::optional<Date> ucetni_obdobi, bool rocni_uzav = false);

  // False (the error recorded with the host) when a table cannot be opened.
  bool _otevritab();
  void _zavritab();

  Int _lChyba = closing_finding::none;

 private:
  void open_tables();  // raises Error

  Context& context_;
  std::optional<OwnTables> tables_;
};

}  // namespace dilna
