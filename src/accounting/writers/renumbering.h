#pragma once
// Renumbering: a document written under its temporary number ("New" and eight characters) gets
// its final number in every record that the write added. The invoice, its cancellation or
// credit note and the cash document renumber through this one routine; what each replaces, and
// how, is its table of steps below, and the two rules on which they differ are its rules.
#include <span>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "tables/row.h"
#include "tables/table.h"

namespace dilna {

class DataSession;

// How a pairing symbol that refers to the temporary number changes.
enum class PairingSymbolRule {
  begins_with_new,  // a symbol that begins with "New" becomes the final number
  holds_temporary,  // a symbol that holds the temporary number becomes the final number
};

// How a journal line's text that names the temporary number changes.
enum class JournalTextRule {
  cut_at_new,        // cut at the first "new" in any letter case, the final number appended
  cut_at_temporary,  // cut before the temporary number, the final number appended
};

// How one field of a renumbered record changes.
enum class Renumber {
  final_number,    // becomes the final number
  when_empty,      // becomes the final number when it is empty
  when_temporary,  // becomes the final number when it is the temporary number
  symbol,          // becomes the document's variable symbol
  pairing_symbol,  // by the writer's pairing-symbol rule
  journal_text,    // by the writer's journal-text rule
  issue_slip,      // a cost row's text becomes the issue slip's number, when there is one
};

struct FieldChange {
  const Field<Text>* field;
  Renumber how;
};

// The records of one table that a write added for its document, and what changes in them. A
// record is renumbered when `subsystem` holds the writer's subsystem (none: the lookup tests it)
// and `number` carries the temporary number, blanks aside.
struct RenumberStep {
  std::string_view table;
  std::vector<Row> (*records)(const Table& table, Int key, const Text& subsystem);
  bool by_header_row = false;  // looked up by the header's record id, not the document id
  const Field<Text>* subsystem;
  const Field<Text>* number;
  std::vector<FieldChange> changes;
  bool required = false;           // a document without such records (under its subsystem) is not stored
  bool deposit_documents = false;  // only for a deposit or advance document
};

// What a writer renumbers, and its two rules.
struct RenumberingRules {
  Text subsystem;
  PairingSymbolRule pairing_symbol;
  JournalTextRule journal_text;
  bool stops_at_failure;  // a failed step skips the steps after it; otherwise every step runs
  std::span<const RenumberStep> steps;
  std::span<const RenumberStep> journal_steps;  // run only when the document is posted
};

// The document being renumbered.
struct RenumberedDocument {
  Int id = 0;                     // the document's id
  Int header_row = 0;             // its header's record id (the cash document's open-item payments name it)
  Text temporary;                 // the temporary number
  Text final_number;              // the final number
  Text symbol;                    // its variable symbol
  Text issue_slip;                // the number of its issue slip, when it has one
  bool deposit_document = false;  // a deposit invoice or an advance cash document
  bool posted = false;            // its journal is renumbered too
};

// The step that failed, or null when every required record was found.
struct RenumberOutcome {
  const RenumberStep* failed = nullptr;
  bool ok() const { return failed == nullptr; }
};

RenumberOutcome renumber_document(DataSession& session, const RenumberingRules& rules,
                                  const RenumberedDocument& document);

// The single rules, for the tables of each writer and for their test.
Text renumbered_pairing_symbol(PairingSymbolRule rule, const Text& value, const Text& temporary,
                               const Text& final_number);
Text renumbered_journal_text(JournalTextRule rule, const Text& value, const Text& temporary, const Text& final_number);

// The temporary number of an invoice, a cancellation or a credit note: "New" and the last eight
// digits of its header's id. The id is unique across stations and restarts, so the number is.
Text temporary_invoice_number(Int header_id);

// The three writers' tables.
extern const RenumberingRules invoice_renumbering;
extern const RenumberingRules reversal_renumbering;
extern const RenumberingRules cash_renumbering;

}  // namespace dilna
