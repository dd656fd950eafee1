// The correction of a stored invoice: the writer takes over its header after undoing what the
// stored invoice booked (the deposits it applied or its own entry in the deposit register, its
// open item, its journal), so that the rewritten rows book everything afresh under the same id
// and number. Both states go to the change log.
#include "accounting/foundation/change_log.h"
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/unposting.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/running_balance.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

namespace correction_code {
inline constexpr Int unposting_off = 3;     // un-posting on correction is not switched on
inline constexpr Int month_closed = 7;      // the posted invoice lies in a closed month
inline constexpr Int deposit_applied = 19;  // the deposit invoice is applied already
}  // namespace correction_code

Text number_text(InvoiceWrite& write, const Text& number, std::string_view key) {
  return write.text("NUV4") + text::trim(number) + write.text(key);
}

// A deposit invoice may be corrected only while nothing of it is applied; its entry then goes
// and is written again with the new rows.
bool undo_deposit_entry(InvoiceWrite& write, const Row& header) {
  Table& register_ = write.table(fi_zaloh::table.name);
  std::vector<Row> entry = in_date_order(
      deposit_register, deposit_rows(register_, header[fi_hlav::id_fak], ledger_subsystem::issued_invoices));
  for (const Row& row : entry)
    if (!row[fi_zaloh::zapocteno].is_zero())
      return refuse(write, correction_code::deposit_applied,
                    "Zálohová Faktura č. " + text::trim(header[fi_hlav::cis_fak]) +
                        " je již uplaněna jako záloha, nelze opravit/stornovat.");
  if (!entry.empty()) register_.remove(entry.front());
  return true;
}

// Any other invoice gives back every deposit it applied, and its open item goes.
void undo_applications(InvoiceWrite& write, const Row& header) {
  Table& register_ = write.table(fi_zaloh::table.name);
  const Int id = header[fi_hlav::id_fak];
  for (;;) {
    std::vector<Row> applications;
    for (const Row& row : register_.find(fi_zaloh::XID_FAK, id))
      if (text::trim(row[fi_zaloh::subsystem_fak]) == ledger_subsystem::issued_invoices) applications.push_back(row);
    if (applications.empty()) break;
    const Row first = in_date_order(deposit_register, applications).front();
    release_deposit_application(register_, first[fi_zaloh::id_radku_fa], id);
    // A release always removes the row it was called for; a row that it could not remove
    // (another deposit's id) would loop, so it goes here.
    if (std::optional<Row> left = register_.get(first.recno()); left && !left->deleted()) register_.remove(*left);
  }
  Table& items = write.table(fi_parov::table.name);
  for (Row row : items.find(fi_parov::XID_1, id).all())
    if (text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices) items.remove(row);
}

// A posted invoice is un-posted, where the month is open and the settings allow it.
bool undo_posting(InvoiceWrite& write, Row& header) {
  if (!header[fi_hlav::zauctovano] || write.args.dobropis) return true;
  const Text number = write.args.cis_opr_fa.value_or(Text{});
  const std::optional<Date> closed =
      last_closed_month(write.table(stav_sys::table.name), ledger_subsystem::issued_invoices);
  if (closed && !closed->empty() && header[fi_hlav::dat_ucto].first_of_month() <= *closed)
    return refuse(write, correction_code::month_closed, number_text(write, number, "NUV100"));
  if (!setting_switch_is(write.settings(), settings_switch::posted_invoice_changes, "A"))
    return refuse(write, correction_code::unposting_off, number_text(write, number, "NUV100"));
  LedgerTables ledger{write.table(uc_hlav::table.name), write.table(uc_radky::table.name)};
  const UnpostingOutcome out = unpost(write.context, ledger, write.table(fi_hlav::table.name), header);
  if (out.code == result_code::closed_vat_period) {
    // The journal stays; the host reads the invoice's id and number beside the refusal.
    return refuse_write_naming(write.context, write.invoice, result_code::closed_vat_period, out.text,
                               header[fi_hlav::id_fak], text::trim(header[fi_hlav::cis_fak]));
  }
  return true;
}

}  // namespace

void log_invoice_state(InvoiceWrite& write, std::string_view state) {
  const Row header = write.header();
  if (!header.blank()) write_change_log(write.context, invoice_change_line(write.context, state, header));
}

bool take_over_stored_invoice(InvoiceWrite& write, Row& header) {
  const Text number = write.args.cis_opr_fa.value_or(Text{});
  const std::optional<Row> stored = issued_invoice(write, number);
  if (!stored) return refuse(write, writer_code::not_found, number_text(write, number, "NUV99"));
  header = *stored;
  write.header_id = header[fi_hlav::id_fak];
  write.number = text::trim(header[fi_hlav::cis_fak]);
  log_invoice_state(write, change_action::before_correction);

  if (text::trim(header[fi_hlav::typ_fak]) == "Z") {
    if (!undo_deposit_entry(write, header)) return false;
  } else {
    undo_applications(write, header);
  }
  if (!undo_posting(write, header)) return false;
  Table& headers = write.table(fi_hlav::table.name);
  headers.set(header, fi_hlav::storno_dr, fi_hlav::not_cancelled);
  headers.set(header, fi_hlav::flags_hl, header[fi_hlav::flags_hl] & ~fi_hlav::flag_bit_13);
  return true;
}

void drop_stored_rows(InvoiceWrite& write) {
  Table& rows = write.table(fi_radky::table.name);
  for (Row row : rows.find(fi_radky::ID_FAK, write.header_id).all())
    if (text::trim(row[fi_radky::subsystem]) == ledger_subsystem::issued_invoices) rows.remove(row);
}

}  // namespace dilna
