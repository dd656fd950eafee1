#pragma once
// The invoice writer `zapispohledavku`: one call writes one issued invoice (ledger subsystem
// "VYF") from the object's inputs and item lines. The call is a pipeline of named stages over
// one `InvoiceWrite`, which holds what the stages share and lives for the call:
//
//   checks of the call and the header -> header record and open item -> item rows with their
//   VAT codes, accounts and cost rows -> pairing symbols, VAT and total rounding rows, header
//   totals and open item -> posting, final number, renumbering, commit, exports.
//
// Every table change stays in the session's buffers until the one commit at the end; a refusal
// on the way drops what the write changed (unless the caller owns the transaction) and ends the
// call through `konec_lokal`.
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/gated_reads.h"
#include "accounting/foundation/vat_sums.h"
#include "accounting/posting/account_rules.h"
#include "accounting/writers/card_address.h"
#include "base/date.h"
#include "base/decimal.h"
#include "host/numbering.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/installation.h"
#include "tables/row.h"

namespace dilna {

class StoredDocumentExports;

struct Context;
class Table;

// Inputs that only the writer reads. A missing one gets what the writer gives a wrong kind.
struct InvoiceWriterInputs {
  std::optional<Text> _mena;            // currency code of a foreign-currency invoice
  std::optional<Decimal> _kurz;         // exchange rate
  std::optional<Int> _jednotka;         // currency units the rate refers to
  std::optional<Decimal> _cast_kc_z;    // total in the currency
  std::optional<Int> _druh_za_fa;       // 1 keeps the rounding of a foreign total, 2 does not
  std::optional<Int> _uzi_id;           // the user who writes the invoice
  std::optional<Text> _karta_cis;       // card number of a card payment; never logged
  std::optional<Text> _karta_druh;      // card kind
  std::optional<Date> _karta_platnost;  // card expiry
  bool _mimoeu = false;                 // an export outside the EU
  bool _eet_test = false;               // test the EET certificate before writing
  bool _eet_gener = false;              // register the sale with EET
  bool _kalk_rus = false;               // clear the credited invoice's costing orders
  ExportInputs exports;                 // the e-invoice's switch and folder, the XML's job-order values
  // Published by the write for the host: the trimmed number and the id of the header it writes,
  // and the receivable kind it stored.
  Text pra_cis_fa;
  Int pra_id_fa = 0;
  Text _druh_fak;
};

// The arguments of a write call.
struct WriteArguments {
  bool oprava = false;               // correct the stored invoice `cis_opr_fa`
  std::optional<Text> cis_opr_fa;    // the invoice to correct, or the number a new invoice keeps
  bool storno = false;               // cancel the stored invoice `cis_opr_fa`
  bool dobropis = false;             // with storno: a credit note; with oprava: no un-posting
  std::optional<Int> kontrolaVazeb;  // 1 switches strict checks on
};

// Result codes of the writer's own refusals.
namespace writer_code {
inline constexpr Int no_number = 1;           // a correction or cancellation without a number
inline constexpr Int not_found = 2;           // the invoice to correct, or a written record, is missing
inline constexpr Int registered = 4;          // a correction of an invoice registered with EET
inline constexpr Int credited_cancelled = 4;  // a credit note, under strict checks, of a cancelled invoice
inline constexpr Int numbering_failed = 6;    // the numbering gave no usable number
inline constexpr Int tables_not_open = 91;
inline constexpr Int duplicate_number = 94;
inline constexpr Int not_stored = 99;
inline constexpr Int due_date_missing = 27;
inline constexpr Int due_date_early = 28;
inline constexpr Int user_missing = 18;
inline constexpr Int eet_test_failed = 300;
}  // namespace writer_code

// How a document kind picks the revenue account and centre of a priced row.
enum class RevenueRules {
  by_application,     // the workshop's, the car sale's or the list-205 rules, by application and item kind
  internal_document,  // the internal document's own rules, whatever the application
};
// How a document kind picks the VAT code of a priced row's class.
enum class ClassVatCodes {
  application_row,       // the codes of the list-202 row that the application, operation and job order choose
  greatest_of_operation  // the greatest code that any list-202 row of the application and operation gives
};
// How a document kind writes its deposit rows and applied deposits.
enum class DepositRows {
  through_register,   // applied deposits are booked in the deposit register and the open item
  internal_catalogue  // completed from the deposit catalogue item; the register is only read
};
// How a document kind fills the rows' empty pairing symbols.
enum class PairingRules { invoice, internal_document };

// What the internal document's writer does differently in the stages it shares with the
// invoice's. Each member names one difference; the invoice writer's values come first.
struct WriterDifferences {
  // The tables of the document's header and rows.
  std::string_view header_table = fi_hlav::table.name;
  std::string_view row_table = fi_radky::table.name;
  NameRule party_names = NameRule::invoice;  // how the header names its customer and payer
  // Item lines.
  bool plants_listed = false;        // strict checks want a line's plant in code list 1
  bool centre_by_prefix = false;     // a list-2 code that begins with the centre matches it
  bool second_reduced_class = true;  // the host's fifth rate forms a class of its own
  int basic_band_from = 18;          // rates in this band count as the basic rate
  int basic_band_to = 29;
  bool deposit_by_signed_amount = false;  // the register row must hold at least -amount, not |amount|
  bool correction_deposits = true;        // a correction counts a deposit with a stated VAT as applied
  bool stated_deposit_vat = true;         // `_zaok_zalohy` 1 takes an applied deposit's VAT from the line
  bool unfound_deposit_vat = true;        // under free VAT an unfound deposit adds its VAT as an item would
  bool host_vat_rounding = false;         // VAT modes -1, 0 and 1 round as the host does
  bool applied_total = true;              // the applied deposits' gross total is kept
  // Cost rows: the item kinds that get one are 2 to 4, 11 to 19, 80 to `cost_kinds_to` (never 100
  // or 101) and `cost_classes_from` to 29999.
  int cost_kinds_to = 299;
  int cost_classes_from = 10000;   // labour classes too; the internal document costs material only
  bool cost_rows_unpriced = true;  // a settings switch costs material without a purchase price
  // Header and closing.
  bool in_cursors = false;                // header and rows live in the call's cursors, found without an index
  bool receivable_tries = true;           // the receivable kind is searched by the invoice's tries
  bool memo_fields = true;                // the header takes the credit-note text and the memos
  bool stamp_with_time = true;            // the creation stamp is a date and time, not the day alone
  bool host_rounds_rows = false;          // row VAT and rounding rows round as the host does
  bool vat_rounding_by_class = true;      // VAT rounding rows per class, by the host's rounding rows
  bool internal_invoice_rounding = true;  // an internal invoice's rounding row takes its material account
  bool rounding_row_vehicle = true;       // the rounding row carries the vehicle
  bool rounding_rate_fallbacks = true;    // the total rounding's rate falls back to the reduced and host rates
  // Rows.
  RevenueRules revenue_rules = RevenueRules::by_application;
  ClassVatCodes class_vat_codes = ClassVatCodes::application_row;
  DepositRows deposit_rows = DepositRows::through_register;
  PairingRules pairing = PairingRules::invoice;
  bool unit_price_quantity_rule = true;  // under VAT mode 1 a unit price above one piece loses the VAT of all pieces
  bool advance_invoices = true;          // type "R" is a tax document whose items are deposit rows as well
  bool rows_application_in_internal_mode = true;  // rows carry the application also in internal mode
  bool document_centre_everywhere = false;  // the settings' document centre replaces the row's in every application
  bool rows_vehicle_and_stock_item =
      true;                           // rows carry the vehicle and the stock item; a row's vehicle becomes the write's
  bool item_code_fallback = true;     // a line without a posting rule gives its item code instead
  bool contract_types = true;         // code list 230 replaces the accounts of item and cost rows
  bool stock_fields = true;           // item and cost rows carry warehouse, costing order and vehicle
  bool cost_values_per_item = false;  // the cost values are cleared after every costed item, also without a row
  bool slip_from_header = true;       // a cost row without its issue slip takes the write's slip
  bool cost_row_item_code = true;     // a cost row carries its item's code
  bool open_item = true;              // the header's totals settle an open item and a deposit entry
  // Stated totals.
  bool amounts_in_texts = true;    // a refused total or base names both amounts
  bool checks_vat_amounts = true;  // the VAT check runs on a tax document
};

inline constexpr WriterDifferences invoice_differences{};
inline constexpr WriterDifferences internal_differences{
    .header_table = cfi_hlav::table.name,
    .row_table = cfi_radky::table.name,
    .party_names = NameRule::internal_document,
    .plants_listed = true,
    .centre_by_prefix = true,
    .second_reduced_class = false,
    .basic_band_from = 19,
    .basic_band_to = 22,
    .deposit_by_signed_amount = true,
    .correction_deposits = false,
    .stated_deposit_vat = false,
    .unfound_deposit_vat = false,
    .host_vat_rounding = true,
    .applied_total = false,
    .cost_kinds_to = 99,
    .cost_classes_from = 20000,
    .cost_rows_unpriced = false,
    .in_cursors = true,
    .receivable_tries = false,
    .memo_fields = false,
    .stamp_with_time = false,
    .host_rounds_rows = true,
    .vat_rounding_by_class = false,
    .internal_invoice_rounding = false,
    .rounding_row_vehicle = false,
    .rounding_rate_fallbacks = false,
    .revenue_rules = RevenueRules::internal_document,
    .class_vat_codes = ClassVatCodes::greatest_of_operation,
    .deposit_rows = DepositRows::internal_catalogue,
    .pairing = PairingRules::internal_document,
    .unit_price_quantity_rule = false,
    .advance_invoices = false,
    .rows_application_in_internal_mode = false,
    .document_centre_everywhere = true,
    .rows_vehicle_and_stock_item = false,
    .item_code_fallback = false,
    .contract_types = false,
    .stock_fields = false,
    .cost_values_per_item = true,
    .slip_from_header = false,
    .cost_row_item_code = false,
    .open_item = false,
    .amounts_in_texts = false,
    .checks_vat_amounts = false,
};

struct InternalState;

// What the stages of one write share.
struct InvoiceWrite {
  Context& context;
  InvoiceState& invoice;
  InvoiceWriterInputs& extra;
  WriteArguments args;
  const WriterDifferences& differs = invoice_differences;
  InternalState* internal = nullptr;  // the internal document, when it is the one written

