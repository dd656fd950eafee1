#pragma once
// The cash writer `zapisdoklad`: one call writes one cash receipt or expense (ledger subsystem
// "POK") from the object's inputs and item lines, and `precislovat` gives it its final number.
// The call is a pipeline of named stages over one `CashWrite`:
//
//   checks of the call and the header -> desk and series, temporary number -> item sums and
//   the VAT check -> running-balance line, header, rows -> pairing symbols, VAT and total
//   rounding rows, header totals -> posting -> final number and one commit -> end.
//
// The write gate is held from the running-balance line until the document's transaction ends,
// so that the desk balance the line reads is still true when it is committed.
#include <exception>
#include <optional>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/gated_reads.h"
#include "accounting/foundation/vat_sums.h"
#include "accounting/posting/account_rules.h"
#include "base/date.h"
#include "base/decimal.h"
#include "host/document_holders.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/installation.h"
#include "tables/row.h"

namespace dilna {

class StoredDocumentExports;

struct Context;
class Table;

// Whether a ledger subsystem is the cash desk's ("POK"), blanks aside.
bool is_pok(const Text& subsystem);

// The arguments of a write call.
struct CashWriteArguments {
  bool oprava = false;               // correct a stored document: not done by this writer
  std::optional<Text> cis_opr_dok;   // the document to correct or reverse
  bool storno = false;               // reverse the stored document `cis_opr_dok`
  std::optional<Int> kontrolaVazeb;  // 1 switches strict checks on
};

// Inputs that only the cash writer reads. A document in a foreign currency names all three of
// currency, rate and units; its rows carry their foreign amounts.
struct CashWriterInputs {
  std::optional<Text> _mena;          // currency code
  std::optional<Decimal> _kurz;       // exchange rate
  std::optional<Int> _jednotka;       // currency units the rate refers to
  std::optional<Decimal> _cast_kc_z;  // total in the currency
  ExportInputs exports;               // the document and history XML's folders, results and job-order values
  // The host's form that holds the object, when it pairs exchange-rate differences; not owned.
  CashDocumentHolder* holder = nullptr;
};

// Result codes of the cash writer's own refusals.
namespace cash_code {
inline constexpr Int correction_not_built = 2;  // a correction of a stored document
inline constexpr Int payment_not_written = 96;  // the invoice's payment did not read back
inline constexpr Int numbering_failed = 6;      // the series gives no number
inline constexpr Int no_desk = 103;             // neither the call nor the application names a desk
inline constexpr Int not_stored = 99;
inline constexpr Int storno_no_number = 1;         // a storno without the source's number
inline constexpr Int storno_not_found = 2;         // no source of that number, or several
inline constexpr Int storno_reversed = 4;          // the source is reversed already
inline constexpr Int storno_applied_advance = 37;  // an advance that a later document applied
inline constexpr Int storno_posted_closed = 7;     // a posted source in a closed month
inline constexpr Int storno_closed_month = 102;    // under strict checks, a storno dated in one
}  // namespace cash_code

namespace cash_text {
inline constexpr std::string_view correction_not_built = "Oprava uloženého pokladního dokladu není k dispozici.";
inline constexpr std::string_view series_refused =
    "Nepodařilo se přidělit nové čislo dokladu. Chybný návratový kód z goTC.";
inline constexpr std::string_view no_lines = "Pokladní doklad neobsahuje žádný řádek položky.";
inline constexpr std::string_view payment_not_written = "Úhradu faktury se nepodařilo zapsat.";
inline constexpr std::string_view no_desk = "Není určena pokladna dokladu.";
inline constexpr std::string_view not_renumbered = "Nepodařilo se provést změnu čísla dokladu";
inline constexpr std::string_view no_rows = "Nelze zapsat doklad bez položky nebo s nulovou položkou ";
inline constexpr std::string_view storno_no_number = "Není zadáno číslo stornovaného dokladu.";
inline constexpr std::string_view storno_not_found = "Nenalezen jednoznačně pokladní doklad č. ";
inline constexpr std::string_view storno_reversed = "Pokladní doklad již byl stornován: ";
inline constexpr std::string_view storno_applied_advance = "Záloha již byla započtena, nelze ji stornovat: ";
inline constexpr std::string_view storno_posted_closed =
    "Zaúčtovaný doklad v uzavřeném účetním měsíci nelze stornovat.";
inline constexpr std::string_view storno_closed_month =
    "Nelze zapsat storno do uzavřeného účetního měsíce s tímto Datumem.";
}  // namespace cash_text

// What the stages of one write share.
struct CashWrite {
  Context& context;
  CashState& cash;
  CashWriteArguments args;
  CashWriterInputs& writer;

