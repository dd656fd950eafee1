// Deposits already paid on the order, as rows that the document writers apply.
#include "job_order/lines/document_rows.h"

namespace dilna {

namespace {

BilledLine deposit_line(const LineRun& r, const DepositEntry& deposit) {
  const Decimal s = Decimal(r.sign());
  const Decimal amount = -deposit.cast_zakl * s;
  const Decimal vat = -deposit.cast_dane * s;
  const Decimal rate = deposit.cast_dane.is_zero() ? Decimal() : deposit.dph_proc;
  const bool non_tax = text::trim(deposit.dan_udaj) == "N";

  BilledLine line;
  line.kind = LineKind::deposit_application;
  line.name = deposit.cis_dok;
  line.unit = deposit.subsystem;
  line.quantity = 1;
  line.unit_price = amount;
  line.cash_amount = amount;
  line.vat_rate = rate;
  line.kind_code = item_kind::invoice_deposit_application;
  line.cash_kind_code = item_kind::cash_deposit_application;
  line.mechanic = deposit.id_dok;
  line.cash_issue_slip = deposit.subsystem;
  line.non_tax = non_tax;
  line.vehicle = false;
  line.internal_without_details = true;
  line.currency = CurrencyColumns::given;
  line.vat_amount = vat;
  line.cash_vat_amount = vat;
  const BillCurrency& currency = r.state().currency;
  if (currency.me_cizi) {
    require_exchange_rate(r.state());
    const Decimal gross = Decimal(1) + rate / Decimal(100);
    // A deposit in home currency has no rate of its own: it converts at the order's, as the
    // cash row does.
    const bool own_rate = !deposit.kurz.is_zero();
    const Decimal deposit_rate = own_rate ? deposit.kurz : currency.me_kurz;
    const Decimal deposit_unit = own_rate ? unit_or_one(Decimal(deposit.jednotka)) : unit_or_one(currency.me_jedn);
    line.currency_amount = amount / deposit_rate * deposit_unit * gross;
    line.exchange_rate = deposit.kurz;
    line.cash_currency_amount = amount / currency.me_kurz * unit_or_one(currency.me_jedn) * gross;
  }
  return line;
}

}  // namespace

std::vector<DepositEntry> deposits_of_run(const LineRun& r) {
  const JobOrder& order = r.order;
  if (order.oZal == nullptr || order.s.order.work.lNenactena_zaloha) return {};
  const auto* deposits = std::get_if<std::vector<DepositEntry>>(&order.oZal->pVysledek);
  if (deposits == nullptr) return {};
  std::vector<DepositEntry> rows;
  const Int count = order.oZal->pocet_zaloh;
  for (const DepositEntry& deposit : *deposits) {
    if (static_cast<Int>(rows.size()) >= count || deposit.dat_vys.empty()) break;
    // The query object keeps its last result: a result for another order is not this run's.
    if (!text::equal_trimmed(deposit.kalkul_vz, r.order_number())) return {};
    rows.push_back(deposit);
  }
  return rows;
}

void napln_zalohy_pro_zauct(LineRun& r) {
  for (const DepositEntry& deposit : deposits_of_run(r)) append_row_triple(r, deposit_line(r, deposit));
}

}  // namespace dilna
