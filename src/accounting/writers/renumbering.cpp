/*
 * Replaces a document's temporary number by walking a table of steps, each naming a table, a
 * lookup, a number field and the other fields that follow it. `renumber_document` runs the
 * writer's own steps and then, for a posted document, the shared journal steps. `run_step` gathers
 * a step's records, passes over those of another subsystem or number, and has `changed` work out
 * each new field value. The step tables are constant, so what varies between documents comes in
 * through `RenumberedDocument`. Changes go straight into the session's tables, and nothing here
 * takes them back when a later step fails.
 */
#include "accounting/writers/renumbering.h"

#include <fmt/format.h>

#include "base/text.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// The whole value must match, with blanks trimmed on both sides, so a padded "New00000042  " still
// counts. Two blank values match as well, so the temporary number must not be blank.
bool carries(const Text& value, const Text& temporary) { return text::trim(value) == text::trim(temporary); }

// The byte position of the first "new" in any letter case. Only ASCII letters are folded, so
// the position is one in the text itself.
std::size_t first_new(const Text& value) {
  Text folded = value;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  // Gives `Text::npos` when there is no match, which `renumbered_journal_text` takes as leave the
  // text alone.
  return folded.find("new");
}

// Works out the new value of one field from the row as it stands. A rule whose condition is not
// met gives the old value back, so the caller can set the field without asking whether it changed.
// The result is returned by value and does not refer into the row that is about to be overwritten.
Text changed(const RenumberingRules& rules, const RenumberedDocument& d, const Row& row, const FieldChange& change) {
  const Text& value = row[*change.field];
  switch (change.how) {
    case Renumber::final_number:
      return d.final_number;
    case Renumber::when_empty:
      // A field of blanks alone counts as empty; a number entered by other means is kept.
      return text::trim(value).empty() ? d.final_number : value;
    case Renumber::when_temporary:
      return carries(value, d.temporary) ? d.final_number : value;
    case Renumber::symbol:
      return d.symbol;
    case Renumber::pairing_symbol:
      return renumbered_pairing_symbol(rules.pairing_symbol, value, d.temporary, d.final_number);
    case Renumber::journal_text:
      return renumbered_journal_text(rules.journal_text, value, d.temporary, d.final_number);
    case Renumber::issue_slip:
      // The only rule that looks at a second field of the row: the row's kind decides whether its
      // text may be replaced.
      return !d.issue_slip.empty() && text::trim(row[fi_radky::druh_radku]) == row_kind::cost ? d.issue_slip : value;
  }
  return value;
}

// False when the step found no record of the document that it requires.
bool run_step(DataSession& session, const RenumberingRules& rules, const RenumberedDocument& d,
              const RenumberStep& step) {
  // For any other document the step counts as done, even when it is marked required.
  if (step.deposit_documents && !d.deposit_document) return true;
  Table* table = session.find(step.table);
  // A table the session does not have is a failure only for a required step.
  if (table == nullptr) return !step.required;
  bool found = false;
  // The lookup returns a finished list before the first change is set, so changing the fields
  // cannot disturb the search.
  for (Row& row : step.records(*table, step.by_header_row ? d.header_row : d.id, rules.subsystem)) {
    if (step.subsystem != nullptr && text::trim(row[*step.subsystem]) != rules.subsystem) continue;
    // Set before the number is compared: a record of the document satisfies a required step even
    // if it carries another number and is left alone. A second run over the same document
    // therefore succeeds and changes nothing.
    found = true;
    if (!carries(row[*step.number], d.temporary)) continue;
    for (const FieldChange& change : step.changes) table->set(row, *change.field, changed(rules, d, row, change));
    table->set(row, *step.number, d.final_number);
  }
  return found || !step.required;
}

// The lookups of the document's records, one per table and key.
std::vector<Row> invoice_headers(const Table& t, Int id, const Text&) { return t.find(fi_hlav::XID_FAK, id).all(); }
std::vector<Row> invoice_rows(const Table& t, Int id, const Text&) { return t.find(fi_radky::ID_FAK, id).all(); }
std::vector<Row> open_items_of(const Table& t, Int id, const Text&) { return t.find(fi_parov::XID_1, id).all(); }
// The key here is the header's record id, so a step using this lookup must set `by_header_row`.
std::vector<Row> payments_by(const Table& t, Int row, const Text&) { return t.find(fi_parov::XID_2, row).all(); }
std::vector<Row> deposit_entry(const Table& t, Int id, const Text&) { return t.find(fi_zaloh::ID_ZAL, id).all(); }
std::vector<Row> applications_by(const Table& t, Int id, const Text&) { return t.find(fi_zaloh::XID_FAK, id).all(); }
// The subsystem is part of this key, as in the two journal lookups, so their steps give no
// subsystem field to test. The key order differs: subsystem first here, id first for the journals.
std::vector<Row> card_payments(const Table& t, Int id, const Text& subsystem) {
  return t.find(fi_karty::ID_FAK, subsystem, id).all();
}
std::vector<Row> journals_of(const Table& t, Int id, const Text& subsystem) {
  return t.find(uc_hlav::PRVD_SS, id, subsystem).all();
}
std::vector<Row> journal_lines_of(const Table& t, Int id, const Text& subsystem) {
  return t.find(uc_radky::PRVD_SS, id, subsystem).all();
}
std::vector<Row> cash_headers(const Table& t, Int id, const Text&) { return t.find(fi_plat::ID_DOKLAD, id).all(); }
std::vector<Row> cash_rows(const Table& t, Int id, const Text&) { return t.find(fi_polo::ID_FAK, id).all(); }
std::vector<Row> desk_lines(const Table& t, Int id, const Text&) { return t.find(fi_fina::ID_DOKLAD, id).all(); }

