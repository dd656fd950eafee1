// Labour positions on the bill: the positions the run takes, their popup lines, totals and bill
// lines, the surcharge line and the labour subtotal.
#include "job_order/bill/labour.h"

#include <algorithm>
#include <vector>

#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/document_mode.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace a = aopozice;
namespace b = rekapitu;

// The code of the small-material surcharge position; its first character is byte 255 of the
// suite's code page.
inline const Text surcharge_code = "˙DJM";
// Positions with this code are dropped before the cursor is built, so they reach neither the popup
// nor the totals, the documents or the bill.
inline const Text invisible_code = "˙INVISIBLE";

// Picks the set of price fields that holds for this run. A position whose order number differs
// from the run's belongs to a parent order and is read from the run's slot; the order's own
// positions use slot 0. The numbers are compared without trailing blanks, as either may be padded.
PositionValues position_values(const Row& position, const BillRun& run) {
  PositionValues v;
  v.parent = text::rtrim(position[a::czak]) != text::rtrim(run.tcCzak);
  const LabourSlotFields& f = labour_slot(v.parent ? run.slot : 0);
  // A parent position has no share in slot 0, so it counts as 0 there. The sign goes into the
  // share, and through it into every amount derived from it: a stored share of 0.5 on a run with
  // sign -1 gives -0.5.
  v.share = (v.parent && run.slot == 0 ? Decimal() : position[*f.share]) * run.sign;
  v.final_price = position[*f.final_price];
  v.base_price = position[*f.base_price];
  v.rate = position[*f.rate];
  v.discount = position[*f.discount];
  return v;
}

// Two amounts come from the same formula with different hours: the billed one uses the hours of
// the three mechanics, the printed one the position's total time, and each falls back to the norm
// when its hours are zero. Example at a rate: quantity 2, norm 1.5 and no hours recorded give 3
// hours; with share 1, rate 600 and 10 % discount that is 3 * 600 * 0.9 = 1620.
PositionAmounts price_position(const Row& position, const PositionValues& v) {
  const Decimal quantity = position[a::bvyx];
  const Decimal norm = position[a::bnh] * quantity;
  const Decimal mechanics = position[a::bskut1] + position[a::bskut2] + position[a::bskut3];
  const Decimal billed_hours = mechanics.is_zero() ? norm : mechanics;
  const Decimal printed_hours = position[a::bskut].is_zero() ? norm : position[a::bskut];
  const Int kind = position[a::bkods];
  const bool flat =
      kind == work_kind::own_subcontract || kind == work_kind::outside_subcontract || kind == work_kind::flat_price;
  auto amount = [&](const Decimal& hours) {
    // Without a quantity both amounts are 0, which also keeps the flat branch from dividing by
    // zero.
    if (quantity.is_zero()) return Decimal();
    // The norm was multiplied by the quantity above, so dividing by it restores the price of the
    // whole position: quantity 2, norm 1 and final price 1000 give 2 * 1000 / 2 = 1000. No
    // discount is taken off here, unlike in the branch at a rate.
    if (flat) return money(hours * v.share * v.final_price / quantity);
    return money(hours * v.share * v.rate * (1 - v.discount / 100));
  };
  PositionAmounts amounts;
  amounts.billed = amount(billed_hours);
  amounts.printed = amount(printed_hours);
  // Base and discount do not depend on the hours. They stay unrounded here; the totals round the
  // discount as they add it.
  amounts.base = v.base_price * v.share;
  amounts.discount = v.base_price * v.share * v.discount / 100;
  return amounts;
}

Text bill_share_text(const Context& context, const BillRun& run, const Decimal& share) {
  // Compared by magnitude, so a whole share on a negative run (-1) gets no text either.
  if (run.tiAkce == bill_action::closing || share.abs() >= 1) return {};
  return host_text(context, "QOR73") + percent_text(share) + "%";
}

