// Visit history: the vehicle's earlier orders in the form's history list with the vehicle's
// statistics, and the customer's statistics, from the open orders and the archive.
#include <algorithm>

#include "job_order/loading/order_search.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_extras.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr int archive_months = 60;

template <class R>
Int odometer(const R& row) {
  const auto value = Decimal::parse(text::trim(row[aozak::atachom]));
  return value ? value->to_int() : 0;
}

bool visit_kind(Int type) { return type != 6 && type != 7 && type != 9; }

// The vehicle's search key: a long VIN, else a plate of more than five characters, else its id.
std::pair<Value, std::string> vehicle_key(const JobOrder& order) {
  const Vehicle& v = order.s.order.vehicle;
  if (text::length(text::trim(v.v_vin)) > 16) return {Value(v.v_vin), "AKAROS"};
  const Text plate = text::replace_all(text::replace_all(v.v_spz, "-", ""), " ", "");
  if (text::length(plate) > 5) return {Value(plate), "ASPZ_BM"};
  return {Value(order.s.prepared.v_id), "V_ID"};
}

// The vehicle statistics as they add up over its visits.
struct VehicleVisits {
  Vehicle& v;
  void start(JobOrder& order) {
    v.v_pos_km = 0;
    v.v_obrat = Decimal();
    v.v_poc_na = 0;
    v.v_pos_dt = Date{};
    order.s.order.work.lStatistikaVozidla = true;
  }
  template <class R>
  void count(const R& row) {
    v.v_pos_dt = std::max(v.v_pos_dt, row[aozak::adatpr]);
    v.v_pos_km = std::max(v.v_pos_km, odometer(row));
    v.v_obrat += row[aozak::akoncena];
    ++v.v_poc_na;
  }
};

// Empties the history list; the number of the order that was current in it.
Text empty_history(Table& history) {
  const Text current = history.eof() ? Text() : history.current()[cHistorie::czak];
  for (Row row : history.all()) history.remove(row);
  return current;
}

void list_order(Table& history, const Row& order_row, bool archived, Int ini_id, const Text& works) {
  Row row = history.append(order_row);
  history.set(row, cHistorie::lArchiv, archived);
  history.set(row, cHistorie::ini_id, ini_id);
  history.set(row, cHistorie::provoz, works);
}

void make_current(Table& history, const Text& czak) {
  for (const Row& row : history.all())
    if (text::equal_trimmed(row[cHistorie::czak], czak)) return history.go(row.recno());
}

// The customers that share the orderer's registration number, or the orderer alone when
// there is no such number or the register cannot tell.
std::vector<Int> customers_of(JobOrder& order) {
  const Int own = order.s.prepared.z_id;
  const Text ico = text::trim(order.s.order.orderer.ico);
  if (text::length(ico) != 8) return {own};
  std::vector<RegisterRow> rows;
  if (!register_rows(order, RegisterKey::registration_number, Value(order.s.order.orderer.ico), rows,
                     "Nepodařilo se načíst data relevantních zákazníků") ||
      rows.empty())
    return {own};
  std::vector<Int> ids;
  for (const RegisterRow& r : rows)
    if (std::find(ids.begin(), ids.end(), r.z_id) == ids.end()) ids.push_back(r.z_id);
  return ids;
}

// The customer's open orders and archived orders of the last sixty months; an archived order
// also among the open ones counts once. Every order counts, whatever its kind. The customers
// that share the number count together only while the customer register is open.
void customer_statistics(JobOrder& order, Table& open, Table& archive) {
  Orderer& o = order.s.order.orderer;
  o.poc_na = 0;
  o.obrat = Decimal();
  o.pos_dt = Date{};
  order.s.order.work.lStatistikaZakaznika = true;
  const Date limit = order.context.clock.local_now().date().plus_months(-archive_months);
  const bool register_open = open_alias(order.context, zakaz_ev::table.name) != nullptr;
  const std::vector<Int> customers = register_open ? customers_of(order) : std::vector<Int>{order.s.prepared.z_id};
  std::vector<Text> open_numbers;
  auto count = [&](const Row& row) {
    ++o.poc_na;
    o.pos_dt = std::max(o.pos_dt, row[aozak::adatpr]);
    o.obrat += row[aozak::akoncena];
  };
  for (Int customer : customers)
    for (const Row& row : open.find(aozak::Z_ID, customer)) {
      open_numbers.push_back(text::trim(row[aozak::czak]));
      count(row);
    }
  for (Int customer : customers)
    for (const Row& row : archive.find(aozak::Z_ID, customer)) {
      if (row[aozak::adatpr] <= limit) continue;
      if (std::find(open_numbers.begin(), open_numbers.end(), text::trim(row[aozak::czak])) != open_numbers.end())
        continue;
      count(row);
    }
}

// Whether the orderer is the workshop's own company by its registration number. An orderer
// without a number is never the company, even where the company has none either: empty numbers
// would otherwise drop the statistics of every private customer.
bool orderer_is_own_company(const JobOrder& order) {
  const Text number = text::trim(order.s.order.orderer.ico);
  return !number.empty() && number == text::trim(order.context.goTC.oFirma.f_ico);
}

