/*
 * Picks the fiscal device of a cash desk and runs its driver for one document. `zapisfiskal` reads
 * the settings file, lets `check_print_manager` complete the Varos folders, and passes on to
 * `run_driver`, which maps the text from `device_key` to a driver. The settings are a local copy
 * that is read anew on each call. Problems end in a message box or in the error handler, and an
 * `Error` from a driver does not reach the caller.
 */
#include "accounting/fiscal/front_end.h"

#include <optional>

#include "accounting/fiscal/fiskalpro_receipt.h"
#include "accounting/fiscal/varos_driver.h"
#include "application/app_paths.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "tables/table.h"

namespace dilna {

namespace {

constexpr std::string_view device_error_title = "Chyba fiskalu";
constexpr std::chrono::seconds device_error_timeout{9};

void device_error(Context& context, std::string text) {
  context.ui.message_box(
      {std::move(text), box_style::exclamation_icon, std::string(device_error_title), device_error_timeout});
}

// Each Varos folder gets its trailing backslash; the print manager counts as available when
// all three are given and exist. Returns false when a given folder is missing.
bool check_print_manager(Context& context, FiscalContext& settings) {
  std::string* folders[] = {&settings.VAROSIN, &settings.VAROSOUT, &settings.VAROSTM};
  for (std::string* folder : folders)
    if (folder->empty()) return true;
  for (std::string* folder : folders) {
    if (folder->back() != '\\' && folder->back() != '/') *folder += '\\';
    if (!io::is_folder(real_path(context, *folder).string())) {
      context.ui.message_box({"Adresáře tiskového manažera nejsou platná.   \r\nChyba v nastavení adresářů",
                              box_style::ok, "", std::nullopt});
      return false;
    }
  }
  settings.LGTM = true;
  return true;
}

// Judges by length alone: after trimming, more than four characters count as an address. Whether
// it can be reached shows only when the driver connects.
bool networked_ready(Context& context, const FiscalContext& settings) {
  if (text::length(text::trim(settings.TCP_IP)) > 4) return true;
  device_error(context, "Je nutné zadať IP adresu (Fiskal.ini).    ");
  return false;
}

bool any_of(const std::string& key, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (key == k) return true;
  return false;
}

void run_driver(Context& context, FiscalDocument& document, FiscalContext& settings, FiscalDevices& devices) {
  const std::string key = device_key(document);
  const std::string upper = text::upper(key);
  // The Varos keys are matched as written: existing settings rely on their letter case.
  if (any_of(key, {"FM5000V", "TM5000V", "FT5000V"})) {
    if (settings.LGTM)
      fis_fm5000v(context, document, settings, devices);
    else
      device_error(context, "Parametre správcu tlače nie sú nastavené (Fiskal.ini).    ");
  } else if (any_of(upper, {"FPT6", "A3N6", "FP_T6", "PTT6", "CZFISKALPRO"})) {
    if (networked_ready(context, settings)) fis_fpt6(context, document, settings, devices);
  } else if (any_of(upper, {"FPN5", "A3N5", "FP_N5"})) {
    if (networked_ready(context, settings)) fis_fpn5(context, document, settings, devices);
  } else if (any_of(upper, {"VX520", "FISKALPRO"})) {
    if (networked_ready(context, settings)) fis_vx520(context, document, settings, devices);
  } else if (upper != "NENI" && upper != "EET") {
    device_error(context, "Fiskální zařízení \"" + key + "\" není podporováno.");
  }
}

}  // namespace

// Reads the device from the code list of cash desks. When several rows belong to the desk, the
// largest value wins by text order, so "VX520" beats "FPT6". A missing list, no matching row or a
// blank value all give "neni".
std::string device_key(const FiscalDocument& document) {
  if (document.ci_polo == nullptr) return "neni";
  const std::string desk = text::trim(document.header[qfi_plat::ucet]);
  std::optional<std::string> largest;
  for (const Row& row : document.ci_polo->find(ci_polo::CI_PO, Int{code_list::cash_desks}, desk)) {
    // The trimmed codes are compared again, so a row that the index search returns for a different
    // code is passed over.
    if (text::trim(row[ci_polo::cislo_po]) != desk) continue;
    const std::string value = row[ci_polo::hod10];
    if (!largest || value > *largest) largest = value;
  }
  const std::string key = largest ? text::trim(*largest) : std::string();
  return key.empty() ? "neni" : key;
}

void zapisfiskal(Context& context, FiscalDocument& document, FiscalDevices& devices, std::string_view mode) {
  // Every amount that a driver writes uses "." for the run; our formatting always does, so
  // the host's own character is left as it is.
  const std::string ini = real_path(context, "..\\Fiskal.ini").string();
  if (!io::exists(ini)) {
    context.ui.message_box({"Nebyl nalezen inicializační soubor fiskálního modulu", box_style::exclamation_icon, "",
                            std::chrono::seconds(2)});
    return;
  }
  std::string text;
  try {
    text = codepage::from_cp1250(io::read_file(ini));
  } catch (const Error& error) {
    context.goEr.Handle("pokladna", error, context.data_session_id);
    return;
  }
  FiscalContext settings = read_fiscal_settings(text);
  // Runs before the mode and the device are looked at, so a wrong folder ends the call for every
  // device.
  if (!check_print_manager(context, settings)) return;
  // An empty mode means "W", and lower case is accepted; any other mode ends here without touching
  // a device.
  const std::string run_mode = mode.empty() ? std::string("W") : text::upper(mode);
  if (run_mode != "W") return;
  try {
    run_driver(context, document, settings, devices);
  } catch (const Error& error) {
    // The document is committed; a driver's fault is recorded and the writer goes on.
    context.goEr.Handle("pokladna", error, context.data_session_id);
  }
}

}  // namespace dilna
