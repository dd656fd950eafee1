// The recapitulation run: set-up, the sections in their fixed order, and the closing steps.
#include "job_order/bill/rekapitu.h"

#include <functional>

#include "application/application_object.h"
#include "host/extra_action.h"
#include "job_order/bill/bill_by_job.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/cash_rounding.h"
#include "job_order/bill/contract_price.h"
#include "job_order/bill/document_mode.h"
#include "job_order/bill/labour.h"
#include "job_order/bill/material.h"
#include "job_order/bill/packages.h"
#include "job_order/bill/stock_lines.h"
#include "job_order/bill/texts.h"
#include "job_order/bill/totals.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/line_sources.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

Table* aozak_table(const JobOrder& order) { return open_alias(order.context, aozak::table.name); }

// The start of a run: the action, the emptied tables, the order number and the reload.
void start_run(JobOrder& order, const BillArguments& arguments, BillRun& run) {
  run.settings = read_bill_settings(order.context);
  run.tiAkce = arguments.tiAkce.value_or(bill_action::complete);
  std::optional<Int> flags;
  if (run.tiAkce == bill_action::complete_with_deposits) {
    flags = load_flag::read_deposits;
    run.tiAkce = bill_action::complete;
  }
  DataSession& session = *order.context.data;
  osetri_tabulky_rekapitu(session, order.active);
  if (arguments.tcCzak) {
    run.tcCzak = *arguments.tcCzak;
  } else if (Table* aozak = aozak_table(order)) {
    run.tcCzak = aozak->current()[aozak::czak];
  }
  if (run.tiAkce == bill_action::history) {
    run.popup = session.find(c_historie::table.name);
  } else {
    vyprazdneni(order, clear_status::existing_order);
    if (run.tiAkce == bill_action::closing) flags = load_flag::closing | load_flag::read_deposits;
    if (run.tiAkce == bill_action::negative) flags = load_flag::read_deposits;
    naplneni(order, 1, run.tcCzak, flags.value_or(0));
    run.popup = session.find(c_polozky::table.name);
  }
}

// The order's row, once for the run: the load has just read it by the order's number, and kept
// it when it found it; a run that loads nothing, or loads the row aozak stands on, looks it up.
void read_order_row(const JobOrder& order, BillRun& run) {
  if (!run.history() && !text::trim(run.tcCzak).empty()) {
    const std::optional<Record>& loaded = order.s.order.oZakazka;
    run.order_row = loaded ? std::optional<Row>(loaded->row()) : std::nullopt;
  } else if (Table* aozak = aozak_table(order)) {
    run.order_row = aozak->first(aozak::CZAK, run.tcCzak);
  }
}

// The parent, the slot and the derived orders, from the order where not given.
void napln_cisla_souv_zak(const JobOrder& order, const BillArguments& arguments, BillRun& run) {
  const OrderHeader& h = order.s.order.header;
  run.tcCzakR = arguments.tcCzakR.value_or(h.related[related_slot::r].zak_souvis);
  if (text::trim(run.tcCzakR).empty()) run.tcCzakR.clear();
  Text slot = arguments.tcTypVRodici.value_or(text::trim(h.zak_typ_v_rodici));
  run.slot = slot_of(slot);
  for (std::size_t n = 0; n < 6; ++n)
    run.tcCzak_slots[n] = arguments.tcCzak_slots[n].value_or(text::rtrim(h.related[n].zak_souvis));
}

// The switches of the run.
void set_up(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  const Context& context = order.context;
  DataSession& session = *context.data;
  s.host.lUsedCmechanici = session.is_open(cmechanici::table.name);
  s.bill.lZobrazitPrevedene = shows_transferred_lines(context);
  bool preloaded = true;
  if (context.goTC.oSql_support != nullptr) {
    std::string error;
    preloaded = nacti_data_sql(order, run.tcCzak, run.tcCzakR, error);
  }
  run.sign = run.tiAkce == bill_action::negative ? -1 : 1;
  s.bill.iKladneZaporne = run.sign;
  s.currency.me_castka *= run.sign;
  s.order.header.zak_djm *= run.sign;
  read_order_row(order, run);
  s.bill.dMinDatumUzavreni = run.order_row ? (*run.order_row)[aozak::adatpr] : Date();
  s.bill.lSloucitPozice = run.settings.flag(bill_flag::merge_positions);
  const OrderHeader& h = s.order.header;
  if (context.goTC.iNarodSpec == national_variant::slovak && h.zak_datfa > Date::ymd(1000, 1, 1) &&
      h.zak_uct_objekt == 2)
    s.host.lDph_polozkove = true;
  run.sort_items = order.holder == nullptr || order.holder->lTriditPolozky().value_or(true);
  run.liPocetVyfa = 0;
  if (const Table* aozak = aozak_table(order)) run.aozak_recno = aozak->recno();
  s.header_kept.zak_nakup_mat = Decimal();
  s.bill.iPocetRadkuText = 0;
  run.bill = session.find(rekapitu::table.name);
  run.packages = session.find(rekapipa::table.name);
  run.material = session.find(rekapisk::table.name);
  run.brand600 = session.find(rekapire::table.name);
  run.deposits = session.find(rekapiza::table.name);
  check_document_sources(order, run, preloaded);
}

// The sections of the bill in their order, and the marker row after the material.
void sections(JobOrder& order, BillRun& run) {
  if (run.popup != nullptr && run.bill != nullptr) rekapitu_text_zakazky(order, run);
  labour_section(order, run);
  reservations_section(order, run);
  purchase_orders_section(order, run);
  material_section(order, run);
  if (run.bill != nullptr) add_bill_row(*run.bill, bill_section::marker, bill_row::marker);
  if (run.settings.flag(bill_flag::package_section)) rekapitu_pakety(order, run);
  repair_description_section(order, run);
  if (run.document_mode && run.settings.flag(bill_flag::post_from_bill)) ucto_podle_rekapitu(order, run);
}

