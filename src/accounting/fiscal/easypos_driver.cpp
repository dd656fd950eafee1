/*
 * Turns a cash document into semicolon-separated records and exchanges them with a register
 * program through files in one folder. Control runs straight through fis_easypos: build the model,
 * clear old files, write the records, wait for "out.dat", and tell the user when the answer is
 * absent or a refusal. records_of first settles the kind of operation, since deposits, withdrawals
 * and invoice payments use short records of their own, while a sale lists each line and its
 * tenders. The result reaches the user only as message boxes; nothing is returned to the caller.
 */
#include "accounting/fiscal/easypos_driver.h"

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

using print_manager_text::cannot_create;
using print_manager_text::no_answer;
constexpr std::string_view title = print_manager_text::document_test_title;
constexpr std::string_view program = "EasyComm.EXE";

// A field value: a ";" would add a field and a line break a record.
std::string field(std::string_view value) { return text::replace_all(without_controls(value), ";", ","); }

// The zero test comes first, then "D" for rates up to 15 or equal to the reduced rate in
// ats_dph[2]. With ats_dph[1] at 23 and ats_dph[2] at 19, a rate of 19 gives "D"; if both were 19
// it would count as basic and give "E".
std::string tax_code(const Context& context, const Row& row) {
  const Decimal rate = row[qfi_polo::dph_proc];
  const Decimal basic = context.goTC.ats_dph[1];
  const Decimal reduced = context.goTC.ats_dph[2];
  if (rate.is_zero()) return "A";
  if ((rate > 0 && rate <= 15) || (reduced > 0 && rate == reduced && reduced != basic)) return "D";
  return "E";
}

std::string three(const Decimal& value) { return value.to_string(3); }
std::string two(const Decimal& value) { return value.to_string(2); }

// The separator depends on the record having text already, so the first field must not be empty:
// an empty one would vanish and shift the rest to the left.
std::string joined(std::initializer_list<std::string> fields) {
  std::string record;
  for (const std::string& f : fields) record += (record.empty() ? "" : ";") + f;
  return record;
}

CashOperation operation(const ReceiptModel& model) {
  return operation_of(model, {"UHRADA FA", "ÚHRADA FA", "UHRADAFA"});
}

std::vector<std::string> records_of(const ReceiptModel& model, const Row& header) {
  const std::string number = field(model.document_number);
  switch (operation(model)) {
    case CashOperation::deposit:
    case CashOperation::withdrawal: {
      Decimal sum;
      for (const ReceiptLine& line : model._polozky) sum += line.amount;
      // The sign carries the direction: lines of 100 and 20 make 120 on a receipt and -120
      // otherwise.
      return {joined({"V", two(model.receipt() ? sum : -sum)})};
    }
    case CashOperation::invoice_payment: {
      // The whole document is paid: every line, a folded rounding included.
      Decimal sum;
      for (const ReceiptLine& line : model._polozky) sum += line.amount;
      // A document without lines sends an empty text; front() on an empty vector would be
      // undefined.
      const std::string text = model._polozky.empty() ? "" : field(text::trim(model._polozky.front().text));
      return {joined({"F", two(sum), text}), "KF"};
    }
    case CashOperation::sale:
      break;
  }
  std::vector<std::string> records = {"S", joined({"T", "Pokladničný doklad číslo: " + number})};
  const std::string reference = field(model.reference.empty() ? model.document_number : model.reference);
  for (const ReceiptLine& line : model._polozky) {
    // A zero quantity is sent as 1 with the whole amount as unit price, which also avoids dividing
    // by zero. Otherwise the quantity loses its sign and the price carries it: amount -30 with
    // quantity -3 goes out as 3 at -10.
    const Decimal quantity = line.quantity.is_zero() ? Decimal(1) : line.quantity.abs();
    const Decimal unit = line.quantity.is_zero() ? line.amount : line.amount / quantity;
    const std::string common =
        joined({three(quantity), three(unit), field(text::trim(line.tax_code)), field(text::trim(line.text))});
    // The order decides the record type. An advance deduction is tested before the size of the
    // amount, so a deduction of 0.03 still goes as "LOZ" with its variable symbol. Of the other
    // negative lines, -0.04 becomes "LZ" and -0.05 already "LV", which carries the reference.
    if (!line.amount.is_negative())
      records.push_back("L;" + common);
    else if (text::at(text::lower(line.text), text::lower("Odpočet zálohy")))
      records.push_back("LOZ;" + common + ";" + field(header.as_stored(qfi_plat::varib_sym)));
    else if (line.amount.abs() < Decimal::from_scaled(5, 2))
      records.push_back("LZ;" + common);
    else
      records.push_back("LV;" + common + ";REFID=" + reference);
  }
  records.push_back(joined({"K", two(model._total_cash), two(model._total_card),
                            two(model._total_strav + model._total_sek + model._total_ostat)}));
  return records;
}

