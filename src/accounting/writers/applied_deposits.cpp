// Applied deposits. A job order paid in advance by a deposit invoice ("VYF") or a cash advance
// ("POK") is deducted on the final invoice by an item line of kind "Z". The deposit lives in the
// register `fi_zaloh` as one unapplied row plus one application row per document row that used
// part of it; the invoice records the same deposit as a payment of its own open item. A deposit
// that the register does not know (or holds too little of) is still deducted, as an ordinary row
// on the settings' deposit account.
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/deposit_document.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/line_codes.h"
#include "accounting/writers/missing_values.h"
#include "accounting/writers/running_balance.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// What one applied deposit's steps share.
struct Application {
  // The references tie the steps to one invoice line and its item row, so what one step writes
  // into `row` the later steps read back from it. The object must not outlive the apply_deposit()
  // call that builds it.
  InvoiceWrite& write;
  InvoiceLine& line;
  Row& row;  // the item's row in fi_radky
  Text subsystem;
  Int deposit_id = 0;
  Decimal amount;  // column 6: the base applied, negative for a deduction

  Table& rows() { return write.table(fi_radky::table.name); }
  template <class T>
  void set(const Field<T>& field, const std::type_identity_t<T>& value) {
    rows().set(row, field, value);
  }
};

// In this mode the VAT is taken from the line as stated instead of being computed, and
// unapplied_row() does not compare amounts.
bool free_vat(InvoiceWrite& write) { return write.in()._druh_vyp_dph.value_or(0) == -2; }

// The deposit's unapplied row with enough left; a free-VAT invoice or a line with its own rate
// takes the first one whatever its amount, and a shortfall of a haléř is tolerated.
std::optional<Row> unapplied_row(Application& a) {
  const bool any_amount = free_vat(a.write) || !or_zero(a.line.exchange_rate).is_zero();
  for (const Row& row : deposit_rows(a.write.table(fi_zaloh::table.name), a.deposit_id, a.subsystem)) {
    // A row with something in `zapocteno` records a use of the deposit; only rows with zero there
    // still hold money to deduct.
    if (!row[fi_zaloh::zapocteno].is_zero()) continue;
    // Signs are dropped because the deduction is negative and the deposit positive. With 1000.00
    // left, a deduction of -1000.01 still fits (1000.00 >= 1000.00), but -1000.02 does not.
    if (any_amount || row[fi_zaloh::castka].abs() >= a.amount.abs() - Decimal::from_scaled(1, 2)) return row;
  }
  return std::nullopt;
}

// The earlier invoice that this document refers to applied the deposit already; its application
// is given back for this document as a pair of unapplied rows, so that a reversal of it finds a
// row. Both go again when the register is walked.
std::optional<Row> earlier_invoice_row(Application& a) {
  InvoiceWrite& write = a.write;
  const Int earlier = write.in()._id_old_fak.value_or(0);
  // A correction (`oprava`) gets nothing back from an earlier invoice, so its deposit goes on to
  // deduct_unregistered().
  if (earlier <= 0 || write.args.oprava) return std::nullopt;
  Table& register_ = write.table(fi_zaloh::table.name);
  std::optional<Row> applied;
  // The amounts must be equal here, without the tolerance that unapplied_row() allows.
  for (const Row& row : deposit_rows(register_, a.deposit_id, a.subsystem))
    if (row[fi_zaloh::id_fak] == earlier && row[fi_zaloh::zapocteno].abs() == a.amount.abs()) {
      applied = row;
      break;
    }
  if (!applied) return std::nullopt;
  // An application of 500 gives two copies with `castka` -500 and +500, which cancel out. Clearing
  // `zapocteno` makes them count as unapplied, and clearing the invoice fields detaches them from
  // the earlier invoice.
  for (const int sign : {-1, 1}) {
    Row copy = register_.append(*applied);
    register_.set(copy, fi_zaloh::castka, Decimal(sign) * (*applied)[fi_zaloh::zapocteno]);
    register_.set(copy, fi_zaloh::castka_cm, Decimal(sign) * (*applied)[fi_zaloh::zapocteno_cm]);
    register_.set(copy, fi_zaloh::zapocteno, Decimal{});
    register_.set(copy, fi_zaloh::zapocteno_cm, Decimal{});
    register_.set(copy, fi_zaloh::id_fak, Int{0});
    register_.set(copy, fi_zaloh::cis_fak, Text{});
    register_.set(copy, fi_zaloh::id_radku_fa, Int{0});
    register_.set(copy, fi_zaloh::subsystem_fak, Text{});
    register_.set(copy, fi_zaloh::datum_fak, Date{});
    register_.set(copy, fi_zaloh::uzi_dat, write.context.clock.local_now());
    register_.set(copy, fi_zaloh::uzi_id, write.extra._uzi_id.value_or(0));
  }
  // The wanted row has the sign opposite to the line's amount: a deduction of -500 takes the +500
  // row, a reversal of +500 takes the -500 row. The zero test keeps an empty row from matching a
  // zero amount.
  const bool negative = a.amount < Decimal(0);
  for (const Row& row : deposit_rows(register_, a.deposit_id, a.subsystem))
    if (row[fi_zaloh::zapocteno].is_zero() && row[fi_zaloh::castka].abs() == a.amount.abs() &&
        (row[fi_zaloh::castka] < Decimal(0)) != negative && !row[fi_zaloh::castka].is_zero())
      return row;
  return std::nullopt;
}