void write_labour_headings(const Context& context, BillRun& run) {
  // lnPozice is 1 until the headings are written and 3 afterwards. Every writer of a labour line
  // may therefore call this first: the headings come once, and a section without lines gets none.
  if (run.lnPozice != 1 || run.bill == nullptr) return;
  Table& t = *run.bill;
  write_section_heading(context, t, bill_section::labour, "QOR74",
                        {{&b::bpol, "QOR75"},
                         {&b::bpoz, "QOR76"},
                         {&b::btext, "QOR77"},
                         {&b::cmech, "QOR78"},
                         {&b::naddph, "QOR79"},
                         {&b::nadsaz, "QOR80"},
                         {&b::nadpoc, "QOR81"},
                         {&b::nadcas, "QOR82"}});
  run.lnPozice = 3;
}

namespace {

bool is_surcharge(const Row& position) { return position[a::bkods] == work_kind::small_material_surcharge; }

Text unit_mark(const Context& context, const Row& position) {
  return !position[a::bdef] && platform_set(context) ? "V" : " ";
}

void write_text_line(BillRun& run, const Text& line, const Row& position) {
  Table& t = *run.bill;
  Row row = add_bill_row(t, bill_section::labour, bill_row::text);
  t.set(row, b::ctext, line);
  set_unless_blank(t, row, b::skupina, position[a::skupina]);
  set_unless_blank(t, row, b::ajobs_id, position[a::ajobs_id]);
}

// The columns a position line and a package item share.
void fill_position_columns(const JobOrder& order, Table& t, Row& row, const Row& position, const PositionValues& v) {
  const Decimal rate = urci_sazbu_dph(order.s, static_cast<int>(position[a::typdph]));
  set_unless_blank(t, row, b::bpol, position[a::bpol]);
  t.set(row, b::cdph, rate);
  // The price column holds only the share of this bill, and the price with VAT follows from it:
  // 1000 at share 0.5 gives 500, and at a rate of 20 % the other column gets 600. The hours below
  // are stored whole, not multiplied by the share.
  t.set(row, b::ccena, v.final_price * v.share);
  set_unless_blank(t, row, b::cmj, position[a::bmj]);
  t.set(row, b::bsleva, v.discount);
  t.set(row, b::stext1, unit_mark(order.context, position));
  set_unless_blank(t, row, b::bcmech1, position[a::bcmech1]);
  set_unless_blank(t, row, b::bcmech2, position[a::bcmech2]);
  set_unless_blank(t, row, b::bcmech3, position[a::bcmech3]);
  t.set(row, b::bskut1, position[a::bskut1]);
  t.set(row, b::bskut2, position[a::bskut2]);
  t.set(row, b::bskut3, position[a::bskut3]);
  set_unless_blank(t, row, b::id, position[a::id]);
  set_unless_blank(t, row, b::skupina, position[a::skupina]);
  set_unless_blank(t, row, b::bkods, position[a::bkods]);
  set_unless_blank(t, row, b::btext1, position[a::btext1]);
  set_unless_blank(t, row, b::btext2, position[a::btext2]);
  set_unless_blank(t, row, b::btext3, position[a::btext3]);
  set_unless_blank(t, row, b::typdph, position[a::typdph]);
  t.set(row, b::kulc, v.share);
  t.set(row, b::cenavcdph, v.final_price * v.share * (1 + rate / 100));
  t.set(row, b::bmcn, position[a::bmcn] * v.share);
  t.set(row, b::bskutsum, position[a::bskut]);
  set_unless_blank(t, row, b::ajobs_id, position[a::ajobs_id]);
}

// The quantity text of a time-at-rate position: the rate per unit and the quantity.
Text rate_quantity_text(const Context& context, const Row& position, const Decimal& rate) {
  const Decimal quantity = position[a::bvyx];
  // Shows the quantity with as many decimals as it has, up to four, where the other position lines
  // use a fixed three.
  const int places = std::min(decimals_of(quantity), 4);
  const Text unit = position.as_stored(a::bmj);
  return text::repeat(" ", 13) + number_text(rate, 7, 2) + context.goTC.ccurrency_symbol + "/" + unit +
         number_text(quantity, 10, places) + " " + unit;
}

}  // namespace

