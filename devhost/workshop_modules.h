#pragma once
// Stand-ins for the vehicle module and the common module's classes, over the tables of the
// caller's data session: vehicle cards from the vehicle register, an order searcher over the
// open orders and the archive, a discount object without contracts and tablet values that
// have nothing to add. Each reads only what is open in the session it was given.
#include "host/common_module.h"
#include "host/vehicle_module.h"

namespace dilna {
class DataSession;
}

namespace dilna::devhost {

// Vehicle cards from vozid_ev with their service records from vozid_ad.
class RegisterVehicles final : public VehicleModule {
 public:
  explicit RegisterVehicles(DataSession& session) : session_(session) {}
  std::optional<VehicleCard> call_frm(Int v_id) override;

 private:
  DataSession& session_;
};

// The searcher finds every order of the key in the open orders (aozak) and the archive
// (_aozak), in this company's data only (ini_id 0).
class SessionCommonModule final : public CommonModule {
 public:
  explicit SessionCommonModule(DataSession& session) : session_(session) {}
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override;
  std::unique_ptr<DiscountObject> zak_slevy(DataSession& session) override;
  std::unique_ptr<TabletValues> zak_tablet() override;

 private:
  DataSession& session_;
};

}  // namespace dilna::devhost
