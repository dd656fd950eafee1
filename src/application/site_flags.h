#pragma once
// Flags of the site and local ini files HOXA.INI. The files are not parsed: each key is looked
// for anywhere in the upper-cased text, comments included.
#include <string>
#include <string_view>

namespace dilna {

struct Context;
class app_serw;

// iVolnyVydej bits.
namespace free_issue {
inline constexpr int by_site_or_no_stock = 1;  // the site ini, or an installation without stock
inline constexpr int by_general_settings = 2;
}  // namespace free_issue

// iTirvak bits.
namespace tyre_storage {
inline constexpr int on_for_site = 1;
inline constexpr int module_installed = 2;
}  // namespace tyre_storage

struct SiteFlags {
  std::string cHoxa_ini_sit;  // the whole site ini, upper case
  int iTirvak = 0;
  int iVolnyVydej = 0;
  int iOrvik_pozice = 0;
  bool lViceMarketingu = false;  // a numbered MARKETING line; never cleared once set
  std::string cHoxa_ini_lokal;   // the whole local ini, upper case
  int iNavratyAutomat = 0;
};

// The bytes of a HOXA.INI as the flags look into them: Windows-1250 read, in upper case.
std::string hoxa_ini_text(std::string_view bytes);
// Whether a line of that text begins with MARKETING and a digit: the site has more than one
// marketing setup.
bool has_numbered_marketing(const std::string& ini_text);

void nacti_sitovy_hoxa_ini(app_serw& app, Context& context);
void nacti_lokalni_hoxa_ini(app_serw& app, Context& context);

}  // namespace dilna
