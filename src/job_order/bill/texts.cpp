#include "job_order/bill/texts.h"

#include "application/app_serw.h"
#include "application/record_ids.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {

namespace t = aotext;
namespace b = rekapitu;

namespace {

constexpr Int order_text = 0;
constexpr Int repair_description = 1;

Table* text_table(const JobOrder& order, const BillRun& run) {
  return open_alias(order.context, run.tlArchiv ? _aotext::table.name : aotext::table.name);
}

// The section's text rows without an id get one for good, all stored at once.
void give_ids(JobOrder& order, Table& texts, const std::vector<Row*>& rows) {
  give_record_ids(order.context, texts, rows, t::id);
}

// The same for the order texts, whose ids are no condition of the bill: a failure to store them
// is ignored, and the rows keep the ids they have (0 where none was stored).
void give_ids_if_possible(JobOrder& order, Table& texts, const std::vector<Row*>& rows) {
  try {
    give_ids(order, texts, rows);
  } catch (const Error&) {
    // Ignored: the bill shows the texts with the ids they kept.
  }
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

namespace {

// The order's brand-005 text row: the first row of the order of the current aozak row. Only a
// brand-005 installation whose settings ask for it (p_zaktext 0) reads the cursor.
std::optional<Row> brand_text_row(const JobOrder& order) {
  const Context& context = order.context;
  if (!order.s.switches.lZnacka5) return std::nullopt;
  const auto* full_app = dynamic_cast<const app_serw*>(context.goApp);
  const Record* settings = full_app ? full_app->brands.find("goSet005") : nullptr;
  if (settings == nullptr) return std::nullopt;
  const Value wanted = settings->value(nast_znacky::p_zaktext.name);
  if (!(wanted.is<Int>() && wanted.get<Int>() == 0)) return std::nullopt;
  Table* brand_texts = open_alias(context, ZakText005::table.name);
  Table* aozak = open_alias(context, aozak::table.name);
  if (brand_texts == nullptr || aozak == nullptr || aozak->eof()) return std::nullopt;
  return brand_texts->first(ZakText005::CZAK, aozak->current()[aozak::czak]);
}

bool has_brand_text(const Row& row) {
  for (const auto& field : ZakText005::texts)
    if (!text::trim(row[field]).empty()) return true;
  return false;
}

// Where the order-text lines go: the popup with its style, the host's copy and the bill.
struct TextLines {
  JobOrder& order;
  BillRun& run;
  Table* copies;
  int& style;  // the section's current style, toggled by every popup line

  std::optional<Row> show(const Text& line, Int id) {
    const std::optional<Row> shown = add_popup_line(run, popup_section::text, PopupLine{" " + line, style, id});
    if (copies != nullptr && shown) {
      // The host's copy has every column of the popup line, its text without the leading blank.
      Row copy = copies->append();
      copies->copy_fields(copy, *shown);
      copies->set(copy, c_polozky::c_prompt, text::ltrim(line));
    }
    toggle(style);
    return shown;
  }
  Row bill_line(const Text& line, const Text& stext1, Int id, Int job) {
    Table& bill = *run.bill;
    Row row = add_bill_row(bill, bill_section::order_text, bill_row::line);
    bill.set(row, b::ctext, line);
    bill.set(row, b::stext1, stext1);
    bill.set(row, b::id, id);
    bill.set(row, b::ajobs_id, job);
    ++order.s.bill.iPocetRadkuText;
    return row;
  }
};

constexpr std::size_t brand_text_piece = 51;

}  // namespace

void _zaktext005(JobOrder& order, BillRun& run, const Text& value, int& style, Int job) {
  if (text::trim(value).empty()) return;
  TextLines lines{order, run, open_alias(order.context, c_textzak::table.name), style};
  for (const Text& piece : {text::left(value, brand_text_piece), text::mid(value, brand_text_piece)}) {
    if (text::trim(piece).empty()) continue;
    lines.show(piece, 0);
    lines.bill_line(piece, blanks(30), 0, job);
  }
}

void rekapitu_text_zakazky(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  const Context& context = order.context;
  add_popup_line(run, popup_section::text, PopupLine{host_text(context, "QOR65"), row_style::heading});
  Table* texts = text_table(order, run);
  std::vector<Row> rows;
  if (texts != nullptr)
    for (const Row& row : texts->find(t::CZAK, run.tcCzak))
      if (row[t::typ_textu] == order_text) rows.push_back(row);
  s.order.work.iPocetZakText = static_cast<int>(rows.size());
  bool has_texts = !rows.empty();
  if (!has_texts)
    if (const std::optional<Row> brand = brand_text_row(order)) {
      s.order.work.lZakText005 = true;
      has_texts = has_brand_text(*brand);
    }
  Table& bill = *run.bill;
  if (!has_texts) {
    add_popup_line(run, popup_section::text, PopupLine{host_text(context, "QOR68"), row_style::no_items});
  } else {
    int style = row_style::odd_item;
    const Text& first_line = s.order.work.cTextNaPrvnimRadku;
    if (!text::trim(first_line).empty()) {
      // The documents get no row for it: a row in the invoice alone would end the other two.
      Row row = add_bill_row(bill, bill_section::order_text, bill_row::line);
      bill.set(row, b::ctext, first_line);
      add_bill_row(bill, bill_section::order_text, bill_row::line);
    }
    if (s.order.work.lZakText005) {
      // Brand texts found once stand for the order's texts until the object is cleared.
      if (const std::optional<Row> brand = brand_text_row(order)) {
        Row title = add_bill_row(bill, bill_section::order_text, bill_row::heading);
        bill.set(title, b::ctext, host_text(context, "QOR67"));
        for (const auto& field : ZakText005::texts) _zaktext005(order, run, (*brand)[field], style);
      }
    } else {
      Row title = add_bill_row(bill, bill_section::order_text, bill_row::heading);
      bill.set(title, b::ctext, host_text(context, "QOR67"));
      TextLines lines{order, run, open_alias(context, c_textzak::table.name), style};
      std::vector<Row*> all;
      all.reserve(rows.size());
      for (Row& row : rows) all.push_back(&row);
      give_ids_if_possible(order, *texts, all);
      for (Row& row : rows) {
        lines.show(row[t::t_poloz], row[t::id]);
        lines.bill_line(row[t::t_poloz], text::padded_left(std::to_string(row[t::p_id]), 30), row[t::id],
                        row[t::ajobs_id]);
      }
    }
  }
  add_bill_row(bill, bill_section::order_text, bill_row::line);
  add_popup_line(run, popup_section::text, PopupLine{popup_rule(), row_style::rule});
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
  std::vector<Row*> descriptions;
  for (Row& row : rows)
    if (row[t::typ_textu] == repair_description) descriptions.push_back(&row);
  if (texts != nullptr) give_ids(order, *texts, descriptions);
  int style = row_style::odd_item;
  for (Row& row : rows) {
    // Every text of the order turns the style, so that the list alternates as the table does.
    toggle(style);
    if (row[t::typ_textu] != repair_description) continue;
    popup(PopupLine{" " + row[t::t_poloz], style, row[t::id]});
    if (s.bill.iPocetRadkuPopis == 0) add_bill_row(bill, bill_section::repair_description, bill_row::heading);
    Row line = add_bill_row(bill, bill_section::repair_description, bill_row::line);
    bill.set(line, b::ctext, row[t::t_poloz]);
    bill.set(line, b::id, row[t::id]);
    bill.set(line, b::ajobs_id, row[t::ajobs_id]);
    ++s.bill.iPocetRadkuPopis;
  }
  popup(PopupLine{popup_rule(), row_style::rule});

  EetCodes& codes = s.eet;
  if (!codes.cEET_kod_1.empty() || !codes.cEET_kod_2.empty()) {
    add_bill_row(bill, bill_section::repair_description, bill_row::heading);
    for (const Text& text_line : eet_lines(codes, static_cast<std::size_t>(b::ctext.width))) {
      Row line = add_bill_row(bill, bill_section::repair_description, bill_row::line);
      bill.set(line, b::ctext, text_line);
      bill.set(line, b::id, Int{-1});
    }
  }
  const bool asked = codes.lEET_dotaz_na_kody;
  codes = EetCodes{};
  codes.lEET_dotaz_na_kody = asked;
}

}  // namespace dilna
