/*
 * Turns a committed cash document into the line list, totals and tender split that a driver sends
 * to its device. build_receipt fills the model from the header first, then picks up the numbers
 * from the rows, and then places the rows in one of two ways: a receipt keeps its lines apart, an
 * expense sums them into one. That order matters, because the callbacks in the options are handed
 * the half-built model and may read or change it. At the end the placed sum is held against the
 * document total, and a model that misses it is not returned. The functions at the end classify a
 * finished model for the drivers.
 */
#include "accounting/fiscal/receipt_model.h"

#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"

namespace dilna {

namespace {

Decimal gross_of(const Row& row) { return row[qfi_polo::cast_b_d] + row[qfi_polo::cast_dph]; }

// The VAT that a row's rate gives on its net amount, less the VAT it carries.
Decimal vat_difference(const Row& row) {
  // Net 100 at 21 percent with 20.99 of VAT carried gives 0.01; a row that carries more VAT than
  // its rate gives comes out negative.
  return row[qfi_polo::cast_b_d] * row[qfi_polo::dph_proc] / 100 - row[qfi_polo::cast_dph];
}

// The word is replaced before the cut to 40 characters; after the cut, a word split at the limit
// would no longer be found.
std::string line_text(const Row& row) {
  const std::string trimmed = text::trim(row[qfi_polo::pol_text]);
  return text::left(text::replace_all(trimmed, "zaokrouhlení", "zaokrúhlenie"), 40);
}

// Rows that fail this test are left out of the receipt unless they are VAT or total roundings,
// which the caller recognises by row number.
bool ordinary(const Row& row) {
  return !row[qfi_polo::cast_b_d].is_zero() && row[qfi_polo::cis_radku] < row_number::system_rows &&
         !text::starts_with(text::upper(text::trim(row[qfi_polo::pol_text])), "ZAOKROUHLEN");
}

std::string without(std::string s, std::string_view characters) {
  for (char c : characters) s = text::replace_all(s, std::string(1, c), "");
  return s;
}

// The text after `marker` in `note`, searched without regard to letter case; nothing when
// the note does not contain it.
std::optional<std::string> after(const std::string& note, std::string_view marker) {
  // The position is found in the lowered copy but used in the original note, so lowering must not
  // shift positions.
  const auto at = text::at(text::lower(note), text::lower(marker));
  if (!at) return std::nullopt;
  return text::mid(note, *at + text::length(marker));
}

// The first rule that matches decides. "Storno dokladu č. 123" gives "123"; "Oprava dokladu: 45 z
// 1.2." gives "45".
std::string reference_of(const Row& header, bool trim) {
  const std::string note = header[qfi_plat::poznamka];
  if (auto rest = after(note, "storno dokladu č.")) return without(*rest, ",. ");
  if (auto rest = after(note, "Oprava dokladu:")) {
    const auto z = text::at(*rest, " z ");
    // Without " z " the reference stays empty; the note as a whole is not tried as a fallback.
    return z ? without(text::left(*rest, *z + 1), ":,. ") : std::string();
  }
  // This looks at the sign as stored in the header, not at _total_hodn, whose sign is turned for
  // an expense.
  if (header[qfi_plat::cast_cel].is_negative() && !text::trim(note).empty())
    return trim ? text::trim(note) : header.as_stored(qfi_plat::poznamka);
  return {};
}

// Keeps the lines that a negative and a positive total rounding go to: the largest and the
// smallest VAT difference, ties to the larger net amount, the first line at the start.
struct Candidates {
  // References to the model's own fields, so the choice outlives this helper and fold_rounding can
  // use it.
  std::optional<std::size_t>& negative;
  std::optional<std::size_t>& positive;
  std::optional<Decimal> negative_difference, positive_difference;
  bool small_lines_give_way;

  // The line must already be in `lines`, since a later offer reads the net amount of the held line
  // through its index. Both signs are judged separately, and one line may hold both places.
  void offer(std::size_t line, const Decimal& difference, const Decimal& net, const std::vector<ReceiptLine>& lines) {
    if (takes_over(negative, negative_difference, line, difference, net, lines, +1)) {
      negative = line;
      negative_difference = difference;
    }
    if (takes_over(positive, positive_difference, line, difference, net, lines, -1)) {
      positive = line;
      positive_difference = difference;
    }
  }

