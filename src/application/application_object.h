#pragma once
// What the module reads of goApp, whichever object the host or a batch made: the full
// application object `app_serw`, or the minimal `app` that the fleet batch puts in its place.
// Context::goApp points here, so that both serve every reader.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "application/record.h"
#include "base/value.h"
#include "host/class_registry.h"

namespace dilna {

struct Context;
class DataSession;
class Error;

// Folders of the installation, as suite paths that end with a backslash. The cfl_ ones are
// folders of this computer, the cfn_ ones shared folders of the installation.
struct AppPaths {
  std::string cfl_home;  // the host's program folder
  std::string cfl_data;
  std::string cfl_system;
  std::string cfl_temp;
  std::string cfl_reports;
  std::string cfn_hoxa;  // the parent of the data root
  std::string cfn_dataroot;
  std::string cfn_data;  // the workshop's data: the data root's SERVIS folder
  std::string cfn_temp;
  std::string cfn_system;  // the application's folder below the system root
  std::string cfn_tcdata;
  std::string cfn_reports;
  std::string cfn_Orvik;  // folder of the sibling time-recording product
};

class ApplicationObject : public HostObject {
 public:
  ~ApplicationObject() override = default;

  // True when the brand is one of the host's served brands: the first iZnacPodpory entries of
  // its list. It needs no application object, so the job order asks it too.
  static bool podporaznacky(const Context& context, int brand);
  // Closes each alias given as text, in order, stopping at the first argument that is not a
  // text (at most ten), in `session` or the context's own; the selected alias stays selected.
  // It needs no application object, so the job order closes its work cursors with it too.
  static void zavri_dbf(Context& context, DataSession* session, std::initializer_list<Value> aliases);

  AppPaths paths;
  std::optional<Record> oObecneNastaveni;  // the general workshop settings; none when not loaded
  int ierror = 0;                          // number of the last error that the error event recorded
  std::string cNuvel_libs_library;         // the accounting class library to create documents from
  std::string cPoint = ".";                // decimal separator of value texts
  // Seconds to add to the local clock for the database server's time. Only the full object has
  // the member; where goApp has none (the batch's minimal app), the server's own clock is asked.
  std::optional<Int> iServerMachineSeconds;
};

// A served brand as the host lists it (aZnacPodpory): its number, whatever leading zeros or
// blanks it has; none for a text that is no number.
std::optional<int> listed_brand(std::string_view listed);
// The host's served brands as it lists them: the first iZnacPodpory entries of aZnacPodpory.
std::span<const std::string> served_brands(const Context& context);

// The host's handling of a run-time error that a general procedure leaves to it: the number
// lands in goApp's ierror (when there is a goApp) and the error goes to the host's handler.
void host_error(Context& context, const Error& error);

// The path members from the host's folders; needs paths.cfl_home beforehand.
void _cfn_data_nastav(AppPaths& paths, const Context& context);

}  // namespace dilna
