/*
 * Prints one cash document by exchanging files with the print manager. The run builds the receipt
 * model, clears leftover files, asks for the printer's status if the settings want that, writes
 * the receipt commands, waits for the answer and stores the receipt id, and may then ask for the
 * status once more. All commands go through a single file name, so before each new step the code
 * gives the print manager time to take the previous file. Stale answers are removed before new
 * ones are awaited. Problems are shown to the user and nothing is returned to the caller.
 */
#include "accounting/fiscal/varos_driver.h"

#include <cstdlib>
#include <vector>

#include "accounting/fiscal/exchange_files.h"
#include "accounting/fiscal/receipt_model.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"

namespace dilna {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string esc = "\x1b";
// Built from `esc`, so it must stay below it: constants of one source file are initialised in the
// order they are written.
const std::string status_query = esc + "!" + esc + "e";
constexpr std::string_view command_file = "blocek.txt";
// The same name is used in two folders: in the status folder it holds a status, in the answer
// folder the answer to a receipt.
constexpr std::string_view info_file = "info.txt";
constexpr std::string_view status_file = "fm_sts.bin";
// Not read here, only cleared away after the closing check.
constexpr std::string_view full_file = "fm_sts.ful";
using print_manager_text::cannot_create;
using print_manager_text::document_test_title;
using print_manager_text::no_answer;
constexpr std::string_view unreadable_answer = "Nie je odpoveď z tlačového manažéra!! ";
constexpr std::string_view empty_answer = "Odpoveď z tlačového manažéra je prázdná! ";
constexpr std::string_view fiscal_test_title = "Test stavu fiskálu";

// Bits of the printer's status word, in the order their texts are shown.
struct StatusBit {
  // Counted from 0 at the lowest bit.
  int bit;
  std::string_view text;
  // One set bit of this kind is enough to keep the receipt from being sent; the others are only
  // shown.
  bool stops;
};
// A word of 8192 has bit 13 set, which shows a text and lets the receipt go; 16384 has bit 14 set,
// which stops it.
constexpr StatusBit status_bits[] = {
    {8, "zaplnená niektorá z časti fiskálnej pamate", true},
    {10, "čaká sa na stlačenie klávesy", true},
    {11, "displej je v BUSY stave", true},
    {12, "tlačiareň je v BUSY stave", true},
    {13, "už bola vykonaná DÚ v tomto dni", false},
    {14, "treba vykonať DÚ", true},
    {15, "je rozpracovaný bloček", true},
    {5, "tlačiareň je odpojená", true},
    {6, "displej je odpojený", false},
    {7, "fiskálná pamat je odpojená", true},
};

// A value inside a command line: no control character and no markup caret.
std::string clean(std::string_view value) { return without_controls(value, "^"); }

// Takes both spellings, while receipt_lines picks the operation by the unaccented one alone.
bool invoice_payment_for_codes(const ReceiptModel& model) { return pays_invoice_any_spelling(model.classification); }

// The code has four characters: a digit for the rate, a letter for the kind of row, "O" or "N" for
// the sign of the document, and a closing "N". In a positive document a row at 21 percent gives
// "1NNN", and a deposit row numbered 2 with a negative gross gives "4CNN".
std::string tax_code(const Context& context, const Row& row, const ReceiptModel& model, const Decimal& total) {
  const Decimal gross = row[qfi_polo::cast_b_d] + row[qfi_polo::cast_dph];
  const Decimal rate = row[qfi_polo::dph_proc];
  const bool reduced = reduced_rate(rate, context.goTC.ats_dph[2]);
  const bool payment = invoice_payment_for_codes(model);
  std::string code;
  // The sign is compared with the document's, so the negative rows of a negative document count as
  // ordinary ones. Rows that go against the document are the ones to be told apart as deductions,
  // discounts or returns.
  if (gross.is_zero() || gross.sign() == total.sign()) {
    code = rate.is_zero() ? (payment ? "0N" : "3N") : reduced ? "2N" : "1N";
  } else if (rate.is_zero() && payment) {
    code = "9A";
  } else {
    const std::string text = text::lower(row[qfi_polo::pol_text]);
    // The search gives an optional position, so a match at the very start of the text counts too.
    const bool deduction = (row[qfi_polo::druh_rad] == receipt_item_kind::deposit && row[qfi_polo::cis_radku] > 1) ||
                           text::at(text, text::lower("Odpočet zálohy"));
    // The text alone makes a discount only when `sklad` is 0; the word in the name of a stock row
    // does not count.
    const bool discount = row[qfi_polo::cis_radku] == row_number::vat_rounding ||
                          row[qfi_polo::druh_rad] == receipt_item_kind::labour ||
                          (row[qfi_polo::sklad] == 0 && (text::at(text, "zľava") || text::at(text, "zlava")));
    // A deduction goes before a discount when a row meets both tests.
    code = std::string(rate.is_zero() ? "6" : reduced ? "5" : "4") + (deduction ? "C" : discount ? "B" : "A");
  }
  return code + (total.is_negative() ? "O" : "N") + "N";
}

// 2 is written without decimals and 1.5 with two. Zero becomes 1, so a line does not go out with
// no quantity.
std::string quantity_text(const Decimal& quantity) {
  if (quantity.is_zero()) return "1";
  return quantity.fraction().is_zero() ? quantity.to_string(0) : quantity.to_string(2);
}

// One run for one document. It keeps references to the context and the document, which must
// outlive it, and its methods depend on the state that run() sets up in order.
class VarosRun {
 public:
  VarosRun(Context& context, FiscalDocument& document, const FiscalContext& settings, DeviceStatus* notices)
      : context_(context),
        document_(document),
        notices_(notices),
        commands_(context, settings.VAROSIN),
        answers_(context, settings.VAROSOUT),
        status_(context, settings.VAROSTM),
        status_test_(settings.status_test_on()),
        print_order_(settings.lgTiskZak) {}