  // Direction +1 looks for the largest difference and -1 for the smallest. With 0.01 held and 0.03
  // offered, +1 gives 0.02 and the new line takes over, while -1 gives -0.02 and the held line
  // stays.
  bool takes_over(const std::optional<std::size_t>& held, const std::optional<Decimal>& held_difference, std::size_t,
                  const Decimal& difference, const Decimal& net, const std::vector<ReceiptLine>& lines,
                  int direction) const {
    if (!held) return true;
    const Decimal held_net = lines[*held].net;
    if (small_lines_give_way && held_net.abs() < Decimal::from_scaled(9, 1)) return true;
    const Decimal delta = (difference - *held_difference) * direction;
    // Strictly larger, so that of two equal lines the earlier one stays.
    if (delta.is_zero()) return net.abs() > held_net.abs();
    return !delta.is_negative();
  }
};

// Needs _druh_platby and _total_hodn to be set already. The amounts come from the tender source
// row, which need not be the header.
void split_tenders(ReceiptModel& model, const Row& source) {
  const Decimal total = source[fi_plat::cast_cel];
  model._total_card = source[fi_plat::cast_karta];
  model._total_sek = source[fi_plat::cast_sek];
  model._total_strav = source[fi_plat::cast_strav];
  // Cash is not read but is what the other tenders leave: 100 in total with 30 in cast_karta and
  // 20 in cast_strav makes 50.
  model._total_cash = total - model._total_card - model._total_sek - model._total_strav;
  model._total_ostat = model._total_hodn - total;
  if (model.receipt()) model._total_ostat = Decimal();
}

// Runs over the rows before any is placed, so even a row that prints nothing can supply a number,
// and the callbacks find the numbers already set.
void remember_numbers(ReceiptModel& model, const Row& row, bool trim) {
  const std::string number = row[qfi_polo::cis_dok];
  const std::string order = row[qfi_polo::zakazka];
  // The stored form may keep its blanks, but the trimmed test ensures it is not empty, so later
  // rows cannot replace it.
  if (model.document_number.empty() && !text::trim(number).empty())
    model.document_number = trim ? text::trim(number) : row.as_stored(qfi_polo::cis_dok);
  if (model.job_order.empty() && !text::trim(order).empty())
    model.job_order = trim ? text::trim(order) : row.as_stored(qfi_polo::zakazka);
}

void place_receipt_rows(ReceiptModel& model, const std::vector<Row>& rows, const ReceiptOptions& options) {
  Candidates candidates{model.negative_candidate, model.positive_candidate, {}, {}, options.small_lines_give_way};
  std::vector<std::pair<const Row*, std::string>> roundings;
  for (const Row& row : rows) {
    const std::string pairing = row[qfi_polo::parov_sym];
    // The first non-blank symbol is kept until a row with a negative net amount brings its own;
    // among several such rows the last one wins.
    if (!text::trim(pairing).empty() && (model.pairing_symbol.empty() || row[qfi_polo::cast_b_d].is_negative()))
      model.pairing_symbol = row.as_stored(qfi_polo::parov_sym);
    // Computed for rows that print nothing as well, because the callback may change the
    // classification.
    const std::string tax_code = options.tax_code ? options.tax_code(row, model) : std::string();
    const Int number = row[qfi_polo::cis_radku];
    const Decimal gross = gross_of(row);
    if (number == row_number::total_rounding) {
      // The pointer stays valid because `rows` is neither changed nor destroyed before the
      // roundings are folded.
      roundings.emplace_back(&row, tax_code);
    } else if (ordinary(row) || number == row_number::vat_rounding) {
      const bool vat_rounding = number == row_number::vat_rounding;
      const Decimal quantity = row[qfi_polo::mnozstvi];
      ReceiptLine line;
      // The sign lives in the price, not in the quantity: quantity -2 with gross -50 becomes 2 at
      // -25. A zero quantity becomes 1, which also avoids a division by zero.
      line.quantity = vat_rounding || quantity.is_zero() ? Decimal(1) : quantity.abs();
      line.unit_price = vat_rounding || quantity.is_zero() ? gross : gross / line.quantity;
      line.amount = gross;
      line.text = line_text(row);
      if (line.text.empty() && !line.unit_price.is_zero()) line.text = "..";
      line.tax_code = tax_code;
      line.net = row[qfi_polo::cast_b_d];
      model._polozky.push_back(line);
      model._celk_hodn += gross;
      // A VAT rounding is printed as a line but is not offered as a place for the total rounding.
      if (!vat_rounding) candidates.offer(model._polozky.size() - 1, vat_difference(row), line.net, model._polozky);
    }
  }
  // The writer stores its total roundings after the items; folding them once all lines are
  // placed also covers one that came first.
  for (const auto& [row, tax_code] : roundings) {
    // Neither branch adds to _celk_hodn, so the final check sees a total rounding as a difference
    // that the tolerance has to cover: lines of 10.02 with a rounding of -0.02 and a total of
    // 10.00 miss by 0.02.
    const Decimal gross = gross_of(*row);
    if (!options.fold_rounding || options.fold_rounding(gross, model))
      model.fold_rounding(gross, line_text(*row), tax_code);
    else
      model.held_back_rounding += gross;
  }
}

// All counted rows end up in one line of quantity 1 without a tax code. Roundings get no special
// treatment here and do enter _celk_hodn.
void place_expense_rows(ReceiptModel& model, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // The cost row is no part of what was paid out.
    if (row[qfi_polo::cis_radku] == row_number::cost_row) continue;
    const Decimal gross = gross_of(row);
    // Created at the first counted row, so a document with nothing but cost rows gets no line.
    if (model._polozky.empty()) model._polozky.push_back({.quantity = Decimal(1)});
    ReceiptLine& line = model._polozky.front();
    line.unit_price += gross;
    line.amount += gross;
    if (line.text.empty()) line.text = line_text(row);
    model._celk_hodn += gross;
  }
}

std::string amount_text(const Decimal& value) { return value.to_string(2); }

}  // namespace

