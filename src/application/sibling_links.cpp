// Warranty-system links, the ISDOC service object, the inspection object, objects from other
// modules, the e-history rebuild, the SMS gateway and the support module's communication object.
#include "application/sibling_links.h"

#include "application/app_serw.h"
#include "application/session_switch.h"
#include "application/user_rights.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "schema/settings.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// One warranty link: where its state lives, the brand record that sets it up, the brand
// module that carries the link class, the rights application and the brand it is told of.
struct WarrantyBlock {
  WarrantyLinkSlot WarrantyLinks::*slot;
  const char* brand_record;
  int brand_module;
  Int rights_application;
  int brand_id;  // 0: the brand-neutral link, told of no brand
};

constexpr WarrantyBlock warranty_blocks[] = {
    {&WarrantyLinks::saga2, "goSet016", 16, 250, 0},      {&WarrantyLinks::saga2_016, "goSet016", 16, 250, 16},
    {&WarrantyLinks::saga2_010, "goSet010", 10, 255, 10}, {&WarrantyLinks::saga2_018, "goSet018", 18, 252, 18},
    {&WarrantyLinks::saga2_017, "goSet017", 17, 262, 17},
};

// All four brand modules carry the link class in the library of brand 016's path.
constexpr const char* warranty_library = "..\\_016\\classlbs\\qor_saga2";

bool set_up(const app_serw& app, const char* brand_record) {
  const Record* record = app.brands.find(brand_record);
  if (record == nullptr) return false;
  const Value linked = record->value(nast_znacky::p_saga2.name);
  if (const Int* n = linked.get_if<Int>()) return *n > 0;
  if (const Decimal* d = linked.get_if<Decimal>()) return *d > 0;
  return false;
}

std::unique_ptr<WarrantyLink> create_link(Context& context, int brand_module) {
  ModuleClasses* module =
      context.modules.brand_warranty ? context.modules.brand_warranty->brand_module(brand_module) : nullptr;
  if (module == nullptr) fail(error_number::file_missing, "the brand module does not exist");
  std::unique_ptr<HostObject> made =
      module->create_object("qor_saga2", warranty_library, ClassSource::module_file, context);
  if (dynamic_cast<WarrantyLink*>(made.get()) == nullptr) fail(error_number::general, "qor_saga2 could not be made");
  return std::unique_ptr<WarrantyLink>(dynamic_cast<WarrantyLink*>(made.release()));
}

// The user's right to a link: an administrator always has it, else the 101st right of the
// user's row; without a row, also a user of the host's own (negative) ids.
int state_with_rights(Context& context, Int rights_application) {
  try {
    const std::optional<std::string> rights = user_rights(context, {rights_application, 1, 1, 0});
    const bool right =
        rights ? text::char_at(*rights, 100) >= "1" && text::char_at(*rights, 100) <= "9" : context.goTC.uzi_id < 0;
    return right || is_administrator(context) ? warranty_state::ready_with_right : warranty_state::ready;
  } catch (const Error&) {
    return warranty_state::ready;  // the rights table did not open
  }
}

void check_block(app_serw& app, Context& context, const WarrantyBlock& block) {
  WarrantyLinkSlot& slot = app.links.warranty.*block.slot;
  slot.state = warranty_state::not_set_up;
  if (!set_up(app, block.brand_record)) return;
  // The member holds what this creation made; a failed one leaves none, not the link of a
  // check before, which would still be read as the brand's link.
  slot.link.reset();
  if (!recorded_step(context, "goApp", [&] { slot.link = create_link(context, block.brand_module); })) {
    slot.state = warranty_state::creation_failed;
    return;
  }
  // The link object is outside code: a test of it that fails goes to the error event and leaves
  // the link not set up.
  app.step(context, "check_saga2_multi",
           [&] { slot.state = slot.link->lInitialized() ? warranty_state::ready : warranty_state::not_initialised; });
  if (slot.state == warranty_state::ready) slot.state = state_with_rights(context, block.rights_application);
  if (block.brand_id != 0 && slot.state > 0) slot.link->iZnac_id = block.brand_id;
}

}  // namespace

void check_saga2(app_serw& app, Context& context) { check_block(app, context, warranty_blocks[0]); }

