#pragma once
// goApp's links to the suite's sibling modules: the importer warranty-system links per brand
// and the user's right to them, the ISDOC service object, the brand CRM panels, the
// inspection object, objects made from another module's class library, the e-history
// rebuild, the SMS gateway and the support module's communication object.
#include <memory>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "host/brand_modules.h"
#include "host/common_module.h"
#include "host/sms_gateway.h"
#include "host/support_module.h"

namespace dilna {

struct Context;
class DataSession;
class app_serw;

// The state of a warranty-system link (iSaga2 and each iSaga2_<brand>).
namespace warranty_state {
inline constexpr int not_set_up = 0;  // no brand record, or its p_saga2 is not above 0
inline constexpr int creation_failed = -1;
inline constexpr int not_initialised = -2;
inline constexpr int ready = 1;             // the user has no right to it, or the rights did not open
inline constexpr int ready_with_right = 2;  // and the user has the right
}  // namespace warranty_state

struct WarrantyLinkSlot {
  int state = warranty_state::not_set_up;
  std::unique_ptr<WarrantyLink> link;
};

struct WarrantyLinks {
  WarrantyLinkSlot saga2;  // iSaga2, oSaga2: the first, brand-neutral link of brand 016
  WarrantyLinkSlot saga2_016, saga2_010, saga2_018, saga2_017;
};

// oProhlidka's iAkce.
namespace inspection_action {
inline constexpr int none = 0;
inline constexpr int scheduled = 1;
inline constexpr int cancelled = 2;
}  // namespace inspection_action

struct InspectionAction {
  int iAkce = inspection_action::none;
};

// iIsDoc when the ISDOC service object could not be made.
inline constexpr int isdoc_missing = -2;

struct SiblingLinks {
  WarrantyLinks warranty;
  int iIsDoc = 0;
  std::unique_ptr<IsdocService> oISDoc;
  std::optional<InspectionAction> oProhlidka;
  bool lSMSInstallReady = false;
  bool lSMSEnable = false;
  std::unique_ptr<SmsGateway> oSMSUtility;
  std::unique_ptr<Communication> oKomunik;
};

// The brand-neutral link only, and all five links in turn.
void check_saga2(app_serw& app, Context& context);
void check_saga2_multi(app_serw& app, Context& context);
void check_isdoc(app_serw& app, Context& context);
void vytvor_spec_kontejnery(app_serw& app, Context& context);
void vytvor_objekt_prohlidek(app_serw& app);

// An object of a class from a class library of another module, made in `session` (null: the
// context's); in the host's developer mode from the library's own file when it has one. Any
// failure gives null.
std::unique_ptr<HostObject> _newobject(Context& context, std::string_view class_name, std::string_view library,
                                       ModuleClasses* module, DataSession* session = nullptr);
template <class T>
std::unique_ptr<T> _newobject_as(Context& context, std::string_view class_name, std::string_view library,
                                 ModuleClasses* module, DataSession* session = nullptr) {
  std::unique_ptr<HostObject> made = _newobject(context, class_name, library, module, session);
  if (dynamic_cast<T*>(made.get()) == nullptr) return nullptr;
  return std::unique_ptr<T>(dynamic_cast<T*>(made.release()));
}

// Rebuilds a customer's e-history through the common module, from a new job-order object
// and the three document objects.
void ehistorie_rebuild_history(app_serw& app, Context& context, Int customer_id);
void checksms(app_serw& app, Context& context);
// The support module's communication object, made with the flags; left as it was when the
// support module is not installed.
void nacti_komunikace(app_serw& app, Context& context, const Value& flags);

}  // namespace dilna
