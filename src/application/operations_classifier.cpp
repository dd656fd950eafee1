// The operations classifier from its table.
#include "application/operations_classifier.h"

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/session_switch.h"
#include "application/table_closer.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {
namespace {
constexpr const char* classifier_path = "Servis\\Ciselnik\\tr_oper.dbf";
}

// The pointer goes into aOperace, so it holds only until that vector grows or the classifier is
// replaced.
const Record* OperationsClassifier::oOperace(Int number) const {
  auto it = members.find(number);
  return it == members.end() ? nullptr : &aOperace[it->second];
}

bool napln_tr_oper(app_serw& app, Context& context) {
  // The former classifier is destroyed here, before the table is opened: pointers got from its
  // oOperace are no longer valid, and a failed opening leaves an empty classifier in place.
  OperationsClassifier& classifier = app.oTridnikOperaci.emplace();
  DataSession& session = *context.data;
  SelectionKept selection(session);
  TableCloser tables(session);
  Table* table = nullptr;
  if (!recorded_step(context, "goApp", [&] {
        table = &tables.use(tr_oper::table.name, real_path_below(context, context.goTC.cfn_dataroot, classifier_path));
      }))
    return false;
  app.step(context, "napln_tr_oper", [&] {
    for (const Row& row : table->all()) {
      classifier.aOperace.emplace_back(row);
      // Counted inside the loop, so that the count still matches the array if reading a later row
      // raises.
      classifier.iPocetOperaci = static_cast<int>(classifier.aOperace.size());
      // A later row of the same number takes the member over; both stay in the array.
      classifier.members[row[tr_oper::oper_id]] = classifier.aOperace.size() - 1;
    }
  });
  return true;
}

}  // namespace dilna
