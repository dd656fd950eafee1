/*
 * Sums the rows of each matching issued invoice by VAT class and writes the sums into that
 * invoice's header. The headers are collected first; then each one gets a fresh Breakdown, which
 * add_row fills, store puts into the table and keep_sums copies to the host's inputs. A single
 * commit after the loop stores the changes of all headers together. A table that does not open or
 * an invoice that is not found ends the call through warn before any header is changed.
 */
#include "accounting/exports/isdoc/vat_breakdown.h"

#include "accounting/exports/isdoc/export_tables.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

struct Breakdown {
  Decimal zak_z, zak_d, sni_z, sni_d, zvl_z, zvl_d, bez_z;
};

bool counts(std::string_view kind) {
  return kind != row_kind::cost && kind != row_kind::internal_order && kind != row_kind::text &&
         kind != row_kind::total_rounding;
}

// The VAT class of a row by its rate; the installation's rates first, then the bands that the
// rates of older years fall into.
void add_row(Breakdown& b, const Row& row, const TechnicalContext& tc) {
  const Decimal rate = row[fi_radky::dph_proc];
  const Decimal base = row[fi_radky::cast_b_d];
  const Decimal vat = row[fi_radky::cast_dph];
  const Decimal special = tc.ats_dph[5];
  // A special rate of 0 must not match, or it would take the rows at rate 0 away from the tests
  // below.
  if (special > Decimal(0) && rate == special) {
    b.zvl_z += base;
    b.zvl_d += vat;
  } else if (rate == tc.ats_dph[1] || rate > Decimal(15)) {
    // With 21 in ats_dph[1] and 12 in ats_dph[2], an old row at 19 lands here because it is above
    // 15, while one at exactly 15 goes on to the reduced sums.
    b.zak_z += base;
    b.zak_d += vat;
  } else if (rate == tc.ats_dph[2] || rate > Decimal(0)) {
    b.sni_z += base;
    b.sni_d += vat;
  } else if (rate.is_zero()) {
    b.bez_z += base;
  } else {
    // Only a rate below 0 gets here. bez_z has no VAT sum beside it, so the VAT is added to the
    // base: 100 and 21 give 121.
    b.bez_z += base + vat;
  }
}

void store(Table& headers, Row& header, const Breakdown& b) {
  headers.set(header, fi_hlav::dph_zak_z, b.zak_z);
  headers.set(header, fi_hlav::dph_zak_d, b.zak_d);
  headers.set(header, fi_hlav::dph_sni_z, b.sni_z);
  headers.set(header, fi_hlav::dph_sni_d, b.sni_d);
  headers.set(header, fi_hlav::dph_bez_z, b.bez_z);
  // Older data lack the special-rate columns; the other five are still stored.
  if (headers.has(fi_hlav::dph_zvl_z)) headers.set(header, fi_hlav::dph_zvl_z, b.zvl_z);
  if (headers.has(fi_hlav::dph_zvl_d)) headers.set(header, fi_hlav::dph_zvl_d, b.zvl_d);
}

// Assigns and does not add, so the sums of two invoices with the same number do not run together.
void keep_sums(InvoiceState& invoice, const Breakdown& b) {
  InvoiceInputs& in = invoice.in;
  in._dph_zak_z = b.zak_z;
  in._dph_zak_d = b.zak_d;
  in._dph_sni_z = b.sni_z;
  in._dph_sni_d = b.sni_d;
  in._dph_zvl_z = b.zvl_z;
  in._dph_zvl_d = b.zvl_d;
  in._dph_bez_z = b.bez_z;
}

bool warn(InvoiceState& invoice, std::string_view text) {
  invoice.in._warning = Text(text);
  return false;
}

}  // namespace

bool _dopocet_fa(Context& context, InvoiceState& invoice, const std::optional<std::variant<Int, Text>>& Par_doklad) {
  if (!Par_doklad) return warn(invoice, vat_breakdown_text::no_document);
  const std::string selected = context.data->selected_alias();
  ExportTables tables(context, invoice.common.folders);
  Table* headers = nullptr;
  try {
    headers = &tables.open(fi_hlav::table, Buffering::table_optimistic);
  } catch (const Error&) {
    return warn(invoice, vat_breakdown_text::headers_not_opened);
  }
  const Table* rows = nullptr;
  try {
    rows = &tables.open(fi_radky::table);
  } catch (const Error&) {
    return warn(invoice, vat_breakdown_text::rows_not_opened);
  }
  std::vector<Row> found;
  // An id or number may also match documents of other subsystems. Collecting before writing keeps
  // the search from running over a table that store is changing.
  const auto take = [&](const Row& h) {
    if (h[fi_hlav::subsystem] == ledger_subsystem::issued_invoices) found.push_back(h);
  };
  if (const Int* id = std::get_if<Int>(&*Par_doklad))
    for (const Row& h : headers->find(fi_hlav::XID_FAK, *id)) take(h);
  else
    for (const Row& h : headers->find(fi_hlav::CIS_FAK, text::trim(std::get<Text>(*Par_doklad)))) take(h);
  if (found.empty()) return warn(invoice, vat_breakdown_text::not_found);
  invoice.in._warning = Text{};
  const bool buffered = headers->buffering() != Buffering::none;
  for (Row& header : found) {
    Breakdown b;
    // Every row of the invoice counts, wherever it lies in the table.
    for (const Row& row : rows->find(fi_radky::XID_FAK, header[fi_hlav::id_fak]))
      if (counts(row[fi_radky::druh_radku])) add_row(b, row, context.goTC);
    store(*headers, header, b);
    keep_sums(invoice, b);
  }
  // The header table's buffer is stored whole, forcing over other users' changes.
  bool stored = true;
  // A commit can fail by returning false or by throwing; both give false, and the selection is
  // still restored afterwards.
  try {
    if (buffered) stored = headers->commit(CommitMode::force);
  } catch (const Error&) {
    stored = false;
  }
  if (!selected.empty() && context.data->is_open(selected)) context.data->select(selected);
  return stored;
}

}  // namespace dilna
