// Visit history: the vehicle's earlier orders and the customer's statistics.
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

bool is_visit(const Row& row, bool archived) {
  const Int type = row[aozak::tzk_tzk];
  return type != 6 && type != 7 && type != 9 && (archived || !row[aozak::adatuzp].empty());
}

Int odometer(const Row& row) {
  const auto value = Decimal::parse(text::trim(row[aozak::atachom]));
  return value ? value->to_int() : 0;
}

// The vehicle's search key: a long VIN, else a plate of more than five characters, else its id.
std::pair<Value, const Tag*> vehicle_key(const JobOrder& order) {
  const Vehicle& v = order.s.order.vehicle;
  if (text::length(text::trim(v.v_vin)) > 16) return {Value(v.v_vin), &aozak::AKAROS};
  const Text plate = text::replace_all(text::replace_all(v.v_spz, "-", ""), " ", "");
  if (text::length(plate) > 5) return {Value(plate), nullptr};
  return {Value(order.s.prepared.v_id), &aozak::V_ID};
}

void vehicle_statistics(JobOrder& order) {
  Vehicle& v = order.s.order.vehicle;
  v.v_pos_km = 0;
  v.v_obrat = Decimal();
  v.v_poc_na = 0;
  v.v_pos_dt = Date{};
  order.s.order.work.lStatistikaVozidla = true;
  const auto [value, tag] = vehicle_key(order);
  const std::vector<SearchedOrder> found = order.oVyhledavac->_get(value, tag ? tag->name : "ASPZ_BM");
  for (const SearchedOrder& visit : found) {
    if (!is_visit(visit.oAozak, visit.lArchiv)) continue;
    v.v_pos_dt = std::max(v.v_pos_dt, visit.oAozak[aozak::adatpr]);
    v.v_pos_km = std::max(v.v_pos_km, odometer(visit.oAozak));
    v.v_obrat += visit.oAozak[aozak::akoncena];
    ++v.v_poc_na;
  }
}

// The customer's open orders and archived orders of the last sixty months; an archived order
// also among the open ones counts once.
void customer_statistics(JobOrder& order, Table& open, Table& archive) {
  Orderer& o = order.s.order.orderer;
  o.poc_na = 0;
  o.obrat = Decimal();
  o.pos_dt = Date{};
  order.s.order.work.lStatistikaZakaznika = true;
  const Date limit = order.context.clock.local_now().date().plus_months(-60);
  std::vector<Text> open_numbers;
  auto count = [&](const Row& row) {
    ++o.poc_na;
    o.pos_dt = std::max(o.pos_dt, row[aozak::adatpr]);
    o.obrat += row[aozak::akoncena];
  };
  for (const Row& row : open.find(aozak::Z_ID, order.s.prepared.z_id)) {
    open_numbers.push_back(text::trim(row[aozak::czak]));
    count(row);
  }
  for (const Row& row : archive.find(aozak::Z_ID, order.s.prepared.z_id)) {
    if (row[aozak::adatpr] <= limit) continue;
    if (std::find(open_numbers.begin(), open_numbers.end(), text::trim(row[aozak::czak])) != open_numbers.end())
      continue;
    count(row);
  }
}

}  // namespace

bool historie_vozidla(JobOrder& order, std::optional<Int> bits) {
  const Int wanted = bits.value_or(3);
  Table* archive = open_alias(order.context, "_aozak");
  Table* open = open_alias(order.context, "aozak");
  if (archive == nullptr || open == nullptr) return true;
  bool statistics = (wanted & 1) != 0;
  if ((wanted & 4) == 0) {
    const Orderer& o = order.s.order.orderer;
    const bool direct_sale = order.s.prepared.z_id == order.context.goTC.iez_primyprodej;
    const bool own_company =
        !text::trim(o.ico).empty() && text::trim(o.ico) == text::trim(order.context.goTC.oFirma.f_ico);
    const bool leasing = order.s.oObjednatel && order.s.oObjednatel->z_leasSp == 1;
    if (direct_sale || own_company || leasing) statistics = false;
  }
  if ((wanted & 2) != 0 && order.s.prepared.v_id > 0 && order.oVyhledavac) vehicle_statistics(order);
  if (statistics) customer_statistics(order, *open, *archive);
  return true;
}

}  // namespace dilna
