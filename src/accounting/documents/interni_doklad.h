#pragma once
// The internal document, built in work cursors and posted under "SKL" as the host sees it: its state and one-line
// methods.
#include "accounting/documents/document_face.h"
#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/writers/invoice_write.h"
#include "host/class_registry.h"
#include "host/context.h"
#include "host/document_holders.h"

namespace dilna {

class interni_doklad : public DocumentFace<InternalState, OnRelease::closes_own_tables> {
 public:
  explicit interni_doklad(Context& context) : DocumentFace(context) {}

  InvoiceWriterInputs writer;  // the inputs only the writer reads: the user, the history export

  // Posts the internal document of the work cursors directly under its own number.
  // True: it is stored; `result()` holds its id and number, and code 201 with its text when
  // the history export failed (run whatever the outcome, never raised).
  // False: nothing of it is stored; `result()` holds the refusal's code, text and item line.
  // Raises an Error only for a run-time fault before the document is stored.
  bool zapispohledavku(WriteArguments args = {}) {
    return dilna::zapispohledavku(context_, state, writer, std::move(args));
  }
  // The vehicle-history XML of the document in the object's cursors into `_xml_path_history`;
  // false with code 201 after a failure, and -1 in the new document's id, number and row.
  bool export_xml_history() override { return dilna::export_xml_history(context_, state, writer.exports); }
  // Ends the transaction that a write under `_end_my_trans` left open: true commits every level,
  // false rolls them back and reverts the write's tables.
  void _zapis_trans(bool tlVysledek) { end_write_transaction(*context_.data, tlVysledek, internal_write_tables); }

  // Kept for the host, which calls it; it has nothing to do.
  void zapisdoklad1() {}
};

}  // namespace dilna