// The setting picks the wording: "1" leaves out the date, "2" the number, "3" keeps only the
// leading text and "4" gives an empty text. Any other value, a blank one included, gives the full
// form with number and date.
Text deposit_text(InvoiceWrite& write, const Row& found) {
  const Text t1 = write.text("1022262"), t2 = write.text("102921");
  const Text number = text::trim(found[fi_zaloh::cis_zal]);
  const Text date = found[fi_zaloh::datum_zal].dmy();
  const Text form = setting_switch(write.settings(), settings_switch::deposit_row_text);
  if (form == "1") return t1 + number;
  if (form == "2") return t1 + text::trim(t2) + date;
  if (form == "3") return t1;
  if (form == "4") return {};
  return t1 + number + t2 + date;
}

bool setting_position(InvoiceWrite& write, int position, std::string_view value) {
  return setting_switch_is(write.settings(), position, value);
}

// The applied-deposit row's rate and VAT, and its VAT code and account.
void deposit_vat(Application& a, const Row& found, AppliedDepositSource& d) {
  InvoiceWrite& write = a.write;
  const InvoiceInputs& in = write.in();
  const Decimal rate = or_zero(a.line.vat_rate);
  const Int rounds_deposits = in._zaok_zalohy.value_or(0);
  const std::optional<Decimal>& stated = a.line.vat_amount;
  Decimal applied_rate, vat;
  if (d.tax_flag == "D") {
    // The order of the branches decides. With the switch at "A", a deposit row of 1000 at 21 %
    // with a document VAT of 210 and a line of -1000 at 21 % gives exactly -210, and the
    // computation in the last branch is not reached.
    if (setting_position(write, settings_switch::full_deposit_own_vat, "A") && a.amount == -found[fi_zaloh::castka] &&
        rate == d.rate && !d.vat.is_zero()) {
      applied_rate = rate;
      vat = -d.vat;  // applied whole at its own rate: exactly the deposit document's VAT
    } else if (rounds_deposits == 1 && rate != d.rate && d.rate > Decimal(0) && !d.vat.is_zero()) {
      applied_rate = d.rate;
      vat = -d.vat;
    } else if (free_vat(write) || (rounds_deposits == 1 && stated && !stated->is_zero())) {
      applied_rate = rate;
      vat = or_zero(stated);
    } else {
      applied_rate = rate;
      vat = write.invoice.common.oDPH
                .dph(a.amount, rate, write.vat_mode, in._zp_zaok_dph.value_or(4), in._zaok_dph.value_or(2))
                .money();
    }
    // The code and account read from the deposit document belong to its rate. When the row ends up
    // at another rate, both are looked up again for that rate; with `_zaok_zalohy` at 1 or more
    // they stay as read.
    if (rounds_deposits < 1 && applied_rate != d.rate) {
      std::tie(d.vat_code, d.vat_account) =
          vat_code_and_account(write, applied_rate, a.line.non_tax.value_or(false), RateBands::applied_deposit);
    }
  }
  a.set(fi_radky::dph_proc, applied_rate);
  a.set(fi_radky::cast_dph, vat);
}

