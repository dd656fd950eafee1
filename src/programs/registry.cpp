// Every class that a host creates by name, and the entry programs it runs. A factory only makes
// the object from the creation's arguments; what the object does is its class's.
#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/foundation/cash_document_print.h"
#include "accounting/foundation/closing_check.h"
#include "accounting/foundation/code_list_cursors.h"
#include "accounting/foundation/deposit_queries.h"
#include "accounting/foundation/export_progress_forms.h"
#include "accounting/foundation/invoice_states.h"
#include "accounting/foundation/user_cash_desks.h"
#include "application/app.h"
#include "application/app_serw.h"
#include "application/table_set.h"
#include "distributors/catalogue/frmisconnector.h"
#include "distributors/catalogue/isconnector.h"
#include "distributors/catalogue/login_refresh.h"
#include "distributors/fleet/allow_billing.h"
#include "distributors/fleet/allow_unbilling.h"
#include "distributors/fleet/check_elitcode.h"
#include "distributors/fleet/discount_button.h"
#include "distributors/fleet/get_discount.h"
#include "distributors/fleet/send_batch_fleet.h"
#include "distributors/packing_slips/packing_slip_form.h"
#include "distributors/packing_slips/ws_sag.h"
#include "distributors/soap/ambro_soap.h"
#include "distributors/soap/service_description.h"
#include "distributors/soap/soap_proxy.h"
#include "distributors/table_openers.h"
#include "host/distributor_settings.h"
#include "job_order/cuszakazka.h"
#include "job_order/loading/order_search.h"
#include "programs/entry_programs.h"

