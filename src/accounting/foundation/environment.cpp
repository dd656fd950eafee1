/*
 * Applies the accounting settings to a data session and puts the previous ones back through a
 * scope guard. Deleted-row hiding lives in the data session itself, the other four settings in the
 * switches structure.
 */
#include "accounting/foundation/environment.h"

#include "tables/data_session.h"

namespace dilna {

bool SessionEnvironment::hide_deleted() const { return data.hide_deleted(); }

void SessionEnvironment::set_hide_deleted(bool hide) { data.set_hide_deleted(hide); }

void SessionEnvironment::set_for_accounting() {
  switches.date_format = DateFormat::day_month_year_points;
  switches.open_exclusive = false;
  set_hide_deleted(true);
  switches.prefix_comparison = true;
  switches.whole_query_comparison = true;
}

NastavSety::NastavSety(SessionEnvironment environment) {
  SessionSwitches& s = environment.switches;
  DataSession* data = &environment.data;
  // Each command captures the old value now, so the list must be built before the settings change.
  // The commands refer to the session and switches, which must outlive the guard.
  restore_ = {
      [&s, was = s.date_format] { s.date_format = was; },
      [&s, was = s.open_exclusive] { s.open_exclusive = was; },
      [data, was = data->hide_deleted()] { data->set_hide_deleted(was); },
      [&s, was = s.prefix_comparison] { s.prefix_comparison = was; },
      [&s, was = s.whole_query_comparison] { s.whole_query_comparison = was; },
  };
  environment.set_for_accounting();
}

NastavSety::~NastavSety() {
  for (const auto& command : restore_) {
    try {
      command();
    } catch (...) {  // a setting that cannot be put back is skipped; the others still are
    }
  }
}

}  // namespace dilna
