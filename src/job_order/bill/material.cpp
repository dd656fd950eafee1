// Issued material on the bill. Each movement is priced once (price_movement); the section shows
// it in the popup list, sums it per VAT class and keeps its work line in REKAPISK, from which
// the grouped bill lines are written.
#include "job_order/bill/material.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/document_mode.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "schema/warehouses.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace k = skarty;
namespace b = rekapitu;

namespace {

constexpr Int free_issue_warehouse = 997;
constexpr Int left_off_the_bill = 27;  // movement code the bill ignores

}  // namespace

MovementValues movement_values(const Row& movement, const BillRun& run) {
  MovementValues v;
  v.parent = text::rtrim(movement[k::czak]) != text::rtrim(run.tcCzak);
  const MovementSlotFields& f = movement_slot(v.parent ? run.slot : 0);
  v.quantity = -movement[k::spocet];
  v.share = v.parent && run.slot == 0 ? Decimal() : movement[*f.share];
  v.net_price = movement[*f.net_price];
  v.base_price = movement[*f.base_price];
  v.discount = movement[*f.discount];
  return v;
}

void whole_cent_prices(MovementValues& v, const Decimal& standard_rate) {
  if (v.discount >= 100) return;
  const Decimal gross_factor = 1 + standard_rate / 100;
  const Decimal gross = (v.net_price.money() * gross_factor).money();
  v.net_price = (gross / gross_factor).rounded(4, Rounding::half_away_from_zero);
  v.base_price = v.net_price / (1 - v.discount / 100);
}

MovementAmounts price_movement(const MovementValues& v) {
  MovementAmounts a;
  a.net = (v.quantity * v.net_price * v.share).money();
  a.base = v.quantity * v.base_price * v.share;
  a.discount = a.base * v.discount / 100;
  return a;
}

namespace {

Text ordered_number_of_line(const Context& context, Int order_line_id) {
  Table* lines = open_alias(context, skobjed::table.name);
  if (lines == nullptr) return {};
  const std::optional<Row> line = lines->first(skobjed::SKOBJED_ID, order_line_id);
  return line ? (*line)[skobjed::sjkpovn] : Text();
}

}  // namespace

Text puvodni_dil_of_movement(const Context& context, Int movement_id) {
  Table* links = open_alias(context, skidro::table.name);
  if (links == nullptr) return {};
  const std::optional<Row> link = links->first(skidro::ID, movement_id);
  return link ? ordered_number_of_line(context, (*link)[skidro::skobjed_id]) : Text();
}

Text puvodni_dil_of_reservation(const Context& context, Int order_line_id) {
  if (open_alias(context, skidro::table.name) == nullptr) return {};
  return ordered_number_of_line(context, order_line_id);
}

Text puvodni_dil_of_purchase_line(const Context& context, const Text& ordered) {
  return open_alias(context, skidro::table.name) == nullptr ? Text() : ordered;
}

namespace {

// What the section knows of one movement while it lists it.
struct Movement {
  const Row& row;  // the movement's row of c_skarty, with what the section set in it
  MovementValues v;
  MovementAmounts amounts;
  Text number;              // part number or stock number
  Text location;            // the stock card's storage location
  Text tyre_label;          // the tyre-label text
  Text ordered;             // the part number as ordered, when it differs
  Text bill_share;          // the bill's share text
  Text popup_share;         // the popup's share text
  std::optional<Row> card;  // the stock card, when found
  Decimal rate;             // r(t)

  // A field of the stock card; empty when there is none.
  template <class T>
  T card_field(const Field<T>& field) const {
    return card ? (*card)[field] : T{};
  }
};

// The warehouses of the run's movements, each read once: the movements come warehouse by
// warehouse, and each one's heading and document rows name its warehouse again.
class Warehouses {
 public:
  explicit Warehouses(const Context& context) : context_(context) {}