void ReceiptModel::fold_rounding(const Decimal& amount, const std::string& text, const std::string& tax_code) {
  // A zero amount goes the way of a positive one. The candidates are indexes into _polozky, so
  // lines must not be removed or reordered before this call.
  const std::optional<std::size_t> line = amount.is_negative() ? negative_candidate : positive_candidate;
  if (line) {
    _polozky[*line].unit_price += amount;
    _polozky[*line].amount += amount;
  } else if (!_polozky.empty()) {
    // Reached when there are lines but none was offered as a candidate, for instance when the only
    // line is a VAT rounding.
    _polozky.front().unit_price += amount;
    _polozky.front().amount += amount;
  } else {
    _polozky.push_back({.text = text.empty() ? ".." : text,
                        .quantity = Decimal(1),
                        .unit_price = amount,
                        .amount = amount,
                        .tax_code = tax_code});
  }
}

std::optional<ReceiptModel> build_receipt(Context& context, FiscalDocument& document, const ReceiptOptions& options) {
  ReceiptModel model;
  const Row& header = document.header;
  const Decimal total = header[qfi_plat::cast_cel];
  // Any value other than "P" is treated as an expense.
  model._druh_platby = header[qfi_plat::druh_platby] == "P" ? "P" : "V";
  model._total_hodn = model.receipt() ? total : -total;
  model.classification = text::upper(text::trim(header[qfi_plat::zarazeni]));
  model.reference = reference_of(header, options.trim_numbers);
  split_tenders(model, tender_source(document));

  const std::vector<Row> rows = document_rows(document);
  for (const Row& row : rows) remember_numbers(model, row, options.trim_numbers);
  if (model.receipt())
    place_receipt_rows(model, rows, options);
  else
    place_expense_rows(model, rows);

  // Absolute values are compared because an expense turns the sign of its total but not of its
  // rows: rows of -50 against a total of 50 miss by 0.
  const Decimal miss = model._total_hodn.abs() - model._celk_hodn.abs();
  if (miss.abs() > options.tolerance) {
    const std::string text = options.check_text + "   \r\n   " + amount_text(model._celk_hodn) + "   \r\n   " +
                             amount_text(model._total_hodn) + "   \r\n   " +
                             amount_text(model._celk_hodn - model._total_hodn);
    context.ui.message_box({text, box_style::exclamation_icon, options.check_title, std::nullopt});
    return std::nullopt;
  }
  return model;
}

// An expense is a withdrawal whatever its classification says, and a deposit is recognised before
// the payment words are tried.
CashOperation operation_of(const ReceiptModel& model, std::initializer_list<std::string_view> payment_words) {
  if (!model.receipt()) return CashOperation::withdrawal;
  if (text::left(model.classification, 5) == "VKLAD") return CashOperation::deposit;
  for (std::string_view word : payment_words)
    if (text::starts_with(model.classification, word)) return CashOperation::invoice_payment;
  return CashOperation::sale;
}

bool pays_invoice_any_spelling(const std::string& classification) {
  // Both spellings are nine characters long, so the cut has to count characters, not bytes.
  const std::string start = text::left(classification, 9);
  return start == "UHRADA FA" || start == "ÚHRADA FA";
}

bool reduced_rate(const Decimal& rate, const Decimal& second_rate) {
  // The test above 0 keeps a zero rate from passing as reduced when the host has no second rate.
  return rate == 9 || rate == 10 || rate == 14 || (second_rate > 0 && rate == second_rate);
}

}  // namespace dilna
