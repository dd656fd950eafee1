#include "job_order/bill/bill_tables.h"

#include <utility>
#include <vector>

#include "job_order/state/forms.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

const std::array<RowStyle, 12>& nastavpismo() {
  // The section heading's font is the host's "Ariel", kept as the host knows it.
  static const std::array<RowStyle, 12> styles = {
      RowStyle{},
      RowStyle{"Ariel", 12, true, rgb(255, 255, 255), rgb(0, 0, 0), false},
      RowStyle{"Courier New", 10, false, rgb(255, 255, 255), rgb(0, 128, 64), false},
      RowStyle{"Courier New", 10, true, rgb(255, 255, 255), rgb(0, 0, 0), false},
      RowStyle{"Ariel", 10, false, rgb(255, 255, 255), rgb(0, 0, 0), false},
      RowStyle{"Courier New", 10, false, rgb(210, 210, 210), rgb(0, 0, 0), false, rgb(210, 210, 210), rgb(255, 0, 0),
               rgb(128, 128, 128)},
      RowStyle{"Courier New", 10, false, rgb(255, 255, 255), rgb(0, 0, 0), false, rgb(255, 255, 255), rgb(255, 0, 0),
               rgb(128, 128, 128)},
      RowStyle{"Ariel", 10, true, rgb(255, 255, 255), rgb(255, 0, 0), false},
      RowStyle{"Ariel", 10, true, rgb(255, 255, 255), rgb(125, 125, 125), false},
      RowStyle{"Courier New", 10, false, rgb(255, 255, 255), rgb(0, 0, 0), true},
      RowStyle{},
      RowStyle{"Courier New", 10, true, rgb(255, 255, 255), rgb(0, 0, 0), false},
  };
  return styles;
}

Text popup_rule() { return text::repeat("—", 93); }

namespace {

// The run's first line of a section and style, whose font, colours and marks every later line
// of that section and style shares; none before that line is written.
const BillRun::PopupLineModel* popup_model(const BillRun& run, const PopupSection& section, int style) {
  for (const BillRun::PopupLineModel& model : run.popup_models)
    if (model.style == style && model.section == section.letter) return &model;
  return nullptr;
}

// The first line of a section and style: every column, in the columns' order.
void write_first_line(Table& t, Row& row, const PopupSection& section, const RowStyle& style, const PopupLine& line,
                      const PopupLineColumns& own) {
  namespace p = c_polozky;
  t.set(row, p::c_prompt, line.prompt);
  set_unless_blank(t, row, p::c_name, style.font);
  t.set(row, p::c_size, style.size);
  set_unless_blank(t, row, p::c_bold, style.bold);
  t.set(row, p::c_bcolor, style.back);
  t.set(row, p::c_fcolor, own.fore);
  set_unless_blank(t, row, p::c_italic, style.italic);
  set_unless_blank(t, row, p::c_id, own.id);
  t.set(row, p::c_typ, Text(section.letter));
  t.set(row, p::c_sklad, own.warehouse);
  set_unless_blank(t, row, p::c_neprist, false);
  t.set(row, p::c_radek, Int{line.style});
  set_unless_blank(t, row, p::c_ident, own.ident);
  t.set(row, p::c_order, Text(section.order));
}

// A later line, on a copy of the first: its text, and its own columns where they differ.
void write_later_line(Table& t, Row& row, const PopupLine& line, const PopupLineColumns& own,
                      const PopupLineColumns& first) {
  namespace p = c_polozky;
  t.set(row, p::c_prompt, line.prompt);
  if (own.fore != first.fore) t.set(row, p::c_fcolor, own.fore);
  if (own.id != first.id) t.set(row, p::c_id, own.id);
  if (own.warehouse != first.warehouse) t.set(row, p::c_sklad, own.warehouse);
  if (own.ident != first.ident) t.set(row, p::c_ident, own.ident);
}

}  // namespace

std::optional<Row> add_popup_line(BillRun& run, const PopupSection& section, PopupLine line) {
  if (run.popup == nullptr) return std::nullopt;
  const RowStyle& style = nastavpismo()[static_cast<std::size_t>(line.style)];
  Int fore = style.fore;
  if (line.foreground == Foreground::alternative) fore = style.alt_fore;
  if (line.foreground == Foreground::second_alternative) fore = style.alt_fore2;
  if (line.fore_colour) fore = *line.fore_colour;
  Table& t = *run.popup;
  PopupLineColumns own{fore, line.id, line.warehouse, line.ident};
  // A later line of a section and style starts as a copy of its first, which holds what the
  // style and section give.
  if (const BillRun::PopupLineModel* model = popup_model(run, section, line.style)) {
    Row row = t.append(model->row);
    write_later_line(t, row, line, own, model->own);
    return row;
  }
  Row row = t.append();
  write_first_line(t, row, section, style, line, own);
  run.popup_models.push_back({section.letter, line.style, row, std::move(own)});
  return row;
}

Row add_bill_row(Table& table, Int kod, Int nadpis) {
  Row row = table.append();
  table.set(row, rekapitu::kod, kod);
  table.set(row, rekapitu::nadpis, nadpis);
  return row;
}

namespace {

constexpr const TableDef* work_tables[] = {&rekapisk::table, &rekapiza::table, &rekapire::table,
                                           &rekapipo::table, &rekapipa::table, &rekapismlc::table};

}  // namespace

void otevri_c_polozky_rekapitu(DataSession& session) {
  if (!session.is_open(c_polozky::table.name)) {
    session.create_cursor(c_polozky::table.name, c_polozky::table);
    session.create_cursor(c_historie::table.name, c_historie::table);
  }
  if (!session.is_open(rekapitu::table.name)) session.create_cursor(rekapitu::table.name, rekapitu::table);
  // The work tables are private to the data session, so each station and each form has its own.
  for (const TableDef* work : work_tables)
    if (!session.is_open(work->name)) session.create_cursor(work->name, *work);
}

void empty_table(Table& table) { table.zap(); }

namespace {

void remember_popup_line(const Table& popup, ActiveForm* active) {
  if (active == nullptr || popup.eof()) return;
  const Int id = popup.current()[c_polozky::c_id];
  const Value remembered = active->c_polozky_id();
  const Int* number = remembered.get_if<Int>();
  if (id != 0 && number != nullptr && *number == 0) active->set_c_polozky_id(id);
}

}  // namespace

void osetri_tabulky_rekapitu(DataSession& session, ActiveForm* active) {
  if (const Table* popup = session.find(c_polozky::table.name)) remember_popup_line(*popup, active);
  // c_historie keeps its rows: the history view adds to it.
  for (const TableDef* emptied :
       {&c_polozky::table, &c_textzak::table, &rekapitu::table, &rekapisk::table, &rekapiza::table, &rekapire::table,
        &rekapipo::table, &rekapipa::table, &rekapismlc::table})
    if (Table* table = session.find(emptied->name)) empty_table(*table);
  if (session.is_open(rekapisi::table.name)) session.close(rekapisi::table.name);
}

}  // namespace dilna