namespace dilna {
namespace {

using Factory = ClassRegistry::Factory;

// A class made from the context alone; the creation's arguments are not read.
template <class T>
Factory from_context() {
  return [](Context& context, const CreationArguments&) { return std::make_unique<T>(context); };
}
// A class that works in the caller's data session from its construction on: it reads or
// remembers the session's state as it is made, so without a session it is not made.
template <class T>
Factory in_session() {
  return [](Context& context, const CreationArguments&) -> std::unique_ptr<HostObject> {
    if (context.data == nullptr) return nullptr;
    return std::make_unique<T>(context);
  };
}
template <class T>
Factory plain() {
  return [](Context&, const CreationArguments&) { return std::make_unique<T>(); };
}

const DistributorSettings& distributor_settings(const Context& context) {
  static const DistributorSettings none;
  return context.distributors != nullptr ? *context.distributors : none;
}

// The table-set opener: the name of its owner, for the error handler, is its one argument. It
// remembers the caller's data session as it finds it, so without one it is not made.
std::unique_ptr<HostObject> make_table_set(Context& context, const CreationArguments& arguments) {
  if (context.data == nullptr) return nullptr;
  return std::make_unique<data__400>(context, value_argument<Text>(arguments, 0).value_or(Text()));
}

// The older searcher reads the caller's data session; without one it cannot be made.
std::unique_ptr<HostObject> make_old_searcher(Context& context, const CreationArguments&) {
  if (context.data == nullptr) return nullptr;
  return std::make_unique<vyhledavac>(*context.data);
}

// The button takes the job-order form that receives it.
std::unique_ptr<HostObject> make_discount_button(Context& context, const CreationArguments& arguments) {
  JobOrderForm* form = object_argument<JobOrderForm>(arguments, 0);
  if (form == nullptr) return nullptr;
  return std::make_unique<cmddiscount400>(context, *form);
}

// The e-catalogue form takes the job-order object and the flags of its opening.
std::unique_ptr<HostObject> make_catalogue_form(Context& context, const CreationArguments& arguments) {
  const cuszakazka* order = object_argument<cuszakazka>(arguments, 0);
  if (order == nullptr) return nullptr;
  std::optional<Int> flags = value_argument<Int>(arguments, 1);
  return frmisconnector::create(context, distributor_settings(context), catalogue_order_of(*order),
                                flags ? std::optional<int>(static_cast<int>(*flags)) : std::nullopt);
}

// The proxy: client mode, whether to skip reading the description, and the description's address.
std::unique_ptr<HostObject> make_soap_proxy(Context&, const CreationArguments& arguments) {
  std::optional<Int> mode = value_argument<Int>(arguments, 0);
  return std::make_unique<ambroSOAPProxy>(mode ? std::optional<int>(static_cast<int>(*mode)) : std::nullopt,
                                          value_argument<bool>(arguments, 1).value_or(false),
                                          value_argument<Text>(arguments, 2).value_or(Text()));
}

// The packing-slip form: user name, password, the date from which slips are listed, and the
// service address (may be missing).
std::unique_ptr<HostObject> make_packing_slip_form(Context& context, const CreationArguments& arguments) {
  return frmkomunik421::create(
      context, distributor_settings(context), value_argument<Text>(arguments, 0).value_or(Text()),
      value_argument<Text>(arguments, 1).value_or(Text()), value_argument<Date>(arguments, 2).value_or(Date()),
      value_argument<Text>(arguments, 3).value_or(Text()));
}

// The packing-slip service works for the form that holds it, its one argument.
std::unique_ptr<HostObject> make_packing_slip_service(Context& context, const CreationArguments& arguments) {
  frmkomunik421* form = object_argument<frmkomunik421>(arguments, 0);
  if (form == nullptr) return nullptr;
  return std::make_unique<ws_sag>(context, form->form, distributor_settings(context));
}

struct RegisteredClass {
  const char* name;
  Factory factory;
  const char* summary;  // what the host's documentation says the class is
  const char* entries;  // the entries the host calls on it, and its creation arguments
};

std::vector<RegisteredClass> module_classes() {
  return {
      // The application object, the batch's minimal one and the table-set opener.
      {"app_serw", in_session<app_serw>(), "goApp, the application object",
       "`nacti_obecne_nastaveni`, `_naplnobjektyznacek`, `osobni_nastaveni`, `nacti_meny`, `zjisti_dealerska_cisla`, "
       "`nacti_sitovy_hoxa_ini`, `nacti_lokalni_hoxa_ini`, `napln_tr_oper`, `check_saga2_multi`, `check_isdoc`, "
       "`ehistorie_rebuild_history`, `checksms`, `nacti_komunikace`, `gen_xml`, `ukonci_program`, `Destroy`; "
       "slots `ocuszakazka`, `ovyfa`, `opok`, `oint`"},
      {"app", from_context<app>(), "the minimal goApp of batch runs", "`_cfn_data_nastav`"},
      {"data__400", make_table_set, "the table-set opener", "(owner name) `_add_table`, `_open_tables`, `iResult`"},
      // The accounting library.
      {"pohledavka", from_context<pohledavka>(), "the issued invoice",
       "`zapispohledavku`, `_zapis_trans`, `_napln_fa`, `test_otevreni`, `test_open_vyf`, `zmenazakaznika`, "
       "`vytvor_xml`, `export_xml`, `export_xml2`, `export_xml_history`, `export_xmlisdoc523`, `export_xmlisdoc`, "
       "`export_xmlisdoc_dej_provoz`, `export_xmlisdoc_head_other_add_element`, "
       "`export_xmlisdoc_item_other_add_element`, `export_xmlisdoc523_hashfile`, `_dopocet_fa`, `zapis_eet`, "
       "`test_certifikatu`; results `pra_cis_fa`, `pra_id_fa`, `_druh_fak`, `loMf`"},
      {"pokladna", from_context<pokladna>(), "the cash document",
       "`zapisdoklad`, `_zapis_trans`, `precislovat`, `zapis_eet`, `zmenazakaznika`, `dej_sum`, `dej_zustatky_pok`, "
       "`export_xml`, `export_xml_history`; its holding form's `sparovat_kurz_rozdil`"},
      {"interni_doklad", from_context<interni_doklad>(), "the internal document",
       "`zapispohledavku`, `_zapis_trans`, `export_xml_history`"},
      {"zalohy", in_session<zalohy>(), "deposit, debt and invoice queries",
       "`dej_dluh`, `dej_dluh1`, `dej_fakturu`, `dej_select_zaloh`, `dej_vystavene_zalohy`"},
      {"seznam_pok", from_context<seznam_pok>(), "the user's cash desks", "`dej_pok_uziv`"},
      {"ciselnik", from_context<ciselnik>(), "a code list or accounts as a cursor",
       "`dej_ciselnik`, `dej_osnovu`, `zacatek`, `konec`"},
      {"stav_faktur", in_session<stav_faktur>(), "the payment state of invoices", "`dej_stav`"},
      {"tisk_pd", from_context<tisk_pd>(), "the print of cash documents", "`tisk`, `castka_slovy`"},
      {"uzaverka_kontrola", from_context<uzaverka_kontrola>(), "the checks before a period is closed",
       "`run_kontrola`, `_otevritab`, `_zavritab`"},
      {"frmefaktury", from_context<frmefaktury>(), "the document XML's progress form", "`Label2`, `Label3`"},
      {"frmisdoclogo", plain<frmisdoclogo>(), "the e-invoice's progress form", "`Label2`, `Label3`"},
      // The job order and the order search.
      {"cuszakazka", in_session<cuszakazka>(), "the job order",
       "`naplneni`, `vyprazdneni`, `rekapitu`, `otevri_c_polozky_rekapitu`, `urci_koncoveho_odberatele`, "
       "`zjisti_neuhrazene_pohledavky`, `historie_vozidla`, `nacti_data_sql`, `czak`, `zak_fleet`"},
      {"vyhledavac1", in_session<vyhledavac1>(), "the order searcher", "`najdizakazku`"},
      {"vyhledavac", make_old_searcher, "the older order searcher", "`najdizakazku`"},
      {"objzakazky", plain<objzakazky>(), "the result of an order search", "`iPocetZakazek`, `aZakazka`"},
      // The first distributor's fleet services and the discount button.
      {"check_elitcode", from_context<check_elitcode>(), "the fleet code of an order", "`_check`"},
      {"get_discount", from_context<get_discount>(), "the fleet discounts onto an order's parts", "`_write_discount`"},
      {"allow_billing", from_context<allow_billing>(), "the check of a fleet order before invoicing", "`_check`"},
      {"allow_unbilling", from_context<allow_unbilling>(), "the distributor's billing state of an invoice", "`_check`"},
      {"send_batch_fleet", from_context<send_batch_fleet>(), "the fleet invoice batch", "`_do`"},
      {"isc_refresh_login", from_context<isc_refresh_login>(), "the refresh of the distributor's logins", "`_do`"},
      {"cmddiscount400", make_discount_button, "the fleet-discount button",
       "(job-order form) `Refresh`, `Click`, `RightClick`"},
      // The e-catalogue and the SOAP client.
      {"isconnector", from_context<isconnector>(), "the e-catalogue connector",
       "`Init`, `getvehicleregistration`, `vehicledetailtocursor`, `carregistration`, `cardetail`"},
      {"frmisconnector", make_catalogue_form, "the e-catalogue vehicle form",
       "(job order, flags) `cmdInfo_click`, `cmdPreregistrovat_click`"},
      {"ambroSoap", plain<ambroSoap>(), "the SOAP client",
       "`AddParameter`, `CallMethod`, `CallWSDLMethod`, `ParseServiceWSDL`"},
      {"cSDLInterface", plain<cSDLInterface>(), "a service description", "`GetMethod`, `GetType`"},
      {"ambroSOAPProxy", make_soap_proxy, "a SOAP client for one description",
       "(client mode, skip loading, description address) `LoadWSDL`"},
      // The second distributor's packing slips and the table openers.
      {"frmkomunik421", make_packing_slip_form, "the packing-slip status form",
       "(user name, password, date from, service address) `do`"},
      {"ws_sag", make_packing_slip_service, "the packing-slip service",
       "(packing-slip form) `getcustpackingslipheaders`, `getcustpackingsliplines` and their integration twins"},
      {"openfile", from_context<openfile>(), "a table opener", "`open_dbf`"},
      {"otevrisoubornow", from_context<otevrisoubornow>(), "a table opener that also copies rows",
       "`otevrisoubor`, `apendujsoubor`"},
  };
}

}  // namespace

void register_module(ClassRegistry& registry) {
  for (RegisteredClass& registered : module_classes())
    registry.add_class(registered.name, std::move(registered.factory), registered.summary, registered.entries);
  registry.add_program("dilna", [](Context& context, const EntryArgument&) {
    dilna_main(context);
    return false;
  });
  registry.add_program("import_400_launcher_save", [](Context& context, const EntryArgument& argument) {
    return import_400_launcher_save(context, argument.value);
  });
  registry.add_program("batch_fleet_automat", [](Context& context, const EntryArgument& argument) {
    return batch_fleet_automat(context, argument.value);
  });
  registry.add_program("create_cmd_discount_400", [](Context& context, const EntryArgument& argument) {
    return create_cmd_discount_400(context, argument);
  });
}

}  // namespace dilna
