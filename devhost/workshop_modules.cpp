/*
 * Serves the order code with vehicles, order search, discounts and tablet values, reading from
 * tables already open in a session. Vehicles and orders are looked up by alias, and a table that
 * is not open counts as holding nothing. Discounts and tablets get fixed neutral answers.
 */
#include "devhost/workshop_modules.h"

#include <algorithm>

#include "job_order/loading/order_search.h"
#include "schema/vehicles.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

class SessionSearcher final : public OrderSearcher {
 public:
  // Borrows the session, which must outlive the searcher.
  explicit SessionSearcher(DataSession& session) : session_(session) {}
  std::vector<SearchedOrder> _get(const Value& value, std::string_view tag) override {
    std::vector<SearchedOrder> found;
    // The open orders come first, since the duplicate test below relies on them being in the list
    // when the archive is read.
    for (auto [alias, archived] : {std::pair{"aozak", false}, std::pair{"_aozak", true}}) {
      const Table* table = session_.find(alias);
      if (table == nullptr) continue;
      for (const Row& row : rows_matching(*table, tag, value)) {
        // Trimmed so that padding in the eight-character column cannot make equal order numbers
        // differ.
        const Text czak = text::trim(row[aozak_czak]);
        // An order in both tables is found once, in the open orders.
        if (archived && std::any_of(found.begin(), found.end(), [&](const SearchedOrder& f) { return f.czak == czak; }))
          continue;
        // The row goes along with the number, so the caller can read other columns.
        found.push_back({czak, 0, {}, archived, row});
      }
    }
    return found;
  }

 private:
  // One descriptor reads the column from both the open and the archived table.
  static constexpr Field<Text> aozak_czak{"czak", 8};
  DataSession& session_;
};

// No contract covers an order, and neither question finds a discount.
class NoDiscounts final : public DiscountObject {
 public:
  LabourDiscountAnswer _poz_zjistit_slevu(std::string_view) override { return {}; }
  std::optional<DiscountContract> oSmlouva() const override { return std::nullopt; }
  MaterialDiscountAnswer _mat_zjistit_slevu(std::string_view) override { return {}; }
};

// The stand-in workshop has no tablets: nothing to load, and the accessories read fine.
class NoTablet final : public TabletValues {
 public:
  void _load_values_order(cuszakazka&) override {}
  // 1 reports success; the order itself is left untouched.
  int _load_values_accessories(cuszakazka&) override { return 1; }
};

}  // namespace

// Gives no card both when the register is not open and when it has no such vehicle; the caller
// cannot tell these apart.
std::optional<VehicleCard> RegisterVehicles::call_frm(Int v_id) {
  const Table* cards = session_.find(vozid_ev::table.name);
  if (cards == nullptr) return std::nullopt;
  const std::optional<Row> row = cards->first(vozid_ev::V_ID, v_id);
  if (!row) return std::nullopt;
  const Row& r = *row;
  VehicleCard card;
  card.v_id = r[vozid_ev::v_id];
  card.v_z_id = r[vozid_ev::v_z_id];
  card.v_fv_id = r[vozid_ev::v_fv_id];
  card.v_ko_id = r[vozid_ev::v_ko_id];
  card.v_znac_id = r[vozid_ev::v_znac_id];
  card.v_vin = r[vozid_ev::v_vin];
  card.v_spz = r[vozid_ev::v_spz];
  card.v_vyrobce = r[vozid_ev::v_vyrobce];
  card.v_model = r[vozid_ev::v_model];
  card.v_kodmod = r[vozid_ev::v_kodmod];
  card.v_mot = r[vozid_ev::v_mot];
  // The card holds the capacity as text: 1498 becomes "1498".
  card.v_obsah = std::to_string(r[vozid_ev::v_obsah]);
  card.v_palivo = r[vozid_ev::v_palivo];
  card.v_barva = r[vozid_ev::v_barva];
  card.v_dat_prod = r[vozid_ev::v_dat_prod];
  card.v_rok_v = r[vozid_ev::v_rok_v];
  card.v_dat_pr = r[vozid_ev::v_dat_pr];
  card.v_pos_km = r[vozid_ev::v_pos_km];
  card.v_stk = r[vozid_ev::v_stk];
  card.v_emise = r[vozid_ev::v_emise];
  card.v_pozn = r[vozid_ev::v_pozn];
  // With the records table open, a vehicle without records gets an empty list; with it closed, the
  // member is not set at all.
  if (const Table* records = session_.find(vozid_ad::table.name)) {
    std::vector<VehicleServiceRecord> service;
    for (const Row& s : records->find(vozid_ad::V_ID, v_id))
      service.push_back({static_cast<int>(s[vozid_ad::status]), s[vozid_ad::dt_int], s[vozid_ad::km_int],
                         s[vozid_ad::km_last], s[vozid_ad::dt_last]});
    card.oVozidAd = std::move(service);
  }
  return card;
}

// Each call makes a new searcher over the module's own session.
std::unique_ptr<OrderSearcher> SessionCommonModule::zak_vyhledavac() {
  return std::make_unique<SessionSearcher>(session_);
}

std::unique_ptr<DiscountObject> SessionCommonModule::zak_slevy(DataSession&) { return std::make_unique<NoDiscounts>(); }

std::unique_ptr<TabletValues> SessionCommonModule::zak_tablet() { return std::make_unique<NoTablet>(); }

}  // namespace dilna::devhost