  // Working values of the call.
  Date lcdate;               // the host's working date, else today
  Date ldatcis;              // the numbering date
  bool ponechcislo = false;  // the invoice keeps the number `cis_opr_fa`
  std::unique_ptr<DocumentNumbering> numbering;
  bool foreign = false;  // ZahrFak "A": currency, rate and units all given
  int vat_mode = 1;      // lnDPH_TCal: the calculator's method of the VAT mode
  VatWorkingValues sums;
  CostLine cost;                // nakl_ucet, nakl_stred, sklad_ucet
  Text deposit_base_account;    // _Ucet_zaloh_zakl
  AccountRuleBooks rule_books;  // the account rules' settings and code lists, read once

  // The header being written.
  Int header_id = 0;
  Text number;  // its number as it stands: the temporary one until the final number replaces it
  Text final_number;
  Text obtained_number;      // lccis_fak: the last usable number a numbering round obtained
  bool took_number = false;  // a number was taken from the series in this call
  bool ok = true;            // llOK: the write still succeeds

  // The header this call appended: the internal document's in its cursor, a new invoice's or a
  // cancellation's in the buffer. 0 for a header read from the store (a correction).
  Int header_recno = 0;
  // Held from the end of the header checks to the end of the call (an outer transaction holds
  // its own), so that the deposits and open items the write reads are still true when it commits.
  std::optional<WriteGate::Hold> gate;
  // The settings, code lists and accounts read under that gate, kept to the end of the call.
  GatedReads reads;
  // The list-202 row that the rows take their VAT codes from, with what chose it: every row asks
  // for it, and it is searched again only when the list or what chose it differs.
  struct VatCodeRow {
    ListRows list;  // held, so that a list read afresh is never taken for this one
    ApplicationKey key;
    std::string fleet_kind;
    bool by_operation = false;
    std::optional<Row> row;
  };
  std::optional<VatCodeRow> vat_code_row;
  // The VAT account of each code the rows asked for, with the list-13 rows it was read from:
  // the rows share a few codes, and a list read afresh starts the accounts again.
  struct VatAccounts {
    ListRows list;  // held, as above
    std::map<Text, Text> of_code;
  };
  VatAccounts vat_accounts;
  // The rates that the VAT-rate list names, read once for all rows from the rows given.
  struct ListedRates {
    ListRows list;  // held, as above
    std::vector<Decimal> rates;
  };
  ListedRates listed_rates;

