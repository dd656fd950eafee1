#pragma once
// check_elitcode: assigns or cancels the first distributor's fleet code of a job order. For
// an order without a code it asks the distributor's customer service, by the customer's
// registration number, whether the customer holds a fleet contract, and stores the code it
// answers; for an order with a code it cancels the code. The outcome goes to the order's
// fleet row, the job-order object, the order's payer fields and a message box.
#include <optional>
#include <string>

#include "application/record.h"
#include "distributors/fleet/service_frame.h"

namespace dilna {

class cuszakazka;

// The action of one call.
namespace fleet_action {
inline constexpr int cancel = 0;
inline constexpr int assign = 1;
}  // namespace fleet_action

class check_elitcode : public FleetService {
 public:
  explicit check_elitcode(Context& context) : FleetService(context, "check_elitcode") {}

  // 1 assigned, cancelled or not a fleet customer; 2 refused by the distributor; -2 no
  // job-order object; -1 any other failure.
  int _check(cuszakazka* order);

  std::string cDealer, wwwlogin, wwwpasw;
  std::optional<std::string> eElitCode = std::string();  // null: the distributor refused
  std::string cCustomerNo;
  Int d_id = 0;
  int iAkce = fleet_action::assign;
  cuszakazka* cusZakazka = nullptr;
  // The brand-410 record of the order, when the host gives one (its numeric `status` 3 marks
  // a fleet order of the brand-410 network).
  std::optional<Record> oZak_410;

 private:
  bool test_parametru(cuszakazka* order);
  bool zjisti_fleetove_cislo();
  bool zapis_do_fleet(bool good);
  bool zapis_f_id(bool good);
  void zobraz_hlaseni(bool good);
  int state(bool good) const;
  bool brand_410_takes_precedence() const;
};

}  // namespace dilna
