#pragma once
// allow_billing: checks a fleet job order before it is invoiced: its odometer reading, its
// VIN, and that the fleet discounts were applied to its parts. It collects its findings in
// cHlaseni, shows them in one box and changes no data.
#include "distributors/fleet/service_frame.h"

namespace dilna {

class cuszakazka;

class allow_billing : public FleetService {
 public:
  explicit allow_billing(Context& context) : FleetService(context, "allow_billing") {}

  // 1 no finding, 2 findings, -2 no fleet row, -1 any other failure. Works on the caller's
  // current aozak row and its c_skarty cursor; a job-order object that the host passes is
  // accepted and not used.
  int _check(cuszakazka* order = nullptr);

 private:
  bool test_parametru();
  bool otestuj_nalezitosti();
  void zobraz_hlaseni(bool good);
  void finding(std::string_view key);

  std::optional<Row> fleet_row_;
};

}  // namespace dilna
