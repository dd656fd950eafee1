#pragma once
// frmisconnector (caption "eCat"): the state of a job order's vehicle in the first
// distributor's e-catalogue. A view model: the host draws its heading, buttons, fields and
// grid and calls the actions. At each opening it runs the login refresh, then shows the
// vehicle's stored catalogue data (isc_reg, isc_par) or asks the catalogue; what the
// catalogue answers is stored, so that later openings need not ask again. The car reference
// it sends is the job-order number.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "distributors/catalogue/isconnector.h"
#include "host/context.h"
#include "host/distributor_settings.h"

namespace dilna {

class data__400;

// What the form reads of the job order.
struct CatalogueOrder {
  std::optional<std::string> czak;  // none: the order object has no number
  Int v_id = 0;                     // 0: the order has no vehicle
};

class cuszakazka;
// What the form reads of the job-order object it is opened with.
CatalogueOrder catalogue_order_of(const cuszakazka& order);

// Catalogue states of the vehicle.
namespace catalogue_state {
inline constexpr int not_registered = 0;
inline constexpr int registration_opened = 1;  // the registration page is open, nothing stored yet
inline constexpr int stored = 2;
}  // namespace catalogue_state

// Flag bits of the opening.
namespace catalogue_flag {
inline constexpr int show_stored = 1;  // show the form also when the vehicle's data are stored
}  // namespace catalogue_flag

struct FormButton {
  std::string caption;
  std::string image;
  std::string tooltip;
  bool visible = true;
};

class frmisconnector : public HostObject {
 public:
  // No form when the caller has no data session, when the tables cannot be opened (each with
  // its message) or when stored data are found with bit 0 of the flags clear: then the
  // vehicle's detail page is opened instead.
  static std::unique_ptr<frmisconnector> create(Context& context, const DistributorSettings& settings,
                                                const CatalogueOrder& order, std::optional<int> flags = {});
  ~frmisconnector() override;
  frmisconnector(const frmisconnector&) = delete;
  frmisconnector& operator=(const frmisconnector&) = delete;

  void cmdInfo_click();
  void cmdPreregistrovat_click();
  // The rows of the grid (parameter, value), as the cursor cISC_par holds them.
  std::vector<std::pair<std::string, std::string>> grid_rows() const;

  std::string caption = "eCat";
  int iStatus = catalogue_state::not_registered;
  std::string lblNadpis;
  FormButton cmdInfo;
  FormButton cmdPreregistrovat;
  std::string txtReference;
  std::string txtID;
  std::string txtTypeID;
  std::string edtPopis;
  bool grid_bound = false;
  bool white_fields = false;  // read-only fields and grid drawn on white (state 2)
  bool lblProdleva_visible = false;
  std::string lblProdleva;
  bool lzobr_hlaska_prodleva = false;

  CatalogueOrder oCusZakazka;
  isconnector oConnector;
  std::unique_ptr<data__400> oData;

 private:
  frmisconnector(Context& context, const CatalogueOrder& order, int flags);
  bool open_data();
  void refresh_login();
  std::string check_user_ecat(const DistributorSettings& settings) const;
  bool nacti_informace_z_tavrelu();
  void nacti_informace_z_ecat();
  void zapis_informace_do_tavrelu();
  void show_reply_directly();
  void vehicle_card_list();
  void refresh_prvku();
  void stop_box(const std::string& text);
  std::string real(std::string_view suite_path) const;

  Context& context_;
  int flags_ = 0;
};

}  // namespace dilna
