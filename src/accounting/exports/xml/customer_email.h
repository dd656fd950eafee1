#pragma once
// The customer's e-mail address that the invoice document XML 1.006 carries, from the support
// module's customer cursors.
#include "base/value.h"

namespace dilna {
struct Context;
}

namespace dilna::document_xml {

// The address when `mail_option` (the settings' third line) contains "mail" in any case: the
// customer's own, else its main contact's. Empty without the support module, without an
// address, or when anything in the lookup fails; the lookup never fails the export.
Text customer_email(Context& context, const Text& mail_option, Int id_fak);

}  // namespace dilna::document_xml
