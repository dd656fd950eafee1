#pragma once
// The Varos FM5000 print manager, variant V: the driver writes its commands as files into the
// print manager's command folder and reads its answers from two other folders.
#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

// Prints one committed cash document; may write the receipt id into fi_plat.guid.
void fis_fm5000v(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices);

}  // namespace dilna
