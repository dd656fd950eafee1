#pragma once
// The receipt model that every fiscal driver builds anew from the committed document: the
// lines as the device prints them, the totals, the tender split and the references. One
// builder serves all drivers; ReceiptOptions holds what differs between them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/fiscal/fiscal_document.h"
#include "base/decimal.h"

namespace dilna {

struct Context;

// One printed line (a row of `_polozky`).
struct ReceiptLine {
  std::string text;  // at most 40 characters
  Decimal quantity;
  Decimal unit_price;  // gross
  Decimal amount;      // gross
  std::string tax_code;
  // Net amount of the row, for choosing the line that takes the total rounding.
  Decimal net;
};

// What a cash document is to a device.
enum class CashOperation { sale, deposit, invoice_payment, withdrawal };

struct ReceiptModel {        // loFiskal
  std::string _druh_platby;  // "P" receipt, "V" expense
  Decimal _total_hodn;       // document total as the device sees it
  Decimal _celk_hodn;        // sum of the lines placed
  std::vector<ReceiptLine> _polozky;
  Decimal _total_cash, _total_card, _total_sek, _total_strav, _total_ostat;

  std::string classification;   // zarazeni, trimmed and upper-cased; a driver may change it
  std::string document_number;  // first non-empty cis_dok of the rows
  std::string job_order;        // first non-empty zakazka of the rows
  std::string pairing_symbol;   // remembered parov_sym, as stored
  std::string reference;        // the receipt that a cancelling or correcting document names
  // Total roundings held back from the lines (networked registers in no-rounding mode).
  Decimal held_back_rounding;

  bool receipt() const { return _druh_platby == "P"; }
  // The cash part of the tender split.
  Decimal cash_part() const { return _total_cash; }
  // Adds an amount into the line chosen for a rounding of that sign, or makes it a line of
  // its own when there is none.
  void fold_rounding(const Decimal& amount, const std::string& text, const std::string& tax_code);

  std::optional<std::size_t> negative_candidate;  // line for a negative rounding
  std::optional<std::size_t> positive_candidate;  // line for a positive one
};

struct ReceiptOptions {
  // Document and job-order numbers and the note as reference are trimmed (else as stored).
  bool trim_numbers = true;
  // The tax code of a row of a receipt document, computed before the row is placed; it may
  // change the model's classification.
  std::function<std::string(const Row& row, ReceiptModel& model)> tax_code;
  // Whether a total-rounding row of this gross amount is folded into a line; when not, it is
  // held back. Null: always folded.
  std::function<bool(const Decimal& gross, const ReceiptModel& model)> fold_rounding;
  // A line of less than 0.9 in net amount gives up the rounding to any later line.
  bool small_lines_give_way = false;
  Decimal tolerance = Decimal::from_scaled(25, 2);
  std::string check_text = "Chyba zaokruhlenie celkovej sumy ";
  std::string check_title = "      Zápis do fiskální tiskárny ";
};

// Builds the model. When the lines miss the total by more than the tolerance, shows the
// message and returns nothing: nothing may then be sent.
std::optional<ReceiptModel> build_receipt(Context& context, FiscalDocument& document, const ReceiptOptions& options);

// The operation of a document by the common rule; `payment_words` are the starts of a
// classification that count as an invoice payment.
CashOperation operation_of(const ReceiptModel& model, std::initializer_list<std::string_view> payment_words);

// Whether a classification begins with "UHRADA FA" or "ÚHRADA FA".
bool pays_invoice_any_spelling(const std::string& classification);

// A reduced VAT rate: 9, 10 or 14 percent, or the host's second rate when it is above 0.
bool reduced_rate(const Decimal& rate, const Decimal& second_rate);

}  // namespace dilna