// What each writer replaces. The number field named in a step is always replaced; the changes
// list the other fields of the same records.
const RenumberStep invoice_steps[] = {
    {.table = fi_hlav::table.name,
     .records = invoice_headers,
     .subsystem = &fi_hlav::subsystem,
     .number = &fi_hlav::cis_fak,
     .changes = {{&fi_hlav::varib_sym, Renumber::symbol}, {&fi_hlav::evc_fak, Renumber::when_empty}},
     .required = true},
    {.table = fi_radky::table.name,
     .records = invoice_rows,
     .subsystem = &fi_radky::subsystem,
     .number = &fi_radky::cis_fak,
     .changes = {{&fi_radky::pol_text, Renumber::issue_slip}, {&fi_radky::parov_sym, Renumber::pairing_symbol}},
     .required = true},
    {.table = fi_parov::table.name,
     .records = open_items_of,
     .subsystem = &fi_parov::subsystem_1,
     .number = &fi_parov::doklad_1,
     .changes = {{&fi_parov::varib_sym, Renumber::symbol}},
     .required = true},
    {.table = fi_zaloh::table.name,
     .records = deposit_entry,
     .subsystem = &fi_zaloh::subsystem_zal,
     .number = &fi_zaloh::cis_zal,
     .changes = {{&fi_zaloh::varib_zal, Renumber::final_number}},
     .required = true,
     .deposit_documents = true},
    // The deposits it applied; a deposit invoice may apply one too.
    {.table = fi_zaloh::table.name,
     .records = applications_by,
     .subsystem = &fi_zaloh::subsystem_fak,
     .number = &fi_zaloh::cis_fak,
     .changes = {{&fi_zaloh::varib_fak, Renumber::final_number}}},
    {.table = fi_karty::table.name, .records = card_payments, .subsystem = nullptr, .number = &fi_karty::doklad},
};

// Unlike an invoice, a reversal takes the final number as its variable symbol and overwrites
// `evc_fak` even when it is filled. Its deposit entry is optional and is looked for on every
// document, so a reversal without one still succeeds.
const RenumberStep reversal_steps[] = {
    {.table = fi_hlav::table.name,
     .records = invoice_headers,
     .subsystem = &fi_hlav::subsystem,
     .number = &fi_hlav::cis_fak,
     .changes = {{&fi_hlav::evc_fak, Renumber::final_number}, {&fi_hlav::varib_sym, Renumber::final_number}},
     .required = true},
    {.table = fi_radky::table.name,
     .records = invoice_rows,
     .subsystem = &fi_radky::subsystem,
     .number = &fi_radky::cis_fak,
     .required = true},
    {.table = fi_parov::table.name,
     .records = open_items_of,
     .subsystem = &fi_parov::subsystem_1,
     .number = &fi_parov::doklad_1,
     .changes = {{&fi_parov::varib_sym, Renumber::final_number}},
     .required = true},
    // The deposits it gave back; their links to its rows are the reversal's own step.
    {.table = fi_zaloh::table.name, .records = applications_by, .subsystem = nullptr, .number = &fi_zaloh::cis_fak},
    {.table = fi_zaloh::table.name,
     .records = deposit_entry,
     .subsystem = &fi_zaloh::subsystem_zal,
     .number = &fi_zaloh::cis_zal,
     .changes = {{&fi_zaloh::varib_zal, Renumber::final_number}}},
    {.table = fi_karty::table.name, .records = card_payments, .subsystem = nullptr, .number = &fi_karty::doklad},
};

// One `fi_zaloh` record can be reached by both the deposit step and the application step; they do
// not clash, since each tests and sets its own number field. `varib_fak` changes only while it
// holds the temporary number, so a symbol of another origin survives.
const RenumberStep cash_steps[] = {
    {.table = fi_plat::table.name,
     .records = cash_headers,
     .subsystem = nullptr,
     .number = &fi_plat::cis_doklad,
     .changes = {{&fi_plat::evc_dok, Renumber::when_empty}},
     .required = true},
    {.table = fi_polo::table.name,
     .records = cash_rows,
     .subsystem = &fi_polo::subsystem,
     .number = &fi_polo::cis_dok,
     .changes = {{&fi_polo::parov_sym, Renumber::pairing_symbol}},
     .required = true},
    {.table = fi_fina::table.name,
     .records = desk_lines,
     .subsystem = nullptr,
     .number = &fi_fina::cis_doklad,
     .required = true},
    {.table = fi_zaloh::table.name,
     .records = deposit_entry,
     .subsystem = &fi_zaloh::subsystem_zal,
     .number = &fi_zaloh::cis_zal,
     .changes = {{&fi_zaloh::varib_zal, Renumber::final_number}},
     .required = true,
     .deposit_documents = true},
    // The deposits it applied; their links to its rows are the cash writer's own step.
    {.table = fi_zaloh::table.name,
     .records = applications_by,
     .subsystem = &fi_zaloh::subsystem_fak,
     .number = &fi_zaloh::cis_fak,
     .changes = {{&fi_zaloh::varib_fak, Renumber::when_temporary}}},
    // The invoice it paid: its payment row names the document's header record.
    {.table = fi_parov::table.name,
     .records = payments_by,
     .by_header_row = true,
     .subsystem = &fi_parov::subsystem_2,
     .number = &fi_parov::doklad_2},
};