// Writes the position's line and then its text rows, which must follow directly since they belong
// to the line above them. A merged line differs in three ways: it carries its package, shows norm
// hours instead of actual time, and leaves out the quantity text of flat kinds. Needs run.bill;
// callers test it.
void write_position_line(const JobOrder& order, BillRun& run, const Row& position, const PositionValues& v,
                         bool merged) {
  const Context& context = order.context;
  Table& t = *run.bill;
  Row row = add_bill_row(t, bill_section::labour, bill_row::line);
  fill_position_columns(order, t, row, position, v);
  const Int kind = position[a::bkods];
  const Text& symbol = context.goTC.ccurrency_symbol;
  // The unit stands in the quantity text at its stored width, so that the rates of all lines
  // stand in one column whatever their unit.
  const Text unit = position.as_stored(a::bmj);
  // Flat kinds show a quantity only: their price does not come from hours and rate, so those
  // columns stay unset.
  if (kind == work_kind::own_subcontract || kind == work_kind::outside_subcontract || kind == work_kind::flat_price) {
    t.set(row, b::bpoz, Text("98"));
    if (!merged) t.set(row, b::btext, number_text(position[a::bvyx], 10, 3));
  } else {
    t.set(row, b::bpoz, kind == work_kind::time_at_rate ? Text("99") : std::to_string(kind));
    if (kind == work_kind::time_at_rate) {
      t.set(row, b::btext, rate_quantity_text(context, position, v.rate));
    } else {
      // A merged line shows the norm hours, a single one its actual time.
      const Decimal hours = merged ? position[a::bnh] : position[a::bskut];
      t.set(row, b::btext,
            number_text(position[a::bvyx], 10, 3) + " x " + number_text(hours, 6, 2) + " " + unit + " á " +
                number_text(v.rate, 7, 2) + symbol + "/" + unit);
    }
    t.set(row, b::bsazba, v.rate);
    t.set(row, b::bskut, position[a::bnh]);
    if (!merged) t.set(row, b::bskutskut, position[a::bskut]);
  }
  if (merged) t.set(row, b::paket, position[a::paket]);

  const Text share_text = bill_share_text(context, run, v.share);
  const Text text1 = position[a::btext1];
  if (merged) {
    for (const auto* field : {&a::btext1, &a::btext2, &a::btext3})
      if (!text::trim(position[*field]).empty()) write_text_line(run, position[*field], position);
  } else {
    // A single position gets its first text row even when the text is blank, with a mark in its
    // place; a merged one writes only the texts it has.
    write_text_line(run, text::trim(text1).empty() ? Text("˙") : text1, position);
    if (!text::trim(position[a::btext2]).empty()) write_text_line(run, position[a::btext2], position);
    const bool subcontract = kind == work_kind::own_subcontract || kind == work_kind::outside_subcontract;
    // Bit 10 of the flags (value 1024) suppresses the third text, and only for the two subcontract
    // kinds.
    const bool third_off = subcontract && (run.settings.z_flags1 & (Int{1} << 10)) != 0;
    if (!text::trim(position[a::btext3]).empty() && !third_off) write_text_line(run, position[a::btext3], position);
  }
  if (!share_text.empty()) write_text_line(run, share_text, position);
}

void write_package_position(const JobOrder& order, BillRun& run, const Row& position, const PositionValues& v) {
  if (run.packages == nullptr) return;
  Table& t = *run.packages;
  // The labour section's code stands where other rows have their row kind, so a row in the package
  // table tells which section it came from.
  Row row = add_bill_row(t, bill_section::packages, bill_section::labour);
  fill_position_columns(order, t, row, position, v);
  t.set(row, b::paket, position[a::paket]);
  t.set(row, b::bpoz, Text("98"));
  t.set(row, b::btext, number_text(position[a::bvyx], 10, 3));
  t.set(row, b::ctext, position[a::btext1]);
}

