#pragma once
// `_napln_fa` of the invoice: a stored issued invoice loaded back into the object's inputs and
// item lines, to be shown, printed with its EET codes or written again. A stored VAT breakdown
// that disagrees with the header's VAT total is repaired from the rows, left pending.
#include <optional>
#include <string_view>
#include <variant>

#include "accounting/foundation/document_state.h"
#include "accounting/writers/invoice_write.h"

namespace dilna {

struct Context;
class Table;

// What a reload or a reopening test gives besides the inputs a write reads: the stored
// header's own values.
struct ReloadedInvoice {
  Int _id_fak = 0;
  Int _id_rady = 0;
  Text _druh_fak, _ucet, _sparovano, _zavod, _storno_text, _ucet_pred;
  Decimal _cast_dane, _cast_sum, _proc_penal;
  Int _upominka = 0, _dph_vyp = 0, _storno_dr = 0;
  bool _zauctovano = false, _externi = false;
};

namespace reload_code {
inline constexpr Int no_key = 1;     // neither an id nor a number, or an empty one
inline constexpr Int not_found = 2;  // no such invoice
inline constexpr Int no_lines = 3;   // no row that makes an item line, or a cost row before any item
}  // namespace reload_code

// The stored header whose trimmed number is `number` as a whole: an issued invoice wins over
// another document of the same number, else the first found. The reload and the reopening
// tests look an invoice up by its number so.
std::optional<Row> invoice_of_number(const Table& headers, std::string_view number);

// The invoice by its id (a number) or its number (a text). False with the result properties set
// when it cannot be loaded; the object is then unchanged.
bool _napln_fa(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, ReloadedInvoice& loaded,
               const std::optional<std::variant<Int, Text>>& cis_opr_fa);

}  // namespace dilna