// The application row of the deposit, and the deposit's balances walked again.
void record_in_register(Application& a, const Row& header) {
  InvoiceWrite& write = a.write;
  Table& register_ = write.table(fi_zaloh::table.name);
  std::vector<Row> rows = deposit_rows(register_, a.deposit_id, a.subsystem);
  // Identity and full amount are taken before the loop below, because it removes the unapplied
  // rows that they may rest on.
  const Row identity = rows.front();
  const FullAmount full = full_amount(rows, deposit_register);
  std::vector<Row> applications;
  for (Row& row : rows) {
    if (row[fi_zaloh::zapocteno].is_zero())
      register_.remove(row);
    else
      applications.push_back(row);
  }
  Row applied = register_.append();
  copy_deposit_identity(register_, applied, identity);
  // The register counts use as positive, the invoice row as negative: a base of -200 is stored as
  // 200 applied. Only the base is entered here, without the VAT.
  const Decimal zapocteno = -a.row[fi_radky::cast_b_d];
  register_.set(applied, fi_zaloh::zapocteno, zapocteno);
  register_.set(applied, fi_zaloh::datum_fak, header[fi_hlav::dat_pr_od]);
  register_.set(applied, fi_zaloh::subsystem_fak, text::trim(header[fi_hlav::subsystem]));
  register_.set(applied, fi_zaloh::cis_fak, text::trim(header[fi_hlav::cis_fak]));
  register_.set(applied, fi_zaloh::id_fak, header[fi_hlav::id_fak]);
  register_.set(applied, fi_zaloh::id_radku_fa, a.row[fi_radky::id_radek]);
  // When one application takes the whole deposit, it also takes the whole currency amount, so that
  // no currency remainder is left by a line converted at another rate.
  if (write.foreign)
    register_.set(applied, fi_zaloh::zapocteno_cm,
                  zapocteno == full.amount ? full.currency : -a.row[fi_radky::cast_cm]);
  applications.push_back(applied);

  const std::optional<Decimal> currency = write.foreign ? std::optional(full.currency) : std::nullopt;
  const BalanceEnd end = carry_balance(register_, deposit_register, applications, full.amount, currency);
  // A rest of up to 0.01 either way counts as nothing, which matches the tolerance in
  // unapplied_row(): 1000.00 used by 1000.01 leaves -0.01 and no row.
  if (end.balance.abs() <= Decimal::from_scaled(1, 2)) return;  // used up
  Row free = register_.append();
  copy_deposit_identity(register_, free, identity);
  register_.set(free, fi_zaloh::castka, end.balance);
  // Dated one day after the last movement, so that the rest sorts behind the applications it
  // follows from.
  register_.set(free, fi_zaloh::datum_fak, end.last.plus_days(1));
  if (write.foreign) register_.set(free, fi_zaloh::castka_cm, end.currency);
}

// The id alone does not settle whose item a row is, so rows found by id are narrowed to the
// document's subsystem.
std::vector<Row> open_item(InvoiceWrite& write, Int document_id, std::string_view subsystem) {
  std::vector<Row> rows;
  for (const Row& row : write.table(fi_parov::table.name).find(fi_parov::XID_1, document_id))
    if (text::trim(row[fi_parov::subsystem_1]) == subsystem) rows.push_back(row);
  return rows;
}