  Text desk;       // the desk's account (code list 101)
  Int series = 0;  // the number series
  Text number;     // the temporary number
  Int document_id = 0;
  VatWorkingValues sums;
  CostLine cost;
  AccountRuleBooks rule_books;
  bool foreign = false;                 // a document in a foreign currency
  std::optional<WriteGate::Hold> gate;  // from the running-balance line to the end of the call
  // The settings, code lists and accounts read under that gate, kept to the end of the call.
  GatedReads reads;

  CashInputs& in() { return cash.in; }
  DocumentResult& result() { return cash.common.result; }
  Table& table(std::string_view alias);
  Row header();  // the header as the buffer has it
  const Row& settings() { return reads.settings(table(uc_nast::table.name)); }
  ListRows code_list(Int list) { return reads.code_list(table(ci_polo::table.name), list); }
  bool tax_document() { return in()._dan_udaj.value_or(Text{}) == "D"; }
  bool receipt() { return in()._druh_platby.value_or(Text{}) == "P"; }
  bool pays_invoice() { return in()._id_uhraditfa.value_or(0) != 0; }
};

// The stages, in the order the pipeline runs them. Each returns false when the write was
// refused; the refusal has then ended the call.
bool open_and_check_cash(CashWrite& write);
// The currency of a foreign document and, under strict checks, the stated totals (codes 31 to 43).
bool check_currency_and_totals(CashWrite& write);
// The desk: `_pokladna_cis`, else the one the application's list-202 row names (refusal 103).
bool choose_desk(CashWrite& write);
// The series: `_id_cisrady` above 0, else `reversed_series` (a storno's source), else the desk's
// series in code list 101. The numbering service must accept it (refusal 6); the write then gets
// its temporary number, "New" and eight characters of the clock.
bool choose_series(CashWrite& write, Int reversed_series = 0);
// The item lines' cells checked and the amounts rounded to the heller (refusals 50 to 201).
bool check_cash_lines(CashWrite& write);
bool sum_cash_lines(CashWrite& write);
void write_balance_line(CashWrite& write);
// Makes the document's running-balance line move the desk by `total` (a receipt in, an expense
// out), and the desk's later lines with it.
void set_desk_movement(CashWrite& write, const Decimal& total);
void write_cash_header(CashWrite& write);
void write_cash_rows(CashWrite& write);
bool close_cash_rows(CashWrite& write);
void post_cash_document(CashWrite& write);
bool number_and_end(CashWrite& write);

bool refuse(CashWrite& write, Int code, std::string_view text, Int row = -1);

// A line's base and VAT by the document's VAT mode; the VAT of an amount at a rate by that mode;
// the VAT code and account of a rate from the application's list-202 row.
struct CashLineAmounts {
  Decimal base, vat;
};
CashLineAmounts cash_line_amounts(CashWrite& write, const CashLine& line);
Decimal cash_line_vat(CashWrite& write, const Decimal& amount, const Decimal& rate);
std::pair<Text, Text> cash_vat_code_and_account(CashWrite& write, const Decimal& rate);
// The list-202 row of the document's application and operation: that of the job order's
// series, else the operation's general row, else the application's first row. It names the
// desk and the rows' VAT codes.
std::optional<Row> cash_application_row(CashWrite& write);
// `uhradadokladu`: pays the invoice `_id_uhraditfa` through its open item and writes the
// document's single row; false when a written record does not read back.
bool uhradadokladu(CashWrite& write);
// Whether the register holds the line's deposit unapplied with at least `base` (its base) left:
// the sums then count the line among the applied deposits of its class.
bool deposit_registered(CashWrite& write, const CashLine& line, const Decimal& base);
// Fills the stored row of a deposit-deduction line and records the application in the register.
void write_deposit_application(CashWrite& write, const CashLine& line, Row& row);

// The document XML and history XML of the stored document, by their switches.
void run_cash_exports(CashWrite& write, StoredDocumentExports& run);
// A deposit returned to the register: an application of `base` (the negated deduction; in a
// foreign document `currency` in its currency) of the deposit `deposit_id` of ledger subsystem
// `subsystem`, as an application is recorded.
void apply_deposit_in_register(CashWrite& write, Int deposit_id, const Text& subsystem, const Decimal& base,
                               std::optional<Decimal> currency);
// The receipt id that a fiscal device left in a stored header's `guid` ("O-..." in any case),
// which the note of a document referring to it carries; none when the header has no such id.
std::optional<Text> fiscal_receipt_id(const Row& header);
// The storno `cis_opr_dok`: a reversing document, numbered, posted and registered.
bool reverse_cash_document(CashWrite& write);

// `zapisdoklad` of the cash document.
bool zapisdoklad(Context& context, CashState& cash, CashWriteArguments args, CashWriterInputs& writer);

// `precislovat`: the final number of the written document from series `id_NEW_rady`, put in
// place of the temporary number `noveCislo` in every record of the document `noveID`, then
// one commit of the document's tables with the confirmation of the number. False stores
// nothing; see the codes it leaves.
bool precislovat(Context& context, CashState& cash, std::optional<Int> id_NEW_rady);

}  // namespace dilna
