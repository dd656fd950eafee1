#pragma once
// The EasyPos register: the document goes as record files into an exchange folder, where the
// register's communication program picks it up and answers with "out.dat". No device key
// selects it; a caller runs it directly with EASYPATH set.
#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

void fis_easypos(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices);

}  // namespace dilna
