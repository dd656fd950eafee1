#pragma once
// The EasyPos register: the document goes as record files into an exchange folder, where the
// register's communication program picks it up and answers with "out.dat". No device key
// selects it; a caller runs it directly with EASYPATH set.
#include <string>
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

void fis_easypos(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices);

// The register's answer file "out.dat", read from Windows-1250: empty when it holds only
// blanks, accepted when it begins with "OK"; any other text is the register's refusal.
struct EasyPosAnswer {
  bool given = false;
  bool accepted = false;
  std::string text;
};
EasyPosAnswer read_easypos_answer(std::string_view bytes);

}  // namespace dilna
