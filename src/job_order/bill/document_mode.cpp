// The closing bill's document mode: which rows the run writes where, and the checks before the
// first of them.
#include "job_order/bill/document_mode.h"

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "base/error.h"
#include "job_order/bill/bill_common.h"
#include "job_order/lines/document_rows.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "tables/table.h"

namespace dilna {

namespace {

// Dereferences run.documents, so callers test the document mode, directly or through
// rows_from_sections, before they come here.
LineRun line_run(JobOrder& order, BillRun& run) { return LineRun{order, run, *run.documents}; }

}  // namespace

std::optional<RunDocuments> documents_of(const BillArguments& arguments) {
  if (arguments.toVyfa == nullptr || arguments.toPOK == nullptr || arguments.toInt == nullptr) return std::nullopt;
  return RunDocuments{arguments.toVyfa->state, arguments.toPOK->state, arguments.toInt->state};
}

// The run keeps the address of `documents`, which must therefore outlive it. The invoice argument
// is used without a test, so call this only after documents_of has returned a value.
void enter_document_mode(BillRun& run, RunDocuments& documents, const BillArguments& arguments) {
  run.documents = &documents;
  run.document_mode = true;
  run.plRozpisMech = arguments.toVyfa->rozpis_mech();
}

void check_document_sources(const JobOrder& order, const BillRun& run, bool preloaded) {
  if (!run.document_mode) return;
  const Text number = text::rtrim(run.tcCzak);
  // Without the preloaded rows the sections would read stale local copies into the documents.
  if (!preloaded)
    fail(line_error::no_documents,
         "The rows of the order " + number + " could not be read from the SQL server; its documents are not filled.");
  // An archive run reads its own pair of tables, so only the pair this run will read is checked.
  for (const std::string_view alias : {run.tlArchiv ? _aopozic::table.name : aopozice::table.name,
                                       run.tlArchiv ? _skarty::table.name : skarty::table.name})
    if (open_alias(order.context, alias) == nullptr)
      fail(line_error::no_documents, "The table " + std::string(alias) + " is not open; the documents of the order " +
                                         number + " would miss its rows.");
  require_exchange_rate(order.s);
}

bool rows_from_sections(const BillRun& run) {
  return run.document_mode && !run.settings.flag(bill_flag::post_from_bill);
}

Int labour_item_kind(const Context& context, const BillSettings& settings, Int work_kind, Int group) {
  // Below 3 the kind of subcontracting wins over the operation group. From 3 on the group's code
  // is asked for first, and a subcontract whose group has none ends as plain labour.
  if (settings.z_skupkoop < 3) {
    if (work_kind == work_kind::own_subcontract) return item_kind::own_subcontracting;
    if (work_kind == work_kind::outside_subcontract) return item_kind::outside_subcontracting;
  }
  return group_operation(context, group, true).value_or(static_cast<int>(item_kind::labour));
}

Int material_item_kind(const Context& context, Int warehouse, Int group) {
  // The warehouse matters only when the group has no code of its own; a coded group gives its code
  // for free issue too.
  const Int plain = warehouse == free_issue_warehouse ? item_kind::free_issue_material : item_kind::stock_material;
  return group_operation(context, group, false).value_or(static_cast<int>(plain));
}

void position_document_rows(JobOrder& order, BillRun& run, const Row& position, const PositionValues& v) {
  // The share already carries the run's sign, so a negative share passes here and only a zero one
  // writes nothing.
  if (!rows_from_sections(run) || v.share.is_zero()) return;
  namespace a = aopozice;
  const Int kind = labour_item_kind(order.context, run.settings, position[a::bkods], position[a::skupina]);
  // Set before the rows are written and left in place afterwards, so the bill state names the kind
  // of the last row.
  order.s.bill.iCisloOperace = static_cast<int>(kind);
  const Decimal reported = position[a::bvyx];
  // A position without a reported quantity goes in as one unit. The run's sign is handed over
  // separately although the share contains it, so a change to either must consider both.
  const PositionPrices prices{.lnSleva = v.discount,
                              .lnBkcnplat = v.final_price,
                              .lnBvyx = reported.is_zero() ? Decimal(1) : reported,
                              .lnHods = v.rate,
                              .lnKulance = v.share,
                              .liKladneZaporne = run.sign,
                              .liCisloOperace = kind};
  LineRun lines = line_run(order, run);
  rekapitu_zapis_pozici_do_uct_obj(lines, position, prices);
}

void movement_document_rows(JobOrder& order, BillRun& run, const Row& movement, const MovementValues& v,
                            const MovementSources& sources) {
  // Stricter than for labour: a movement with a negative share writes nothing, nor does one with
  // no quantity.
  if (!rows_from_sections(run) || !(v.share > Decimal()) || v.quantity.is_zero()) return;
  // Free issue writes its own kind; the material kind of the group still names the last row.
  const Int kind = group_operation(order.context, movement[skarty::skupina], false)
                       .value_or(static_cast<int>(item_kind::stock_material));
  order.s.bill.iCisloOperace = static_cast<int>(kind);
  const MovementRowValues values{
      .q = v.quantity, .p = v.net_price, .share = v.share, .discount = v.discount, .operation = kind};
  LineRun lines = line_run(order, run);
  write_movement_rows(lines, movement, values, sources.card, sources.warehouse);
}

void financial_item_document_row(JobOrder& order, BillRun& run, const Row& item, const Row& kind) {
  // Tests only the document mode and not rows_from_sections, as do the deposits, closing rows and
  // contract price: these rows are written here also when labour and material are posted from the
  // finished bill.
  if (!run.document_mode) return;
  LineRun lines = line_run(order, run);
  write_financial_item_row(lines, item, kind);
}

void deposit_document_rows(JobOrder& order, BillRun& run) {
  if (!run.document_mode) return;
  LineRun lines = line_run(order, run);
  napln_zalohy_pro_zauct(lines);
}

void closing_document_rows(JobOrder& order, BillRun& run) {
  if (!run.document_mode) return;
  LineRun lines = line_run(order, run);
  zauct_djm(lines);
  zauct_zaokrouhleni(lines);
  zauct_kurzovy_rozdil_zalohy(lines);
}

void contract_price_document_rows(JobOrder& order, BillRun& run) {
  if (!run.document_mode) return;
  LineRun lines = line_run(order, run);
  smluvni_cena_zapis_do_uct_obj(lines);
}

void no_item_document_row(JobOrder& order, BillRun& run) {
  // Has to come after every other writer of rows, because it decides by the count of rows so far;
  // called earlier it would put the text row into documents that still get real ones. Setting the
  // count to 1 makes a second call do nothing.
  if (!run.document_mode || run.liPocetVyfa != 0) return;
  LineRun lines = line_run(order, run);
  write_no_item_row(lines);
  run.liPocetVyfa = 1;
}

}  // namespace dilna
