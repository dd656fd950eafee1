// Reservations and purchase-order lines of the order: shown, totalled per VAT class and listed
// on the bill, never posted, and untouched by the sign of a negative bill.
#include "job_order/bill/stock_lines.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "application/record_ids.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/material.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/stock_orders.h"
#include "schema/warehouses.h"
#include "tables/table.h"

namespace dilna {

namespace l = stock_order_line;
namespace b = rekapitu;

Text stock_quantity_text(const Decimal& quantity, std::size_t width) {
  // Ten times 2.5 is 25, which is whole, so it gets one decimal; ten times 2.25 is 22.5, so it
  // gets two. A quantity with finer decimals, such as 0.125, is still shown with two.
  const int places = quantity.fraction().is_zero() ? 0 : (quantity * 10).fraction().is_zero() ? 1 : 2;
  return number_text(quantity, width, places);
}

namespace {

// What the two phases differ in.
struct StockPhase {
  // Also decides which schema fields may be read from a row: those of skobjed when true, those of
  // skrezer when false.
  bool orders;  // purchase-order lines rather than reservations
  Int kod;
  PopupSection section;
  // The pointers to members let the same code add into either phase's figures. They are applied to
  // the order's totals, the bill state and the job values at the moment of use.
  TotalsFamily BillTotals::*family;
  HistoryTotals BillState::*history;
  int BillState::*count;
  Decimal JobValues::*job_value;
  Decimal JobValues::*job_package;
};

// Both phase tables are filled by position, so a field added to or moved in StockPhase has to be
// changed in both. StockSection keeps a reference to them, which their static lifetime allows.
constexpr StockPhase reservations{false,
                                  bill_section::reserved,
                                  popup_section::reserved,
                                  &BillTotals::reze,
                                  &BillState::hreze,
                                  &BillState::iPocetRezervaci,
                                  &JobValues::reze_posleve,
                                  &JobValues::yCenaPaketRezervace};
constexpr StockPhase purchase_orders{true,
                                     bill_section::ordered,
                                     popup_section::ordered,
                                     &BillTotals::obje,
                                     &BillState::hobje,
                                     &BillState::iPocetObjednavek,
                                     &JobValues::obje_posleve,
                                     &JobValues::yCenaPaketObjednavky};

// One line as the phase bills it.
struct StockLine {
  Decimal quantity;  // reserved or ordered
  // With 10 ordered and 4 received this is 6; on a reservation it equals the quantity.
  Decimal billed;    // reserved, or outstanding on an order
  Decimal price;     // unit selling price
  Decimal discount;  // per cent
  bool covered = false;
  Decimal amount() const { return billed * price; }
  Decimal discount_amount() const { return amount() * discount / 100; }
  // Carries no rounding, unlike the totals, which pass the discount through money(). 6 billed at
  // 100 with 10 per cent off gives 540.
  Decimal net() const { return billed * price * (1 - discount / 100); }
};

// Reads only the fields of the phase's own table. A reservation leaves early because it has no
// received quantity and is never covered.
StockLine stock_line_of(const StockPhase& phase, const Row& row) {
  StockLine line;
  line.quantity = row[l::skusy];
  line.discount = row[l::sslev];
  if (!phase.orders) {
    line.billed = line.quantity;
    line.price = row[skrezer::socena];
    return line;
  }
  line.price = row[skobjed::sprocena];
  const Decimal received = row[skobjed::sklv];
  // Covered either by its flag or by the quantity received. Billing zero then keeps an
  // over-delivery from turning negative: 10 ordered and 12 received bills 0, not -2.
  line.covered = row[skobjed::vykryto] == 1 || received >= line.quantity;
  line.billed = line.covered ? Decimal() : line.quantity - received;
  return line;
}

// The working state of one phase in one run. It holds references to the order, the run and the
// phase table, and lives only inside stock_section, which calls headings, then line for each row,
// then end.
struct StockSection {
  JobOrder& order;
  BillRun& run;
  const StockPhase& phase;
  int style = row_style::odd_item;
  // The warehouse whose heading was written last; -1 stands for none yet.
  Int warehouse = -1;
  // The sum of the lines put among the packages instead of in this section; end takes it off the
  // subtotal on the bill.
  Decimal package_part;
  // Item rows are collected in run.brand600 first and reach the bill, sorted, only in end.
  bool brand600 = false;

