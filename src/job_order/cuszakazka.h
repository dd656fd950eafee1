#pragma once
// The job-order object as the host sees it: its state and one-line operations that call the
// loading steps and the final bill of the same names.
#include "application/application_object.h"
#include "base/text.h"
#include "host/job_order_view.h"
#include "job_order/bill/bill_by_job.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/loading/steps.h"

namespace dilna {

class cuszakazka : public JobOrderView, public JobOrder {
 public:
  explicit cuszakazka(Context& context) : JobOrder(context) {
    self = this;
    host_object = this;
    construct_job_order(*this);
  }

  // What the application object and the sibling modules read of the loaded order.
  std::string czak() const override { return text::rtrim(s.order.czak); }
  std::string zak_fleet() const override { return s.order.header.zak_fleet; }

  void vyprazdneni(int tiStatus) { dilna::vyprazdneni(*this, tiStatus); }
  void naplneni(int tiStatus, const Text& tcZakazka = {}, std::optional<Int> tiFlags = {}) {
    dilna::naplneni(*this, tiStatus, tcZakazka, tiFlags);
  }
  Decimal urci_sazbu_dph(int vat_type) const { return dilna::urci_sazbu_dph(s, vat_type); }
  void set_zak_adattimprv(bool llDola) { dilna::set_zak_adattimprv(s.order.header, llDola); }
  // Closes the aliases of the holder's data session, up to the first that is not a text; the
  // session number is accepted for the host's sake and not used.
  void zavri_dbf(std::optional<Int> /*tiDataSessionID*/, std::initializer_list<Value> aliases) {
    ApplicationObject::zavri_dbf(context, nullptr, aliases);
  }
  int urci_koncoveho_odberatele(int load_status) { return dilna::urci_koncoveho_odberatele(*this, load_status); }
  void zjisti_neuhrazene_pohledavky() { dilna::zjisti_neuhrazene_pohledavky(*this); }
  bool historie_vozidla(std::optional<Int> bits) { return dilna::historie_vozidla(*this, bits); }
  Decimal hodnota_djm(const Decimal& material, const Decimal& labour) const {
    return dilna::hodnota_djm(context, material, labour);
  }
  bool nacti_data_sql(const Text& czak, const Text& parent, std::string& error) {
    return dilna::nacti_data_sql(*this, czak, parent, error);
  }
  void eet_dotaz_na_kody() { dilna::eet_dotaz_na_kody(*this); }
  // Opens the popup list of the order form in the holder's data session, once per form.
  void otevri_c_polozky_rekapitu() { dilna::otevri_c_polozky_rekapitu(*context.data); }
  void rekapitu(const BillArguments& arguments) { rekapitu_run(*this, arguments); }
  bool rekapitu_tisk_joby_new() { return dilna::rekapitu_tisk_joby_new(*this); }
  void doplnky() { dilna::doplnky(*this, nullptr); }
  void zjisti_uschovu_pneu() { dilna::zjisti_uschovu_pneu(*this); }
  void kampane() { dilna::kampane(*this); }
  void napln_djm() { dilna::napln_djm(*this); }
  bool database_vozidel(std::string_view action) { return dilna::database_vozidel(*this, action); }
  bool close_prod() { return true; }
  bool pribuzna_zakazka_uzavrena(std::string_view kind, const SharedOperation& operation) {
    return dilna::pribuzna_zakazka_uzavrena(*this, kind, operation);
  }
  Text poradi_odvozene(const Text& parent, const Text& derived) {
    return dilna::poradi_odvozene(*this, parent, derived);
  }
  void skupiny() { dilna::skupiny(*this); }
  bool database_zakazniku(std::string_view action) { return dilna::database_zakazniku(*this, action); }
};

}  // namespace dilna
