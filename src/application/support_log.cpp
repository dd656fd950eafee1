#include "application/support_log.h"

#include <fmt/format.h>

#include "application/app_paths.h"
#include "application/filled_row.h"
#include "application/table_closer.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "schema/support_log.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr std::string_view own_log_alias = "podpory_log";  // the event's own instance of the log

}  // namespace

std::string support_log_text(const SupportEvent& event) {
  std::string text = event.text.value_or("");
  if (!event.error) return text;
  const CaughtError& e = *event.error;
  const std::string where = event.object ? *event.object + "." : "";
  text += fmt::format("\r\nE:  {} - {}\r\nP:  {}{}\r\nL:  {}\r\n", e.number, e.message, where, e.procedure, e.line);
  return text;
}

void podpory_zapis_log(Context& context, const SupportEvent& event) {
  recorded_step(context, "goApp", [&] {
    const TechnicalContext& tc = context.goTC;
    TableCloser tables(*context.data);
    // An instance of its own: a caller's buffered instance may hold rows the caller has not saved,
    // and storing the event must neither store nor drop them. The row is whole or not written.
    Table& log = tables.use(own_log_alias, real_path_below(context, tc.cfn_dataroot, "free\\podpory.dbf"));
    append_filled(log, [&](Row& row) {
      log.set(row, podpory::p_soubor, event.source);
      log.set(row, podpory::p_znacka, event.brand);
      log.set(row, podpory::p_stat, tc.cstatvychozi);
      log.set(row, podpory::p_aplik, Int{tc.apl_id});
      log.set(row, podpory::p_datcas, context.clock.local_now());
      log.set(row, podpory::p_vysledek, event.result.value_or(0));
      log.set(row, podpory::p_popis, support_log_text(event));
      log.set(row, podpory::p_uzi_id, tc.uzi_id);
      log.set(row, podpory::p_uzi_jm, tc.uzi_jmeno);
      log.set(row, podpory::p_sta_id, tc.sta_id);
      log.set(row, podpory::p_sta_jm, tc.sta_jmeno);
    });
  });
}

}  // namespace dilna