  const Context& context() { return order.context; }
  JobOrderState& s() { return order.s; }
  bool type6() { return s().order.header.zak_typ == 6; }
  Text text(std::string_view key) { return host_text(order.context, key); }
  void popup(PopupLine line) { add_popup_line(run, phase.section, std::move(line)); }
  Table* source();
  void headings();
  void line(Row& row);
  void give_id(Table& table, Row& row);
  Text ordered_part(const Row& row);
  Text state_text(const Row& row);
  void popup_rows(const Row& row, const StockLine& line, Int id);
  void bill_rows(const Row& row, const StockLine& line, const Decimal& rate);
  void totals(const Row& row, const StockLine& line);
  void sums();
  void end(bool had_rows);
};

// Null when the table cannot be opened, which stock_section treats as having no rows. For an order
// of type 6 the purchase-order lines come from skkobjed, yet they are read with the same skobjed
// fields.
Table* StockSection::source() {
  if (!phase.orders) return open_alias(context(), skrezer::table.name);
  return open_alias(context(), type6() ? skkobjed::table.name : skobjed::table.name);
}

void StockSection::headings() {
  write_stock_headings(context(), *run.bill, phase.kod, phase.orders ? "QOR101" : "QOR87");
  popup(PopupLine{text(phase.orders ? "QOR102" : "QOR88"), row_style::captions});
}

// A row without an id gets one for good; a buffered table stores it at once.
void StockSection::give_id(Table& table, Row& row) { give_record_id(order.context, table, row, l::id); }

// Gives the ordered part number only when it says something new: empty when there is none or when
// it differs from the row's part number just in trailing blanks. Callers take empty as "print no
// note".
Text StockSection::ordered_part(const Row& row) {
  const Text ordered = phase.orders ? puvodni_dil_of_purchase_line(context(), row[skobjed::sjkpovn])
                                    : puvodni_dil_of_reservation(context(), row[skrezer::skobjed_id]);
  return !text::trim(ordered).empty() && text::rtrim(ordered) != text::rtrim(row[l::sjkpov]) ? ordered : Text();
}

// The state of a purchase-order line: the expected arrival for a brand-7 warehouse, else the
// state code with its text for the warehouse's brand and the warehouse, or the code alone.
Text StockSection::state_text(const Row& row) {
  Table* warehouses = open_alias(context(), sklady::table.name);
  // A warehouse that is not found counts as brand 0, so states recorded for brand 0 can still
  // match below.
  const std::optional<Row> found = warehouses ? warehouses->first(sklady::SKLAD_ID, row[l::sklad_id]) : std::nullopt;
  const Int brand = found ? Int((*found)[sklady::znacka_id]) : Int{0};
  if (brand == 7) return row[skobjed::eta].dmy();
  Table* states = open_alias(context(), objederr::table.name);
  if (states == nullptr) return {};
  const Text code = row[skobjed::kod_stav];
  for (const Row& state : states->find(objederr::KOD_STAV, code))
    if (state[objederr::znacka_id] == brand && state[objederr::sklad_id] == row[l::sklad_id])
      return code + " - " + state[objederr::texx2];
  return code;
}

// Writes two popup lines per item from one PopupLine, changing only the prompt between them, so
// both carry the same id, style and colour.
void StockSection::popup_rows(const Row& row, const StockLine& line, Int id) {
  const Text& symbol = context().goTC.ccurrency_symbol;
  const Text ordered = ordered_part(row);
  const Text suffix = ordered.empty() ? Text() : text::repeat(" ", 9) + ordered_part_note(context(), ordered, 15);
  Text first = "  " + text::padded(row[l::sjkpov], 20) + " " + text::padded(row[l::snazev], 15) + " ";
  Text second;
  PopupLine shown{"", style, id, -1};
  if (phase.orders) {
    first += stock_quantity_text(line.quantity, 6) + " " + text::padded(row[l::sjedno], l::sjedno.width) + "  " +
             text::padded(row[skobjed::typob], skobjed::typob.width) + " ";
    second = "    " + text::padded(state_text(row), 19) + text::padded(row[l::snazed], 15) + suffix;
    if (!text::trim(row[skobjed::kobje]).empty()) {
      shown.fore_colour = rgb(255, 0, 0);
      shown.ident = "T";
    }
    // Set after the red of the kobje check, so blue wins when both apply; the ident "T" stays.
    if (line.covered) shown.fore_colour = rgb(0, 0, 255);
  } else {
    first += stock_quantity_text(line.quantity, 8) + " " + text::padded(row[l::sjedno], l::sjedno.width) + "    ";
    second = "  " + text::repeat(" ", 20) + " " + text::padded(row[l::snazed], 15) + suffix;
  }
  // The popup shows the whole reserved or ordered quantity.
  const Decimal whole = line.quantity * line.price * (1 - line.discount / 100);
  // A line of 10 at 100 with all 10 received still shows 1000.00 here, while bill_rows writes
  // nothing for it.
  first += text::padded(row[l::kdo], 10) + " " + number_text(line.discount, 6, 2) + "% " + number_text(whole, 10, 2) +
           " " + symbol;
  shown.prompt = first;
  popup(shown);
  shown.prompt = second;
  popup(shown);
}

// A line takes one of three ways: covered lines are left out, package items go to the packages
// table, and the others become an item row with a name row behind it, in the bill or in the
// brand-600 table.
void StockSection::bill_rows(const Row& row, const StockLine& line, const Decimal& rate) {
  if (line.covered) return;
  auto item_columns = [&](Table& t, Row& item) {
    t.set(item, b::sjkpov, row[l::sjkpov]);
    // The count is the whole quantity, while ccena below is the net of the billed part: 10
    // ordered, 4 received at 100 without discount gives a count of 10 and an amount of 600.
    t.set(item, b::spocet, line.quantity);
    t.set(item, b::cmj, row[l::sjedno]);
    t.set(item, b::bsazba, line.price);
    t.set(item, b::cdph, rate);
    t.set(item, b::bpoz, Text("99"));
    t.set(item, b::ccena, line.net());
    t.set(item, b::stext1, row[l::snazev]);
    t.set(item, b::stext2, row[l::snazed]);
    t.set(item, b::id, row[l::id]);
    t.set(item, b::bsleva, line.discount);
    t.set(item, b::ajobs_id, row[l::ajobs_id]);
    if (phase.orders) {
      t.set(item, b::scena, row[skobjed::scena]);
      t.set(item, b::cenavcdph, line.quantity * line.price * (1 - line.discount / 100) * (1 + rate / 100));
    } else {
      t.set(item, b::cenavcdph, line.net() * (1 + rate / 100));
    }
  };
  // The storage place from the stock card, looked up for reservations only; it stays empty when
  // the card or its table is missing.
  Text location;
  if (!phase.orders)
    if (Table* cards = open_alias(context(), sklad::table.name))
      if (const std::optional<Row> card = cards->first(sklad::POLOZ_ID, row[l::poloz_id]))
        location = (*card)[sklad::smisto];
  if (is_package_item(run, row[l::paket])) {
    if (run.packages == nullptr) return;
    // Filed under the packages section with the phase's own code in the heading column, which
    // keeps reserved and ordered package items apart.
    Row item = add_bill_row(*run.packages, bill_section::packages, phase.kod);
    item_columns(*run.packages, item);
    if (!phase.orders) run.packages->set(item, b::bpol, location);
    run.packages->set(item, b::paket, row[l::paket]);
    // The amount still enters the section's totals through totals(), so it is remembered here for
    // the bill's subtotal to leave out.
    package_part += item[b::ccena];
    if (s().switches.iJobs > 0) joby_zapocitej_hodnotu(s(), row[l::ajobs_id], phase.job_package, item[b::ccena]);
    return;
  }
  Table& t = brand600 ? *run.brand600 : *run.bill;
  Row item = add_bill_row(t, phase.kod, bill_row::line);
  item_columns(t, item);
  if (!phase.orders) t.set(item, b::bpol, location);
  // Has to follow its item row directly: append_brand600_rows takes the second row of a block for
  // the sort key.
  Row names = add_bill_row(t, phase.kod, bill_row::text);
  t.set(names, b::stext1, row[l::snazev]);
  t.set(names, b::stext2, row[l::snazed]);
  t.set(names, b::ajobs_id, row[l::ajobs_id]);
  // These three columns of the name row, warehouse, location and part number, are the sort key of
  // the block.
  if (brand600) {
    t.set(item, b::sklad_id, row[l::sklad_id]);
    t.set(names, b::sklad_id, row[l::sklad_id]);
    t.set(names, b::bpol, location);
    t.set(names, b::sjkpov, row[l::sjkpov]);
  }
  const Text ordered = ordered_part(row);
  if (run.settings.flag(bill_flag::ordered_part_number) && !ordered.empty()) {
    // Its own section code matters: it is also a line row, and only the code stops
    // append_brand600_rows from starting a new block with it.
    Row part = add_bill_row(t, bill_section::ordered_part_number, bill_row::line);
    t.set(part, b::sjkpov, ordered);
    t.set(part, b::ajobs_id, row[l::ajobs_id]);
  }
}

void StockSection::totals(const Row& row, const StockLine& line) {
  // A history run adds to its own totals and returns, so the order's totals and job values stay
  // untouched.
  if (run.history()) {
    HistoryTotals& h = s().bill.*phase.history;
    h.predslevou += line.amount();
    // The running sum itself goes through money() after each line, not once at the end.
    h.sleva = (h.sleva + line.discount_amount()).money();
    return;
  }
  BillTotals& all = s().order.totals;
  TotalsFamily& f = all.*phase.family;
  const VatClass c = bill_vat_class(s(), row[l::typdph]);
  f.zakl_of(c) += line.amount();
  f.sleva_of(c) = (f.sleva_of(c) + line.discount_amount()).money();
  // Tax is summed line by line only under item-level VAT, and class none has no rate to apply.
  if (s().host.lDph_polozkove && c != VatClass::none) {
    const Decimal rate = class_rate(s(), c);
    // Type 9 taxes the price before discount, the others the discounted amount. For 2 at 100 with
    // 10 per cent off and a rate of 21, type 9 adds 42.00 and the others 37.80.
    f.dan_of(c) += s().order.header.zak_typ == 9
                       ? (line.price * rate / 100 * line.billed).money()
                       : ((line.amount() - line.discount_amount()).money() * rate / 100).money();
  }
  if (s().switches.iJobs > 0) {
    // Orders round the net as a whole, reservations only the discount, so a price with fine
    // decimals can give different last digits in the two phases.
    const Decimal net = phase.orders ? (line.amount() - line.discount_amount()).money()
                                     : line.amount() - line.discount_amount().money();
    // Both phases add to maro_posleve; the next call adds the same net to the phase's own value.
    joby_zapocitej_hodnotu(s(), row[l::ajobs_id], &JobValues::maro_posleve, net);
    joby_zapocitej_hodnotu(s(), row[l::ajobs_id], phase.job_value, net);
  }
  if (phase.orders) all.obje_sklposleve += line.quantity * row[skobjed::scena] * (1 - line.discount / 100);
}

void StockSection::line(Row& row) {
  ++(s().bill.*phase.count);
  // Comes before the popup and bill rows, since both store the row's id.
  give_id(*source(), row);
  const Int line_warehouse = row[l::sklad_id];
  // Only a change from the previous row writes a heading. Rows are not grouped by warehouse, so
  // the sequence 1, 2, 1 gives three headings.
  if (line_warehouse != warehouse) {
    warehouse = line_warehouse;
    Table* warehouses = open_alias(context(), sklady::table.name);
    const std::optional<Row> found = warehouses ? warehouses->first(sklady::SKLAD_ID, warehouse) : std::nullopt;
    popup(
        PopupLine{text("QOR95") + std::to_string(warehouse) + " - " + (found ? Text((*found)[sklady::nazev]) : Text()),
                  row_style::captions, 0, warehouse});
  }
  const StockLine stock = stock_line_of(phase, row);
  popup_rows(row, stock, row[l::id]);
  bill_rows(row, stock, urci_sazbu_dph(s(), static_cast<int>(row[l::typdph])));
  // Turned only after both popup lines are out, so an item keeps one style.
  style = style == row_style::odd_item ? row_style::even_item : row_style::odd_item;
  // Outside the history run a covered order line adds nothing but its purchase value.
  totals(row, stock);
}

// Derives the after-discount figures from what totals() collected, so it runs after the last line
// and before end reads them.
void StockSection::sums() {
  if (run.history()) {
    HistoryTotals& h = s().bill.*phase.history;
    h.posleve = h.predslevou - h.sleva;
    return;
  }
  TotalsFamily& f = s().order.totals.*phase.family;
  // Rebuilt from the four VAT classes below, so any earlier values are dropped, not added to.
  f.predslevou = f.sleva_sum = Decimal();
  for (std::size_t c = 0; c < 4; ++c) {
    f.posleve[c] = f.zakl[c] - f.sleva[c];
    f.predslevou += f.zakl[c];
    f.sleva_sum += f.sleva[c];
  }
  f.posleve_sum = f.predslevou - f.sleva_sum;
  finish_section_vat(context(), s(), f);
}

// Brand-600 reservations stand in the order warehouse, location, part number; each item keeps
// its name row and its ordered part number right behind it.
void append_brand600_rows(BillRun& run) {
  // Each block is an item row with the rows that belong to it, so sorting moves them together.
  std::vector<std::vector<Row>> blocks;
  for (const Row& row : run.brand600->all()) {
    if (row[b::nadpis] == bill_row::line && row[b::kod] != bill_section::ordered_part_number) blocks.emplace_back();
    // Rows before the first item row belong to no block and are not carried over.
    if (!blocks.empty()) blocks.back().push_back(row);
  }
  auto key = [](const std::vector<Row>& block) {
    // A block with a single row has no name row and is sorted by the item row itself.
    const Row& name = block.size() > 1 ? block[1] : block[0];
    return std::tuple(name[b::sklad_id], Text(name[b::bpol]), Text(name[b::sjkpov]));
  };
  // Stable, so blocks with equal keys keep the order in which the lines were read.
  std::stable_sort(blocks.begin(), blocks.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
  for (const auto& block : blocks)
    for (const Row& row : block) run.bill->append(row);
}

void StockSection::end(bool had_rows) {
  // The collected rows must be in the bill before the rule and the subtotal are added below them.
  if (brand600) append_brand600_rows(run);
  sums();
  if (!had_rows) {
    const Text none = phase.orders ? text(type6() ? "QOR103" : "QOR104") : text("QOR96");
    popup(PopupLine{none, row_style::no_items});
  } else {
    const HistoryTotals& h = s().bill.*phase.history;
    // A history bill shows the history order's own totals, on the bill as in the popup list.
    const Decimal total = run.history() ? h.posleve : (s().order.totals.*phase.family).posleve_sum;
    const Text caption = phase.orders ? text(type6() ? "QOR105" : "QOR106") : text("QOR97");
    popup(PopupLine{"", row_style::subtotal});
    popup(PopupLine{caption + text::repeat(" ", 10) + number_text(total, 11, 2) + " " + context().goTC.ccurrency_symbol,
                    row_style::subtotal});
    add_bill_row(*run.bill, phase.kod, bill_row::rule);
    Row sum = add_bill_row(*run.bill, phase.kod, bill_row::subtotal);
    // With a total of 1500 of which 400 went to packages, the bill shows 1100 while the popup
    // subtotal shows 1500.
    run.bill->set(sum, b::ccena, total - package_part);
  }
  popup(PopupLine{popup_rule(), row_style::rule});
}

// Runs one phase from start to end. The per-class sums in the order's totals are added to but not
// cleared here, so they must be clear before the phase starts.
void stock_section(JobOrder& order, BillRun& run, const StockPhase& phase) {
  // Cleared before the check for missing tables, so a run without a popup or bill leaves zeros and
  // not the figures of an earlier run.
  order.s.bill.*phase.history = {};
  order.s.bill.*phase.count = 0;
  if (run.popup == nullptr || run.bill == nullptr) return;
  StockSection section{order, run, phase};
  section.brand600 = !phase.orders && order.s.switches.lZnacka600 && run.brand600 != nullptr;
  const Text head = phase.orders ? section.text(section.type6() ? "QOR98" : "QOR99") : section.text("QOR85");
  section.popup(PopupLine{head, row_style::heading});
  Table* source = section.source();
  std::vector<Row> rows;
  if (source != nullptr) {
    // Rows are copied out first, because give_id may write to the same table while the lines are
    // processed.
    for (const Row& row : source->find(stock_order_line::CZAK, run.tcCzak)) rows.push_back(row);
    // Sorted by part number on request; equal numbers keep their table order.
    if (run.sort_items)
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& x, const Row& y) { return x[l::sjkpov] < y[l::sjkpov]; });
  }
  if (!rows.empty()) section.headings();
  for (Row& row : rows) section.line(row);
  // Called without rows too: it then writes the "no items" popup line and the closing rule, and
  // adds nothing to the bill.
  section.end(!rows.empty());
}

}  // namespace

void reservations_section(JobOrder& order, BillRun& run) { stock_section(order, run, reservations); }
void purchase_orders_section(JobOrder& order, BillRun& run) { stock_section(order, run, purchase_orders); }

}  // namespace dilna