namespace {

// What the manual and the automatic surcharge lines differ in; the other columns are alike.
struct SurchargeLine {
  Text code;
  Decimal rate;
  Decimal amount;  // signed for the run
  Text unit;
  Int mechanic = 0;
  Int id = 0;
};

// The amount is final when it arrives: the share is fixed at 1 and the discount at 0, so that the
// columns agree with a price that nothing scales any more.
void write_surcharge_line(Table& t, const SurchargeLine& line) {
  Row row = add_bill_row(t, bill_section::labour, bill_row::line);
  t.set(row, b::bpol, line.code);
  t.set(row, b::cdph, line.rate);
  t.set(row, b::ccena, line.amount);
  t.set(row, b::cmj, line.unit);
  t.set(row, b::bsleva, Decimal());
  t.set(row, b::bpoz, Text("98"));
  t.set(row, b::stext1, Text(" "));
  t.set(row, b::bcmech1, line.mechanic);
  t.set(row, b::kulc, Decimal(1));
  t.set(row, b::id, line.id);
  t.set(row, b::bkods, Int{work_kind::small_material_surcharge});
  t.set(row, b::cenavcdph, line.amount * (1 + line.rate / 100));
}

}  // namespace

void write_manual_surcharge(const JobOrder& order, BillRun& run, const Row& position, const Decimal& rate,
                            const Decimal& price) {
  write_labour_headings(order.context, run);
  // The sign is applied here because the price comes straight from the stored position, not
  // through position_values.
  write_surcharge_line(
      *run.bill, {position[a::bpol], rate, price * run.sign, position[a::bmj], position[a::bcmech1], position[a::id]});
  if (!text::trim(position[a::btext1]).empty()) write_text_line(run, position[a::btext1], position);
}

namespace {

// ---- The section's steps.

struct LabourSection {
  JobOrder& order;
  BillRun& run;
  // The rows of c_aopozice as they were appended: the section walks them rather than the
  // cursor, which would store them all to read them straight back.
  std::vector<Row> cursor_rows;
  // The style of the position before the first: the first position takes the even style, and
  // every counted position turns it, shown or not.
  int style = row_style::odd_item;

  const Context& context() const { return order.context; }
  JobOrderState& s() { return order.s; }
  void popup(PopupLine line) { add_popup_line(run, popup_section::labour, std::move(line)); }

  bool build_positions();
  void surcharge_position(const Row& position);
  void position(const Row& position);
  void popup_rows(const Row& position, const PositionValues& v, const PositionAmounts& amounts);
  void totals(const Row& position, const PositionValues& v, const PositionAmounts& amounts);
  void bill_rows(const Row& position, const PositionValues& v, const PositionAmounts& amounts);
  void after_positions();
  void automatic_surcharge_line();
  void sums();
  void subtotal();
};

// The positions the run takes, in the bill's order, into c_aopozice.
bool LabourSection::build_positions() {
  DataSession& session = *context().data;
  if (session.is_open(c_aopozice::table.name)) session.close(c_aopozice::table.name);
  // Cleared before the source is looked up, so that a failed build does not leave the run pointing
  // at the cursor just closed.
  run.positions = nullptr;
  Table* source = open_alias(context(), run.tlArchiv ? _aopozic::table.name : aopozice::table.name);
  if (source == nullptr) return false;
  std::vector<Row> rows = billed_rows(s(), run, *source, a::CZAK, labour_share_of_slot);
  std::erase_if(rows, [](const Row& row) { return text::rtrim(row[a::bpol]) == invisible_code; });
  // Sorting by group is given up when the run reads rows of parent orders.
  const bool by_group = run.settings.z_sortskup == 1 && !reads_parent_rows(s(), run);
  if (run.sort_items) {
    // The sort is stable, so positions with equal keys keep the order in which they were
    // collected. With both settings the group comes first and the code within it; with grouping
    // alone the positions of a group stay as collected.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
      if (by_group && x[a::skupina] != y[a::skupina]) return x[a::skupina] < y[a::skupina];
      return x[a::bpol] < y[a::bpol];
    });
  } else if (by_group) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& x, const Row& y) { return x[a::skupina] < y[a::skupina]; });
  }
  Table& cursor = session.create_cursor(c_aopozice::table.name, c_aopozice::table);
  // Keeps the row as the cursor returned it, not the source row, which has been moved away.
  for (Row& row : rows) cursor_rows.push_back(cursor.append(std::move(row)));
  run.positions = &cursor;
  return true;
}

