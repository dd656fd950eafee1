#include "application/app.h"

#include "application/app_paths.h"
#include "host/context.h"
#include "io/files.h"

namespace dilna {

bool host_supports_sql(const Context& context) {
  if (context.goTC.i_SqlVersions) return (*context.goTC.i_SqlVersions & 1) != 0;
  // A host that gives no number is an older one: its SQL connection settings tell.
  const std::string& disk = context.goTC.cfn_tcdisk;
  return !disk.empty() && io::exists(real_path_below(context, disk, "DataSQL\\Connection.ini").string());
}

app::app(const Context& context) {
  iNuvel_libs = host_supports_sql(context) ? 1 : 0;
  cNuvel_libs_library = iNuvel_libs == 1 ? accounting_library::with_sql : accounting_library::tables_only;
  runtime_version = "9";
  _cfn_data_nastav(context);
}

void app::_cfn_data_nastav(const Context& context) {
  // The program folder is the default folder at this moment: the host's, never the process's.
  paths.cfl_home = context.goTC.program_folder.string();
  dilna::_cfn_data_nastav(paths, context);
}

}  // namespace dilna
