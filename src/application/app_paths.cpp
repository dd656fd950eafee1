#include "application/app_paths.h"

#include <fmt/format.h>

#include "application/application_object.h"
#include "base/text.h"
#include "host/context.h"
#include "io/paths.h"

namespace dilna {
namespace {

// The host's folders may be written with either separator; both count.
bool is_separator(char c) { return c == '\\' || c == '/'; }

// The text up to and including its second-last separator, or empty without two.
std::string cut_after_second_last_separator(std::string_view folder) {
  int seen = 0;
  for (std::size_t i = folder.size(); i-- > 0;) {
    if (is_separator(folder[i]) && ++seen == 2) return std::string(folder.substr(0, i + 1));
  }
  return {};
}

}  // namespace

std::string with_backslash(std::string_view folder) { return io::with_separator(folder); }

std::filesystem::path real_path(const Context& context, std::string_view suite_path) {
  io::PathRoots roots{context.goTC.drives_folder.string(), context.goTC.program_folder.string()};
  return io::real_path(suite_path, roots);
}

std::filesystem::path real_path_below(const Context& context, std::string_view folder, std::string_view relative) {
  return real_path(context, with_backslash(folder) + std::string(relative));
}

void _cfn_data_nastav(AppPaths& p, const Context& context) {
  const TechnicalContext& tc = context.goTC;
  p.cfl_data = with_backslash(tc.cfl_appdata) + "DATA\\";
  p.cfl_system = with_backslash(tc.cfl_appdata) + "SYSTEM\\";
  p.cfl_temp = with_backslash(tc.cfl_apptemp);
  p.cfl_reports = with_backslash(p.cfl_home) + "Reports\\";
  // Counted on the host's own text: a data root without its last backslash loses one more folder.
  p.cfn_hoxa = cut_after_second_last_separator(tc.cfn_dataroot);
  p.cfn_dataroot = with_backslash(tc.cfn_dataroot);
  p.cfn_data = p.cfn_dataroot + "SERVIS\\";
  p.cfn_temp = with_backslash(tc.cfn_TempRoot);
  p.cfn_system = with_backslash(tc.cfn_systemroot) + fmt::format("{:03d}", tc.apl_id) + "\\";
  p.cfn_tcdata = p.cfn_dataroot;
  p.cfn_reports = p.cfn_system + "REPORTS\\";
  p.cfn_Orvik = with_backslash(p.cfn_hoxa) + "Lavonta\\";
}

}  // namespace dilna
