/*
 * Fetches one rights row of the current user and recognises an administrator by status.
 * user_rights does not consult is_administrator, so an administrator without a row gets nothing
 * back.
 */
#include "application/user_rights.h"

#include "application/app_paths.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/workshop_admin.h"

namespace dilna {

bool is_administrator(const Context& context) { return text::trim(context.goTC.uzi_stat) == administrator_status; }

std::optional<std::string> user_rights(Context& context, const RightsKey& key) {
  TableCloser tables(*context.data);
  const Table& rights =
      tables.use(uzivpp_d::table.name, real_path_below(context, context.goTC.cfn_dataroot, "uzivatel\\uzivpp_d.dbf"));
  std::optional<Row> row =
      rights.first(uzivpp_d::UPPKEY1, context.goTC.uzi_id, key.application, key.first, key.second, key.third);
  // A missing row gives nullopt, while a row with a blank list gives that text, so callers can
  // tell them apart.
  if (!row) return std::nullopt;
  return (*row)[uzivpp_d::upp_sezn];
}

}  // namespace dilna
