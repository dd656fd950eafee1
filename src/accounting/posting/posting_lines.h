#pragma once
// What the journals of the three document classes build alike: the journal document, a ledger
// line written for a row, the currency columns of a line and the credit of a cost row. Where
// the classes differ is one table, `JournalShape`, instead of three copies of the same code.
#include <optional>
#include <string>
#include <string_view>

#include "accounting/posting/journal.h"
#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"

namespace dilna {

struct JournalAuthor;

// The VAT data and tax-point date that a row's line carries.
enum class RowVatData {
  none,       // internal document: VAT codes and dates only on its VAT lines
  tax_point,  // invoice: the VAT code, the tax date when the row has a code, duzp_dat the tax-point date
  tax_date,   // cash document: the same, with its tax date as duzp_dat
};

// Where the journals of the document classes differ, as one row per class.
struct JournalShape {
  std::string_view subsystem;                   // "VYF", "POK", "SKL"
  Date DocumentHeader::*accounting_date;        // the date whose month the journal falls in
  Date (*journal_date)(const DocumentHeader&);  // uc_hlav.datum
  std::string DocumentHeader::*journal_text;    // uc_hlav.text; none: empty
  bool vehicle_of_header;                       // vin_kod and spz_kod of the header
  RowVatData row_vat;
  bool row_pairing_date;       // every row's line carries the row's pairing date (cash)
  bool row_vehicle;            // a row's line carries the row's vehicle id, not the object's (invoice)
  bool counter_row_reference;  // a cost row's counter line keeps the row reference (cash)
};

const JournalShape& journal_shape(DocumentClass kind);

// The journal document of a class, with no lines yet; its lines carry its accounting month.
Journal journal_for(const JournalShape& shape, const DocumentHeader& h, const JournalAuthor& author);

// A line for a row: its text, plant, centre, job order, costing code, reference and pairing
// symbol, and the VAT data and vehicle of its class.
LedgerLine row_line(const JournalShape& shape, const DocumentHeader& h, const DocumentRow& r, Side side,
                    const Decimal& amount, const std::string& account, Int object_vehicle);

// The two lines of a cost row: its cost account on `cost_side`, and on the other side the
// account it credits (cost_credit_account), without the costing code.
struct CostRowLines {
  LedgerLine cost;
  LedgerLine counter;
};
CostRowLines cost_row_lines(const JournalShape& shape, const PostingSettings& settings, const DocumentHeader& h,
                            const DocumentRow& r, Side cost_side, Int object_vehicle);

// The debit of a document's total on its header account, "VYFA č.: " and the number, with the
// header's plant and centre and its stated total in the currency where the account is held in
// one; no pairing symbol yet.
LedgerLine receivable_line(const Chart& chart, const DocumentHeader& h, Int object_vehicle);

// The currency columns of a line on `account`: only on a document in a foreign currency and an
// account held in one; `amount` is converted at the rate per unit.
std::optional<LineCurrency> currency_of(const Chart& chart, const DocumentHeader& h, const std::string& account,
                                        const Decimal& amount);
// The same for the line of the document's total, which carries its stated total in the currency.
std::optional<LineCurrency> total_currency_of(const Chart& chart, const DocumentHeader& h, const std::string& account);

// The account a cost row credits: its counter account when the counter-account rule holds,
// else the work-in-progress account.
std::string cost_credit_account(const PostingSettings& settings, const DocumentRow& r);

// How a document posts a deposit row. The invoice's values come first; the internal document
// differs in each.
struct DepositLineRules {
  bool tax_documents_only = false;     // only a tax document posts its deposits
  bool header_place_in_detail = true;  // the detailed form's lines carry the header's plant and centre too
  bool job_orders = true;              // the lines name the header's job order
  bool vat_line_for_account = true;    // the detailed form writes a VAT line for a VAT account, not for a rate
  bool own_vat_line = true;            // the VAT line is a line of its own with the VAT date, not the debit's copy
};
inline constexpr DepositLineRules invoice_deposit_lines{};
inline constexpr DepositLineRules internal_deposit_lines{.tax_documents_only = true,
                                                         .header_place_in_detail = false,
                                                         .job_orders = false,
                                                         .vat_line_for_account = false,
                                                         .own_vat_line = false};

// A deposit row's lines: the credit of its gross amount on the header account, the debit of its
// base on its deposit account and the debit of its VAT. None for a row without a base. The
// caller adds them, completing the pairing symbols by its own rule.
struct DepositLines {
  LedgerLine credit, debit;
  std::optional<LedgerLine> vat;
};
std::optional<DepositLines> deposit_lines(const JournalShape& shape, const DocumentHeader& h, const DocumentRow& r,
                                          bool summarised, Int object_vehicle, const DepositLineRules& rules);

}  // namespace dilna