  // The warehouse's row in sklady; none when it is not listed or sklady is not open.
  const std::optional<Row>& row(Int warehouse) {
    auto [found, added] = rows_.try_emplace(warehouse);
    if (added) found->second = read(warehouse);
    return found->second;
  }
  Text name(Int warehouse) {
    const std::optional<Row>& found = row(warehouse);
    return found ? text::trim((*found)[sklady::nazev]) : Text();
  }

 private:
  std::optional<Row> read(Int warehouse) const {
    Table* warehouses = open_alias(context_, sklady::table.name);
    return warehouses == nullptr ? std::nullopt : warehouses->first(sklady::SKLAD_ID, warehouse);
  }

  const Context& context_;
  std::map<Int, std::optional<Row>> rows_;
};

// One popup line held back until its group of equal movements is complete.
struct HeldLine {
  PopupLine line;
  std::size_t movement = 0;  // index within the group
};

struct MaterialSection {
  JobOrder& order;
  BillRun& run;
  Warehouses warehouses{order.context};
  std::vector<Row> cursor_rows;
  // The rows of REKAPISK as the section wrote them, in order: grouping them walks these rather
  // than the cursor, which would store them all to read them straight back.
  std::vector<Row> work_lines;
  int style = row_style::even_item;
  Int previous_warehouse = 0;
  // The popup lines of the current group of consecutive movements of one part in one warehouse.
  std::vector<HeldLine> held;
  std::vector<Decimal> held_quantities;
  std::vector<bool> held_shown;
  Int group_warehouse = -1;
  Text group_part;

  const Context& context() const { return order.context; }
  JobOrderState& s() { return order.s; }
  bool popup_open() const { return run.popup != nullptr; }
  bool bill_open() const { return run.bill != nullptr; }
  bool grouping() const { return run.sort_items && popup_open(); }
  void popup(PopupLine line) { add_popup_line(run, popup_section::issued, std::move(line)); }

  bool select();
  void movement(Row& row);
  Movement describe(Row& row);
  void warehouse_change(Int warehouse);
  bool on_open_slip(const Row& movement) const;
  void popup_rows(const Movement& m);
  void flush_group();
  void totals(const Movement& m);
  void work_line(const Movement& m);
  void after_movements();
  void subtotal();
};

bool MaterialSection::select() {
  DataSession& session = *context().data;
  if (session.is_open(c_skarty::table.name)) session.close(c_skarty::table.name);
  run.movements = nullptr;
  // An archived order reads the archive of movements: without it no cursor results.
  Table* source = open_alias(context(), run.tlArchiv ? _skarty::table.name : skarty::table.name);
  if (source == nullptr) return false;
  std::vector<Row> rows = billed_rows(s(), run, *source, k::CZAK_A, movement_share_of_slot);
  if (run.sort_items || run.settings.z_tvydskl == 1) {
    const auto& number = run.settings.z_tvyrskl == 2 ? k::scislo : k::sjkpov;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
      return std::tuple(x[k::sklad_id], x[number]) < std::tuple(y[k::sklad_id], y[number]);
    });
  }
  Table& cursor = session.create_cursor(c_skarty::table.name, c_skarty::table);
  for (Row& row : rows) cursor_rows.push_back(cursor.append(std::move(row)));
  run.movements = &cursor;
  return true;
}

Text tyre_label_of(const Context& context, const Row& card) {
  std::vector<Text> parts;
  auto part = [&](std::string_view key, const Text& value) {
    if (!text::trim(value).empty()) parts.push_back(context.goLn.PS(key) + ": " + text::trim(value));
  };
  part("10621299", card[sklad::tr_pr_m]);
  part("10621300", card[sklad::tr_p_uc]);
  if (!card[sklad::hl_odval].is_zero())
    parts.push_back(context.goLn.PS("10621301") + ": " + card[sklad::hl_odval].to_string() + " dB");
  Text label;
  for (const Text& p : parts) label += (label.empty() ? "" : ", ") + p;
  return label;
}