void LabourSection::surcharge_position(const Row& position) {
  const Int type = position[a::typdph];
  // The line is written only for a surcharge entered by hand; an automatic one gets its line after
  // all positions. No line is written when positions are being merged or the setting is 2 or more.
  if (!s().order.work.lDjmAutomaticky && run.settings.z_djmvypis < 2 && !run.merge_runs(s().order.header.zak_ext) &&
      run.bill != nullptr)
    write_manual_surcharge(order, run, position, urci_sazbu_dph(s(), static_cast<int>(type)), position[a::bscnc]);
  // Taken over even when no line is written, because after_positions and the automatic line go by
  // it. With several surcharge positions the last one decides.
  s().order.header.zak_typdph_djm = static_cast<int>(type);
}

Text popup_line_a(const Context& context, const JobOrderState& s, const Row& position, const PositionValues& v) {
  const Text code = text::padded(position[a::bpol], 10);
  Text line = "  ";
  // Both forms are 12 characters wide for a code of up to 10, so the mark does not shift the
  // columns after it. The flag on the next line likewise fills 14 either way.
  line += !position[a::bdef] && platform_set(context) ? "V" + code + " " : code + "  ";
  line += (position[a::flags] & 1) != 0 ? "(Qx)" + text::repeat(" ", 10) : text::repeat(" ", 14);
  line += "  " + number_text(position[a::bvyx], 7, 3) + " ";
  const Decimal norm = position[a::bnh];
  const int places = decimals_of(norm);
  // Between one and three decimals: 2 is shown with one, 1.25 with two and 1.125 with three.
  line += number_text(norm, 8, places <= 1 ? 1 : places == 2 ? 2 : 3);
  line += " " + text::padded(position[a::bmj], 3) + " ";
  // The order decides whether a rate is shown: unless zak_danova is 1 the column shows 0, whatever
  // the position's own VAT type.
  const Decimal rate =
      s.order.header.zak_danova == 1 ? urci_sazbu_dph(s, static_cast<int>(position[a::typdph])) : Decimal();
  line += number_text(rate, 5, 2) + "% ";
  line += v.discount.is_zero() ? text::repeat(" ", 7) : number_text(v.discount, 6, 2) + "%";
  line += " " + number_text(v.final_price * v.share, 10, 2) + context.goTC.ccurrency_symbol;
  line += mechanic_mark(position[a::bcmech1], " ", true);
  for (const auto* mechanic : {&a::bcmech2, &a::bcmech3})
    if (position[*mechanic] > 0) line += mechanic_mark(position[*mechanic], ",", false);
  return line;
}

void LabourSection::popup_rows(const Row& position, const PositionValues& v, const PositionAmounts&) {
  style = style == row_style::even_item ? row_style::odd_item : row_style::even_item;
  // Comes after the style has turned, so a hidden position still counts in the alternation of the
  // rows.
  if (run.popup == nullptr || (!s().bill.lZobrazitPrevedene && v.share.is_zero())) return;
  const Decimal quantity = position[a::bvyx];
  const Decimal mechanics = position[a::bskut1] + position[a::bskut2] + position[a::bskut3];
  Foreground foreground = Foreground::normal;
  // A filled id1 takes precedence over the second colour, which marks a position without a
  // quantity or one whose total time differs from the sum of its three mechanics.
  if (position[a::id1] > 0)
    foreground = Foreground::second_alternative;
  else if (quantity.is_zero() || position[a::bskut] != mechanics)
    foreground = Foreground::alternative;
  auto line = [&](const Text& prompt) {
    popup(PopupLine{text::left(prompt, 120), style, position[a::id], -1, v.parent ? "R" : "", foreground});
  };
  line(popup_line_a(context(), s(), position, v));
  const Text group = group_text(context(), position[a::skupina]);
  line(text::repeat(" ", 10) + text::padded(position[a::btext1], 60) +
       (group.empty() ? "" : text::padded_left(group, 24)));
  if (!text::trim(position[a::btext2]).empty()) line(text::repeat(" ", 10) + position[a::btext2]);
  if (!text::trim(position[a::btext3]).empty()) line(text::repeat(" ", 10) + position[a::btext3]);
  if (run.tiAkce != bill_action::closing && v.share.abs() < 1)
    line(popup_share_text(context(), position, v.parent, run, v.share, true));
}

