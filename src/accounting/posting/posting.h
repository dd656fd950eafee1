#pragma once
// Posting of the three document classes to the general ledger: the gate, the checks, the
// journal built as a value in the detailed or the summarised form, and its storing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/posting/journal.h"
#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"
#include "accounting/posting/posting_checks.h"

namespace dilna {

struct Context;

// Who posts and when, as the journal document records it.
struct JournalAuthor {
  std::string name;  // uctoval
  Int id = 0;
  DateTime when;
  static JournalAuthor of(const Context& ctx);
};

// What the caller gives a posting besides the document.
struct PostingInputs {
  bool forced = false;           // invoice: a credit note passes the gate by itself
  bool silent = false;           // tichy_chod: no message box
  Int id_vozu = 0;               // vehicle id
  std::string dod_faktura;       // invoice: supplier invoice number
  std::string xobecnykalkul;     // internal document: its first job order, for cost rows without one
  bool older_cash_copy = false;  // the older summarised cash posting (_zauctovat_sum1)
  Int id_aplikace = 0;           // cash: the document's application, for group texts
  // Cash: open item that the document pays (fi_parov), for exchange differences.
  std::string paid_item_account;
  std::string paid_item_subsystem;
  // Cash: the host form's operation that pairs an exchange difference, when it has one.
  std::function<void(const Decimal&)> sparovat_kurz_rozdil;
};

// What a posting did. A closed gate leaves everything as it was: nothing posted, no refusal.
struct PostingOutcome {
  bool gate_open = false;
  std::optional<Refusal> refusal;
  std::optional<Int> journal_id;
  Journal journal;
  bool posted() const { return journal_id.has_value(); }
};

// _zauctovat of the invoice, the cash document and the internal document. They write only
// buffers: the document's posted flag, tax date, defaulted plants and centres, the journal.
PostingOutcome post_invoice(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                            const PostingInputs& in);
PostingOutcome post_cash(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                         const PostingInputs& in);
PostingOutcome post_internal(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                             const PostingInputs& in);

// The journals themselves, for documents that passed their checks.
Journal invoice_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                        const PostingInputs& in, bool summarised, const JournalAuthor& author);
Journal cash_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                     const PostingInputs& in, bool summarised, const JournalAuthor& author);
Journal internal_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                         const PostingInputs& in, bool summarised, const JournalAuthor& author);

// The accounting month of a document: the first day of the month of its date, or the date
// itself when that gives none.
Date posting_month(const Date& date);

}  // namespace dilna