// Copies only the side of the document that is owed. The caller fills in the paying side, the
// amounts and `datum_2`. A payment row starts with an empty note and row number 1, an open row
// keeps both from its source.
void copy_item_identity(Table& items, Row& to, const Row& from, bool with_note) {
  items.set(to, fi_parov::ucet, from[fi_parov::ucet]);
  items.set(to, fi_parov::strana, from[fi_parov::strana]);
  items.set(to, fi_parov::datum_1, from[fi_parov::datum_1]);
  items.set(to, fi_parov::subsystem_1, from[fi_parov::subsystem_1]);
  items.set(to, fi_parov::doklad_1, from[fi_parov::doklad_1]);
  items.set(to, fi_parov::id_doklad_1, from[fi_parov::id_doklad_1]);
  items.set(to, fi_parov::varib_sym, from[fi_parov::varib_sym]);
  items.set(to, fi_parov::poznamka_1, with_note ? from[fi_parov::poznamka_1] : Text{});
  items.set(to, fi_parov::cislo_radku, with_note ? from[fi_parov::cislo_radku] : Int{1});
}

// The deposit as a payment of the invoice's open item, and the header's paid state.
void record_as_payment(Application& a, const Row& deposit_identity) {
  InvoiceWrite& write = a.write;
  Table& items = write.table(fi_parov::table.name);
  Table& headers = write.table(fi_hlav::table.name);
  Row header = write.header();
  std::vector<Row> rows = open_item(write, write.header_id, text::trim(header[fi_hlav::subsystem]));
  if (rows.empty()) return;
  const Row identity = rows.front();
  // `castka` differs from row to row, so the largest one is taken as the amount to start from:
  // rows with 1210 and 710 start the walk at 1210.
  Decimal start = rows.front()[fi_parov::castka], start_cm = rows.front()[fi_parov::castkacm];
  for (const Row& row : rows) {
    start = std::max(start, row[fi_parov::castka]);
    start_cm = std::max(start_cm, row[fi_parov::castkacm]);
  }
  std::vector<Row> payments;
  for (Row& row : rows) {
    if (row[fi_parov::splaceno].is_zero())
      items.remove(row);
    else
      payments.push_back(row);
  }
  const Date tax = header[fi_hlav::dat_zd_pl];
  // The tax date counts as the day of payment unless it is empty or the switch is "N"; `dat_pr_od`
  // then takes its place.
  const Date paid_on = !tax.empty() && !setting_position(write, settings_switch::numbering_by_issue_date, "N")
                           ? tax
                           : header[fi_hlav::dat_pr_od];
  Row payment = items.append();
  copy_item_identity(items, payment, identity, false);
  // The payment includes the VAT, unlike the register entry: a row of -1000 with VAT of -210 pays
  // 1210 of the invoice and uses 1000 of the deposit.
  items.set(payment, fi_parov::splaceno, -a.row[fi_radky::cast_kc]);
  items.set(payment, fi_parov::datum_2, paid_on);
  items.set(payment, fi_parov::subsystem_2, a.subsystem);
  items.set(payment, fi_parov::doklad_2, text::trim(deposit_identity[fi_zaloh::cis_zal]));
  items.set(payment, fi_parov::id_doklad_2, a.deposit_id);
  items.set(payment, fi_parov::cis_rad_plat, Int{0});
  if (write.foreign) items.set(payment, fi_parov::splacenocm, -a.row[fi_radky::cast_cm]);
  payments.push_back(payment);

  const std::optional<Decimal> currency = write.foreign ? std::optional(start_cm) : std::nullopt;
  const BalanceEnd end = carry_balance(items, open_item_rows, payments, start, currency);
  // Only an exact zero closes the item; even a rest of 0.01 gets an open row here.
  if (!end.balance.is_zero()) {
    Row open = items.append();
    copy_item_identity(items, open, identity, true);
    items.set(open, fi_parov::castka, end.balance);
    items.set(open, fi_parov::datum_2, end.last.plus_days(1));
    if (write.foreign) items.set(open, fi_parov::castkacm, end.currency);
  }
  // Read again from the table after the walk, so that earlier payments and the new one are both in
  // the sum. If they cancel out to zero, the header keeps its old paid state.
  Decimal paid;
  for (const Row& row : open_item(write, write.header_id, text::trim(header[fi_hlav::subsystem])))
    paid += row[fi_parov::splaceno];
  if (paid.is_zero()) return;
  const bool whole = paid + write.sums.Cast_uplat_zalohy == header[fi_hlav::cast_cel] + header[fi_hlav::cast_dane];
  headers.set(header, fi_hlav::uhrazeno, paid);
  headers.set(header, fi_hlav::platba, text::trim(end.last_row[fi_parov::subsystem_2]));
  headers.set(header, fi_hlav::dat_uhrady, end.last);
  headers.set(header, fi_hlav::sparovano, whole ? "U" : "C");
}