  InvoiceInputs& in() { return invoice.in; }
  // The tables of the document's header and rows: the invoice's, or the internal document's cursors.
  Table& headers() { return table(differs.header_table); }
  Table& rows() { return table(differs.row_table); }
  DocumentResult& result() { return invoice.common.result; }
  Table& table(std::string_view alias);
  Row header();  // the header record as the buffer has it
  const Row& settings() { return reads.settings(table(uc_nast::table.name)); }
  ListRows code_list(Int list) { return reads.code_list(table(ci_polo::table.name), list); }
  std::string text(std::string_view key) const;
  Int application() const { return invoice.in._id_aplikace.value_or(0); }
};

// The stages, in the order the pipeline runs them. Each returns false when the write was
// refused; the refusal has then ended the call.
bool open_and_default(InvoiceWrite& write);
bool check_call(InvoiceWrite& write);
bool check_header(InvoiceWrite& write);
void take_write_gate(InvoiceWrite& write);
bool check_lines(InvoiceWrite& write);  // the item lines' cells, sums per VAT class, effective rates
// Whether a priced line's price is the line's total (price flag 1, a quantity other than 0 and 1):
// so it counts only where prices are net or taken through the base (VAT modes 0, 1 and -2);
// elsewhere, and on deposit lines, the price is always per unit.
bool price_is_line_total(const InvoiceLine& line, Int vat_mode);
bool check_stated_totals(InvoiceWrite& write);  // the stated total, bases and VAT against the lines
bool write_header(InvoiceWrite& write);
bool write_rows(InvoiceWrite& write);
void close_rows(InvoiceWrite& write);
bool post_number_and_commit(InvoiceWrite& write);

// The rate bands by which a stage picks a row's VAT code from the list-202 row of the document.
enum class RateBands { item, deposit_row, applied_deposit, deduction };
// The VAT code and its account for a rate; both empty when the code has no account.
std::pair<Text, Text> vat_code_and_account(InvoiceWrite& write, const Decimal& rate, bool non_tax, RateBands bands);

// The internal document's VAT code of a class, the greatest `code_field` among the list-202 rows
// of its application and operation, with that code's list-13 account; both empty without one.
std::pair<Text, Text> internal_class_vat_code(InvoiceWrite& write, const Field<Text>& code_field);

// Applied deposits (an item line of kind "Z"): the row is completed from the deposit document,
// the application recorded in the deposit register and as a payment of the invoice's own open
// item. False when the write was refused.
bool apply_deposit(InvoiceWrite& write, InvoiceLine& line, Row& row);
// The internal document's deposit rows and applied deposits: the row completed from the deposit
// catalogue item, or from the deposit document's tax flag at the line's own rate. The register is
// only read: whatever an internal document would change there is discarded with the call.
void write_internal_deposit_row(InvoiceWrite& write, InvoiceLine& line, Row& row);
void apply_internal_deposit(InvoiceWrite& write, InvoiceLine& line, Row& row);
// The VAT account and code of an internal document's deposit at `rate`: list 12's account of
// the rate, and the first list-13 code of that rate meant for deposits.
std::pair<Text, Text> internal_deposit_vat_code(InvoiceWrite& write, const Decimal& rate);

// A deposit invoice enters the register with the amount of its deposit rows.
void enter_deposit_invoice(InvoiceWrite& write);
// The invoice's open item walked from the header total, its paid state and open row settled.
void settle_open_item(InvoiceWrite& write);

// A correction: the stored invoice `cis_opr_fa` becomes the header being written, once the
// deposits and journal it booked are undone. False when the write was refused.
bool take_over_stored_invoice(InvoiceWrite& write, Row& header);
// A credit note (`_id_old_fak`) linked to the invoice it credits, which is marked fully credited
// when the note negates its whole total. False when the write was refused.
bool link_credited_invoice(InvoiceWrite& write, Row& header);
// A correction's stored rows go before the rows are written again.
void drop_stored_rows(InvoiceWrite& write);
// One line of the change log with the header's state ("Oprava původní stav", "Oprava nový stav").
void log_invoice_state(InvoiceWrite& write, std::string_view state);

// Pieces of the end of a write that the cancellation shares.
void post(InvoiceWrite& write);  // posts the header `header_id`; a refusal only leaves its code
NumberResult request_number(InvoiceWrite& write, Int series);       // for the numbering date `ldatcis`
bool commit_tables(InvoiceWrite& write);                            // false when a table could not be stored
void fail_storing(InvoiceWrite& write);                             // code 99: nothing of the write is stored
void run_exports(InvoiceWrite& write, StoredDocumentExports& run);  // each export switched on
bool end_write(InvoiceWrite& write, bool own);                      // ends the transaction and the call

// `_strono_fa`: the stored invoice `cis_opr_fa` cancelled, or credited in full (`dobropis`), by
// a new document that negates it.
bool cancel_invoice(InvoiceWrite& write);

// The protocol's flag of a call argument: "True " or "False", five characters either way.
std::string protocol_flag(bool value);
// A number in the protocol: cut or padded to 15 characters, 15 blanks when there is none.
std::string protocol_number(const Text* number);

// A refusal of the write: the result properties, the write's changes dropped, the call ended.
// The internal document also shows the refusal in a message box, unless it runs silently.
bool refuse(InvoiceWrite& write, Int code, std::string_view text, Int row = -1);

// The issued invoice ("VYF") whose number equals `number` whole, blanks aside: the invoice a
// correction works on, and the one that makes a number taken.
std::optional<Row> issued_invoice(InvoiceWrite& write, std::string_view number);

// An account under the invoice's contract type `_typ_kont` (code list 230): the type's own
// account in `whole`, else `account` with all but its first three characters replaced by the
// type's `suffix`; `account` itself when there is no such type or it gives neither.
Text contract_account(InvoiceWrite& write, Text account, const Field<Text>& whole, const Field<Text>& suffix);
// The same, where the internal document's box shows `box_text` in place of the refusal's text.
bool refuse_showing(InvoiceWrite& write, Int code, std::string_view text, std::string_view box_text, Int row = -1);

// `zapispohledavku` of the invoice.
bool zapispohledavku(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, WriteArguments args);
// `zapispohledavku` of the internal document: the same stages, with `internal_differences`.
bool zapispohledavku(Context& context, InternalState& internal, InvoiceWriterInputs& extra, WriteArguments args);

}  // namespace dilna