  void run();

 private:
  void box(std::string_view text, int style, std::string_view title, std::optional<milliseconds> timeout) {
    context_.ui.message_box({std::string(text), style, std::string(title), timeout});
  }
  // A notice stays for its time while the run waits, and then goes; unlike a message box it
  // asks nothing of the user.
  void notice(std::string_view text, milliseconds duration) {
    if (notices_) notices_->show(text);
    context_.clock.sleep(duration);
    if (notices_) notices_->clear();
  }
  // Used both for the test before the receipt and for the check after it.
  bool write_status_query() { return commands_.write(command_file, status_query + "\r\n"); }
  bool test_status();
  void send_receipt();
  void check_acknowledgement();
  std::vector<std::string> receipt_lines() const;
  std::vector<std::string> sale_lines() const;
  std::vector<std::string> tender_lines() const;
  std::string reference() const;
  Decimal rows_amount() const;

  Context& context_;
  FiscalDocument& document_;
  DeviceStatus* notices_;  // null: notices are not shown, but their time is still waited
  ExchangeFolder commands_, answers_, status_;
  // When on, the status is tested before the receipt and checked after it.
  bool status_test_;
  bool print_order_;
  // Empty until run() moves the built model in; the methods that compose lines read it from here.
  ReceiptModel receipt_;
  // Whether the closing status check is due; run() gives it its starting value and send_receipt
  // may only raise it.
  bool acknowledge_ = false;
};

// Returns whether the receipt may be sent. Without an answer the user decides; an answer that
// cannot be interpreted is reported but does not stop the receipt.
bool VarosRun::test_status() {
  if (!write_status_query()) {
    box(cannot_create, box_style::question_icon, fiscal_test_title, std::nullopt);
    return false;
  }
  // Waits up to about 3 seconds and goes on either way, since the loop below waits for the answer
  // itself.
  commands_.wait_while_present(command_file, 30, milliseconds(100));
  context_.clock.sleep(milliseconds(100));
  bool answered = false;
  // About 30 seconds in all, one per pass, with the query written again on passes 6 and 16.
  for (int pass = 1; pass <= 30; ++pass) {
    if (status_.has(info_file) || status_.has(status_file)) {
      answered = true;
      break;
    }
    notice("Čakám na info súbor ", seconds(1));
    if (pass == 6 || pass == 16) write_status_query();
  }
  // The last pass sleeps after its look, so an answer that came during that second is still picked
  // up here.
  if (!answered) answered = status_.has(info_file) || status_.has(status_file);
  if (!answered) {
    // The second button is the default, so confirming without reading does not send the receipt.
    const int answer =
        context_.ui.message_box({std::string(no_answer) + "\rPOKRAČOVAŤ ???",
                                 box_style::yes_no + box_style::question_icon + box_style::second_button_default,
                                 std::string(fiscal_test_title), std::nullopt});
    return answer == box_answer::yes;
  }
  // A file can be visible before its writer has finished it.
  context_.clock.sleep(milliseconds(200));
  const std::optional<std::string> bytes = status_.has(info_file) ? status_.read(info_file) : status_.read(status_file);
  bool may_send = true;
  // A missing, empty or malformed answer all arrive here as no status word.
  if (const std::optional<long long> status_word = varos_status_word(bytes.value_or(""))) {
    const long long word = *status_word;
    std::string shown;
    for (const StatusBit& bit : status_bits) {
      // The shift is done before the mask, and the parentheses are needed because == would
      // otherwise bind before &.
      if ((word >> bit.bit & 1) == 0) continue;
      shown += std::string(bit.text) + "\r";
      if (bit.stops) may_send = false;
    }
    if (!shown.empty()) box(shown, box_style::stop_icon, "Status fiskálnej tlačiarne", std::nullopt);
  } else {
    notice(empty_answer, seconds(5));
  }
  // check_acknowledgement waits for the status file to appear, so this answer must not be left for
  // it to find.
  status_.remove(info_file);
  status_.remove(status_file);
  return may_send;
}

// The first non-blank source wins: the receipt named in the note, the variable symbol, the pairing
// symbol, and last the document's own number.
std::string VarosRun::reference() const {
  if (!receipt_.reference.empty()) return clean(receipt_.reference);
  const Row& header = document_.header;
  if (!text::trim(header[qfi_plat::varib_sym]).empty()) return clean(header.as_stored(qfi_plat::varib_sym));
  if (!receipt_.pairing_symbol.empty()) return clean(receipt_.pairing_symbol);
  return clean(header.as_stored(qfi_plat::cis_doklad));
}

// What a deposit, payment or withdrawal carries: every line's amount, a folded rounding
// included (for one line of quantity 1 this is its unit price).
Decimal VarosRun::rows_amount() const {
  // Lines of 10.02 with -0.02 folded in give 10.00 here, whereas _celk_hodn would still be 10.02.
  Decimal sum;
  for (const ReceiptLine& line : receipt_._polozky) sum += line.amount;
  return sum;
}

std::vector<std::string> VarosRun::tender_lines() const {
  std::vector<std::string> lines;
  // Parts of zero are left out; negative ones are written with their sign.
  const auto tender = [&lines](std::string_view code, const Decimal& value) {
    if (!value.is_zero()) lines.push_back(esc + std::string(code) + value.to_string(2));
  };
  tender("P1 ", receipt_._total_cash);
  tender("P2 ", receipt_._total_card);
  tender("P3 ", receipt_._total_strav);
  tender("P4 ", receipt_._total_sek);
  tender("P6 ", receipt_._total_ostat);
  return lines;
}

std::vector<std::string> VarosRun::sale_lines() const {
  std::vector<std::string> lines;
  const std::string number = clean(receipt_.document_number);
  // The job order needs both a value and the setting; without either, the heading carries the
  // document number alone.
  if (!receipt_.job_order.empty() && print_order_)
    lines.push_back("Doklad číslo: " + number + " / " + clean(receipt_.job_order));
  else
    lines.push_back("Pokladničný doklad číslo: " + number);
  for (const ReceiptLine& line : receipt_._polozky) {
    const std::string code = line.tax_code;
    const std::string text = clean(line.text);
    const std::string amount = line.amount.to_string(2);
    // A deduction goes out as a single line with a fixed quantity of 1 and no unit price; other
    // rows take two lines.
    if (code.size() >= 2 && code[1] == 'C') {
      lines.push_back("^Q1^k x ^D" + text + "^k" + "v DPH " + esc + code + " " + amount);
      continue;
    }
    lines.push_back("^D" + text + "^k");
    // Two pieces at 12.50 under code "1NNN" give the quantity 2, the unit price 12.50 and, after
    // the code, the amount 25.00.
    std::string second = "^Q" + quantity_text(line.quantity) + "^k x x ^J" + line.unit_price.to_string(2) + "^k";
    // The reference to another receipt is added to returns and to the lines of a negative
    // document. The size test guards the look at the third character.
    if (code.size() >= 3 && (code[1] == 'A' || code[2] == 'O')) second += "^RUID" + reference() + "^k";
    lines.push_back(second + esc + code + " " + amount);
  }
  return lines;
}

std::vector<std::string> VarosRun::receipt_lines() const {
  std::vector<std::string> lines;
  const auto append = [&lines](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  const CashOperation operation = operation_of(receipt_, {"UHRADA FA"});
  const std::string amount = rows_amount().to_string(2);
  switch (operation) {
    case CashOperation::deposit:
      lines = {esc + "V^t" + esc + "P1 " + amount, esc + "k " + amount, esc + "e"};
      break;
    case CashOperation::withdrawal: {
      // The rows of an expense keep their stored sign, so rows of -50 are written as 50.00.
      const std::string paid_out = (-rows_amount()).to_string(2);
      lines = {esc + "v^t" + esc + "P1 " + paid_out, esc + "k " + paid_out, esc + "e"};
      break;
    }
    // The rows are merged into one amount, and the sign of the header total picks the code; the
    // codes computed for the single rows are not used.
    case CashOperation::invoice_payment:
      lines = {esc + "B^t", "Pokladničný doklad číslo: " + clean(receipt_.document_number),
               "úhrada faktúry číslo: ^I" + clean(document_.header.as_stored(qfi_plat::varib_sym)) + "^k",
               esc + (document_.header[qfi_plat::cast_cel].is_negative() ? "9ANN " : "0NNN ") + amount,
               esc + "k " + amount};
      append(tender_lines());
      lines.push_back(esc + "e");
      break;
    case CashOperation::sale:
      lines = {esc + "b^t"};
      append(sale_lines());
      // This is the header's total, not the sum of the lines; build_receipt has already refused a
      // document whose gap exceeds the tolerance.
      lines.push_back(esc + "k " + receipt_._total_hodn.to_string(2));
      append(tender_lines());
      lines.push_back(esc + "e");
      break;
  }
  return lines;
}

// Each early return leaves acknowledge_ as run() set it, so with the status test on the closing
// check follows even a receipt that got no answer.
void VarosRun::send_receipt() {
  context_.clock.sleep(milliseconds(200));
  // After 160 seconds an untaken command file is overwritten: its user was told of it.
  commands_.wait_while_present(command_file, 800, milliseconds(200));
  // The previous receipt's answer must not be taken for this one's.
  answers_.remove(info_file);
  std::string content;
  for (const std::string& line : receipt_lines()) content += line + "\r\n";
  if (!commands_.write(command_file, content)) {
    box(cannot_create, box_style::question_icon, document_test_title, seconds(7));
    return;
  }
  context_.clock.sleep(milliseconds(300));
  // Waits up to about 40 seconds.
  if (!answers_.wait_for(info_file, 400, milliseconds(100))) {
    box(no_answer, box_style::question_icon, document_test_title, seconds(7));
    return;
  }
  context_.clock.sleep(milliseconds(100));
  // An unreadable file is treated as an empty answer, which has no second line and so ends as no
  // answer.
  const std::optional<std::string> id = varos_receipt_answer(answers_.read(info_file).value_or(""));
  if (!id) {
    box(no_answer, box_style::question_icon, document_test_title, seconds(7));
    return;
  }
  // Set before the id is looked at: an answer with a short or empty id still counts as an answer,
  // but its id is not stored.
  acknowledge_ = true;
  if (text::length(*id) > 3) store_receipt_id(document_, *id);
}

void VarosRun::check_acknowledgement() {
  context_.clock.sleep(milliseconds(200));
  // The receipt may still be waiting in the command file, and writing the query too early would
  // replace it; the wait ends after about 160 seconds.
  commands_.wait_while_present(command_file, 800, milliseconds(200));
  if (!write_status_query()) {
    box(cannot_create, box_style::question_icon, fiscal_test_title, std::nullopt);
    return;
  }
  context_.clock.sleep(milliseconds(300));
  // Only the status file counts here, unlike in test_status, which also accepts the info file.
  if (!status_.wait_for(status_file, 300, milliseconds(100))) {
    box(no_answer, box_style::question_icon, fiscal_test_title, seconds(7));
    return;
  }
  context_.clock.sleep(milliseconds(200));
  const std::optional<std::string> bytes = status_.read(status_file);
  if (!bytes) {
    box(unreadable_answer, box_style::question_icon, fiscal_test_title, seconds(7));
    return;
  }
  // Empty is tested first because the next branch reads the first byte. Either message still lets
  // the files be cleared below.
  if (bytes->empty())
    notice(empty_answer, seconds(5));
  else if ((*bytes)[0] != '\x06')
    box("Problém pri zápise dokladu", box_style::stop_icon, "Zápis nemusí byť OK", seconds(20));
  // A file that the print manager still holds ends the check; the rest stay for the next run.
  for (std::string_view answer : {status_file, info_file, full_file}) {
    if (status_.remove(answer)) continue;
    box(unreadable_answer, box_style::question_icon, fiscal_test_title, seconds(7));
    return;
  }
}

void VarosRun::run() {
  ReceiptOptions options;
  options.trim_numbers = true;
  Context& context = context_;
  const Decimal total = document_.header[qfi_plat::cast_cel];
  // The total is copied and the context is held by reference; the function is called only while
  // build_receipt runs.
  options.tax_code = [&context, total](const Row& row, ReceiptModel& model) {
    return tax_code(context, row, model, total);
  };
  // Built before any file is touched, so a document that misses its total leaves the exchange
  // folders as they were.
  std::optional<ReceiptModel> built = build_receipt(context_, document_, options);
  if (!built) return;
  receipt_ = std::move(*built);
  // An old status must not pass for the answer to this run's query, and an old command file must
  // not be taken in place of this one.
  status_.remove(info_file);
  status_.remove(status_file);
  commands_.remove(command_file);
  if (status_test_ && !test_status()) return;
  // With the test off, the closing check is made only if the receipt is answered.
  acknowledge_ = status_test_;
  send_receipt();
  if (acknowledge_) check_acknowledgement();
}

}  // namespace

std::optional<long long> varos_status_word(std::string_view answer) {
  const std::vector<std::string> lines = answer_lines(answer);
  // The number of lines is tested first, because both lines are read by index. "9999" followed by
  // a line "16384" gives 16384.
  if (lines.size() < 2 || !text::starts_with(lines[0], "9999")) return std::nullopt;
  // A number beyond the range reads as its end, as the C library has it.
  return std::strtoll(text::trim(lines[1]).c_str(), nullptr, 10);
}

// An empty second line gives an empty string, not nothing, and the caller tells the two apart.
std::optional<std::string> varos_receipt_answer(std::string_view answer) {
  const std::vector<std::string> lines = answer_lines(answer);
  if (lines.size() < 2) return std::nullopt;
  return codepage::from_cp1250(text::trim(lines[1]));
}

void fis_fm5000v(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices) {
  // The run lives only for this statement. A null status display is allowed: notices are then not
  // shown, but the waits stay.
  VarosRun(context, document, settings, devices.status).run();
}

}  // namespace dilna