bool customer_statistics_apply(JobOrder& order, Int wanted) {
  if ((wanted & history_want::customer) == 0) return false;
  if ((wanted & history_want::forced) != 0) return true;
  const bool direct_sale = order.s.prepared.z_id == order.context.goTC.iez_primyprodej;
  const bool own_company = orderer_is_own_company(order);
  const bool leasing = order.s.oObjednatel && order.s.oObjednatel->z_leasSp == 1;
  return !(direct_sale || own_company || leasing);
}

// With the common module's searcher: the list, the vehicle's visits and the customer's orders.
void history_from_searcher(JobOrder& order, Int wanted, Table& open, Table& archive) {
  const bool statistics = customer_statistics_apply(order, wanted);
  Table* history = open_alias(order.context, cHistorie::table.name);
  const Text was_current = history ? empty_history(*history) : Text();
  if ((wanted & history_want::vehicle) != 0 && order.s.prepared.v_id > 0 && history != nullptr) {
    VehicleVisits visits{order.s.order.vehicle};
    visits.start(order);
    const auto [value, tag] = vehicle_key(order);
    const std::vector<SearchedOrder> found = order.oVyhledavac->_get(value, tag);
    for (const SearchedOrder& f : found) {
      // The order itself is no history, but an order of another works with its number is.
      if (!text::equal_trimmed(f.czak, order.s.order.czak) || f.ini_id > 0)
        list_order(*history, f.oAozak, f.lArchiv, f.ini_id, f.provoz);
      if (visit_kind(f.oAozak[aozak::tzk_tzk]) && (f.lArchiv || !f.oAozak[aozak::adatuzp].empty()))
        visits.count(f.oAozak);
    }
    if (!found.empty() && !was_current.empty()) make_current(*history, was_current);
  }
  if (statistics) customer_statistics(order, open, archive);
}

// Without the searcher: the order search of this library, and the older customer count.
void history_by_search(JobOrder& order, Int wanted, Table& open, Table& archive) {
  const bool archive_view = order.active != nullptr && order.active->lArchiv().value_or(false);
  // Rows of the open orders stand for the archive while the form shows the archive.
  auto archived = [&](bool from_archive) { return archive_view ? !from_archive : from_archive; };
  Table* history = open_alias(order.context, cHistorie::table.name);
  if ((wanted & history_want::vehicle) != 0 && order.s.prepared.v_id > 0 && history != nullptr) {
    empty_history(*history);
    VehicleVisits visits{order.s.order.vehicle};
    visits.start(order);
    const auto [value, tag] = vehicle_key(order);
    vyhledavac1 searcher(order.context);
    const objzakazky found =
        searcher.najdizakazku(value, tag, search_flag::both_every_match, open.alias(), archive.alias());
    for (const FoundOrder& f : found.aZakazka) {
      const bool from_archive = text::equal_ignoring_case(f.table, archive.alias());
      if (!text::equal_trimmed(f.row[aozak::czak], order.s.order.czak)) {
        Row listed = history->append();
        for (const FieldInfo& field : history->fields())
          if (f.row.has(field.name)) history->set_value(listed, field.name, f.row.value(field.name));
        history->set(listed, cHistorie::lArchiv, from_archive);
      }
      if (visit_kind(f.row[aozak::tzk_tzk]) && (archived(from_archive) || !f.row[aozak::adatuzp].empty()))
        visits.count(f.row);
    }
  }
  if ((wanted & history_want::customer) == 0) return;
  Orderer& o = order.s.order.orderer;
  o.poc_na = 0;
  o.obrat = Decimal();
  o.pos_dt = Date{};
  if (orderer_is_own_company(order)) return;
  order.s.order.work.lStatistikaZakaznika = true;
  // Only two or more customers sharing the number count together; else the orderer alone.
  std::vector<Int> customers = customers_of(order);
  if (customers.size() < 2) customers = {order.s.prepared.z_id};
  std::vector<Text> counted;
  for (Int customer : customers)
    for (Table* table : {&open, &archive})
      for (const Row& row : table->find(aozak::Z_ID, customer)) {
        const Text czak = text::trim(row[aozak::czak]);
        if (std::find(counted.begin(), counted.end(), czak) != counted.end()) continue;
        const Int type = row[aozak::tzk_tzk];
        if (type == 6 || type == 7) continue;
        if (!archived(table == &archive) && row[aozak::adatuzp].empty()) continue;
        counted.push_back(czak);
        ++o.poc_na;
        o.pos_dt = std::max(o.pos_dt, row[aozak::adatpr]);
        o.obrat += row[aozak::akoncena];
      }
}

}  // namespace

bool historie_vozidla(JobOrder& order, std::optional<Int> bits) {
  const Int wanted = bits.value_or(history_want::customer | history_want::vehicle);
  Table* archive = open_alias(order.context, _aozak::table.name);
  Table* open = open_alias(order.context, aozak::table.name);
  if (archive == nullptr || open == nullptr) return true;
  if (order.oVyhledavac)
    history_from_searcher(order, wanted, *open, *archive);
  else
    history_by_search(order, wanted, *open, *archive);
  return true;
}

}  // namespace dilna