bool only_blanks(const std::string& text) { return text.find_first_not_of(" \r\n") == std::string::npos; }

}  // namespace

EasyPosAnswer read_easypos_answer(std::string_view bytes) {
  EasyPosAnswer answer;
  answer.text = codepage::from_cp1250(bytes);
  answer.given = !only_blanks(answer.text);
  answer.accepted = answer.given && text::starts_with(answer.text, "OK");
  return answer;
}

void fis_easypos(Context& context, FiscalDocument& document, const FiscalContext& settings, FiscalDevices& devices) {
  ReceiptOptions options;
  options.trim_numbers = false;
  options.tax_code = [&context](const Row& row, ReceiptModel&) { return tax_code(context, row); };
  const std::optional<ReceiptModel> model = build_receipt(context, document, options);
  if (!model) return;
  const ExchangeFolder folder(context, settings.EASYPATH);
  const auto box = [&context](std::string text, int icon, std::string_view box_title) {
    context.ui.message_box({std::move(text), icon, std::string(box_title), std::nullopt});
  };
  // An "out.dat" left from an earlier document would satisfy the wait below at once and be read as
  // the answer to this one.
  folder.remove("out.dat");
  folder.remove("in.dat");
  context.clock.sleep(milliseconds(100));

  const std::vector<std::string> records = records_of(*model, document.header);
  std::string first, collected;
  for (const std::string& record : records) {
    // "in1.dat" has CR LF whatever the settings say; the other two files use the configured line
    // end.
    first += record + "\r\n";
    collected += record + settings.lcCRLF;
  }
  // A failure with "in1.dat" skips "in.dat" as well, and the return avoids waiting for an answer
  // to a document that was not handed over.
  if (!folder.write("in1.dat", first) || !folder.write("in.dat", collected)) {
    box(std::string(cannot_create), box_style::question_icon, title);
    return;
  }
  // The document has gone out with "in.dat"; a failed last copy is told but still answered.
  if (!folder.write("in1a.dat", collected)) box(std::string(cannot_create), box_style::question_icon, title);

  context.clock.sleep(settings.time_wait());
  // 200 checks at 100 ms give about 20 seconds. Only then, and only if the program lies in the
  // exchange folder, is it started and given about 40 seconds more.
  bool answered = folder.wait_for("out.dat", 200, milliseconds(100));
  if (!answered && folder.has(program)) {
    if (devices.programs) {
      try {
        devices.programs->open(folder.path_of(program), folder.path_of(""));
      } catch (const Error& error) {
        // A failed start is reported, but the second wait still runs.
        context.goEr.Handle("pokladna", error, context.data_session_id);
      }
    }
    context.clock.sleep(settings.time_wait());
    answered = folder.wait_for("out.dat", 400, milliseconds(100));
  }
  if (!answered) {
    box(std::string(no_answer), box_style::question_icon, title);
    return;
  }
  // The wait ends as soon as the file exists, which can be before its writer has finished; the
  // pause leaves time for the content.
  context.clock.sleep(milliseconds(200));
  // An unreadable file becomes an empty text, which counts as no answer.
  const EasyPosAnswer answer = read_easypos_answer(folder.read("out.dat").value_or(""));
  if (!answer.given)
    box(std::string(no_answer), box_style::question_icon, title);
  else if (!answer.accepted)
    box(answer.text, box_style::information_icon, "Stav posledného dokladu");
  folder.remove("out.dat");
}

}  // namespace dilna