// A history run fills only its own pair of sums and leaves the order's totals, job values and
// printed amounts untouched. Otherwise the amounts go into the position's VAT class, and the
// derived sums wait for sums().
void LabourSection::totals(const Row& position, const PositionValues& v, const PositionAmounts& amounts) {
  if (run.history()) {
    HistoryTotals& h = s().bill.hprac;
    h.predslevou += v.base_price * v.share;
    h.sleva = (h.sleva + v.base_price * v.share * v.discount / 100).money();
    return;
  }
  BillTotals& totals = s().order.totals;
  TotalsFamily& prac = totals.prac;
  const Int kind = position[a::bkods];
  if (kind == work_kind::own_subcontract || kind == work_kind::outside_subcontract)
    totals.prac_nakup += position[a::bmcn];
  const Int type = position[a::typdph];
  const VatClass k = bill_vat_class(s(), type);
  prac.zakl_of(k) += amounts.base;
  // Rounded after every addition, not once at the end, so the running total is already rounded
  // when the next position is added.
  prac.sleva_of(k) = money(prac.sleva_of(k) + amounts.discount);
  prac.posleve_of(k) += amounts.billed;
  // With VAT counted by item each position's VAT is rounded by itself before it is added: 1620
  // billed at 20 % adds 324.
  if (s().host.lDph_polozkove && k != VatClass::none)
    prac.dan_of(k) += (amounts.billed * class_rate(s(), k) / 100).money();
  if (k == VatClass::none && type == 4) s().order.work.lNedanovaPolozka = true;
  run.printed_labour += amounts.printed;
  const bool in_mj = text::starts_with(text::upper(text::rtrim(position[a::bmj])), "MJ");
  // Positions whose unit begins with MJ, in either case, are also summed apart, so that the
  // subtotal can show them on their own. Their amount comes from the base and not from hours: 1000
  // less 10 % gives 900.
  const Decimal mj_amount = in_mj ? amounts.base * (1 - v.discount / 100) : Decimal();
  if (in_mj) {
    totals.prac_mj += mj_amount;
    totals.prac_sleva_mj = money(totals.prac_sleva_mj + amounts.discount);
  }
  if (s().switches.iJobs > 0) {
    // The job gets the same figures as the order's totals above, so a change to one set has to be
    // made in the other.
    const Int job = position[a::ajobs_id];
    joby_zapocitej_hodnotu(s(), job, &JobValues::prac_posleve, amounts.billed);
    joby_zapocitej_hodnotu(s(), job, &JobValues::yCelkemPoziceTisk, amounts.printed);
    joby_zapocitej_hodnotu(s(), job, &JobValues::prac_sleva, amounts.discount);
    joby_zapocitej_hodnotu(s(), job, &JobValues::prac_sleva_mj, in_mj ? amounts.discount : Decimal());
    joby_zapocitej_hodnotu(s(), job, &JobValues::prac_mj, mj_amount);
  }
}

void LabourSection::bill_rows(const Row& position, const PositionValues& v, const PositionAmounts& amounts) {
  if (run.bill == nullptr) return;
  // The two settings work in opposite senses: a zero share is shown only when its setting is not
  // 0, while a zero price is shown unless its setting is above 0.
  if (v.share.is_zero() && run.settings.z_tnulkul == 0) return;
  if (v.final_price.is_zero() && run.settings.z_tnulkonc > 0) return;
  const bool merge = run.merge_runs(s().order.header.zak_ext);
  if (!text::trim(position[a::paket]).empty() && run.settings.flag(bill_flag::package_section)) {
    // Counted whether or not positions are merged, since subtotal() takes this sum off the labour
    // amount. Without merging the position then goes to the package table instead of the bill.
    run.package_labour += amounts.billed;
    if (s().switches.iJobs > 0)
      joby_zapocitej_hodnotu(s(), position[a::ajobs_id], &JobValues::yCenaPaketPozice, amounts.billed);
    if (!merge) {
      write_package_position(order, run, position, v);
      return;
    }
  }
  // When merging, nothing is written position by position; sloucit_pozice runs once all of them
  // have been seen.
  if (merge) return;
  write_labour_headings(context(), run);
  // A position with id1 filled has no line of its own, though its amounts are in the totals by
  // now.
  if (position[a::id1] == 0) write_position_line(order, run, position, v, false);
}