Movement MaterialSection::describe(Row& row) {
  Table& cursor = *run.movements;
  Movement m{row};
  if (Table* cards = open_alias(context(), sklad::table.name)) {
    m.card = cards->first(sklad::POLOZ_ID, row[k::poloz_id]);
    if (m.card) {
      m.location = (*m.card)[sklad::smisto];
      m.tyre_label = tyre_label_of(context(), *m.card);
    }
  }
  if (run.sign < 0) cursor.set(row, k::spocet, -row[k::spocet]);
  const Text stock_number = row[k::scislo];
  // Fixed-width texts as the host's tables hold them, so that the popup's columns stand.
  m.number = text::padded(
      run.settings.z_tvyrskl == 2 && !text::trim(stock_number).empty() ? stock_number : Text(row[k::sjkpov]), 20);
  m.v = movement_values(row, run);
  if (m.v.share < 1 && popup_open() && bill_open()) {
    m.bill_share = host_text(context(), "QOR109") + percent_text(m.v.share) + "%";
    m.popup_share = popup_share_text(context(), row, m.v.parent, run, m.v.share, false);
  }
  if (s().host.lDph_polozkove) {
    whole_cent_prices(m.v, urci_sazbu_dph(s(), 1));
    const MovementSlotFields& f = movement_slot(m.v.parent ? run.slot : 0);
    cursor.set(row, *f.net_price, m.v.net_price);
    cursor.set(row, *f.base_price, m.v.base_price);
  }
  m.amounts = price_movement(m.v);
  m.rate = urci_sazbu_dph(s(), static_cast<int>(row[k::typdph]));
  if (run.settings.flag(bill_flag::ordered_part_number) || popup_open()) {
    const Text ordered = puvodni_dil_of_movement(context(), row[k::id]);
    if (!text::trim(ordered).empty() && text::rtrim(ordered) != text::rtrim(row[k::sjkpov])) m.ordered = ordered;
  }
  return m;
}

}  // namespace

void write_stock_headings(const Context& context, Table& bill, Int kod, std::string_view title_key) {
  add_bill_row(bill, kod, bill_row::text);
  write_section_heading(context, bill, kod, title_key,
                        {{&b::sjkpov, "QOR89"},
                         {&b::stext1, "QOR90"},
                         {&b::cmech, "QOR91"},
                         {&b::naddph, "QOR79"},
                         {&b::nadpoc, "QOR92"},
                         {&b::nadsaz, "QOR93"},
                         {&b::nadcas, "QOR94"}});
}

