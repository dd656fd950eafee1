#pragma once
// The fiscal front end: reads Fiskal.ini, picks the driver by the cash desk's device key and
// runs it for a committed cash document. A device failure never undoes the document; the
// drivers report only to the user.
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

// The cash desk's device key: the largest hod10 of the code list 101 rows of the header's
// desk account, trimmed; "neni" when there is none.
std::string device_key(const FiscalDocument& document);

// Mode "W" (or empty) prints the document; any other mode only reads the settings.
void zapisfiskal(Context& context, FiscalDocument& document, FiscalDevices& devices, std::string_view mode = "W");

}  // namespace dilna
