#pragma once
// `seznam_pok`: the cash desks that the current user may work with.
#include <optional>
#include <vector>

#include "base/value.h"
#include "host/class_registry.h"

namespace dilna {

struct Context;

// One desk of the user. A desk that the user's list names but code list 101 lacks has only
// its code; the other members stay unset.
struct UserCashDesk {
  Text code;                          // as the user's list writes it, or the code list's, trimmed
  std::optional<Text> name;           // nazev_po, trimmed
  std::optional<Int> receipt_series;  // number series of receipts (of all documents when shared)
  std::optional<Int> expense_series;  // number series of expenses
  std::optional<Text> hod1;           // trimmed
};

// Users that see every desk of code list 101.
inline constexpr Int all_desks_users[] = {-10, -1};

class seznam_pok : public HostObject {
 public:
  explicit seznam_pok(Context& context) : context_(context) {}

  // Fills `_pokladny` and `_pocet_pok` for the host's current user. Always true.
  bool dej_pok_uziv();

  // With no desk one unset row stays and `_pocet_pok` is 0; readers go by the count.
  std::vector<UserCashDesk> _pokladny{UserCashDesk{}};
  Int _pocet_pok = 0;

 private:
  Context& context_;
};

}  // namespace dilna
