#pragma once
// `stav_faktur`: the payment state of a list of issued invoices.
#include <optional>

#include "accounting/foundation/environment.h"
#include "base/value.h"
#include "host/class_registry.h"
#include "schema/invoices.h"
#include "tables/field.h"

namespace dilna {

struct Context;

// What `lpo_splat` selects; any other value counts as the first.
namespace invoice_state_selection {
inline constexpr Int unpaid_due = 0;
inline constexpr Int unpaid = 1;
inline constexpr Int all = 2;
}  // namespace invoice_state_selection

// Results of `dej_stav`: here 1 is success.
namespace invoice_state_code {
inline constexpr Int done = 1;
inline constexpr Int no_input = 2;
inline constexpr Int tables_not_opened = 3;
}  // namespace invoice_state_code

extern const TableDef invoice_state_layout;

class stav_faktur : public HostObject {
 public:
  // Remembers the selected alias and the session's switches, which `konec` puts back.
  explicit stav_faktur(Context& context);

  // One row per row of the open cursor `cAliasIn` (column `id_dokl`) whose issued invoice fits
  // the selection, into the cursor `cAliasOut`.
  bool dej_stav(std::optional<Text> cAliasIn, const std::optional<Text>& cAliasOut, std::optional<Int> lpo_splat = {});
  bool zacatek();
  void konec();

  Int kodchyby = invoice_state_code::done;
  Text popischyby;
  SessionSwitches switches;

 private:
  Context& context_;
  Text selected_;
  Text database_;
  bool hide_deleted_ = true;
  bool prefix_comparison_ = true;
  bool whole_query_comparison_ = true;
};

}  // namespace dilna
