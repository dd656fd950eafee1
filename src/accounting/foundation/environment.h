#pragma once
// The environment of a data session that an accounting operation sets for itself and puts back
// when it ends: the date format, shared or exclusive opening, hiding deleted rows and the two
// text-comparison switches.
//
// Only hiding deleted rows changes what this module reads: every lookup of the module states
// itself whether it compares whole values or prefixes, and dates are never parsed from text.
// The other switches are the host's state, saved and restored so that the host finds them as
// it left them.
#include <functional>
#include <vector>

namespace dilna {

class DataSession;

enum class DateFormat { day_month_year_points, other };

struct SessionSwitches {
  DateFormat date_format = DateFormat::day_month_year_points;
  bool open_exclusive = false;         // tables open exclusively unless stated otherwise
  bool prefix_comparison = true;       // a text equals another when it begins with it
  bool whole_query_comparison = true;  // queries compare whole values, trailing blanks ignored
};

// The environment of one data session: its switches and the session's own deleted-row switch.
struct SessionEnvironment {
  DataSession& data;
  SessionSwitches& switches;

  bool hide_deleted() const;
  void set_hide_deleted(bool hide);
  // What every accounting write works with: day.month.year, shared, deleted rows hidden,
  // prefix comparison of texts, whole values in queries.
  void set_for_accounting();
};

// The guard `NastavSety`: created at the start of an operation, it records the five settings
// as commands that put them back, sets the accounting environment, and replays the commands in
// their recorded order when it is released. A command that fails is skipped and the others
// still run.
class NastavSety {
 public:
  explicit NastavSety(SessionEnvironment environment);
  ~NastavSety();
  NastavSety(const NastavSety&) = delete;
  NastavSety& operator=(const NastavSety&) = delete;

 private:
  std::vector<std::function<void()>> restore_;
};

}  // namespace dilna