void LabourSection::position(const Row& position) {
  // A surcharge position leaves before the count, the dates and the totals, so it does not enter
  // the labour sums.
  if (is_surcharge(position)) {
    surcharge_position(position);
    return;
  }
  const PositionValues v = position_values(position, run);
  ++s().bill.iPocetPozici;
  // Ends as the latest of all the dates of the positions taken, since it is only ever raised.
  for (const auto* day : {&a::bdatum1, &a::bdatum2, &a::bdatum3})
    s().bill.dMinDatumUzavreni = std::max(s().bill.dMinDatumUzavreni, position[*day]);
  // The history run totals only before discount; its amounts stay 0.
  const PositionAmounts amounts = run.history() ? PositionAmounts{} : price_position(position, v);
  popup_rows(position, v, amounts);
  totals(position, v, amounts);
  // Works from the position and its values, not from the bill, so a position that the settings
  // keep off the bill still reaches the documents and the totals.
  position_document_rows(order, run, position, v);
  bill_rows(position, v, amounts);
}

void LabourSection::automatic_surcharge_line() {
  if (!s().order.work.lDjmAutomaticky || run.bill == nullptr || run.settings.z_djmvypis == 2) return;
  write_labour_headings(context(), run);
  const Decimal rate = urci_sazbu_dph(s(), s().order.header.zak_typdph_djm);
  const Decimal surcharge = s().order.header.zak_djm;
  Table& t = *run.bill;
  // The amount is passed as the header holds it, without multiplying by the run's sign as the
  // manual line does. The id -1 stands where other lines have their position's id, as this line
  // has no position behind it.
  write_surcharge_line(t, {surcharge_code, rate, surcharge, Text("x"), run.settings.z_djmmech, Int{-1}});
  const Text note = host_text(context(), "QOR296");
  if (!note.empty()) {
    Row text_row = add_bill_row(t, bill_section::labour, bill_row::text);
    t.set(text_row, b::ctext, note);
  }
}

void LabourSection::sums() {
  if (run.history()) {
    HistoryTotals& h = s().bill.hprac;
    h.posleve = h.predslevou - h.sleva;
    return;
  }
  TotalsFamily& prac = s().order.totals.prac;
  // Rebuilt from zero out of the four classes, so calling this again does not double the sums;
  // finish_section_vat then gets the family with them in place.
  prac.predslevou = prac.sleva_sum = prac.posleve_sum = Decimal();
  for (std::size_t c = 0; c < 4; ++c) {
    prac.predslevou += prac.zakl[c];
    prac.sleva_sum += prac.sleva[c];
    prac.posleve_sum += prac.posleve[c];
  }
  finish_section_vat(context(), s(), prac);
}

void LabourSection::after_positions() {
  // Merging comes first so that the merged lines stand above the automatic surcharge line.
  if (run.merge_runs(s().order.header.zak_ext)) sloucit_pozice(order, run);
  OrderHeader& h = s().order.header;
  // Settles the surcharge's VAT type before the automatic line reads its rate. A type still
  // missing becomes 1, but the order has the last word: an untaxed one forces 4 and an export 3,
  // even over the type taken from a surcharge position.
  if (h.zak_typdph_djm == 0) h.zak_typdph_djm = 1;
  if (h.zak_danova == 0)
    h.zak_typdph_djm = 4;
  else if (s().prepared.zak_vyvoz > 0)
    h.zak_typdph_djm = 3;
  automatic_surcharge_line();
  sums();
  const Decimal total = run.history() ? s().bill.hprac.posleve : s().order.totals.prac.posleve_sum;
  popup(PopupLine{"", row_style::subtotal});
  popup(PopupLine{host_text(context(), "QOR83") + number_text(total, 10, 2) + " " + context().goTC.ccurrency_symbol,
                  row_style::subtotal});
}