// The journal of a posted document, the same for every writer but for its two rules.
const RenumberStep journal_steps[] = {
    {.table = uc_hlav::table.name, .records = journals_of, .subsystem = nullptr, .number = &uc_hlav::cis_dok},
    {.table = uc_radky::table.name,
     .records = journal_lines_of,
     .subsystem = nullptr,
     .number = &uc_radky::cis_dok,
     .changes = {{&uc_radky::parov_sym, Renumber::pairing_symbol}, {&uc_radky::text, Renumber::journal_text}}},
};

}  // namespace

// The remainder keeps the last eight digits and the padding fills short ids: 42 gives
// "New00000042" and 123456789 gives "New23456789", eleven characters for any non-negative id.
Text temporary_invoice_number(Int header_id) { return fmt::format("New{:08d}", header_id % 100000000); }

// The only writer whose rules look for the word "New" rather than for this document's own
// temporary number.
const RenumberingRules invoice_renumbering{.subsystem = Text(ledger_subsystem::issued_invoices),
                                           .pairing_symbol = PairingSymbolRule::begins_with_new,
                                           .journal_text = JournalTextRule::cut_at_new,
                                           .stops_at_failure = true,
                                           .steps = invoice_steps,
                                           .journal_steps = journal_steps};
const RenumberingRules reversal_renumbering{.subsystem = Text(ledger_subsystem::issued_invoices),
                                            .pairing_symbol = PairingSymbolRule::holds_temporary,
                                            .journal_text = JournalTextRule::cut_at_temporary,
                                            .stops_at_failure = true,
                                            .steps = reversal_steps,
                                            .journal_steps = journal_steps};
// A failed step does not stop the rest here, so the journal of a posted cash document is
// renumbered even then. The outcome still reports the failure.
const RenumberingRules cash_renumbering{.subsystem = Text(ledger_subsystem::cash),
                                        .pairing_symbol = PairingSymbolRule::holds_temporary,
                                        .journal_text = JournalTextRule::cut_at_temporary,
                                        .stops_at_failure = false,
                                        .steps = cash_steps,
                                        .journal_steps = journal_steps};

// The whole symbol is replaced, not just the matching part. With the final number "2400017", "A
// New00000042" becomes "2400017" under `holds_temporary` but stays as it is under
// `begins_with_new`, which does not trim the value first.
Text renumbered_pairing_symbol(PairingSymbolRule rule, const Text& value, const Text& temporary,
                               const Text& final_number) {
  switch (rule) {
    case PairingSymbolRule::begins_with_new:
      return text::starts_with(value, "New") ? final_number : value;
    case PairingSymbolRule::holds_temporary:
      // A blank temporary number would be found in every value, so the caller must give a real
      // one.
      return value.find(text::trim(temporary)) != Text::npos ? final_number : value;
  }
  return value;
}

// Whatever follows the match is dropped along with it: "Invoice New00000042 paid" with the final
// number "2400017" becomes "Invoice 2400017" under either rule.
Text renumbered_journal_text(JournalTextRule rule, const Text& value, const Text& temporary, const Text& final_number) {
  const std::size_t at = rule == JournalTextRule::cut_at_new ? first_new(value) : value.find(text::trim(temporary));
  return at == Text::npos ? value : value.substr(0, at) + final_number;
}

// The caller must test `ok()` and undo the write on a failure, because the steps before the failed
// one have already changed their records.
RenumberOutcome renumber_document(DataSession& session, const RenumberingRules& rules,
                                  const RenumberedDocument& document) {
  RenumberOutcome outcome;
  const auto run = [&](std::span<const RenumberStep> steps) {
    for (const RenumberStep& step : steps) {
      // The outcome is shared by both runs, so under `stops_at_failure` a failure in the writer's
      // steps also keeps the journal steps from running.
      if (!outcome.ok() && rules.stops_at_failure) return;
      // `run_step` stands first in the condition so that it runs even after an earlier failure;
      // the second test keeps the first failed step from being replaced. The pointer leads into
      // the rules' own step table and stays valid as long as that does.
      if (!run_step(session, rules, document, step) && outcome.ok()) outcome.failed = &step;
    }
  };
  run(rules.steps);
  if (document.posted) run(rules.journal_steps);
  return outcome;
}

}  // namespace dilna
