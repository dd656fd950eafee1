/*
 * Builds the frame sequence for one cash document and sends it to the register. `run` connects,
 * has the receipt model built, decides the receipt kind and where a held-back rounding goes, then
 * hands over to one sender per kind. The senders go through `step`, which falls silent once
 * `link_.llOK` is false, or through `always`, which does not look at that flag. Both end in
 * `send`, where the judged registers and the T6 part ways. The T6 also has its own status test,
 * closing exchange, log and wait for the card payment.
 */
#include "accounting/fiscal/fiskalpro_receipt.h"

#include <optional>

#include "accounting/fiscal/card_terminal.h"
#include "accounting/fiscal/exchange_files.h"
#include "accounting/fiscal/fiskalpro_link.h"
#include "accounting/fiscal/receipt_model.h"
#include "application/app_paths.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"

namespace dilna {

namespace {

using fiskalpro::amount;
using fiskalpro::frame;

// Which no-rounding modes send the payment rounding "FPAYD".
enum class FpaydModes { none, any_but_zero, above_one };

// `mode` is the stored no-rounding setting. Mode 1 sends under `any_but_zero` but not under
// `above_one`; mode 2 sends under both.
bool sends_fpayd(const Decimal& mode, FpaydModes modes) {
  switch (modes) {
    case FpaydModes::none:
      return false;
    case FpaydModes::any_but_zero:
      return !mode.is_zero();
    case FpaydModes::above_one:
      break;
  }
  return mode > Decimal(1);
}

// What sets the three registers apart.
struct RegisterTraits {
  bool judged_replies;       // VX520 and N5 judge every reply; the T6 reads none
  bool holds_rounding;       // no-rounding mode moves small roundings into "FPAYD"
  FpaydModes fpayd_sale;     // no-rounding modes that send "FPAYD" in a sale
  FpaydModes fpayd_payment;  // the same in an invoice payment
  bool asks_receipt_id;      // "FTDOCINFO" after a sale
  bool small_lines_give_way;
  std::string_view card_name;
  bool card_reference;  // "FPAYC" after the card tender of a sale
};

constexpr RegisterTraits vx520_traits{.judged_replies = true,
                                      .holds_rounding = false,
                                      .fpayd_sale = FpaydModes::none,
                                      .fpayd_payment = FpaydModes::none,
                                      .asks_receipt_id = false,
                                      .small_lines_give_way = false,
                                      .card_name = "Platobná karta",
                                      .card_reference = false};
constexpr RegisterTraits n5_traits{.judged_replies = true,
                                   .holds_rounding = true,
                                   .fpayd_sale = FpaydModes::any_but_zero,
                                   .fpayd_payment = FpaydModes::above_one,
                                   .asks_receipt_id = true,
                                   .small_lines_give_way = false,
                                   .card_name = "Platobná karta",
                                   .card_reference = false};
constexpr RegisterTraits t6_traits{.judged_replies = false,
                                   .holds_rounding = true,
                                   .fpayd_sale = FpaydModes::above_one,
                                   .fpayd_payment = FpaydModes::above_one,
                                   .asks_receipt_id = false,
                                   .small_lines_give_way = true,
                                   .card_name = "Platobné karty",
                                   .card_reference = true};

// Returns a reference to one of the constant tables above, so a run can keep it for its whole
// life. A new model needs both a table and a case here; a value without a case gets the VX520
// table.
const RegisterTraits& traits_of(FiskalProModel model) {
  switch (model) {
    case FiskalProModel::vx520:
      return vx520_traits;
    case FiskalProModel::n5:
      return n5_traits;
    case FiskalProModel::t6:
      return t6_traits;
  }
  return vx520_traits;
}

enum class ReceiptKind { deposit, invoice_payment, payment_cancellation, sale, negative_sale, withdrawal };

bool slovak(const Context& context) { return context.goTC.iNarodSpec == national_variant::slovak; }
bool czech(const Context& context) { return context.goTC.iNarodSpec == national_variant::czech; }

// The family's VAT index of a row.
std::string family_index(const Context& context, const Row& row, const ReceiptModel& model) {
  // A zero rate is settled first, so the reduced-rate test sees only real rates. It gives "5" when
  // the document pays an invoice and "3" otherwise; the Czech variant below uses "4" for that
  // second case.
  const Decimal rate = row[qfi_polo::dph_proc];
  if (rate.is_zero()) return pays_invoice_any_spelling(model.classification) ? "5" : "3";
  return reduced_rate(rate, context.goTC.ats_dph[2]) ? "2" : "1";
}

std::string czech_index(const Context& context, const Row& row, const ReceiptModel& model) {
  const Decimal rate = row[qfi_polo::dph_proc];
  const auto& rates = context.goTC.ats_dph;
  if (rate.is_zero()) return pays_invoice_any_spelling(model.classification) ? "5" : "4";
  // The order decides when rates coincide: a row at 15 gets "3" if the third configured rate is
  // 15, otherwise "2". Rates 14 and 15 count as reduced whatever the settings hold, and any rate
  // that matches nothing here falls to "1".
  if (rates[3] > 0 && rate == rates[3]) return "3";
  if (rate == 15 || rate == 14 || (rates[2] > 0 && rate == rates[2])) return "2";
  return "1";
}

class ReceiptRun {
 public:
  // Keeps references to the context, document, settings and devices, so all of them must outlive
  // the run. The link shares `devices.socket` with the T6 code, which means there is one
  // connection at a time whichever path is used.
  ReceiptRun(FiskalProModel model, Context& context, FiscalDocument& document, const FiscalContext& settings,
             FiscalDevices& devices)
      : model_(model),
        traits_(traits_of(model)),
        context_(context),
        document_(document),
        settings_(settings),
        devices_(devices),
        link_(context, settings, devices.socket) {}

