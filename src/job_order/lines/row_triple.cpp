// The row triple of a billed line: the invoice row, the internal row that mirrors it, and the
// cash row, with the foreign-currency columns computed the same way for every writer.
#include "job_order/lines/row_triple.h"

#include "application/application_object.h"
#include "base/error.h"
#include "host/context.h"
#include "schema/line_sources.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// Copies the line into the invoice columns. The currency columns are left for add_currency(), and
// optional members that are empty stay unset. The internal row is later made from this result, so
// a column added here reaches it too unless internal_row() resets it.
InvoiceLine invoice_row(const LineRun& r, const BilledLine& line) {
  InvoiceLine row;
  row.kind = line.kind;
  row.posting_rule = Text();
  row.name = line.name;
  row.unit = line.unit;
  row.quantity = line.quantity;
  row.unit_price = line.unit_price;
  row.vat_rate = line.vat_rate;
  row.plant = "1";
  row.cost_centre = line.cost_centre;
  row.job_order = r.order_number();
  row.account = line.account;
  row.kind_code = line.kind_code;
  row.mechanic = line.mechanic;
  row.purchase_price = line.purchase_price;
  row.issue_slip = line.issue_slip;
  row.costing_order = r.order_number();
  row.warehouse = line.warehouse;
  row.non_tax = line.non_tax;
  row.price_flag = line.price_flag;
  row.object = line.invoice_object;
  row.kod_poloz = line.item_code;
  row.id_skl_pol = line.item_id;
  row.sleva = line.discount;
  row.exter_dok = line.related_document;
  return row;
}

// Where the cash document may differ from the invoice, the line's cash_ member wins and the shared
// value is the fallback. An order of several such columns is not needed: each is resolved on its
// own.
CashLine cash_row(const LineRun& r, const BilledLine& line) {
  const Vehicle& vehicle = r.state().order.vehicle;
  CashLine row;
  row.posting_rule = Text();
  row.name = line.cash_name.value_or(line.name);
  row.amount = line.cash_amount;
  row.vat_rate = line.vat_rate;
  row.plant = "1";
  row.cost_centre = line.cost_centre;
  row.job_order = r.order_number();
  row.account = line.account;
  row.kind_code = line.cash_kind_code.value_or(line.kind_code);
  row.mechanic = line.mechanic;
  row.purchase_total = line.purchase_total;
  row.issue_slip = line.cash_issue_slip.value_or(line.issue_slip);
  row.object = line.cash_object;
  // A line without the vehicle gets empty texts here, not unset columns.
  row.vin = line.vehicle ? vehicle.v_vin : Text();
  row.plate = line.vehicle ? vehicle.v_spz : Text();
  row.costing_order = r.order_number();
  row.warehouse = line.warehouse;
  row.non_tax = line.non_tax;
  row.kod_poloz = line.cash_item_code;
  row.id_skl_pol = line.item_id;
  row.vat_amount = line.cash_vat_amount;
  return row;
}

// The foreign-currency columns: the gross amount in the order's currency, the order's rate and
// the VAT in home currency, none of them rounded.
void add_currency(const LineRun& r, const BilledLine& line, InvoiceLine& invoice, CashLine& cash) {
  const BillCurrency& currency = r.state().currency;
  // Tested before the currency of the order, so stated columns are also written on a home-currency
  // order and need no exchange rate. Members the line left empty stay unset.
  if (line.currency == CurrencyColumns::given) {
    invoice.currency_amount = line.currency_amount;
    invoice.exchange_rate = line.exchange_rate;
    invoice.vat_amount = line.vat_amount;
    cash.currency_amount = line.cash_currency_amount;
    return;
  }
  if (!currency.me_cizi) return;
  // Must come before the divisions by me_kurz below.
  require_exchange_rate(r.state());
  const Decimal gross = Decimal(1) + line.vat_rate / Decimal(100);
  const Decimal unit = unit_or_one(currency.me_jedn);
  const Decimal amount = line.quantity * line.unit_price;
  // The rate is the home price of me_jedn units of the currency. A home amount of 2500 at rate 25
  // for 1 unit and 21 per cent VAT gives 2500 / 25 * 1 * 1.21 = 121; were the rate for 100 units,
  // it would give 12100. The VAT column stays in home currency, here 525.
  invoice.currency_amount = amount / currency.me_kurz * unit * gross;
  invoice.exchange_rate = currency.me_kurz;
  invoice.vat_amount = amount * line.vat_rate / Decimal(100);
  // The cash column starts from the rounded cash amount and the invoice column from quantity times
  // unit price, so the two can differ slightly.
  cash.currency_amount = line.cash_currency_base.value_or(line.cash_amount) / currency.me_kurz * unit * gross;
}

