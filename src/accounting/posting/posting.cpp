#include "accounting/posting/posting.h"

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

// The steps every class shares once its gate is open: checks, flag, journal, store.
PostingOutcome checked_posting(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                               const CheckProfile& profile, const Date& month, const PostingInputs& in,
                               const std::function<Journal(const DocumentHeader&)>& build) {
  PostingOutcome out{.gate_open = true};
  out.refusal = run_checks(profile, ctx, books, doc, month, in.silent);
  if (out.refusal) return out;
  doc.set_posted(true);
  out.journal = build(doc.header);
  out.journal_id = store_journal(ledger, out.journal);
  return out;
}

}  // namespace

PostingOutcome post_invoice(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                            const PostingInputs& in) {
  if (!in.forced && !books.settings.automatic()) return {};
  const bool summarised = books.settings.summarised() && doc.header.externi;
  return checked_posting(ctx, books, ledger, doc, invoice_checks(), posting_month(doc.header.dat_ucto), in,
                         [&](const DocumentHeader& h) {
                           return invoice_journal(books, h, doc.rows, in, summarised, JournalAuthor::of(ctx));
                         });
}

PostingOutcome post_cash(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                         const PostingInputs& in) {
  if (!books.settings.automatic()) return {};
  return checked_posting(
      ctx, books, ledger, doc, cash_checks(), posting_month(doc.header.datum), in, [&](const DocumentHeader& h) {
        return cash_journal(books, h, doc.rows, in, books.settings.summarised(), JournalAuthor::of(ctx));
      });
}

PostingOutcome post_internal(const Context& ctx, const PostingBooks& books, LedgerTables& ledger, PostedDocument& doc,
                             const PostingInputs& in) {
  const bool summarised = books.settings.summarised() && doc.header.externi;
  return checked_posting(ctx, books, ledger, doc, summarised ? summarised_internal_checks() : internal_checks(),
                         posting_month(doc.header.dat_ucto), in, [&](const DocumentHeader& h) {
                           return internal_journal(books, h, doc.rows, in, summarised, JournalAuthor::of(ctx));
                         });
}

}  // namespace dilna
