#pragma once
// get_discount: writes the first distributor's fleet discounts onto the parts of a fleet job
// order. It fetches the discount list of the order's fleet customer (labour, the
// distributor's own parts, other parts), asks the discount code of every part issued to the
// order, and writes each stock row's discount group, discount and discounted price. The
// percentages and the run's state go to the order's fleet row.
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "distributors/fleet/service_frame.h"

namespace dilna {

class cuszakazka;

// Discount groups of stock rows.
namespace discount_group {
inline constexpr Int distributor_parts = 1000264;
inline constexpr Int other_parts = 1000265;
}  // namespace discount_group

class get_discount : public FleetService {
 public:
  explicit get_discount(Context& context) : FleetService(context, "get_discount") {}

  // 1 when every step succeeded; on failure iResult when negative, else -1. Works on the
  // caller's current aozak row and its c_skarty cursor; a job-order object that the host
  // passes is accepted and not used.
  int _write_discount(cuszakazka* order = nullptr);

  std::string cDealer, wwwlogin, wwwpasw;
  std::optional<std::string> eElitCode = std::string();  // null: the list was refused
  std::string cCustomerNo;
  Decimal nSleva_prac, nSleva_mate, nSleva_mato;

 private:
  bool test_parametru();
  bool zjisti_slevy();
  bool projdi_operace();
  std::optional<Int> zjisti_typ_materialu(const std::string& part);
  bool save();
  bool zapis_do_fleet(bool good);
  void zobraz_hlaseni(bool good);

  DistributorCredentials who_;
  std::optional<Row> fleet_row_;
  std::vector<Int> changed_parts_;  // ids of the stock rows the run wrote, for save
};

}  // namespace dilna