// A deposit the register does not hold: an ordinary deduction on the settings' deposit account.
void deduct_unregistered(Application& a) {
  InvoiceWrite& write = a.write;
  const InvoiceInputs& in = write.in();
  const Row& settings = write.settings();
  const Decimal rate = or_zero(a.line.vat_rate);
  a.set(fi_radky::druh_radku, Text(row_kind::item));
  a.set(fi_radky::pol_text, "*" + write.text("1022262") + text::trim(or_empty(a.line.name)));
  a.set(fi_radky::mnozstvi, Decimal(1));
  a.set(fi_radky::cast_b_d, a.amount);
  a.set(fi_radky::cena_jed, a.amount);
  a.set(fi_radky::zavod, text::trim(or_empty(a.line.plant)));
  a.set(fi_radky::stredisko, text::trim(or_empty(a.line.cost_centre)));
  a.set(fi_radky::parov_sym, text::trim(or_empty(a.line.name)));
  a.set(fi_radky::sklad, a.line.warehouse.value_or(0));
  a.set(fi_radky::id_apl, write.application());
  Decimal vat;
  if (!rate.is_zero()) {
    a.set(fi_radky::ucet_pol, text::trim(settings[uc_nast::ob_zal_pri_d]));
    // Stated VAT is used for a free-VAT invoice even if it is zero, otherwise only if
    // `_zaok_zalohy` is 1 and it is not zero. In the remaining cases -1000 at 21 % gives -1000 *
    // 21 / 100 = -210.
    const bool stated = free_vat(write) || (in._zaok_zalohy.value_or(0) == 1 && !or_zero(a.line.vat_amount).is_zero());
    vat = stated ? or_zero(a.line.vat_amount) : a.amount * rate / Decimal(100);
  } else {
    a.set(fi_radky::ucet_pol, text::trim(settings[uc_nast::ob_zal_pri]));
  }
  a.set(fi_radky::dph_proc, rate);
  a.set(fi_radky::cast_dph, vat);
  a.set(fi_radky::cast_kc, a.amount + vat);
  if (write.foreign) {
    a.set(fi_radky::cast_cm, or_zero(a.line.currency_amount));
    a.set(fi_radky::kurz, or_zero(a.line.exchange_rate));
  }
  // Code and account are left out only for a line that is both at zero rate and marked non-tax; a
  // zero-rate line without the mark still gets them.
  if (!rate.is_zero() || !a.line.non_tax.value_or(false)) {
    const auto [code, account] =
        vat_code_and_account(write, rate, a.line.non_tax.value_or(false), RateBands::deduction);
    a.set(fi_radky::dph_kod, code);
    a.set(fi_radky::ucet_dph, account);
  }
  a.set(fi_radky::druh_rad, item_kind::stored_deposit_application);
  const Text centre = text::trim(or_empty(in._stredisko));
  // Overrides the centre taken from the line above, so it has to come after it; it applies to
  // workshop invoices with the setting on and a centre in the document.
  if (setting_bit(settings, settings_bit::document_centre) && !centre.empty() &&
      write.application() == application::workshop)
    a.set(fi_radky::stredisko, centre);
}

}  // namespace

