#pragma once
// What the one registration routine takes from a document of either kind.
#include "accounting/registration/eet_registration.h"
#include "tables/field.h"

namespace dilna {

struct SaleToRegister {
  SharedDocumentInputs& in;
  DocumentResult& result;
  Table& headers;  // fi_plat or fi_hlav
  Row header;      // the document's header, which gets `fiskal`
  const Field<Int>& fiskal;
  Int document_id = 0;
  std::string number;  // the final number
  DateTime sale_time;
  Decimal total;
  EetBreakdown breakdown;
  std::optional<Int> attempts;
  Int no_codes = eet_code::no_security_codes;  // the refusal when the client made no codes
  EetSettingsSource source;
};

bool register_sale(Context& context, SaleToRegister& sale);

}  // namespace dilna
