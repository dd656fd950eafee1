#pragma once
// `tisk_pd`: a stored cash document printed on paper through the host's print dialog, or
// written only as a PDF file. It picks the report template by the kind of print and the
// document's currency and hands the host the rows that drive the template and the single
// values it prints.
#include <map>
#include <optional>
#include <string>

#include "accounting/foundation/own_tables.h"
#include "application/caught_error.h"
#include "base/decimal.h"
#include "base/value.h"
#include "host/class_registry.h"

namespace dilna {

struct Context;

// The kinds of print (`typ_tisk`).
namespace print_kind {
inline constexpr Int with_posting = 1;  // the cash document with its posting breakdown
inline constexpr Int receipt = 2;       // the receipt without breakdown
inline constexpr Int tax_document = 3;  // the tax document with its VAT breakdown
}  // namespace print_kind

class tisk_pd : public HostObject {
 public:
  explicit tisk_pd(Context& context) : context_(context) {}

  // Prints the cash document `ti_id_doklad`; a kind that is missing counts as the receipt.
  // `errmsg` suppresses the message boxes. With `tlJenGenerovatPDF` only a PDF is made, whose
  // path lands in `tcExFile`, and an error of the PDF output in `toError`. False when the
  // tables did not open or the document was not found; true otherwise, also after a failed
  // PDF or for a kind of print that prints nothing.
  bool tisk(Int ti_id_doklad, std::optional<Int> ti_typ_tisku, bool errmsg, bool tlJenGenerovatPDF,
            std::string& tcExFile, std::optional<CaughtError>& toError);

  // The amount in words, from the word table of the accounting free folder.
  Text castka_slovy(const Decimal& PHODNOTA);

  bool zacatek();
  void konec();

  Int id_tisk_dok = 0;
  Int typ_tisk = print_kind::receipt;
  Text _warning;  // which table failed to open; empty otherwise

 private:
  bool refuse(bool errmsg, const std::string& text);
  bool print_found(bool errmsg, bool tlJenGenerovatPDF, std::string& tcExFile, std::optional<CaughtError>& toError);

  Context& context_;
  std::optional<OwnTables> tables_;
};

}  // namespace dilna
