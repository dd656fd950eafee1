#include "job_order/bill/texts.h"

#include "application/record_ids.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/table.h"

namespace dilna {

namespace t = aotext;
namespace b = rekapitu;

namespace {

constexpr Int order_text = 0;
constexpr Int repair_description = 1;

Table* text_table(const JobOrder& order, const BillRun& run) {
  return open_alias(order.context, run.tlArchiv ? "_aotext" : "aotext");
}

// A text row without an id gets one for good; a buffered table stores it at once.
void give_id(JobOrder& order, Table& texts, Row& row) {
  if (row[t::id] != 0) return;
  texts.set(row, t::id, ZZID(order.context));
  if (texts.buffering() != Buffering::none) texts.commit(CommitMode::force);
}

void toggle(int& style) { style = style == row_style::odd_item ? row_style::even_item : row_style::odd_item; }

// A text of `prefix` and `value` cut into lines of `width` characters.
void wrapped(std::vector<Text>& lines, const Text& prefix, const Text& value, std::size_t width) {
  Text rest = prefix + value;
  while (!rest.empty()) {
    lines.push_back(text::left(rest, width));
    rest = text::mid(rest, width);
  }
}

}  // namespace

std::vector<Text> eet_lines(const EetCodes& codes, std::size_t width) {
  std::vector<Text> lines;
  if (!codes.cEET_kod_1.empty()) wrapped(lines, "BKP:  ", codes.cEET_kod_1, width);
  if (!codes.cEET_kod_2.empty())
    wrapped(lines, text::length(codes.cEET_kod_2) > 200 ? "PKP:  " : "FIK:  ", codes.cEET_kod_2, width);
  if (!codes.cEET_dic.empty()) lines.push_back(text::left(codes.cEET_dic, width));
  Text sale;
  for (const auto& [caption, value] :
       {std::pair{"Režim:  ", &codes.cEET_rezim}, std::pair{"Provozovna:  ", &codes.cEET_provoz},
        std::pair{"Pokladna:  ", &codes.cEET_pokladna}})
    if (!value->empty()) sale += (sale.empty() ? "" : ",  ") + Text(caption) + *value;
  if (!sale.empty()) lines.push_back(text::left(sale, width));
  return lines;
}

void rekapitu_text_zakazky(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  const Context& context = order.context;
  auto popup = [&](PopupLine line) { return add_popup_line(run, popup_section::text, std::move(line)); };
  popup(PopupLine{host_text(context, "QOR65"), row_style::heading});
  Table* texts = text_table(order, run);
  std::vector<Row> rows;
  if (texts != nullptr)
    for (const Row& row : texts->find(t::CZAK, run.tcCzak))
      if (row[t::typ_textu] == order_text) rows.push_back(row);
  s.order.work.iPocetZakText = static_cast<int>(rows.size());
  Table& bill = *run.bill;
  if (rows.empty()) {
    popup(PopupLine{host_text(context, "QOR68"), row_style::no_items});
  } else {
    int style = row_style::odd_item;
    const Text& first_line = s.order.work.cTextNaPrvnimRadku;
    if (!text::trim(first_line).empty()) {
      // The documents get no row for it: a row in the invoice alone would end the other two.
      Row row = add_bill_row(bill, 1, 0);
      bill.set(row, b::ctext, first_line);
      add_bill_row(bill, 1, 0);
    }
    Row title = add_bill_row(bill, 1, 1);
    bill.set(title, b::ctext, host_text(context, "QOR67"));
    Table* copies = open_alias(context, "c_textzak");
    for (Row& row : rows) {
      give_id(order, *texts, row);
      const Text line = row[t::t_poloz];
      const std::optional<Row> shown = popup(PopupLine{" " + line, style, row[t::id]});
      if (copies != nullptr && shown) {
        // The host's copy has every column of the popup line, its text without the leading blank.
        Row copy = copies->append();
        copies->copy_fields(copy, *shown);
        copies->set(copy, c_polozky::c_prompt, text::ltrim(line));
      }
      toggle(style);
      Row text_row = add_bill_row(bill, 1, 0);
      bill.set(text_row, b::ctext, line);
      bill.set(text_row, b::stext1, text::padded_left(std::to_string(row[t::p_id]), 30));
      bill.set(text_row, b::id, row[t::id]);
      bill.set(text_row, b::ajobs_id, row[t::ajobs_id]);
      ++s.bill.iPocetRadkuText;
    }
  }
  add_bill_row(bill, 1, 0);
  popup(PopupLine{popup_rule(), row_style::rule});
}

void repair_description_section(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  const Context& context = order.context;
  auto popup = [&](PopupLine line) { add_popup_line(run, popup_section::repair, std::move(line)); };
  s.bill.iPocetRadkuPopis = 0;
  if (run.popup == nullptr || run.bill == nullptr) return;
  Table& bill = *run.bill;
  popup(PopupLine{host_text(context, "QOR116"), row_style::heading});
  Table* texts = text_table(order, run);
  std::vector<Row> rows;
  if (texts != nullptr)
    for (const Row& row : texts->find(t::CZAK, run.tcCzak)) rows.push_back(row);
  if (rows.empty()) popup(PopupLine{host_text(context, "QOR118"), row_style::no_items});
  int style = row_style::odd_item;
  for (Row& row : rows) {
    // Every text of the order turns the style, so that the list alternates as the table does.
    toggle(style);
    if (row[t::typ_textu] != repair_description) continue;
    give_id(order, *texts, row);
    popup(PopupLine{" " + row[t::t_poloz], style, row[t::id]});
    if (s.bill.iPocetRadkuPopis == 0) add_bill_row(bill, 7, 1);
    Row line = add_bill_row(bill, 7, 0);
    bill.set(line, b::ctext, row[t::t_poloz]);
    bill.set(line, b::id, row[t::id]);
    bill.set(line, b::ajobs_id, row[t::ajobs_id]);
    ++s.bill.iPocetRadkuPopis;
  }
  popup(PopupLine{popup_rule(), row_style::rule});

  EetCodes& codes = s.eet;
  if (!codes.cEET_kod_1.empty() || !codes.cEET_kod_2.empty()) {
    add_bill_row(bill, 7, 1);
    for (const Text& text_line : eet_lines(codes, static_cast<std::size_t>(b::ctext.width))) {
      Row line = add_bill_row(bill, 7, 0);
      bill.set(line, b::ctext, text_line);
      bill.set(line, b::id, Int{-1});
    }
  }
  const bool asked = codes.lEET_dotaz_na_kody;
  codes = EetCodes{};
  codes.lEET_dotaz_na_kody = asked;
}

}  // namespace dilna