// The internal row: the invoice row, or only its first seventeen columns.
InvoiceLine internal_row(const InvoiceLine& invoice, bool without_details) {
  if (!without_details) return invoice;
  InvoiceLine row = invoice;
  row.non_tax.reset();
  row.currency_amount.reset();
  row.exchange_rate.reset();
  row.price_flag.reset();
  row.object.reset();
  row.vat_amount.reset();
  row.kod_poloz.reset();
  row.id_skl_pol.reset();
  row.sleva.reset();
  row.exter_dok.reset();
  return row;
}

// Stores a row at a position counted from 1; an index of 0 would leave back() without an element.
// Resizing fills a gap with default rows and drops rows beyond the index, so anything an array
// held past the run's counter is lost at the first append.
template <class Line>
void put(std::vector<Line>& lines, int index, Line row) {
  lines.resize(static_cast<std::size_t>(index));
  lines.back() = std::move(row);
}

}  // namespace

// Unless zak_danova_do_ucta is 1 the rate is 0, which also makes the gross factor in
// add_currency() equal to 1.
Decimal LineRun::document_rate(int vat_type) const {
  if (state().order.header.zak_danova_do_ucta != 1) return Decimal();
  return urci_sazbu_dph(state(), vat_type);
}

Text LineRun::mechanic_centre(Int mechanic) const {
  const Text none = "0";
  if (!state().host.lUsedCmechanici || order.context.data == nullptr) return none;
  const Table* mechanics = order.context.data->find(cmechanici::table.name);
  if (mechanics == nullptr) return none;
  // The first row with the mechanic's number decides; its centre is returned as stored, even when
  // empty.
  const std::optional<Row> row = mechanics->first(cmechanici::OS_CISLO, mechanic);
  return row ? (*row)[cmechanici::str_cislo] : none;
}

int append_row_triple(LineRun& r, const BilledLine& line) {
  InvoiceLine invoice = invoice_row(r, line);
  CashLine cash = cash_row(r, line);
  // Runs before the index is advanced, so an order rejected for its missing rate leaves neither a
  // gap in the numbering nor a partly written triple.
  add_currency(r, line, invoice, cash);
  const int index = ++r.run.liPocetVyfa;
  // The internal row is copied from the invoice row, so it has to be stored before that row is
  // moved away.
  put(r.documents.internal._polozky, index, internal_row(invoice, line.internal_without_details));
  put(r.documents.invoice._polozky, index, std::move(invoice));
  put(r.documents.cash._polozky, index, std::move(cash));
  return index;
}

// Keeps divisions by performance units defined and conversions from becoming zero when the unit is
// not filled in.
Decimal unit_or_one(const Decimal& unit) { return unit.is_zero() ? Decimal(1) : unit; }

void require_exchange_rate(const JobOrderState& state) {
  // A home-currency order passes whatever its rate is.
  if (state.currency.me_cizi && state.currency.me_kurz.is_zero())
    fail(line_error::no_exchange_rate, "The order " + text::rtrim(state.order.czak) + " in " +
                                           text::rtrim(state.currency.me_kod) +
                                           " has no exchange rate; its document rows cannot be converted.");
}

}  // namespace dilna
