/*
 * Copies the payment state of the wanted issued invoices from the invoice headers into a new
 * cursor. `dej_stav` checks the input alias, lets `zacatek` set the session and open the headers,
 * then looks up each input id and filters by the selection. Each of its returns passes through
 * `konec`, which puts back the session state that the constructor and `zacatek` noted.
 */
#include "accounting/foundation/invoice_states.h"

#include "accounting/foundation/own_tables.h"
#include "accounting/foundation/table_session.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

constexpr FieldInfo state_fields[] = {invoice_state::id_dokl, invoice_state::cis_dokl,   invoice_state::neuhrazeno,
                                      invoice_state::dat_spl, invoice_state::dat_uhrady, invoice_state::sparovano};

// An amount counts as unpaid when it is not zero, so an overpaid invoice is taken too: 1000 less
// 1200 paid gives -200. The default branch serves `unpaid_due` and includes invoices due today.
bool selected(Int selection, const Decimal& unpaid, const Date& due, const Date& today) {
  switch (selection) {
    case invoice_state_selection::all:
      return true;
    case invoice_state_selection::unpaid:
      return !unpaid.is_zero();
    default:
      return !unpaid.is_zero() && due <= today;
  }
}

}  // namespace

const TableDef invoice_state_layout{"stav_faktur", state_fields};

// Noted once per object, not per call: later calls of `konec` restore the state found at
// construction. The current database is noted in `zacatek` instead.
stav_faktur::stav_faktur(Context& context) : context_(context) {
  DataSession& data = *context.data;
  selected_ = data.selected_alias();
  hide_deleted_ = data.hide_deleted();
  prefix_comparison_ = switches.prefix_comparison;
  whole_query_comparison_ = switches.whole_query_comparison;
}

bool stav_faktur::zacatek() {
  DataSession& data = *context_.data;
  SessionEnvironment{data, switches}.set_for_accounting();
  // Noted before the headers are opened, so that `konec` can return to it. The table stays open
  // when `tables` goes out of scope, since OwnTables closes nothing by itself.
  database_ = data.current_database();
  OwnTables tables(context_);
  try {
    tables.open(fi_hlav::table.name, Buffering::table_optimistic);
  } catch (const Error& error) {
    tables.record("stav_faktur", error);
    return false;
  }
  return true;
}

void stav_faktur::konec() {
  DataSession& data = *context_.data;
  if (data.is_open(fi_hlav::table.name)) data.close(fi_hlav::table.name);
  if (!selected_.empty() && data.is_open(selected_)) data.select(selected_);
  // Ends once the database is closed, and after two attempts in any case, so one that stays open
  // cannot hold the loop.
  for (int attempt = 0; attempt < 2 && data.is_database_open(accounting_database); ++attempt)
    data.close_database(accounting_database);
  // Still empty when a first call is refused before `zacatek` ran; nothing is reselected then.
  if (!database_.empty() && data.is_database_open(database_)) data.set_current_database(database_);
  data.set_hide_deleted(hide_deleted_);
  switches.prefix_comparison = prefix_comparison_;
  switches.whole_query_comparison = whole_query_comparison_;
}

bool stav_faktur::dej_stav(std::optional<Text> cAliasIn, const std::optional<Text>& cAliasOut,
                           std::optional<Int> lpo_splat) {
  DataSession& data = *context_.data;
  popischyby.clear();
  kodchyby = invoice_state_code::done;
  if (!cAliasIn || !data.is_open(*cAliasIn)) {
    popischyby = "Není otevřen vstupní soubor.";
    kodchyby = invoice_state_code::no_input;
    konec();
    return false;
  }
  if (!zacatek()) {
    popischyby = "Nepodařilo se otevření tabulek.";
    kodchyby = invoice_state_code::tables_not_opened;
    konec();
    return false;
  }
  // A missing value, a negative one or one above 2 becomes 0: 7 selects the unpaid invoices
  // already due.
  const Int selection = lpo_splat && *lpo_splat >= 0 && *lpo_splat <= 2 ? *lpo_splat : 0;
  const Date today = context_.clock.local_now().date();
  const Table& input = data.table(*cAliasIn);
  const Table& headers = data.table(fi_hlav::table.name);
  std::vector<Row> found;
  Table& out = data.create_cursor(cAliasOut.value_or(Text(invoice_state_layout.name)), invoice_state_layout);
  for (const Row& wanted : input.all()) {
    const Value id = wanted.value(invoice_state::id_dokl.name);
    const Int* invoice_id = id.get_if<Int>();
    // A row whose id is not an Int gives no output row. An id listed twice is reported twice.
    if (invoice_id == nullptr) continue;
    for (const Row& h : headers.find(fi_hlav::XID_FAK, *invoice_id)) {
      if (!text::equal_trimmed(h[fi_hlav::subsystem], ledger_subsystem::issued_invoices)) continue;
      const Decimal unpaid = h[fi_hlav::cast_sum] - h[fi_hlav::uhrazeno];
      if (!selected(selection, unpaid, h[fi_hlav::dat_splat], today)) continue;
      Row r = out.append();
      out.set(r, invoice_state::id_dokl, *invoice_id);
      out.set(r, invoice_state::cis_dokl, h[fi_hlav::cis_fak]);
      out.set(r, invoice_state::neuhrazeno, unpaid);
      out.set(r, invoice_state::dat_spl, h[fi_hlav::dat_splat]);
      out.set(r, invoice_state::dat_uhrady, h[fi_hlav::dat_uhrady]);
      out.set(r, invoice_state::sparovano, h[fi_hlav::sparovano]);
    }
  }
  out.go_top();
  konec();
  kodchyby = invoice_state_code::done;
  return true;
}

}  // namespace dilna
