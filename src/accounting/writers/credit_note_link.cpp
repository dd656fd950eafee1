// A credit note names the invoice it credits (`_id_old_fak`): the credited invoice is marked
// fully credited when the note negates its whole total, and the note takes the credited number
// as its pairing symbol and a text that names the credited invoice.
#include "accounting/writers/invoice_write.h"
#include "base/text.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {
namespace {

Decimal whole_units(const Decimal& amount) { return amount.rounded(0, Rounding::half_away_from_zero); }

// The credited invoice's job orders are cleared, so that the orders can be billed again; the last
// one cleared is kept for the exports of the note.
void clear_credited_job_orders(InvoiceWrite& write, Int credited_id) {
  Table& rows = write.table(fi_radky::table.name);
  for (Row row : rows.find(fi_radky::ID_FAK, credited_id).all()) {
    if (text::trim(row[fi_radky::subsystem]) != ledger_subsystem::issued_invoices) continue;
    const Text order = text::trim(row[fi_radky::kalkul_vz]);
    if (order.empty()) continue;
    write.in()._kalkul_vz_old = order;
    rows.set(row, fi_radky::kalkul_vz, Text{});
  }
}

}  // namespace

bool link_credited_invoice(InvoiceWrite& write, Row& header) {
  InvoiceInputs& in = write.in();
  const Int credited_id = in._id_old_fak.value_or(0);
  if (credited_id <= 0) return true;
  Table& headers = write.table(fi_hlav::table.name);
  // A new note's total is set only with the rows; its stated figures stand for it until then.
  const Decimal own_total = header[fi_hlav::cast_sum];
  const Decimal own_stated = header[fi_hlav::cast_cel] + header[fi_hlav::cast_dane];
  if (std::optional<Row> credited = headers.first(fi_hlav::XID_FAK, credited_id)) {
    const Text number = text::trim((*credited)[fi_hlav::cis_fak]);
    if ((*credited)[fi_hlav::storno_dr] == fi_hlav::cancelled && write.invoice.common.kontrol)
      return refuse(write, writer_code::credited_cancelled,
                    write.text("NUV4") + number + " je již Stornovaná. Nelze provést další Dobropis.");
    const Decimal credited_total = whole_units((*credited)[fi_hlav::cast_sum]);
    if (credited_total == -whole_units(own_total) || credited_total == -whole_units(own_stated))
      headers.set(*credited, fi_hlav::storno_dr, fi_hlav::fully_credited);
    in._parov_sym = number;
    headers.set(header, fi_hlav::storno_id, credited_id);
    headers.set(header, fi_hlav::storno_text,
                write.text("NUV12") + number + write.text("NUV11") + (*credited)[fi_hlav::dat_pr_od].dmy() + ".");
  }
  if (write.extra._kalk_rus) clear_credited_job_orders(write, credited_id);
  return true;
}

}  // namespace dilna
