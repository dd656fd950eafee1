#pragma once
// goApp: the module's application object. The host makes one when it starts; construction
// loads only the general workshop settings, and the host calls the other loaders in an order
// of its own. The methods are one-line faces of free functions named the same, in files named
// for what they load.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "application/application_object.h"
#include "application/brand_settings.h"
#include "application/currencies.h"
#include "application/dealer_numbers.h"
#include "application/host_session.h"
#include "application/module_inventory.h"
#include "application/operations_classifier.h"
#include "application/order_services.h"
#include "application/sibling_links.h"
#include "application/site_flags.h"
#include "application/user_settings.h"
#include "base/error.h"
#include "host/failure_paths.h"

namespace dilna {

// The error number of a read of a member that was never made, as when a loader needs the
// general settings and construction could not load them.
namespace error_number {
inline constexpr int unknown_member = 1925;
}

struct VersionInfo {
  bool lSkladEnabled = true;  // the installation keeps stock
};

class app_serw : public ApplicationObject {
 public:
  // Loads the general settings in the context's data session.
  explicit app_serw(Context& context);

  // ---- Loaders.
  void nacti_obecne_nastaveni(Context& context);
  void _cfn_data_nastav(const Context& context) { dilna::_cfn_data_nastav(paths, context); }
  void vlastnosti_verze(Context& context);
  void _naplnobjektyznacek(Context& context, ProgressWindow* loMesaage = nullptr) {
    dilna::_naplnobjektyznacek(*this, context, loMesaage);
  }
  void nacti_sitovy_hoxa_ini(Context& context) { dilna::nacti_sitovy_hoxa_ini(*this, context); }
  void nacti_lokalni_hoxa_ini(Context& context) { dilna::nacti_lokalni_hoxa_ini(*this, context); }
  void nacti_meny(Context& context, std::optional<Date> date = {}, std::optional<std::string> code = {},
                  std::optional<Decimal> rate = {}) {
    dilna::nacti_meny(*this, context, date, std::move(code), rate);
  }
  void zjisti_dealerska_cisla(Context& context) { dilna::zjisti_dealerska_cisla(*this, context); }
  bool napln_tr_oper(Context& context) { return dilna::napln_tr_oper(*this, context); }
  void osobni_nastaveni(Context& context) { dilna::osobni_nastaveni(*this, context); }
  bool zaloz_uzivatele_osnazak(Context& context, std::optional<Int> user_id, DataSession* session, std::string& error) {
    return dilna::zaloz_uzivatele_osnazak(*this, context, user_id, session, error);
  }

  // ---- Sibling modules and warranty-system links.
  void check_moduls(Context& context, std::string_view folder) { dilna::check_moduls(*this, context, folder); }
  void check_modul_add(Context& context, std::string_view path) { dilna::check_modul_add(*this, context, path); }
  void check_saga2(Context& context) { dilna::check_saga2(*this, context); }
  void check_saga2_multi(Context& context) { dilna::check_saga2_multi(*this, context); }
  void check_isdoc(Context& context) { dilna::check_isdoc(*this, context); }
  void vytvor_spec_kontejnery(Context& context) { dilna::vytvor_spec_kontejnery(*this, context); }
  void vytvor_objekt_prohlidek() { dilna::vytvor_objekt_prohlidek(*this); }
  void ehistorie_rebuild_history(Context& context, Int customer_id) {
    dilna::ehistorie_rebuild_history(*this, context, customer_id);
  }
  void checksms(Context& context) { dilna::checksms(*this, context); }
  void nacti_komunikace(Context& context, const Value& flags) { dilna::nacti_komunikace(*this, context, flags); }

  // ---- The host's start and end.
  void pravo_na_planovac(Context& context) { dilna::pravo_na_planovac(*this, context); }
  int _check_close_app(Context& context, const Value& flags) { return dilna::_check_close_app(context, flags); }
  void ukonci_program(Context& context) { dilna::ukonci_program(*this, context); }
  // The release, which the host calls before it drops the object.
  void Destroy(Context& context) { dilna::Destroy(*this, context); }
  void napoveda_f1(HelpForm* form, std::string_view name) { dilna::napoveda_f1(form, name); }
  bool vyplkni_helpy(Context& context) { return dilna::vyplkni_helpy(context); }
  void zavri_databaze(Context& context, DataSession* session, std::initializer_list<Value> databases) {
    dilna::zavri_databaze(context, session, databases);
  }

  // ---- Job orders.
  // Hands the job-order object that the host holds to the installation's partner export.
  void gen_xml(Context& context, const std::string& action, JobOrderView& order, DataSession* session = nullptr) {
    dilna::gen_xml(context, action, order, session);
  }

  // ---- Tables.
  bool je_otevren(const Context& context, std::string_view alias) const;

  // ---- The error event: every run-time error that a method does not catch itself. It
  // records the number in ierror and hands the error to the host's handler, unless the
  // object's tag silences it; the method then goes on with its next step.
  void Error(Context& context, int number, std::string_view method, int line, std::string_view message = {});
  // Runs one step of a method; a run-time error goes to the error event and the method goes on.
  template <class Step>
  void step(Context& context, std::string_view method, Step&& run) {
    try {
      as_run_time_error(run);
    } catch (const dilna::Error& e) {
      Error(context, e.number(), method, e.line(), e.what());
    }
  }
  // The general settings, or the error of a member never made when construction could not
  // load them.
  const Record& general_settings() const;

  // ---- Members declared with the class.
  bool tchange_on = true;     // carried for the host
  int iErrorNo = 0;           // result code of the job-order copy
  std::string cErrorMessage;  // its text
  bool _archivyall = true;    // false once an archive move failed
  Date ddatumcvrk;            // carried for the host
  std::string Tag;            // equal to language text 1069, it silences the error event
  // Slots in which the host keeps a job-order, an invoice, a cash-document and an
  // internal-document object; the module leaves them as the host set them.
  std::shared_ptr<HostObject> ocuszakazka, ovyfa, opok, oint;

  // ---- What the loaders make, by subject.
  BrandRecords brands;
  std::optional<Currencies> oMeny;
  DealerNumbers dealers;
  std::optional<OperationsClassifier> oTridnikOperaci;
  SiteFlags flags;
  std::optional<bool> lPlanovac;
  std::optional<Record> oZakOsna;  // none: the table did not open (the suite's false)
  std::optional<VersionInfo> oVersion;
  ModuleInventory oModuly;
  std::array<std::string, 12> laonkey;  // the host's commands of F1 to F12, given back at the release
  SiblingLinks links;
};

}  // namespace dilna
