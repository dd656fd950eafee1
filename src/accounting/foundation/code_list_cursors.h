#pragma once
// `ciselnik`: one code list, or a range of the chart of accounts, as a cursor for the host's
// pick lists; and the two tables opened for a caller that reads them directly.
#include <optional>

#include "accounting/foundation/environment.h"
#include "base/value.h"
#include "host/class_registry.h"
#include "schema/ledger.h"
#include "tables/field.h"

namespace dilna {

struct Context;

inline constexpr std::string_view code_list_alias = "cipoloz";
inline constexpr std::string_view chart_alias = "ucosnov";

namespace code_list_refusal {
inline constexpr Int arguments = 1001;
inline constexpr std::string_view wrong_kinds = "Nesoulad předaných datových typů. ";
inline constexpr std::string_view empty_argument = "Prázdný parametr. ";
}  // namespace code_list_refusal

extern const TableDef code_list_cursor_layout;  // cislo_ci, cislo_po, nazev_po, hod1 .. hod13
extern const TableDef accounts_cursor_layout;   // the chart's fields, `stredisko` for `strediskovy`

class ciselnik : public HostObject {
 public:
  explicit ciselnik(Context& context);

  // The rows of code list `iCisel` (1 to 999) into the cursor `lCursor`, by code, name and
  // hod1. True when the cursor was made.
  bool dej_ciselnik(std::optional<Int> iCisel, std::optional<Text> lCursor);
  // The accounts from `iOdCisel` to `iDoCisel` in text order, both included, into `lCursor`. A
  // bound that is not a text reading as at least 10 is "000" below and "999999" above.
  bool dej_osnovu(std::optional<Text> lCursor, const std::optional<Text>& iOdCisel = {},
                  const std::optional<Text>& iDoCisel = {});

  bool zacatek();
  void konec();

  std::optional<Int> kodchyby;  // set only by a failure
  Text popischyby;
  Text psele;  // the alias that `konec` selects again
  SessionSwitches switches;

 private:
  bool refuse(std::string_view text);
  Context& context_;
};

}  // namespace dilna