  void run();

 private:
  bool t6() const { return model_ == FiskalProModel::t6; }
  ReceiptOptions model_options() const;
  ReceiptKind kind_of() const;
  std::string head_text() const;
  std::string receipt_uid() const;
  std::string return_reference() const;
  bool fpayd_goes_out(ReceiptKind kind) const;

  // Sends one command: guarded by the step flag, or always. `receipt_close` marks the
  // receipt's own closing frame, whose refusal the user hears of.
  void step(std::string_view command, bool receipt_close = false) {
    // On the VX520 and N5 a judged reply can clear the flag, and every later `step` then sends
    // nothing. The T6 path never changes the flag after `run` sets it, so there each step goes
    // out.
    if (link_.llOK) send(command, receipt_close);
  }
  void always(std::string_view command, bool receipt_close = false) { send(command, receipt_close); }
  void send(std::string_view command, bool receipt_close = false);

  void send_items();
  void send_tenders(ReceiptKind kind);
  void send_deposit();
  void send_withdrawal();
  void send_payment(ReceiptKind kind);
  void send_sale(ReceiptKind kind);
  void ask_receipt_id();

  bool connect();
  bool t6_connect();
  bool t6_status_test();
  void t6_closing_exchange();
  void t6_write_log();
  void status_line(std::string_view text) {
    if (devices_.status) devices_.status->show(text);
  }
  std::string wait_text() const {
    return std::string(slovak(context_) || !t6() ? fiskalpro::slovak_wait_line : fiskalpro::czech_wait_line);
  }

