/*
 * Runs a support task on an object that the caller's pointer keeps between calls. Each public
 * function packs its code, parameters and failure texts, and one shared routine makes the object
 * if the pointer is empty, then runs the task. Without an object the outcome goes to the support
 * log and the result is false.
 */
#include "application/support_tasks.h"

#include "application/support_log.h"
#include "host/context.h"

namespace dilna {
namespace {

// What sets the two tasks apart.
struct SupportTask {
  const char* source;
  SupportTaskParameters parameters;
  std::string missing_text;      // the support module is not installed
  std::string unavailable_text;  // its task object could not be made
};

bool run(Context& context, SupportTaskObject& goPodpory, const SupportTask& task) {
  if (!goPodpory) {
    if (context.modules.support != nullptr) {
      goPodpory = context.modules.support->create_tasks();
    } else {
      // The pointer stays empty here, so the next test logs too: a missing module leaves two rows.
      podpory_zapis_log(context, {task.source, task.parameters._znacka, Int{0}, task.missing_text});
    }
  }
  if (!goPodpory) {
    podpory_zapis_log(context, {task.source, task.parameters._znacka, Int{0}, task.unavailable_text});
    return false;
  }
  // A task that hands back no value counts as false.
  return goPodpory->opodpory(task.parameters).value_or(false);
}

}  // namespace

bool VYTVOR_KX(Context& context, SupportTaskObject& goPodpory, Int warehouse_id, Int brand_id) {
  // Brand 7 gives the task name "KX7".
  const SupportTask task{"KX",
                         {"KX" + std::to_string(brand_id), warehouse_id, brand_id, "", context.goLn.PS("10631849")},
                         context.goLn.PS("10631850"),
                         context.goLn.PS("10631851")};
  return run(context, goPodpory, task);
}

bool AKTUALIZACE_BD(Context& context, SupportTaskObject& goPodpory) {
  const SupportTask task{"BD",
                         {"BD5", 0, 5, "", "Seznam bonusovaných dílů"},
                         context.goLn.PS("10631850"),
                         "Nepodařilo se vytvořit objekt pro aktualizaci seznamu bonusovaných dílů."};
  return run(context, goPodpory, task);
}

}  // namespace dilna
