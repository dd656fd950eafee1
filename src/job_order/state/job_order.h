#pragma once
// One job-order object: its state, the objects it made at construction and the forms it sits
// in. The loading and billing steps are free functions over it.
#include <memory>

#include "accounting/foundation/deposit_queries.h"
#include "host/class_registry.h"
#include "host/common_module.h"
#include "host/context.h"
#include "job_order/state/forms.h"
#include "job_order/state/order_state.h"

namespace dilna {

class cuszakazka;

struct JobOrder {
  explicit JobOrder(Context& host_context) : context(host_context) {}

  Context& context;
  JobOrderState s;
  std::unique_ptr<zalohy> oZal;                // deposit and debt queries, for the object's life
  std::unique_ptr<OrderSearcher> oVyhledavac;  // null without CommonModule
  std::unique_ptr<DiscountObject> oZak_slevy;  // null without CommonModule
  HolderForm* holder = nullptr;                // the order form, when there is one
  ActiveForm* active = nullptr;                // the active form, when there is one
  cuszakazka* self = nullptr;                  // the object as the host sees it, for outside classes
  HostObject* host_object = nullptr;           // the same object, as the host's interfaces take it
};

}  // namespace dilna
