#pragma once
// goApp at the host's start and end: the planner right, closing the host when nothing is
// left open, the end of the program, the object's release, the help button and help pages,
// and closing databases.
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;
class app_serw;

// A form of the host with a help button.
class HelpForm {
 public:
  virtual ~HelpForm() = default;
  virtual std::string Name() const = 0;
  virtual void cmdNapoveda_Click() = 0;
};

// The bit of _check_close_app's flags that leaves the calling form out of the count.
inline constexpr int close_app_without_caller = 1 << 10;

// lPlanovac, only when the planner is installed.
void pravo_na_planovac(app_serw& app, Context& context);
// Ends the host's event loop when no form is left open and the host shuts down by itself:
// 1 when it was ended, else 0.
int _check_close_app(Context& context, const Value& flags);
// Stores the user's last warehouse and ends the host's event loop.
void ukonci_program(app_serw& app, Context& context);
// The release: the document client starts quietly and the function keys get back the commands
// of laonkey.
void Destroy(app_serw& app, Context& context);

// Clicks the form's help button when the form has that name (capitals compared).
void napoveda_f1(HelpForm* form, std::string_view name);
// Writes the module's help pages once per application version: false when they are current.
bool vyplkni_helpy(Context& context);
// Closes each database named, up to ten, in `session` or the context's own; the current
// database stays current when it is still open.
void zavri_databaze(Context& context, DataSession* session, std::initializer_list<Value> databases);

}  // namespace dilna