  FiskalProModel model_;
  const RegisterTraits& traits_;
  Context& context_;
  FiscalDocument& document_;
  const FiscalContext& settings_;
  FiscalDevices& devices_;
  fiskalpro::JudgedLink link_;
  ReceiptModel receipt_;
  // Set in `run` before any frame is sent, because it is both the "FTUID" text and the last resort
  // of `return_reference`.
  std::string uid_;
  std::string log_record_;  // the T6's frames of this receipt
  // Taken right after "FTOTA" and before the tenders, so it tells a refusal among the items from
  // one among the payments, which the step flag alone cannot do.
  bool items_refused_ = false;
  bool log_frames_ = true;  // a deposit's own frames stay out of the T6's log
};

ReceiptOptions ReceiptRun::model_options() const {
  ReceiptOptions options;
  options.trim_numbers = true;
  Context& context = context_;
  const bool t6_czech = t6() && czech(context);
  // The callback runs while the model is being built, after this method has returned. It therefore
  // captures the context itself and a copy of the flag, nothing local. It may also rewrite the
  // model's classification, which `kind_of` reads later: a single such row turns the whole
  // document into an invoice payment.
  options.tax_code = [&context, t6_czech](const Row& row, ReceiptModel& model) {
    // A Czech T6 takes a zero-rate row on a receivables account as the payment of an invoice.
    if (t6_czech && row[qfi_polo::dph_proc].is_zero() && text::starts_with(text::trim(row[qfi_polo::ucet_pol]), "311"))
      model.classification = "UHRADA FA";
    return t6_czech ? czech_index(context, row, model) : family_index(context, row, model);
  };
  if (traits_.holds_rounding) {
    const Decimal mode = settings_.lgNoRouding;
    // True puts the rounding on the items, false holds it back for "FPAYD". With the mode on and
    // some cash in the receipt, a rounding of 0.02 is held back while 0.05 is folded in. Without
    // cash there is no cash tender to carry "FPAYD", so it is folded whatever its size.
    options.fold_rounding = [mode](const Decimal& gross, const ReceiptModel& model) {
      return mode.is_zero() || model.cash_part().is_zero() || gross.abs() > Decimal::from_scaled(3, 2);
    };
  }
  options.small_lines_give_way = traits_.small_lines_give_way;
  if (t6() && !slovak(context)) {
    // Outside the Slovak variant the T6 gets its own tolerance of 0.5 for the total check and
    // Czech wording for its message; the other cases keep the defaults of `ReceiptOptions`.
    options.tolerance = Decimal::from_scaled(5, 1);
    options.check_text = "Chyba zaokrouhleni celkove sumy ";
    options.check_title = "      Zápis do platebního terminálu ";
  }
  return options;
}

// Needs the finished model, since the classification can change during the build. Withdrawal is
// decided first, from the model and not from the sign of the amount. The sign then splits payments
// from cancellations and sales from negative sales; a deposit stays a deposit with either sign.
ReceiptKind ReceiptRun::kind_of() const {
  if (!receipt_.receipt()) return ReceiptKind::withdrawal;
  const bool negative = document_.header[qfi_plat::cast_cel].is_negative();
  if (text::left(receipt_.classification, 5) == "VKLAD") return ReceiptKind::deposit;
  if (text::left(receipt_.classification, 9) == "UHRADA FA")
    return negative ? ReceiptKind::payment_cancellation : ReceiptKind::invoice_payment;
  return negative ? ReceiptKind::negative_sale : ReceiptKind::sale;
}

// The job order is printed only when there is one and the setting asks for it. Either form is cut
// to 40 characters, so a long job order loses its end while the document number in front of it
// survives.
std::string ReceiptRun::head_text() const {
  if (!receipt_.job_order.empty() && settings_.lgTiskZak)
    return text::left("Doklad " + receipt_.document_number + " / " + receipt_.job_order, 40);
  const std::string words = !t6() || slovak(context_) ? "Pokladniční doklad " : "Pokladní doklad ";
  return text::left(words + receipt_.document_number, 40);
}

// Joins the document number and the row's change stamp with the separators taken out, so a stamp
// written 15.01.2026 10:30:05 contributes 15012026103005. Saving the document again with a new
// stamp therefore gives a new id.
std::string ReceiptRun::receipt_uid() const {
  std::string changed = document_.header[qfi_plat::uzi_dat].dmy();
  for (char c : std::string_view(":,;. ")) changed = text::replace_all(changed, std::string(1, c), "");
  return text::trim(document_.header[qfi_plat::cis_doklad]) + "-" + changed;
}

// Finds what a returned line refers to, from the most specific source to the least: the model's
// own reference, the variable symbol, the pairing symbol, and finally this receipt's id, which is
// composed with a dash and so is never empty.
std::string ReceiptRun::return_reference() const {
  if (!receipt_.reference.empty()) return receipt_.reference;
  if (!text::trim(document_.header[qfi_plat::varib_sym]).empty())
    return document_.header.as_stored(qfi_plat::varib_sym);
  if (!receipt_.pairing_symbol.empty()) return receipt_.pairing_symbol;
  return uid_;
}

// Asked twice, and both answers must agree: `run` uses it to decide whether the rounding moves to
// the items, and `send_tenders` to decide whether "FPAYD" is sent. If they differed, the rounding
// would be lost or counted twice. On the N5 in mode 1 a sale sends it and an invoice payment does
// not.
bool ReceiptRun::fpayd_goes_out(ReceiptKind kind) const {
  if (receipt_.held_back_rounding.is_zero() || receipt_.cash_part().is_zero()) return false;
  switch (kind) {
    case ReceiptKind::sale:
    case ReceiptKind::negative_sale:
      return sends_fpayd(settings_.lgNoRouding, traits_.fpayd_sale);
    case ReceiptKind::invoice_payment:
    case ReceiptKind::payment_cancellation:
      return sends_fpayd(settings_.lgNoRouding, traits_.fpayd_payment);
    default:
      return false;
  }
}

void ReceiptRun::send(std::string_view command, bool receipt_close) {
  if (traits_.judged_replies) {
    link_.answer(command, receipt_close);
    return;
  }
  // The T6 answers every frame inside its own exchange and nobody reads the answer.
  const std::string bytes = frame(command);
  if (log_frames_) log_record_ += bytes;
  std::string reply;
  if (devices_.socket.send(bytes)) {
    // One byte is enough to show that an answer has begun; `drain` then collects the rest so that
    // nothing is left over for the next frame. The setting counts polls of 2 ms, so 500 means
    // about one second. A failed send or a silent register leaves the reply empty and the sequence
    // goes on.
    fiskalpro::poll_until(context_, devices_.socket, settings_.NUMB_CYCL, 1, reply);
    if (!reply.empty()) fiskalpro::drain(context_, devices_.socket, reply);
  }
  link_.PomLcReceive = reply;
}

// Sends one group of frames for each tender that is not zero: name, index, optional rounding,
// amount. Invoice payments and their cancellations send absolute amounts, to match the positive
// item and total of `send_payment`; sales keep the sign.
void ReceiptRun::send_tenders(ReceiptKind kind) {
  const bool absolute = kind == ReceiptKind::invoice_payment || kind == ReceiptKind::payment_cancellation;
  const bool sale = kind == ReceiptKind::sale || kind == ReceiptKind::negative_sale;
  const std::string card_index = settings_.TYP_KARTOU;
  const bool three = card_index == "3";
  // The indexes after the card shift to make room for it. With card index "2" the voucher, cheque
  // and other tenders get 3, 4 and 5; with "3" they get 4, 5 and 6; with "4" the voucher takes 3,
  // and the others stay at 5 and 6. Being a text comparison, "10" counts as below "3".
  const bool three_or_more = card_index >= std::string("3");  // compared as text, as stored settings expect
  const auto pay = [&](std::string_view name, const std::string& index, const Decimal& value, bool cash) {
    if (value.is_zero()) return;
    step("FPAYR" + std::string(name));
    step("FPAYI" + index);
    // Only the cash tender carries the rounding, and it must come between the index and the amount
    // of that same tender.
    if (cash && fpayd_goes_out(kind)) step("FPAYD" + amount(receipt_.held_back_rounding));
    step("FPAYA" + amount(absolute ? value.abs() : value));
  };
  pay("Hotovosť", "1", receipt_._total_cash, true);
  pay(traits_.card_name, card_index, receipt_._total_card, false);
  // The reference belongs to the card tender just sent, so it has to go out before the voucher.
  // The document number stands in when there is no variable symbol.
  if (sale && traits_.card_reference && !receipt_._total_card.is_zero()) {
    const std::string symbol = text::trim(document_.header[qfi_plat::varib_sym]);
    step("FPAYC" + (symbol.empty() ? text::trim(document_.header[qfi_plat::cis_doklad]) : symbol));
    step("FTEXT");
  }
  pay("Poukážka", three ? "4" : "3", receipt_._total_strav, false);
  pay("Šekom", three_or_more ? "5" : "4", receipt_._total_sek, false);
  pay("Ostatné", three_or_more ? "6" : "5", receipt_._total_ostat, false);
}

void ReceiptRun::send_items() {
  std::size_t number = 0;
  for (const ReceiptLine& line : receipt_._polozky) {
    status_line(wait_text() + " (" + std::to_string(++number) + ")");
    step("FITEMA" + amount(line.amount));
    step("FITEMT" + text::trim(line.text));
    // A negative line is either the deduction of an advance, recognised by its text in any letter
    // case, or a return, which must also name what it refers to. The quantity is forced negative
    // to go with the amount: 2 is sent as -2.00, and a missing quantity as -1.00.
    if (line.amount.is_negative()) {
      if (text::at(text::lower(line.text), text::lower("Odpočet zálohy"))) {
        step("FITEMHOZ");
      } else {
        step("FITEMHV");
        step("FITEMOO-" + return_reference());
      }
      step("FITEMQ" + amount(line.quantity.is_zero() ? Decimal(-1) : -line.quantity.abs()));
    } else if (!line.quantity.is_zero()) {
      step("FITEMQ" + amount(line.quantity));
    }
    // The length test matters because the comparison is by text: "10" sorts between "1" and "5"
    // and would otherwise pass. Anything invalid, an empty code included, is sent as "1".
    const bool valid = line.tax_code.size() == 1 && line.tax_code >= "1" && line.tax_code <= "5";
    step("FITEMV" + (valid ? line.tax_code : std::string("1")));
  }
}

// Covers the whole deposit as one cash tender, without item lines or `send_tenders`. Logging is
// off only for these frames and must be back on afterwards, as the flag belongs to the run. The T6
// gets no close here because `run` closes it through `t6_closing_exchange`.
void ReceiptRun::send_deposit() {
  const Decimal total = document_.header[qfi_plat::cast_cel];
  const std::string purpose = text::trim(document_.header[qfi_plat::ucel]);
  log_frames_ = false;
  step("FTOPEN20");
  step(purpose.empty() ? std::string("FTEXTVklad hotovosti") : "FTEXTVklad - " + text::left(purpose, 32));
  step("FTOTA" + amount(total));
  step("FPAYRHotovosť");
  step("FPAYI1");
  step("FPAYA" + amount(total));
  log_frames_ = true;
  if (!t6()) step("FTCLOSE", true);
}

void ReceiptRun::send_withdrawal() {
  const Decimal total = document_.header[qfi_plat::cast_cel];
  const std::string purpose = text::trim(document_.header[qfi_plat::ucel]);
  step("FTOPEN21");
  step(purpose.empty() ? std::string("FTEXTVýber hotovosti") : "FTEXTVýber - " + text::left(purpose, 32));
  step("FTOTA" + amount(total));
  step("FPAYRHotovosť");
  step("FPAYI1");
  step("FPAYA" + amount(total));
  // Sent on the T6 as well, unlike in the other senders: `run` leaves withdrawals out of its
  // closing exchange, so without this line the T6 would never get the close.
  step("FTCLOSE", true);
}

// Uses one item with VAT index 5 for the whole amount, positive even for a cancellation, where
// "FTOPEN11" carries the meaning instead of a sign.
void ReceiptRun::send_payment(ReceiptKind kind) {
  const bool cancellation = kind == ReceiptKind::payment_cancellation;
  const Decimal total = document_.header[qfi_plat::cast_cel].abs();
  const std::string symbol = text::trim(document_.header[qfi_plat::varib_sym]);
  const bool long_symbol = text::length(symbol) > 1;
  // The reference must go out before the receipt is opened. A symbol of fewer than two characters
  // counts as none and is replaced by "0000"; a Czech T6 skips this and sends its symbol after the
  // tenders.
  if (!t6() || slovak(context_)) step("FTREFNR" + (long_symbol ? symbol : std::string("0000")));
  step(cancellation ? "FTOPEN11" : "FTOPEN10");
  step("FITEMA" + amount(total));
  step(cancellation ? "FITEMTStorno úhrada faktury" : "FITEMTÚhrada faktury");
  step("FITEMV5");
  if (long_symbol) step("FTEXT" + symbol);
  step("FTOTA" + amount(total));
  items_refused_ = !link_.llOK;
  send_tenders(kind);
  if (t6() && czech(context_) && !symbol.empty()) {
    step("FPAYC" + symbol);
    step("FTEXT");
  }
  // Goes out even after a refused step, so that a receipt already opened on the register is not
  // left open. The same holds for the close in `send_sale`.
  if (!t6()) always("FTCLOSE", true);
}

// The total is sent with its sign, so the item lines must add up to it; that is why `run` settles
// the held-back rounding before this is called. The T6 returns before the close because `run`
// handles its ending.
void ReceiptRun::send_sale(ReceiptKind kind) {
  step(kind == ReceiptKind::negative_sale ? "FTOPEN2" : "FTOPEN0");
  step("FTEXT" + text::trim(head_text()));
  send_items();
  step("FTOTA" + amount(document_.header[qfi_plat::cast_cel]));
  items_refused_ = !link_.llOK;
  send_tenders(kind);
  if (t6()) return;
  always("FTCLOSE", true);
  if (traits_.asks_receipt_id) ask_receipt_id();
}

// Must follow the receipt's own close, and must read `PomLcReceive` before the next command
// replaces it. The id is stored only when the reply holds one and the items went through; a
// refused tender alone does not prevent it. The closing frame is sent in either case.
void ReceiptRun::ask_receipt_id() {
  always("FTDOCINFO");
  // A receipt whose items the register refused is not the one it reports.
  if (const std::optional<std::string> id = fiskalpro::receipt_id_of(link_.PomLcReceive); id && !items_refused_)
    store_receipt_id(document_, *id);
  always("FTCLOSE");
}

// Opens the run's connection, and tells the user when the register cannot be reached.
bool ReceiptRun::connect() {
  if (!t6()) return link_.connect();
  if (t6_connect()) return true;
  fiskalpro::tell_no_connection(context_);
  return false;
}

// Closes the T6's connection and opens a fresh one: each stage of a run has its own.
bool ReceiptRun::t6_connect() {
  io::TcpClient& socket = devices_.socket;
  socket.set_buffer_size(5000);
  socket.close();
  // The old connection is closed first, since the socket object is shared by all stages. False
  // means that nothing is open, and the caller has to give the run up.
  if (!socket.open(settings_.TCP_IP, settings_.PORT_IP, fiskalpro::longest_loop)) return false;
  socket.set_drop_nul(true);
  socket.set_buffer_size(1024);
  return true;
}

// Returns true only when the receipt may go on, and then with a new connection already open. An
// open receipt, a receipt in its payments and training mode are only reported; a due Z report or
// missing paper also stops the run. All findings are gathered into one box, so the user sees them
// together.
bool ReceiptRun::t6_status_test() {
  const bool sk = slovak(context_);
  const auto box = [this](std::string text, int icon, std::string title, int seconds) {
    context_.ui.message_box({std::move(text), icon, std::move(title), std::chrono::seconds(seconds)});
  };
  if (!t6_connect()) {
    box(sk ? "Fiškálny modul nekomunikuje!\r\nZmeňte parametre nastavenia!"
           : "Platební terminál nekomunikuje!\r\nZmeňte parametry nastavení!",
        box_style::exclamation_icon, "Test stavu FiskalPro", 9);
    return false;
  }
  const std::string status_frame = frame("FRSTAT");
  log_record_ += status_frame;
  std::string status;
  if (devices_.socket.send(status_frame))
    fiskalpro::poll_until(context_, devices_.socket, settings_.NUMB_CYCL, 5, status);
  const std::optional<fiskalpro::RegisterStatus> state = fiskalpro::register_status_of(status);
  if (!state) {
    box("Fiškálny modul nekomunikuje!\r\nZmeňte parametre nastavenia!", box_style::exclamation_icon,
        "Test stavu FiskalPro", 9);
    return false;
  }
  std::vector<std::string> lines;
  bool stop = false;
  if (state->receipt == '1') lines.push_back(sk ? "Doklad je otvorený!" : "Doklad je otevřený!");
  if (state->receipt == '2') lines.push_back("Doklad je v platbách!");
  if (state->z_report_due) {
    lines.push_back(sk ? "Je treba urobiť Z report!" : "Je nutné udělat Z report!");
    stop = true;
  }
  if (state->training) lines.push_back(sk ? "Fiskal je v tréningovom móde!" : "Terminál je v tréningovom móde!");
  if (state->paper_out) {
    lines.push_back("Paper out!");
    stop = true;
  }
  if (!lines.empty()) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    box(joined, box_style::information_icon, "FiskalPro T6", 29);
  }
  // The receipt gets a connection of its own.
  return !stop && connect();
}

void ReceiptRun::t6_closing_exchange() {
  const std::string closing = frame("FTCLOSE");
  log_record_ += closing;
  std::string reply;
  // At 2 ms a poll, 4000 polls allow about 8 seconds, just inside the 10 second limit of a receive
  // loop. The count is fixed here and does not follow the `NUMB_CYCL` setting, and the reply is
  // not examined.
  if (devices_.socket.send(closing)) fiskalpro::poll_until(context_, devices_.socket, 4000, 3, reply);
}

void ReceiptRun::t6_write_log() {
  std::string root = context_.goTC.cfn_root;
  if (!root.empty() && root.back() != '\\') root += '\\';
  const DateTime now = context_.clock.local_now();
  const std::string stamp = now.iso();  // "2026-01-15T..."
  // Takes the year, the month and only the tens digit of the day, so 2026-01-15 goes to
  // PT2026011.LOG together with all days from the 10th to the 19th. A month is thus spread over at
  // most four files, each of them appended to.
  const std::string name = "PT" + stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 1) + ".LOG";
  try {
    const std::string folder = real_path(context_, root + "SYSTEM\\112\\Fiskal\\").string();
    io::make_folders(folder);
    io::append_line(io::joined(folder, name), log_record_, "\n");
  } catch (const Error& error) {
    // The log is the station's own record; a receipt already on the device stands without it.
    context_.goEr.Handle("pokladna", error, context_.data_session_id);
  }
}

