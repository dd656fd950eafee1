#include "application/app.h"

#include "host/context.h"

namespace dilna {

bool host_supports_sql(const Context& context) { return (context.goTC.i_SqlVersions & 1) != 0; }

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
