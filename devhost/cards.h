#pragma once
// Customer and company cards of the stand-in host, read from its tables.
#include "devhost/layout.h"
#include "host/cards.h"

namespace dilna::devhost {

class TableCards final : public CustomerCards, public CompanyCards {
 public:
  // Reads through `session`, the host's own data session.
  TableCards(DataSession& session, InstallationLayout layout) : session_(session), layout_(std::move(layout)) {}

  CustomerCard Zakaznik_Karta(Int customer_id, int mode, std::optional<int> variant = {},
                              DataSession* session = nullptr) override;
  std::optional<CompanyCard> Firma_Karta(int mode, std::optional<Int> branch_id = {}) override;

 private:
  DataSession& session_;
  InstallationLayout layout_;
};

}  // namespace dilna::devhost