// The order matters throughout: the connection comes first so that an unreachable register ends
// the run early, the model must exist before the kind is known, and the rounding must be settled
// before any item is sent. Each early return leaves the document itself unchanged by this class.
void ReceiptRun::run() {
  link_.llOK = true;
  if (!connect()) return;
  const bool status_test = settings_.status_test_on();
  std::optional<ReceiptModel> built = build_receipt(context_, document_, model_options());
  if (!built) return;
  receipt_ = std::move(*built);
  const ReceiptKind kind = kind_of();
  // A Czech T6 takes a pure cash payment as a card tender. Moving the amount before the rounding
  // check matters, because that check asks for the cash part, and the filled card total also
  // brings on the wait for the card payment at the end.
  if (t6() && czech(context_) && receipt_._total_card.is_zero() && receipt_._total_cash > 0) {
    receipt_._total_card = receipt_._total_cash;
    receipt_._total_cash = Decimal();
  }
  // A rounding held back for "FPAYD" that will not go out belongs on the items, or they
  // would miss the total.
  if (!receipt_.held_back_rounding.is_zero() && !fpayd_goes_out(kind)) {
    receipt_.fold_rounding(receipt_.held_back_rounding, "zaokrúhlenie", "");
    receipt_.held_back_rounding = Decimal();
  }
  uid_ = receipt_uid();

  if (status_test) {
    if (t6()) {
      if (!t6_status_test()) return;
    } else {
      link_.status_test();
      if (!link_.llOK) return;
    }
  }
  status_line(wait_text());
  // The first frame of the receipt proper. If a judged register refuses it, no receipt has been
  // opened yet, so the run can stop without a close.
  step("FTUID" + uid_);
  if (!link_.llOK) {
    if (devices_.status) devices_.status->clear();
    return;
  }
  switch (kind) {
    case ReceiptKind::deposit:
      send_deposit();
      break;
    case ReceiptKind::invoice_payment:
    case ReceiptKind::payment_cancellation:
      send_payment(kind);
      break;
    case ReceiptKind::sale:
    case ReceiptKind::negative_sale:
      send_sale(kind);
      break;
    case ReceiptKind::withdrawal:
      send_withdrawal();
      break;
  }
  // Closing comes before the log so that the closing frame is part of the record, and the wait for
  // the card comes last, once the receipt is complete on the wire.
  if (t6() && kind != ReceiptKind::withdrawal) {
    t6_closing_exchange();
    t6_write_log();
    if (!receipt_._total_card.is_zero()) wait_for_card_payment(context_, settings_, devices_);
  }
  if (devices_.status) devices_.status->clear();
}

}  // namespace

// Each document gets a `ReceiptRun` of its own, so the step flag, the log record and the receipt
// id never carry over from one document to the next.
void send_to_fiskalpro(FiskalProModel model, Context& context, FiscalDocument& document, const FiscalContext& settings,
                       FiscalDevices& devices) {
  ReceiptRun(model, context, document, settings, devices).run();
}

}  // namespace dilna