void LabourSection::subtotal() {
  // lnPozice is 3 only when the headings were written, so a section without lines gets no
  // subtotal. A run without a popup gets none either.
  if (run.popup == nullptr || run.bill == nullptr || run.lnPozice != 3) return;
  const BillTotals& totals = s().order.totals;
  const BillSettings& cfg = run.settings;
  // Counts only a surcharge entered by hand; an automatic one, or one whose setting is 2, is left
  // out of the subtotal.
  const Decimal surcharge =
      cfg.z_djmvypis == 2 || s().order.work.lDjmAutomaticky ? Decimal() : s().order.header.zak_djm;
  Table& t = *run.bill;
  auto amount_row = [&](Int nadpis, const Decimal& amount) {
    Row row = add_bill_row(t, bill_section::labour, nadpis);
    t.set(row, b::ccena, amount);
  };
  add_bill_row(t, bill_section::labour, bill_row::rule);
  const Decimal discount = totals.prac.sleva_sum;
  if (cfg.z_tisklakm == 1) {
    // Example: 5000 printed, no surcharge, 1000 in MJ units and 500 in packages give a subtotal of
    // 3500 with the 1000 in a row of its own; in the other branch the subtotal is 4500 and the
    // units stay inside. The discount is split the same way.
    amount_row(bill_row::subtotal, run.printed_labour + surcharge - totals.prac_mj - run.package_labour);
    if (cfg.z_tiskslkc == 1 && !(discount - totals.prac_sleva_mj).is_zero())
      amount_row(bill_row::discount_total, discount - totals.prac_sleva_mj);
    if (!totals.prac_mj.is_zero() || !totals.prac_sleva_mj.is_zero()) amount_row(bill_row::units_total, totals.prac_mj);
    if (cfg.z_tiskslkc == 1 && !totals.prac_sleva_mj.is_zero())
      amount_row(bill_row::units_discount, totals.prac_sleva_mj);
  } else {
    amount_row(bill_row::subtotal, run.printed_labour + surcharge - run.package_labour);
    if (cfg.z_tiskslkc == 1 && !discount.is_zero()) amount_row(bill_row::discount_total, discount);
    // The surcharge is booked under job 0 and not under any position's job.
    if (s().switches.iJobs > 0) joby_zapocitej_hodnotu(s(), 0, &JobValues::yCelkemPoziceTisk, surcharge);
  }
  // Back to the starting value, so that the next labour lines written in this run get their
  // headings again.
  run.lnPozice = 1;
}

}  // namespace

// Clears the history sums, the position count and the printed total, but not the class totals in
// prac, to which the positions only add; those must be zero on entry or the amounts count twice.
void labour_section(JobOrder& order, BillRun& run) {
  LabourSection section{order, run};
  order.s.bill.hprac = {};
  order.s.bill.iPocetPozici = 0;
  run.printed_labour = Decimal();
  section.popup(PopupLine{host_text(order.context, "QOR69"), row_style::heading});
  if (open_alias(order.context, aopozice::table.name) == nullptr) {
    section.popup(PopupLine{"", row_style::subtotal});
    section.popup(PopupLine{host_text(order.context, "QOR70"), row_style::error});
  } else if (!section.build_positions()) {
    section.popup(PopupLine{host_text(order.context, "QOR84"), row_style::no_items});
  } else {
    section.popup(PopupLine{host_text(order.context, "QOR71"), row_style::captions});
    for (const Row& position : section.cursor_rows) section.position(position);
    // Runs for an empty list of positions too, so an automatic surcharge still gets its line, with
    // headings, on an order without labour.
    section.after_positions();
    section.subtotal();
  }
  if (run.popup != nullptr && run.bill != nullptr) section.popup(PopupLine{popup_rule(), row_style::rule});
}

}  // namespace dilna
