// A cash document that pays an issued invoice: the invoice's open item gets the payment row and
// its remainder, the invoice its paid state, and the document its single row on the open-item
// account. A receipt pays the invoice's total; an expense refunds it, so it pays minus its total:
// a credit note of -1000 refunded by an expense of 1000 is then settled, not doubled.
#include <algorithm>

#include "accounting/writers/cash_write.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

std::vector<Row> open_item_rows(Table& items, Int invoice_id) {
  std::vector<Row> rows;
  for (const Row& row : items.find(fi_parov::XID_1, invoice_id).all())
    if (text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices) rows.push_back(row);
  return rows;
}

// The invoice's paid state from what its open item has been paid.
void mark_paid(Table& invoices, Row& invoice, const Decimal& paid, const Date& last, const Text& by) {
  const Decimal total = invoice[fi_hlav::cast_cel] + invoice[fi_hlav::cast_dane];
  if (paid.is_zero()) {
    invoices.set(invoice, fi_hlav::uhrazeno, Decimal{});
    invoices.set(invoice, fi_hlav::sparovano, Text("N"));
    return;
  }
  invoices.set(invoice, fi_hlav::uhrazeno, paid);
  invoices.set(invoice, fi_hlav::platba, by);
  invoices.set(invoice, fi_hlav::dat_uhrady, last);
  invoices.set(invoice, fi_hlav::sparovano, Text(paid == total ? "U" : "C"));
}

// The open item's gross amount: its largest amount, and the smallest for a credit note.
Decimal full_amount(const std::vector<Row>& rows) {
  Decimal full = rows.front()[fi_parov::castka];
  for (const Row& row : rows) full = std::max(full, row[fi_parov::castka]);
  if (full < Decimal(0))
    for (const Row& row : rows) full = std::min(full, row[fi_parov::castka]);
  return full;
}

// A new row of the open item, with the item's identity from its first row.
Row open_item_row(Table& items, const Row& identity) {
  Row row = items.append();
  for (const auto& field : {fi_parov::ucet, fi_parov::strana, fi_parov::subsystem_1, fi_parov::doklad_1,
                            fi_parov::varib_sym, fi_parov::poznamka_1})
    items.set(row, field, identity[field]);
  items.set(row, fi_parov::id_doklad_1, identity[fi_parov::id_doklad_1]);
  items.set(row, fi_parov::datum_1, identity[fi_parov::datum_1]);
  items.set(row, fi_parov::cislo_radku, identity[fi_parov::cislo_radku]);
  return row;
}

void add_payment(CashWrite& write, Table& items, const Row& identity, const Decimal& total) {
  const Row header = write.header();
  Row payment = open_item_row(items, identity);
  items.set(payment, fi_parov::poznamka_1, Text{});
  items.set(payment, fi_parov::cislo_radku, Int{1});
  items.set(payment, fi_parov::splaceno, write.receipt() ? total : -total);
  items.set(payment, fi_parov::datum_2, header[fi_plat::datum]);
  items.set(payment, fi_parov::subsystem_2, Text(ledger_subsystem::cash));
  items.set(payment, fi_parov::doklad_2, write.number);
  items.set(payment, fi_parov::id_doklad_2, header[fi_plat::id_radek]);
  items.set(payment, fi_parov::cis_rad_plat, header[fi_plat::p_plat_dne]);
}

// The open item's running balance again in payment order, a last row for what stays open, and
// the invoice's paid state.
void settle_open_item(Table& items, Table& invoices, Row& invoice, const Row& identity, const Decimal& full) {
  std::vector<Row> rows = open_item_rows(items, invoice[fi_hlav::id_fak]);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a[fi_parov::datum_2] < b[fi_parov::datum_2]; });
  Decimal balance = full, paid;
  Date last;
  Text by;
  for (Row& row : rows) {
    items.set(row, fi_parov::castka, balance);
    balance -= row[fi_parov::splaceno];
    paid += row[fi_parov::splaceno];
    last = row[fi_parov::datum_2];
    by = text::trim(row[fi_parov::subsystem_2]);
  }
  if (!balance.is_zero()) {
    Row rest = open_item_row(items, identity);
    items.set(rest, fi_parov::castka, balance);
    items.set(rest, fi_parov::datum_2, last.plus_days(1));
  }
  mark_paid(invoices, invoice, paid, last, by);
}

// The document's one row: the whole amount on the open-item account, paired with the invoice.
void write_payment_row(CashWrite& write, const Row& identity, const Row& invoice, const Decimal& total) {
  const Row header = write.header();
  Table& lines = write.table(fi_polo::table.name);
  Row row = lines.append();
  auto set = [&](const auto& field, const auto& value) { lines.set(row, field, value); };
  set(fi_polo::id_fak, write.document_id);
  set(fi_polo::subsystem, Text(ledger_subsystem::cash));
  set(fi_polo::cis_dok, write.number);
  set(fi_polo::cis_radku, Int{1});
  set(fi_polo::druh_radku, Text(row_kind::item));
  set(fi_polo::dat_ucto, write.in()._dat_ucto.value_or(Date{}));
  set(fi_polo::pol_text, text::trim(write.in()._ucel.value_or(Text{})));
  set(fi_polo::mnozstvi, Decimal(1));
  set(fi_polo::cena_jed, total);
  set(fi_polo::cast_b_d, total);
  set(fi_polo::ucet_pol, text::trim(identity[fi_parov::ucet]));
  set(fi_polo::parov_sym, text::trim(invoice[fi_hlav::cis_fak]));
  set(fi_polo::id_apl, write.in()._id_aplikace.value_or(0));
  set(fi_polo::dat_zd_pl, header[fi_plat::datum]);
}

}  // namespace

bool uhradadokladu(CashWrite& write) {
  Table& items = write.table(fi_parov::table.name);
  Table& invoices = write.table(fi_hlav::table.name);
  const Int invoice_id = write.in()._id_uhraditfa.value_or(0);
  std::optional<Row> invoice;
  for (const Row& row : invoices.find(fi_hlav::XID_FAK, invoice_id).all())
    if (text::trim(row[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices) invoice = row;
  std::vector<Row> rows = open_item_rows(items, invoice_id);
  if (!invoice || rows.empty()) return false;
  const Row identity = rows.front();
  const Decimal full = full_amount(rows);
  // The rows that record no payment go; what stays open gets a row of its own again.
  for (Row& row : rows)
    if (row[fi_parov::splaceno].is_zero()) items.remove(row);

  const Decimal total = write.header()[fi_plat::cast_cel];
  add_payment(write, items, identity, total);
  settle_open_item(items, invoices, *invoice, identity, full);
  write_payment_row(write, identity, *invoice, total);
  const Row header = write.header();
  return write.table(fi_polo::table.name).first(fi_polo::ID_FAK, write.document_id).has_value() &&
         items.first(fi_parov::XID_2, header[fi_plat::id_radek]).has_value();
}

}  // namespace dilna