void check_saga2_multi(app_serw& app, Context& context) {
  for (const WarrantyBlock& block : warranty_blocks) check_block(app, context, block);
}

std::unique_ptr<HostObject> _newobject(Context& context, std::string_view class_name, std::string_view library,
                                       ModuleClasses* module, DataSession* session) {
  if (module == nullptr) return nullptr;
  try {
    const ClassSource source = context.goTC.lDevMode && module->has_library_file(library) ? ClassSource::library_file
                                                                                          : ClassSource::module_file;
    SessionSwitch in(context, session);
    return module->create_object(class_name, library, source, context);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void check_isdoc(app_serw& app, Context& context) {
  SiblingLinks& links = app.links;
  links.iIsDoc = 0;
  links.oISDoc = _newobject_as<IsdocService>(context, "isdoc", "..\\qor_libs\\classlbs\\isdoc", context.modules.common);
  if (!links.oISDoc) {
    links.iIsDoc = isdoc_missing;
    return;
  }
  // The service object is outside code: a test that fails goes to the error event, and the
  // object stays as not enabled.
  app.step(context, "check_isdoc", [&] { links.iIsDoc = links.oISDoc->_check_enabled(); });
}

void vytvor_objekt_prohlidek(app_serw& app) { app.links.oProhlidka = InspectionAction{}; }

void ehistorie_rebuild_history(app_serw& app, Context& context, Int customer_id) {
  app.step(context, "ehistorie_rebuild_history", [&] {
    if (context.classes == nullptr) fail(error_number::general, "no classes are registered");
    // The e-history always works with the plain accounting library's documents.
    const ClassRegistry& classes = *context.classes;
    std::unique_ptr<JobOrderView> order = classes.create_as<JobOrderView>("cuszakazka", context);
    std::unique_ptr<HistoryDocument> invoice = classes.create_as<HistoryDocument>("pohledavka", context);
    std::unique_ptr<HistoryDocument> cash = classes.create_as<HistoryDocument>("pokladna", context);
    std::unique_ptr<HistoryDocument> internal = classes.create_as<HistoryDocument>("interni_doklad", context);
    std::unique_ptr<EHistory> history = _newobject_as<EHistory>(
        context, "qor_ehistorie", "..\\qor_libs\\classlbs\\qor_ehistorie", context.modules.common);
    if (!history) fail(error_number::general, "qor_ehistorie is not an object");
    history->_rebuild_history(customer_id, order.get(), invoice.get(), cash.get(), internal.get());
  });
}

void checksms(app_serw& app, Context& context) {
  SiblingLinks& links = app.links;
  links.lSMSInstallReady = context.modules.sms_gateway != nullptr;
  links.lSMSEnable = false;
  if (!links.lSMSInstallReady || !app.oObecneNastaveni) return;
  const Record& settings = *app.oObecneNastaveni;
  if (text::trim(settings[zakazky::z_smsuz]).empty()) return;
  try {
    links.oSMSUtility = context.modules.sms_gateway->create();
    if (made(links.oSMSUtility, "sendsms.sendsmsclass").VerifyInstallation() != 0) return;
    links.oSMSUtility->SetApplicationName("Hoxa Servis");
    if (settings[zakazky::z_proxy] != 0) {
      links.oSMSUtility->SetAccessType("3");
      links.oSMSUtility->SetProxy(text::trim(settings[zakazky::z_proxyjm]), text::trim(settings[zakazky::z_proxyuz]),
                                  text::trim(settings[zakazky::z_proxyhsl]));
    } else {
      links.oSMSUtility->SetAccessType("1");
    }
    links.lSMSEnable =
        !text::trim(settings[zakazky::z_smsuz]).empty() && !text::trim(settings[zakazky::z_smshsl]).empty();
  } catch (const std::exception&) {
    links.lSMSEnable = false;
  }
}

void nacti_komunikace(app_serw& app, Context& context, const Value& flags) {
  if (context.modules.support == nullptr) return;
  const int given = flags.is<Int>() ? static_cast<int>(flags.get<Int>()) : 0;
  app.step(context, "nacti_komunikace", [&] {
    std::unique_ptr<Communication> komunik = context.modules.support->create_komunik(given);
    made(komunik, "komunik");
    app.links.oKomunik = std::move(komunik);
  });
}

}  // namespace dilna