// The automatic small-material surcharge, recomputed from the finished material and labour: its
// bill line takes the new value, or goes when it is 0, and the labour subtotal takes it in.
void correct_automatic_surcharge(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  if (!s.order.work.lDjmAutomaticky || run.document_mode) return;
  const BillTotals& t = s.order.totals;
  s.order.header.zak_djm = hodnota_djm(order.context, t.maro.predslevou, t.prac.predslevou);
  if (run.bill == nullptr || run.settings.z_djmvypis == 2) return;
  Table& bill = *run.bill;
  std::optional<Row> line, subtotal;
  for (const Row& row : bill.all()) {
    if (row[rekapitu::kod] != bill_section::labour) continue;
    if (!line && row[rekapitu::nadpis] == bill_row::line && text::rtrim(row[rekapitu::bpol]) == "˙DJM") line = row;
    if (!subtotal && row[rekapitu::nadpis] == bill_row::subtotal) subtotal = row;
  }
  const Decimal surcharge = s.order.header.zak_djm;
  if (surcharge.is_zero()) {
    if (line) bill.remove(*line);
    return;
  }
  if (line) {
    bill.set(*line, rekapitu::ccena, surcharge);
    bill.set(*line, rekapitu::cenavcdph, surcharge * (1 + (*line)[rekapitu::cdph] / 100));
  }
  if (subtotal) bill.set(*subtotal, rekapitu::ccena, (*subtotal)[rekapitu::ccena] + surcharge);
}

// The closing totals: per class, the surcharge, the financial items, the final price and the VAT
// in its rounding.
void final_totals(JobOrder& order, BillRun& run) {
  if (run.history()) return;
  rekapitu_finalni_hodnoty(order);
  correct_automatic_surcharge(order, run);
  zapocitej_financni_polozky(order, run);
  // The rounding reads the row of the order's own number: the run's row is that row only when
  // the run was given that number (a blank one loads the row aozak stands on).
  if (run.tcCzak == order.s.order.czak)
    rekapitu_zaro(order, run.sign, run.order_row);
  else
    rekapitu_zaro(order, run.sign);
  rekapitu_zaokrouhleni(order);
  closing_document_rows(order, run);
  rekapitu_smluvni_cena_zakazky(order, run);
  contract_price_document_rows(order, run);
}

// The popup list stands on the line the active form remembers: the first of that id, or the
// first of that section; past the last line when none matches.
void position_popup(const JobOrder& order, const BillRun& run) {
  Table& popup = *run.popup;
  popup.go_top();
  if (run.tiAkce != bill_action::complete || order.active == nullptr) return;
  const Value wanted = order.active->c_polozky_id();
  std::function<bool(const Row&)> matches;
  if (const Int* id = wanted.get_if<Int>()) {
    matches = [id](const Row& row) { return row[c_polozky::c_id] == *id; };
  } else if (const Text* section = wanted.get_if<Text>(); section && !text::trim(*section).empty()) {
    matches = [section](const Row& row) { return text::trim(row[c_polozky::c_typ]) == text::trim(*section); };
  } else {
    return;
  }
  while (!popup.eof() && !matches(popup.current())) popup.skip();
}

// The host's own action after the bill, when its application object offers one.
void call_extra_action(JobOrder& order) {
  auto* hook = dynamic_cast<ExtraActionHook*>(order.context.goApp);
  if (hook == nullptr) return;
  const ExtraActionHolder holder{.form = order.holder, .object = order.holder ? nullptr : order.host_object};
  hook->zak_extra_akce("_after_rekapitu", holder, order.context.data_session_id);
}

// The end of a run: the totals, the popup position, the deposit lines and the host's switch.
void close_run(JobOrder& order, BillRun& run) {
  JobOrderState& s = order.s;
  // aozak goes back to the row it stood on, while that row still exists. Where it still stands
  // on that row, off its start and with nothing pending, going there again would only read the
  // row twice more.
  Table* aozak = aozak_table(order);
  const bool moved = aozak != nullptr && (aozak->recno() != run.aozak_recno || aozak->bof() || aozak->changed());
  if (moved && aozak->get(run.aozak_recno)) aozak->go(run.aozak_recno);
  deposit_document_rows(order, run);
  final_totals(order, run);
  no_item_document_row(order, run);
  if (run.popup != nullptr) position_popup(order, run);
  if (s.order.header.zak_zaloha > 0 && run.deposits != nullptr && run.bill != nullptr)
    for (const Row& deposit : run.deposits->all()) run.bill->append(deposit);
  knm2e(order);
  rekapitu_tisk_joby(order, run);
  call_extra_action(order);
  s.host.lDph_polozkove = false;
  if (order.holder != nullptr) s.host.lDph_polozkove = order.holder->lDph_polozkove().value_or(false);
}

}  // namespace

void rekapitu_run(JobOrder& order, const BillArguments& arguments) {
  BillRun run;
  std::optional<RunDocuments> documents = documents_of(arguments);
  start_run(order, arguments, run);
  napln_cisla_souv_zak(order, arguments, run);
  run.tlArchiv = arguments.tlArchiv;
  if (documents) enter_document_mode(run, *documents, arguments);
  set_up(order, run);
  sections(order, run);
  close_run(order, run);
}

}  // namespace dilna