// Looks for the deposit among the unapplied rows, then in the earlier invoice's application, and
// falls back to an ordinary deduction if neither has it. A found deposit fills the row first and
// only then goes into the register and the open item, as both take their amounts from the finished
// row.
bool apply_deposit(InvoiceWrite& write, InvoiceLine& line, Row& row) {
  // Written back into the line itself, because the code below dereferences both values without a
  // test.
  if (!line.exchange_rate) line.exchange_rate = Decimal{};
  if (!line.warehouse) line.warehouse = 0;
  // The line's general fields carry the deposit here: `unit` holds its subsystem, `mechanic` its
  // id and `unit_price` the base to deduct.
  Application a{.write = write,
                .line = line,
                .row = row,
                .subsystem = text::trim(or_empty(line.unit)),
                .deposit_id = line.mechanic.value_or(0),
                .amount = or_zero(line.unit_price)};
  std::optional<Row> found = unapplied_row(a);
  if (!found) found = earlier_invoice_row(a);
  if (!found) {
    deduct_unregistered(a);
    return true;
  }
  a.set(fi_radky::druh_radku, Text(row_kind::deposit));
  a.set(fi_radky::pol_text, deposit_text(write, *found));
  a.set(fi_radky::mnozstvi, Decimal(1));
  a.set(fi_radky::cast_b_d, a.amount);
  a.set(fi_radky::cena_jed, a.amount);
  a.set(fi_radky::zakazka, text::trim(or_empty(line.job_order)));
  a.set(fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
  a.set(fi_radky::sklad, *line.warehouse);
  a.set(fi_radky::parov_sym, (*found)[fi_zaloh::cis_zal]);
  if (write.foreign) {
    if (!line.currency_amount)
      return refuse(write, line_code::currency_amount_missing,
                    "Není vyplněna částka CM v položce ");  // exactly so, as hosts match it
    a.set(fi_radky::cast_cm, *line.currency_amount);
    a.set(fi_radky::kurz, *line.exchange_rate);
  }
  AppliedDepositSource d = read_deposit_document(*write.context.data, a.subsystem, a.deposit_id);
  deposit_vat(a, *found, d);
  // Needs the VAT that deposit_vat() has just written: a base of -1000 and VAT of -210 give -1210.
  a.set(fi_radky::cast_kc, row[fi_radky::cast_b_d] + row[fi_radky::cast_dph]);
  a.set(fi_radky::ucet_pol, (*found)[fi_zaloh::ucet]);
  a.set(fi_radky::druh_rad, item_kind::stored_deposit_application);
  a.set(fi_radky::id_apl, write.application());
  if (!row[fi_radky::dph_proc].is_zero() || !line.non_tax.value_or(false)) {
    a.set(fi_radky::dph_kod, d.vat_code);
    a.set(fi_radky::ucet_dph, d.vat_account);
  }
  // The centre and plant of the deposit's own document win; the line's are used only where the
  // document has none.
  a.set(fi_radky::stredisko, d.centre.empty() ? text::trim(or_empty(line.cost_centre)) : d.centre);
  a.set(fi_radky::zavod, d.plant.empty() ? text::trim(or_empty(line.plant)) : d.plant);

  const Row header = write.header();
  // Taken before record_in_register() replaces the rows, because the payment needs the deposit's
  // number from it.
  const Row identity = deposit_rows(write.table(fi_zaloh::table.name), a.deposit_id, a.subsystem).front();
  record_in_register(a, header);
  record_as_payment(a, identity);
  return true;
}

// Puts a deposit invoice (type "Z") into the register so that a later invoice can deduct it. It
// can run again for the same invoice: an existing entry is updated instead of doubled.
void enter_deposit_invoice(InvoiceWrite& write) {
  Row header = write.header();
  if (text::trim(header[fi_hlav::typ_fak]) != "Z") return;
  const bool tax_document = text::trim(header[fi_hlav::dan_udaj]) == "D";
  Decimal amount;
  // A tax document enters its base only, since its VAT is handled separately on deduction; any
  // other enters the full price. An item of 1000 with VAT of 210 counts as 1000 with the flag "D"
  // and as 1210 without it.
  for (const Row& row : write.table(fi_radky::table.name).find(fi_radky::ID_FAK, write.header_id))
    if (text::trim(row[fi_radky::druh_radku]) == row_kind::item)
      amount += tax_document ? row[fi_radky::cast_b_d] : row[fi_radky::cast_kc];
  if (amount.is_zero()) return;
  Table& register_ = write.table(fi_zaloh::table.name);
  const Text subsystem = text::trim(header[fi_hlav::subsystem]);
  std::optional<Row> entered;
  for (const Row& row : register_.find(fi_zaloh::ID_ZAL, write.header_id))
    if (text::trim(row[fi_zaloh::subsystem_zal]) == subsystem) {
      entered = row;
      break;
    }
  if (entered) {
    // Once the entry found is an application, the deposit is in use and its amount is left alone.
    if (!(*entered)[fi_zaloh::zapocteno].is_zero()) return;
    register_.set(*entered, fi_zaloh::castka, amount);
    if (write.foreign) register_.set(*entered, fi_zaloh::castka_cm, header[fi_hlav::cast_kc_z]);
    return;
  }
  Row row = register_.append();
  register_.set(row, fi_zaloh::ucet, text::trim(write.deposit_base_account));
  register_.set(row, fi_zaloh::strana, "D");
  register_.set(row, fi_zaloh::id_zal, write.header_id);
  register_.set(row, fi_zaloh::cis_zal, text::trim(header[fi_hlav::cis_fak]));
  register_.set(row, fi_zaloh::subsystem_zal, subsystem);
  register_.set(row, fi_zaloh::varib_zal, text::trim(header[fi_hlav::varib_sym]));
  register_.set(row, fi_zaloh::datum_zal, header[fi_hlav::dat_pr_od]);
  register_.set(row, fi_zaloh::castka, amount);
  if (write.foreign) register_.set(row, fi_zaloh::castka_cm, header[fi_hlav::cast_kc_z]);
}

// Walks the open item of an issued invoice again from its full total and brings the header and the
// open row into line with the payments. An item without payments gets the walk only; its header
// stays as it is.
void settle_open_item(InvoiceWrite& write) {
  Table& items = write.table(fi_parov::table.name);
  Table& headers = write.table(fi_hlav::table.name);
  Row header = write.header();
  std::vector<Row> rows = open_item(write, write.header_id, ledger_subsystem::issued_invoices);
  if (rows.empty()) return;
  const Decimal total = header[fi_hlav::cast_cel] + header[fi_hlav::cast_dane];
  carry_balance(items, open_item_rows, rows, total);

  // Every payment counts once, applied deposits among them: the paid state and the open row
  // follow from what the payments leave, whatever the order in which they came.
  Decimal paid;
  std::optional<Row> open, last_payment;
  for (const Row& row : in_date_order(open_item_rows, rows)) {
    if (row[fi_parov::splaceno].is_zero()) {
      open = row;
    } else {
      paid += row[fi_parov::splaceno];
      last_payment = row;
    }
  }
  if (!last_payment) return;
  headers.set(header, fi_hlav::uhrazeno, paid);
  // The first test wins, so an invoice with `cast_sum` zero and payments that cancel out is "U",
  // not "N". "N" means the payments sum to zero against a real amount, "C" covers the rest,
  // overpayment included.
  headers.set(header, fi_hlav::sparovano, paid == header[fi_hlav::cast_sum] ? "U" : paid.is_zero() ? "N" : "C");
  // The open row is measured against base plus VAT: 1210 with 1000 paid leaves 210, and 1300 paid
  // leaves -90, which is kept as an open row too.
  const Decimal rest = total - paid;
  if (rest.is_zero()) {
    if (open) items.remove(*open);
    return;
  }
  if (open) return;  // the walk has given it the rest
  Row added = items.append();
  copy_item_identity(items, added, rows.front(), true);
  items.set(added, fi_parov::castka, rest);
  items.set(added, fi_parov::datum_2, (*last_payment)[fi_parov::datum_2].plus_days(1));
}

}  // namespace dilna
