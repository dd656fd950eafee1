#pragma once
// What an applied deposit's own document tells of its VAT, codes, plant and centre: the invoice
// and the cash writer read a deposit invoice or an advance cash document alike.
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

class DataSession;

struct AppliedDepositSource {
  Text tax_flag;  // "D": a tax document, registered by its base
  Decimal vat;    // the document's VAT
  // The largest of each among the document's rows.
  Text plant, centre, vat_code, vat_account;
  Decimal rate;
};

// The deposit document `id` of ledger subsystem `subsystem` ("VYF" an invoice, "POK" a cash
// document) from the tables open in `session`; a value not found stays empty or 0. An advance
// cash document of which the live tables know nothing is read from their archives, header and
// rows alike.
AppliedDepositSource read_deposit_document(DataSession& session, const Text& subsystem, Int id);

}  // namespace dilna
