// The contract-price section: its opening row, one row per agreed line and its closing row;
// then the price adjuster.
#include "job_order/bill/contract_price.h"

#include "application/sibling_links.h"
#include "host/common_module.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/totals.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_jobs.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

namespace b = rekapitu;

// Section code of the contract-price rows.

// One agreed line. Its price stays as agreed, also on a negative bill. The rate is that of
// its VAT type on the order, so an export or untaxed order shows 0 and a type outside 1 to 5
// the standard rate.
void write_line(const JobOrderState& s, Table& section, const Row& line) {
  Row row = add_bill_row(section, bill_section::contract_price, bill_row::line);
  section.set(row, b::bpol, line[zak_smlc::zm_kod]);
  section.set(row, b::cdph, urci_sazbu_dph(s, static_cast<int>(line[zak_smlc::zm_typdph])));
  section.set(row, b::bsazba, line[zak_smlc::zm_cena]);
  section.set(row, b::bskut, Decimal(1));
  section.set(row, b::ccena, line[zak_smlc::zm_cena]);
  section.set(row, b::cmj, Text("x"));
  section.set(row, b::bpoz, Text("98"));
  section.set(row, b::ctext, line[zak_smlc::zm_popis]);
}

void write_section(JobOrder& order) {
  Table* section = order.context.data == nullptr ? nullptr : order.context.data->find(rekapismlc::table.name);
  if (section == nullptr) return;
  add_bill_row(*section, bill_section::contract_price, bill_row::heading);
  if (Table* prices = open_alias(order.context, zak_smlc::table.name))
    for (const Row& line : prices->find(zak_smlc::CZAK, order.s.order.czak))
      if (line[zak_smlc::zm_radek] > 0) write_line(order.s, *section, line);
  add_bill_row(*section, bill_section::job_total, bill_row::contract_closing);
}

void adjust_price(JobOrder& order, int sign) {
  Context& context = order.context;
  ModuleClasses* common = context.modules.common;
  std::unique_ptr<ContractPriceAdjuster> adjuster = _newobject_as<ContractPriceAdjuster>(
      context, "zak_smlc", "..\\qor_libs\\classlbs\\zak_smlc", common);  // not a table: the adjuster's class
  if (adjuster == nullptr) return;
  adjuster->_adjust_price(order);
  // Only the final totals follow the change: the VAT in the rounding stays as it was.
  if (adjuster->lAdjustChanged().value_or(false)) rekapitu_zaro(order, sign);
}

}  // namespace

void rekapitu_smluvni_cena_zakazky(JobOrder& order, const BillRun& run) {
  if (!order.s.order.totals.lSmluvniCena) return;
  write_section(order);
  adjust_price(order, run.sign);
}

}  // namespace dilna
