// The e-invoice's lines and the deposits it applies.
#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/run.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::isdoc {

namespace {

// Invoice types whose rows travel as lines and deposits; a cancellation or credit note keeps
// the type of the invoice it reverses.
bool full_type(std::string_view type) { return type == "F" || type == "L" || type == "I" || type == "Z"; }

bool admitted_as_line(std::string_view type, std::string_view kind) {
  if (type == "R") return kind == row_kind::text;
  if (!full_type(type)) return false;
  return kind == row_kind::text || kind == row_kind::item || kind == row_kind::total_rounding ||
         kind == row_kind::vat_rounding || kind == "C";
}

enum class MethodOf { line, deposit };

// The ISDOC method ("0" from the price without VAT, "1" from the price with VAT). The methods
// -1 and -2 have no ISDOC form: they are written as the nearest and leave a warning.
std::string_view vat_method(Run& run, Int method, MethodOf of) {
  if (method == -1 || method == -2) {
    run.result().kodchyby = isdoc_code::unsupported_vat_method;
    run.result().popischyby = Text(isdoc_text::unsupported_vat_method);
  }
  if (method == 1 || method == -1) return "1";
  if (method == 0 || method == -2) return "0";
  return of == MethodOf::line ? "0" : "1";
}

void add_tax_category(io::xml::Element parent, const Decimal& rate, std::string_view method) {
  io::xml::Element category = parent.add("ClassifiedTaxCategory");
  category.add("Percent", number(rate));
  category.add("VATCalculationMethod", method);
}

// The row's amount in the invoice currency: the home amount at the issue rate (the rate when
// that is 0) per rate unit; 0 when neither rate is known.
Decimal foreign_amount(const Row& header, const Decimal& home) {
  Decimal rate = header[fi_hlav::kurz_vyst];
  if (rate.is_zero()) rate = header[fi_hlav::kurz];
  if (rate.is_zero()) return Decimal(0);
  return (home / rate * Decimal(header[fi_hlav::jednotka])).money();
}

void write_line(Run& run, io::xml::Element lines, const Row& row) {
  const Row& h = run.header;
  io::xml::Element line = lines.add("InvoiceLine");
  line.add("ID", std::to_string(row[fi_radky::cis_radku]));
  io::xml::Element order = line.add("OrderReference");
  order.add("SalesOrderID", "0");
  // 5.1 writes the same placeholder references on every line.
  order.add("ExternalOrderID", run.v51() ? Text("0") : text::trim(h[fi_hlav::objednavka]));
  order.add("IssueDate", run.v51() ? Text("2001-01-01") : date_text(h[fi_hlav::dat_pr_od]));
  order.add("LineID", "0");
  if (run.v51()) {
    io::xml::Element note = line.add("DeliveryNoteReference");
    note.add("ID", "0");
    note.add("IssueDate", "2001-01-01");
    note.add("LineID", "0");
    io::xml::Element original = line.add("OriginalDocumentReference");
    original.add("ID", "0");
    original.add("IssueDate", "2001-01-01");
    original.add("UUID", "0");
    original.add("LineID", "0");
  }
  const Decimal quantity = row[fi_radky::mnozstvi];
  line.add("InvoicedQuantity", number(quantity, 4)).set_attribute("unitCode", text::trim(row[fi_radky::tj]));
  const Decimal base = row[fi_radky::cast_b_d];
  const Decimal vat = row[fi_radky::cast_dph];
  // 5.1 writes the currency amounts on every line, 0.00 in the home currency.
  const bool foreign = run.foreign_currency();
  if (foreign || run.v51()) line.add("LineExtensionAmountCurr", number(foreign ? foreign_amount(h, base) : Decimal(0)));
  line.add("LineExtensionAmount", number(base));
  if (foreign || run.v51())
    line.add("LineExtensionAmountTaxInclusiveCurr", number(foreign ? row[fi_radky::cast_cm] : Decimal(0)));
  line.add("LineExtensionAmountTaxInclusive", number(base + vat));
  line.add("LineExtensionTaxAmount", number(vat));
  line.add("UnitPrice", number(row[fi_radky::cena_jed]));
  // The VAT per unit: the row's VAT divided by its quantity, by 1 when the quantity is 0.
  const Decimal per = quantity.is_zero() ? Decimal(1) : quantity;
  line.add("UnitPriceTaxInclusive", number(row[fi_radky::cena_jed] + vat / per));
  add_tax_category(line, row[fi_radky::dph_proc], vat_method(run, h[fi_hlav::dph_vyp], MethodOf::line));
  line.add("Note", or_fallback(row[fi_radky::pol_text], " "));
  io::xml::Element item = line.add("Item");
  item.add("Description", or_fallback(row[fi_radky::pol_text], " "));
  item.add("CatalogueItemIdentification").add("ID", "0");
  item.add("SellersItemIdentification").add("ID", or_fallback(row[fi_radky::pol_cislo], "0"));
  item.add("SecondarySellersItemIdentification").add("ID", or_fallback(row[fi_radky::druh_radku], "0"));
  item.add("TertiarySellersItemIdentification").add("ID", std::to_string(row[fi_radky::id_radek]));
  item.add("BuyersItemIdentification").add("ID", run.v51() ? Text("0") : text::trim(h[fi_hlav::spz_kod]));
  if (!run.v51()) add_extensions(line, run.exports._isDoc_Item, row[fi_radky::zakazka]);
}

// The VAT method of the deposit invoice that a deposit row applies, found through its pairing
// record and the deposit register; nothing when a link is missing or the deposit is not an
// issued invoice.
std::optional<Int> deposit_method(Run& run, const Row& row) {
  DataSession& data = *run.context.data;
  const Table& pairings = data.table(fi_parov::table.name);
  const Text symbol = text::trim(row[fi_radky::parov_sym]);
  std::optional<Row> pairing;
  for (const Row& p : pairings.find(fi_parov::XID_1, run.header[fi_hlav::id_fak]))
    if (text::trim(p[fi_parov::doklad_2]) == symbol) {
      pairing = p;
      break;
    }
  const Table* register_ = data.find(fi_zaloh::table.name);
  if (!pairing || register_ == nullptr) return std::nullopt;
  std::optional<Row> entry;
  for (const Row& z : register_->find(fi_zaloh::ID_ZAL, (*pairing)[fi_parov::id_doklad_2]))
    if (z[fi_zaloh::subsystem_zal] == (*pairing)[fi_parov::subsystem_2] &&
        z[fi_zaloh::id_radku_fa] == row[fi_radky::id_radek]) {
      entry = z;
      break;
    }
  if (!entry || (*entry)[fi_zaloh::subsystem_zal] != ledger_subsystem::issued_invoices) return std::nullopt;
  const std::optional<Row> deposit =
      data.table(fi_hlav::table.name).first(fi_hlav::XID_FAK, (*entry)[fi_zaloh::id_zal]);
  if (!deposit) return std::nullopt;
  return (*deposit)[fi_hlav::dph_vyp];
}

// The deposit's variable symbol: its pairing symbol, else the word of the row text that
// begins at its 16th character.
Text deposit_symbol(const Row& row) {
  const Text symbol = text::trim(row[fi_radky::parov_sym]);
  if (!symbol.empty()) return symbol;
  const Text tail = text::mid(row[fi_radky::pol_text], 15);
  const std::optional<std::size_t> blank = text::at(tail, " ");
  return blank ? text::left(tail, *blank) : tail;
}

void write_deposit(Run& run, io::xml::Element deposits, const Row& row) {
  io::xml::Element deposit = deposits.add("TaxedDeposit");
  deposit.add("ID", or_fallback(row[fi_radky::pol_text], "0"));
  deposit.add("VariableSymbol", deposit_symbol(row));
  deposit.add("TaxableDepositAmountCurr", "0");
  deposit.add("TaxableDepositAmount", number(-row[fi_radky::cast_b_d]));
  deposit.add("TaxInclusiveDepositAmountCurr", "0");
  deposit.add("TaxInclusiveDepositAmount", number(-row[fi_radky::cast_kc]));
  const std::optional<Int> method = deposit_method(run, row);
  // A deposit whose invoice cannot be found is taken as computed from the price with VAT.
  add_tax_category(deposit, row[fi_radky::dph_proc], method ? vat_method(run, *method, MethodOf::deposit) : "1");
}

}  // namespace

void write_lines(Run& run) {
  const Text type = run.header[fi_hlav::typ_fak];
  io::xml::Element lines = run.document.root().add("InvoiceLines");
  for (const Row& row : run.rows)
    if (admitted_as_line(type, row[fi_radky::druh_radku])) write_line(run, lines, row);
  if (!full_type(type)) return;
  std::optional<io::xml::Element> deposits;
  for (const Row& row : run.rows) {
    if (row[fi_radky::druh_radku] != row_kind::deposit) continue;
    if (!deposits) deposits = run.document.root().add("TaxedDeposits");
    write_deposit(run, *deposits, row);
  }
}

}  // namespace dilna::isdoc
