/*
 * Runs a posting through one fixed sequence shared by the three document classes: gate, checks,
 * posted flag, journal, storing. The public functions only pass their class, and a small table per
 * class supplies the gate, the check profile, the journal builder and the rule for the summarised
 * form. The checks may fill in values of the document, so the journal is built from it only after
 * they pass. A closed gate or a refusal ends the sequence before a journal exists.
 */
#include "accounting/posting/posting.h"

#include "accounting/posting/posting_lines.h"
#include "host/context.h"

namespace dilna {

JournalAuthor JournalAuthor::of(const Context& ctx) {
  return {.name = ctx.goTC.uzi_jmeno, .id = ctx.goTC.uzi_id, .when = ctx.clock.local_now()};
}

Date posting_month(const Date& date) {
  Date month = accounting_month(date);
  return month.empty() ? date : month;
}

namespace {

// When a class posts at all.
enum class Gate {
  automatic_or_forced,  // the settings post automatically, or the caller forces it (a credit note)
  automatic,            // the settings post automatically
  always,
};

using JournalBuilder = Journal (*)(const PostingBooks&, const DocumentHeader&, const std::vector<DocumentRow>&,
                                   const PostingInputs&, bool summarised, const JournalAuthor&);

// The flag is ignored here; the parameter is there so that the function fits the pointer in
// PostingClass.
const CheckProfile& invoice_profile(bool) { return invoice_checks(); }
const CheckProfile& cash_profile(bool) { return cash_checks(); }
const CheckProfile& internal_profile(bool summarised) {
  return summarised ? summarised_internal_checks() : internal_checks();
}

// Where the three classes differ in the steps of a posting.
struct PostingClass {
  Gate gate;
  bool summarised_only_external;  // summarised posting also needs the header's externi
  const CheckProfile& (*checks)(bool summarised);
  JournalBuilder journal;
};

const PostingClass& posting_class(DocumentClass kind) {
  static const PostingClass invoice{Gate::automatic_or_forced, true, invoice_profile, invoice_journal};
  static const PostingClass cash{Gate::automatic, false, cash_profile, cash_journal};
  static const PostingClass internal{Gate::always, true, internal_profile, internal_journal};
  switch (kind) {
    case DocumentClass::cash:
      return cash;
    case DocumentClass::internal:
      return internal;
    case DocumentClass::invoice:
      break;
  }
  return invoice;
}

// The forced flag opens only the invoice's gate: a cash document with automatic posting off stays
// unposted even when the caller sets it.
bool gate_open(Gate gate, const PostingSettings& settings, bool forced) {
  switch (gate) {
    case Gate::automatic_or_forced:
      return forced || settings.automatic();
    case Gate::automatic:
      return settings.automatic();
    case Gate::always:
      break;
  }
  return true;
}

// The one posting of every class: gate, checks, posted flag, journal built, journal stored.
PostingOutcome post_document(DocumentClass kind, const Context& ctx, const PostingBooks& books, LedgerTables& ledger,
                             PostedDocument& doc, const PostingInputs& in) {
  const PostingClass& c = posting_class(kind);
  if (!gate_open(c.gate, books.settings, in.forced)) return {};
  // With summarised posting on, an invoice or internal document whose externi is false still gets
  // the detailed journal, while a cash document is summarised whatever its externi.
  const bool summarised = books.settings.summarised() && (doc.header.externi || !c.summarised_only_external);
  // Which header date decides the month depends on the class: journal_shape gives it as a pointer
  // to member.
  const Date month = posting_month(doc.header.*journal_shape(kind).accounting_date);
  PostingOutcome out{.gate_open = true};
  out.refusal = run_checks(c.checks(summarised), ctx, books, doc, month, in.silent);
  // A refusal leaves the posted flag unset, but a tax date, plant or centre that the checks filled
  // in before it stays in the document.
  if (out.refusal) return out;
  doc.set_posted(true);
  out.journal = c.journal(books, doc.header, doc.rows, in, summarised, JournalAuthor::of(ctx));
  out.journal_id = store_journal(ledger, out.journal);
  return out;
}

}  // namespace

PostingOutcome post_invoice(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                            const PostingInputs& in) {
  return post_document(DocumentClass::invoice, ctx, books, ledger, doc, in);
}

PostingOutcome post_cash(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                         const PostingInputs& in) {
  return post_document(DocumentClass::cash, ctx, books, ledger, doc, in);
}

PostingOutcome post_internal(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                             const PostingInputs& in) {
  return post_document(DocumentClass::internal, ctx, books, ledger, doc, in);
}

}  // namespace dilna