namespace {

void write_material_headings(const Context& context, BillRun& run) {
  if (run.lnPozice != 1 || run.bill == nullptr) return;
  write_stock_headings(context, *run.bill, bill_section::issued, "QOR110");
  run.lnPozice = 3;
}

// The heading of a warehouse: its number and, when it is known, its name.
Text warehouse_heading(const Context& context, Int warehouse, const Text& name) {
  return host_text(context, "QOR111") + std::to_string(warehouse) + (name.empty() ? "" : " - " + name);
}

void MaterialSection::warehouse_change(Int warehouse) {
  flush_group();
  write_material_headings(context(), run);
  if (!popup_open() || !bill_open()) return;
  const Text heading = warehouse == free_issue_warehouse
                           ? host_text(context(), "QOR30727")
                           : warehouse_heading(context(), warehouse, warehouses.name(warehouse));
  popup(PopupLine{heading, row_style::subtotal, 0, warehouse});
  Row row = add_bill_row(*run.bill, bill_section::issued, bill_row::warehouse_heading);
  run.bill->set(row, b::ctext, std::to_string(warehouse));
  style = row_style::even_item;
}

Text first_popup_line(const Context& context, const JobOrderState& s, const Movement& m) {
  const Row& r = m.row;
  const bool qx = s.order.vehicle.v_znacka_id == 35 && s.order.vehicle.v_prog == 1 && r[k::zak_nora] == 1;
  Text line = "  " + m.number + (qx ? "(Qx)" + text::repeat(" ", 5) : text::repeat(" ", 9)) + " ";
  line += number_text(m.v.quantity, 8, 2) + " " + text::padded(r[k::sjedno], k::sjedno.width) + "  " +
          text::padded(m.card_field(sklad::srabsk), sklad::srabsk.width) + "    ";
  const Decimal rate = s.order.header.zak_danova == 1 ? m.rate : Decimal();
  line += number_text(rate, 5, 2) + "% ";
  line += m.v.discount.is_zero() ? text::repeat(" ", 7) : number_text(m.v.discount, 6, 2) + "%";
  line += " " + number_text(m.amounts.net, 10, 2) + context.goTC.ccurrency_symbol;
  line += mechanic_mark(r[k::bmech], " ", true);
  return line;
}

Text second_popup_line(const Context& context, const Movement& m) {
  const Row& r = m.row;
  const Text ordered = m.ordered.empty() ? Text() : ordered_part_note(context, m.ordered, 20);
  Text line = text::repeat(" ", 16);
  if (text::trim(r[k::snazed]).empty())
    line += text::padded(r[k::snazev], 30) + " " + text::padded(ordered, 35);
  else
    line += text::padded(r[k::snazev], 15) + " " + text::padded(r[k::snazed], 15) + text::padded(ordered, 35);
  return line + group_text(context, r[k::skupina]);
}

// A movement on an issue slip that is not yet closed.
bool MaterialSection::on_open_slip(const Row& movement) const {
  Table* slips = open_alias(context(), skzakvyd::table.name);
  if (slips == nullptr) return false;
  const std::optional<Row> slip = slips->first(skzakvyd::CVYD, movement[k::cvyd]);
  return slip && (*slip)[skzakvyd::auzav] == 0;
}

void MaterialSection::popup_rows(const Movement& m) {
  style = style == row_style::even_item ? row_style::odd_item : row_style::even_item;
  if (!popup_open()) return;
  const Int warehouse = m.row[k::sklad_id];
  if (grouping() && (warehouse != group_warehouse || m.row[k::sjkpov] != group_part)) {
    flush_group();
    group_warehouse = warehouse;
    group_part = m.row[k::sjkpov];
  }
  const bool shown = s().bill.lZobrazitPrevedene || !m.v.share.is_zero();
  const std::size_t index = held_quantities.size();
  held_quantities.push_back(m.v.quantity);
  held_shown.push_back(shown);
  if (shown) {
    const Text ident = m.v.parent ? "R" : "";
    auto line = [&](Text prompt, Foreground foreground) {
      held.push_back({PopupLine{std::move(prompt), style, m.row[k::id], warehouse, ident, foreground}, index});
    };
    const Foreground foreground = on_open_slip(m.row) ? Foreground::alternative : Foreground::normal;
    line(first_popup_line(context(), s(), m), foreground);
    line(second_popup_line(context(), m), foreground);
    if (!m.popup_share.empty()) line(m.popup_share, Foreground::normal);
  }
  if (!grouping()) flush_group();
}

// A group of two or more movements of one part is greyed, and when its quantities do not cancel
// out, its last shown movement stands out: that is what the part comes to.
void MaterialSection::flush_group() {
  if (held_quantities.size() >= 2 && grouping()) {
    Decimal sum;
    for (const Decimal& q : held_quantities) sum += q;
    std::optional<std::size_t> last_shown;
    for (std::size_t i = 0; i < held_shown.size(); ++i)
      if (held_shown[i]) last_shown = i;
    for (HeldLine& h : held) {
      h.line.fore_colour = rgb(192, 192, 192);
      if (!sum.is_zero() && last_shown == h.movement) h.line.fore_colour = rgb(8, 8, 8);
    }
  }
  for (HeldLine& h : held) popup(std::move(h.line));
  held.clear();
  held_quantities.clear();
  held_shown.clear();
}

void MaterialSection::totals(const Movement& m) {
  const MovementValues& v = m.v;
  if (run.history()) {
    HistoryTotals& h = s().bill.hmate;
    h.predslevou += m.amounts.base;
    h.sleva = (h.sleva + m.amounts.discount).money();
    h.posleve += v.quantity * v.net_price * v.share;
    return;
  }
  const Int type = m.row[k::typdph];
  const VatClass c = bill_vat_class(s(), type);
  if (c == VatClass::none && type == 4) s().order.work.lNedanovaPolozka = true;
  TotalsFamily& mate = s().order.totals.mate;
  mate.zakl_of(c) += m.amounts.base;
  mate.sleva_of(c) = (mate.sleva_of(c) + m.amounts.discount).money();
  mate.posleve_of(c) += m.amounts.net;
  if (s().host.lDph_polozkove && c != VatClass::none) {
    const Decimal rate = class_rate(s(), c);
    mate.dan_of(c) += s().order.header.zak_typ == 9 ? (v.net_price * v.share * rate / 100 * v.quantity).money()
                                                    : (m.amounts.net * rate / 100).money();
  }
  mate.predslevou = mate.zakl[0] + mate.zakl[1] + mate.zakl[2] + mate.zakl[3];
  mate.sleva_sum = mate.sleva[0] + mate.sleva[1] + mate.sleva[2] + mate.sleva[3];
  mate.posleve_sum += m.amounts.net;
  if (s().switches.iJobs > 0) {
    const Int job = m.row[k::ajobs_id];
    joby_zapocitej_hodnotu(s(), job, &JobValues::maro_posleve, m.amounts.net);
    joby_zapocitej_hodnotu(s(), job, &JobValues::mate_posleve, m.amounts.net);
    joby_zapocitej_hodnotu(s(), job, &JobValues::mate_sleva, m.amounts.discount);
  }
}

void MaterialSection::work_line(const Movement& m) {
  Table* lines = run.material;
  if (lines == nullptr || !popup_open()) return;
  if (m.v.net_price.is_zero() && run.settings.z_tnulkonc != 0) return;
  const Row& r = m.row;
  Row line = add_bill_row(*lines, bill_section::issued, bill_row::line);
  Table& t = *lines;
  set_unless_blank(t, line, b::sjkpov, m.number);
  set_unless_blank(t, line, b::stext1, r[k::snazev]);
  set_unless_blank(t, line, b::stext2, r[k::snazed]);
  set_unless_blank(t, line, b::stext3, m.card_field(sklad::spopis));
  t.set(line, b::cdph, m.rate);
  t.set(line, b::spocet, m.v.quantity);
  set_unless_blank(t, line, b::cmj, r[k::sjedno]);
  t.set(line, b::ccena, m.v.quantity * m.v.net_price * m.v.share);
  t.set(line, b::bsleva, m.v.discount);
  t.set(line, b::bsazba, m.v.base_price);
  t.set(line, b::bpoz, Text("99"));
  set_unless_blank(t, line, b::ctext, m.bill_share);
  t.set(line, b::bskut, m.v.share * 100);
  t.set(line, b::kulc, m.v.share);
  set_unless_blank(t, line, b::sklad_id, r[k::sklad_id]);
  t.set(line, b::scena, r[k::scena]);
  set_unless_blank(t, line, b::id, r[k::id]);
  set_unless_blank(t, line, b::skupina, r[k::skupina]);
  set_unless_blank(t, line, b::paket, r[k::paket]);
  t.set(line, b::sbcena, r[k::sbcena]);
  set_unless_blank(t, line, b::bpol, m.location);
  set_unless_blank(t, line, b::dodavatel, m.card_field(sklad::dodavatel));
  set_unless_blank(t, line, b::srabsk, m.card_field(sklad::srabsk));
  set_unless_blank(t, line, b::vyr_id, m.card_field(sklad::vyr_id));
  t.set(line, b::cenavcdph, m.v.quantity * m.v.net_price * m.v.share * (1 + m.rate / 100));
  set_unless_blank(t, line, b::ajobs_id, r[k::ajobs_id]);
  set_unless_blank(t, line, b::pneu_char, m.tyre_label);
  // The movement's VAT type, kept on the line; the grouping keys on the rate (cdph).
  set_unless_blank(t, line, b::typdph, r[k::typdph]);
  work_lines.push_back(std::move(line));
}

void MaterialSection::movement(Row& row) {
  if (row[k::skod] == left_off_the_bill) return;
  Movement m = describe(row);
  const Int warehouse = row[k::sklad_id];
  if (warehouse != previous_warehouse) warehouse_change(warehouse);
  previous_warehouse = warehouse;
  ++s().bill.iPocetMaterialu;
  s().bill.dMinDatumUzavreni = std::max(s().bill.dMinDatumUzavreni, row[k::ddat]);
  popup_rows(m);
  s().header_kept.zak_nakup_mat += (row[k::scena] * m.v.quantity * m.v.share).money();
  totals(m);
  movement_document_rows(order, run, m.row, m.v, {m.card, warehouses.row(warehouse)});
  work_line(m);
}

void MaterialSection::after_movements() {
  flush_group();
  if (run.history()) return;
  TotalsFamily& mate = s().order.totals.mate;
  finish_section_vat(context(), s(), mate);
}

// ---- Grouped bill lines.

struct GroupedLine {
  Row first;  // lends the columns that are not summed
  Decimal celkem, celkcena, celkcenavcdph, nakup_mnoz;
};

// Lines group when they bill the same part at the same share, prices, rate and job; a package
// item only with items of its own package, so that a package never swallows a loose part.
auto group_key(const BillRun& run, const Row& line) {
  const bool by_group = run.settings.z_sortskup == 1;
  const Text package = is_package_item(run, line[b::paket]) ? text::rtrim(line[b::paket]) : Text();
  return std::tuple(by_group ? line[b::skupina] : Int{0}, text::rtrim(line[b::sjkpov]), line[b::bskut], line[b::bsazba],
                    line[b::bsleva], line[b::ajobs_id], line[b::kulc], line[b::cdph], package);
}

std::vector<GroupedLine> grouped_lines(const BillRun& run, std::vector<Row> lines) {
  std::vector<GroupedLine> groups;
  std::map<decltype(group_key(run, Row())), std::size_t> index_of;
  std::stable_sort(lines.begin(), lines.end(), [](const Row& x, const Row& y) { return x[b::sjkpov] < y[b::sjkpov]; });
  for (const Row& line : lines) {
    const auto [found, added] = index_of.try_emplace(group_key(run, line), groups.size());
    if (added) groups.push_back(GroupedLine{line});
    GroupedLine* group = &groups[found->second];
    group->celkem += line[b::spocet];
    group->celkcena += line[b::ccena];
    group->celkcenavcdph += line[b::cenavcdph];
    group->nakup_mnoz += line[b::scena] * line[b::spocet];
  }
  const BillSettings& cfg = run.settings;
  const bool by_warehouse = cfg.z_tvydskl == 1, by_group = cfg.z_sortskup == 1, by_issue = cfg.z_ord_tmat == 2;
  std::stable_sort(groups.begin(), groups.end(), [&](const GroupedLine& x, const GroupedLine& y) {
    auto key = [&](const Row& r) {
      return std::tuple(by_warehouse ? r[b::sklad_id] : Int{0}, by_group ? r[b::skupina] : Int{0},
                        by_issue ? r[b::id] : Int{0}, by_issue ? Text() : Text(r[b::sjkpov]));
    };
    return key(x.first) < key(y.first);
  });
  return groups;
}

// The summed columns of a group's bill line.
void write_group_sums(Table& t, Row& row, const GroupedLine& g) {
  t.set(row, b::spocet, g.celkem);
  t.set(row, b::ccena, g.celkcena);
  t.set(row, b::cenavcdph, g.celkcenavcdph);
  t.set(row, b::scena_mnoz, g.nakup_mnoz);
}

void copy_item_columns(Table& t, Row& row, const GroupedLine& g) {
  const Row& f = g.first;
  for (const auto* field : {&b::sjkpov, &b::stext1, &b::stext2, &b::stext3, &b::cmj, &b::bpoz, &b::bpol, &b::dodavatel,
                            &b::srabsk, &b::pneu_char})
    set_unless_blank(t, row, *field, f[*field]);
  for (const auto* field : {&b::cdph, &b::bsleva, &b::bsazba, &b::scena, &b::kulc, &b::sbcena})
    t.set(row, *field, f[*field]);
  for (const auto* field : {&b::sklad_id, &b::id, &b::skupina, &b::vyr_id, &b::ajobs_id})
    set_unless_blank(t, row, *field, f[*field]);
  write_group_sums(t, row, g);
}

// Whether a bill table has the very fields of the work lines, so that a bill line can start as
// a copy of its group's first work line: the bill's own tables do; one the host made may not,
// and then each column is written on its own, with the refusal a missing field gets.
bool takes_work_line_copies(const Table& t, const Row& work_line) {
  return same_fields(t.blank().fields(), work_line.fields());
}

// A bill line of a group (section `kod`, kind `nadpis`): the columns of its first work line and
// the group's sums. As a copy of that line it is one append instead of a write per column;
// the columns that only the work line carries (the share text, which gets a line of its own,
// the share, the package and the VAT type) are blanked again, as a line written column by
// column never had them.
Row grouped_item_row(Table& t, bool as_copy, Int kod, Int nadpis, const GroupedLine& g) {
  if (!as_copy) {
    Row row = add_bill_row(t, kod, nadpis);
    copy_item_columns(t, row, g);
    return row;
  }
  const Row& f = g.first;
  Row row = t.append(f);
  if (f[b::kod] != kod) t.set(row, b::kod, kod);
  if (f[b::nadpis] != nadpis) t.set(row, b::nadpis, nadpis);
  if (row[b::id] != f[b::id]) t.set(row, b::id, f[b::id]);  // a table that numbers its rows gave a new id
  if (!f[b::ctext].empty()) t.set_value(row, b::ctext.name, Value());
  if (!f[b::paket].empty()) t.set_value(row, b::paket.name, Value());
  if (f[b::typdph] != 0) t.set_value(row, b::typdph.name, Value());
  t.set_value(row, b::bskut.name, Value());  // a decimal's blank is its own scale: always written
  write_group_sums(t, row, g);
  return row;
}

// The bill lines of the grouped material (rekapitu_vydany_material); returns the package value.
Decimal rekapitu_vydany_material(JobOrder& order, BillRun& run, Warehouses& warehouses, std::vector<Row> work_lines) {
  Decimal package_value;
  const Context& context = order.context;
  Table& bill = *run.bill;
  const bool headings = run.settings.z_tvydskl == 1;
  Int last_heading = 0;
  const bool copies_to_bill = !work_lines.empty() && takes_work_line_copies(bill, work_lines.front());
  const bool copies_to_packages =
      !work_lines.empty() && run.packages != nullptr && takes_work_line_copies(*run.packages, work_lines.front());
  for (const GroupedLine& g : grouped_lines(run, std::move(work_lines))) {
    const Row& f = g.first;
    if (g.celkem.is_zero() || !(f[b::bskut] > 0 || run.settings.z_tnulkul > 0)) continue;
    if (is_package_item(run, f[b::paket]) && run.packages != nullptr) {
      Row row = grouped_item_row(*run.packages, copies_to_packages, bill_section::packages, bill_section::issued, g);
      run.packages->set(row, b::paket, f[b::paket]);
      package_value += row[b::ccena];
      if (order.s.switches.iJobs > 0)
        joby_zapocitej_hodnotu(order.s, f[b::ajobs_id], &JobValues::yCenaPaketVydanyMaterial, row[b::ccena]);
      continue;
    }
    if (headings && f[b::sklad_id] != last_heading) {
      last_heading = f[b::sklad_id];
      Row row = add_bill_row(bill, bill_section::issued, bill_row::heading);
      const Text name = warehouses.name(last_heading);
      bill.set(row, b::ctext, warehouse_heading(context, last_heading, name));
      bill.set(row, b::btext, name);
      bill.set(row, b::ajobs_id, f[b::ajobs_id]);
      if (run.settings.z_ord_tmat == 2) {
        bill.set(row, b::sbcena, f[b::sbcena]);
        bill.set(row, b::pneu_char, f[b::pneu_char]);
      }
    }
    grouped_item_row(bill, copies_to_bill, bill_section::issued, bill_row::line, g);
    Row names = add_bill_row(bill, bill_section::issued, bill_row::text);
    for (const auto* field : {&b::stext1, &b::stext2, &b::stext3}) set_unless_blank(bill, names, *field, f[*field]);
    set_unless_blank(bill, names, b::skupina, f[b::skupina]);
    set_unless_blank(bill, names, b::ajobs_id, f[b::ajobs_id]);
    if (!text::trim(f[b::ctext]).empty()) {
      Row share = add_bill_row(bill, bill_section::issued, bill_row::text);
      bill.set(share, b::ctext, f[b::ctext]);
      set_unless_blank(bill, share, b::skupina, f[b::skupina]);
      set_unless_blank(bill, share, b::ajobs_id, f[b::ajobs_id]);
    }
    if (run.settings.flag(bill_flag::ordered_part_number)) {
      const Text ordered = puvodni_dil_of_movement(context, f[b::id]);
      if (!text::trim(ordered).empty() && text::rtrim(ordered) != text::rtrim(f[b::sjkpov])) {
        Row row = add_bill_row(bill, bill_section::ordered_part_number, bill_row::line);
        bill.set(row, b::sjkpov, ordered);
        bill.set(row, b::ajobs_id, f[b::ajobs_id]);
      }
    }
  }
  return package_value;
}

void MaterialSection::subtotal() {
  if (!popup_open() || !bill_open()) return;
  const Decimal package_value = rekapitu_vydany_material(order, run, warehouses, std::move(work_lines));
  run.package_material = package_value;
  const Decimal total = run.history() ? s().bill.hmate.posleve : s().order.totals.mate.posleve_sum;
  popup(PopupLine{"", row_style::subtotal});
  popup(PopupLine{host_text(context(), "QOR114") + number_text(total, 11, 2) + " " + context().goTC.ccurrency_symbol,
                  row_style::subtotal});
  if (run.lnPozice != 3) return;
  Table& t = *run.bill;
  add_bill_row(t, bill_section::issued, bill_row::rule);
  // A history bill shows the history order's own totals, on the bill as in the popup list.
  const Decimal discount = run.history() ? s().bill.hmate.sleva : s().order.totals.mate.sleva_sum;
  Row sum = add_bill_row(t, bill_section::issued, bill_row::subtotal);
  t.set(sum, b::ccena, total - package_value);
  if (run.settings.z_tiskslkc == 1 && !discount.is_zero()) {
    Row row = add_bill_row(t, bill_section::issued, bill_row::discount_total);
    t.set(row, b::ccena, discount);
  }
  run.lnPozice = 1;
}

}  // namespace

void material_section(JobOrder& order, BillRun& run) {
  MaterialSection section{order, run};
  order.s.bill.hmate = {};
  order.s.bill.iPocetMaterialu = 0;
  section.popup(PopupLine{host_text(order.context, "QOR107"), row_style::heading});
  if (open_alias(order.context, skarty::table.name) == nullptr) {
    section.popup(PopupLine{"", row_style::subtotal});
    section.popup(PopupLine{"Soubor vydaného materiálu exklusivně obsazen jiným uživatelem.", row_style::error});
  } else if (!section.select()) {
    section.popup(PopupLine{host_text(order.context, "QOR115"), row_style::no_items});
  } else {
    const bool stock_numbers = run.settings.z_tvyrskl == 2;
    section.popup(PopupLine{host_text(order.context, stock_numbers ? "QOR294" : "QOR108"), row_style::captions});
    run.lnPozice = 1;
    for (Row& row : section.cursor_rows) section.movement(row);
    section.after_movements();
    section.subtotal();
  }
  if (run.popup != nullptr && run.bill != nullptr) section.popup(PopupLine{popup_rule(), row_style::rule});
}

}  // namespace dilna
