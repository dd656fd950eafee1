// Flags of the site and local HOXA.INI.
#include "application/site_flags.h"

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "schema/settings.h"

namespace dilna {
namespace {

constexpr const char* ini_name = "HOXA.INI";

// The whole ini file upper-cased; empty when there is none. The suite writes it in
// Windows-1250.
std::string ini_text(const Context& context, const std::string& folder) {
  // An empty folder gives empty text before any path is built, so no key is found in it.
  if (folder.empty()) return {};
  const std::string path = real_path_below(context, folder, ini_name).string();
  if (!io::exists(path)) return {};
  return hoxa_ini_text(io::read_file(path));
}

// The match is exact as to case, so `key` must be written in capitals like the text it is sought
// in.
bool holds(const std::string& text, std::string_view key) { return text.find(key) != std::string::npos; }

bool is_digit(const std::string& character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace

std::string hoxa_ini_text(std::string_view bytes) { return text::upper(codepage::from_cp1250(bytes)); }

// A line that begins with MARKETING and a digit: the site has more than one marketing setup.
bool has_numbered_marketing(const std::string& text) {
  // Line ends are taken in three forms: CRLF becomes LF first, and the inner split then cuts at a
  // lone CR.
  for (const std::string& line : text::split(text::replace_all(text, "\r\n", "\n"), "\n")) {
    for (const std::string& part : text::split(line, "\r")) {
      // MARKETING fills positions 0 to 8, so position 9 is the character after it: "MARKETING2"
      // counts, "MARKETING=2" does not.
      if (text::left(part, 9) == "MARKETING" && is_digit(text::char_at(part, 9))) return true;
    }
  }
  return false;
}

void nacti_sitovy_hoxa_ini(app_serw& app, Context& context) {
  SiteFlags& f = app.flags;
  f.iTirvak = 0;
  f.iVolnyVydej = 0;
  f.iOrvik_pozice = 0;
  f.cHoxa_ini_sit.clear();
  app.step(context, "nacti_sitovy_hoxa_ini", [&] { f.cHoxa_ini_sit = ini_text(context, context.goTC.cfn_tcdisk); });
  const std::string& ini = f.cHoxa_ini_sit;
  if (holds(ini, "SKLADPNEU")) f.iTirvak |= tyre_storage::on_for_site;
  // Set whatever the ini says: the key and the installed module together give 1 | 2 = 3.
  if (context.modules.tyre_storage != nullptr) f.iTirvak |= tyre_storage::module_installed;
  if (holds(ini, "SIMPLEDISTRIBUTION")) f.iVolnyVydej |= free_issue::by_site_or_no_stock;
  // The general settings add a bit of their own, so with the ini key present as well the value is
  // 3.
  app.step(context, "nacti_sitovy_hoxa_ini", [&] {
    if (app.general_settings()[zakazky::z_volvydej] > 0) f.iVolnyVydej |= free_issue::by_general_settings;
  });
  if (holds(ini, "ORVIK_POZICE")) f.iOrvik_pozice = 1;
  if (has_numbered_marketing(ini)) f.lViceMarketingu = true;
}

// Writes only the two local fields, so running it again leaves the site's flags as they are.
void nacti_lokalni_hoxa_ini(app_serw& app, Context& context) {
  SiteFlags& f = app.flags;
  f.iNavratyAutomat = 0;
  f.cHoxa_ini_lokal.clear();
  app.step(context, "nacti_lokalni_hoxa_ini", [&] { f.cHoxa_ini_lokal = ini_text(context, context.goTC.cfl_tcdisk); });
  if (holds(f.cHoxa_ini_lokal, "NAVRATY_AUTOMAT")) f.iNavratyAutomat = 1;
}

}  // namespace dilna
