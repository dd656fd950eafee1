#pragma once
// The Varos FM5000 print manager, variant V: the driver writes its commands as files into the
// print manager's command folder and reads its answers from two other folders.
#include <optional>
#include <string>
#include <string_view>

#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

// Prints one committed cash document; may write the receipt id into fi_plat.guid.
void fis_fm5000v(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices);

// The print manager's answers, read from their bytes alone. Lines end in CR LF, CR or LF.
// The printer's status word: the second line of an answer whose first begins with "9999";
// nothing for any other answer.
std::optional<long long> varos_status_word(std::string_view answer);
// The second line of a receipt answer, read from Windows-1250 and trimmed: the receipt id when
// it is longer than three characters. Nothing when the answer has fewer than two lines.
std::optional<std::string> varos_receipt_answer(std::string_view answer);

}  // namespace dilna
