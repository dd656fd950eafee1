#pragma once
// Two tasks of the support module: the KX list of a warehouse and brand, and the update of
// the list of bonus parts.
#include <memory>

#include "base/value.h"
#include "host/support_module.h"

namespace dilna {

struct Context;

// The host's goPodpory: the support module's task object, made on the first call and kept.
using SupportTaskObject = std::unique_ptr<SupportTasks>;

// The task's result; false, with a support-log row, when the support module is missing.
bool VYTVOR_KX(Context& context, SupportTaskObject& goPodpory, Int warehouse_id, Int brand_id);
bool AKTUALIZACE_BD(Context& context, SupportTaskObject& goPodpory);

}  // namespace dilna
