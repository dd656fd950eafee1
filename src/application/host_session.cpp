/*
 * Grants the planner right, decides whether the host may end and keeps the help pages on disk
 * current. The functions hold no state of their own: they work on what the context and goApp
 * carry, and test the planner, main window, warehouse and document client for null before use.
 * _check_close_app and ukonci_program stop the event loop, while Destroy gives the function keys
 * back. vyplkni_helpy decides whether the pages are due and lets write_pages produce them.
 */
#include "application/host_session.h"

#include <array>
#include <filesystem>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/table_utilities.h"
#include "application/user_rights.h"
#include "base/text.h"
#include "host/context.h"
#include "host/main_window.h"
#include "host/sibling_programs.h"
#include "io/files.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

constexpr Int planner_application = 128;

struct HelpPage {
  const char* name;
  const char* title;
  const char* body;
};

// The help pages that the module carries.
constexpr std::array<HelpPage, 7> help_pages{{
    {"Ciselnik_mernych_jednotek_pracovnich_pozici.htm", "Číselník měrných jednotek pracovních pozic",
     "Měrná jednotka pracovní pozice určuje, v čem se pozice vykazuje a účtuje: v normohodinách, v kusech "
     "nebo pevnou částkou."},
    {"Prepocet_normocasu_podle_znacky.htm", "Přepočet normočasu podle značky",
     "Normočas pozice se přepočítá koeficientem značky vozidla, aby odpovídal jednotkám, které značka používá."},
    {"Hromadne_zmeny_v_pozicniku.htm", "Hromadné změny v pozičníku",
     "Vybraným pozicím pozičníku lze najednou změnit sazbu, měrnou jednotku nebo skupinu operací."},
    {"Jak_rezervovat_dil.htm", "Jak rezervovat díl",
     "Díl se na zakázku rezervuje ze skladu; rezervace drží množství, dokud se díl nevydá nebo rezervace nezruší."},
    {"Zohlednit_nahrady_v_rezobj.htm", "Zohlednit náhrady v rezervacích a objednávkách",
     "Při rezervaci a objednávce se nabídnou i náhradní díly, pokud původní díl není skladem."},
    {"Rezervovat_nebo_objednat_ve_skladu.htm", "Rezervovat nebo objednat ve skladu",
     "Je-li díl skladem, rezervuje se; jinak se objedná u dodavatele skladu."},
    {"Stejne_jako_posledne.htm", "Stejně jako posledně",
     "Zakázka převezme pozice a díly z poslední zakázky vozidla; zkontrolujte je před uložením."},
}};

// The texts go into the markup unescaped, so a title or body in help_pages must not hold a bare <
// or &.
std::string page_text(const HelpPage& page) {
  return std::string("<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\"><title>") + page.title +
         "</title></head>\n<body><h1>" + page.title + "</h1>\n<p>" + page.body + "</p></body></html>\n";
}

void write_pages(const Context& context, const fs::path& folder) {
  const fs::path source = real_path(context, "..\\qor_libs\\help\\");
  for (const HelpPage& page : help_pages) {
    // In developer mode the pages being written are read from the sources.
    const std::string text = context.goTC.lDevMode ? io::read_file((source / page.name).string()) : page_text(page);
    // A read or write that throws leaves the loop with the later pages unwritten, and
    // vyplkni_helpy then sets no marker.
    io::write_file((folder / page.name).string(), text);
  }
}

}  // namespace

void pravo_na_planovac(app_serw& app, Context& context) {
  if (context.modules.planner == nullptr) return;
  // A negative user id or an administrator gets the right without a call of user_rights.
  if (context.goTC.uzi_id < 0 || is_administrator(context)) {
    app.lPlanovac = true;
    return;
  }
  try {
    app.lPlanovac = user_rights(context, {planner_application, 1, 0, 0}).has_value();
  } catch (const std::exception&) {
    // The planner right stays as it was.
  }
}

int _check_close_app(Context& context, const Value& flags) {
  // Flags that are not an Int count as 0, so the calling form is then counted like the others.
  const Int given = flags.is<Int>() ? flags.get<Int>() : 0;
  if (context.main_window == nullptr) return 0;
  int open = context.main_window->open_forms();
  // With bit 1024 set and the caller as the one open form, the count drops from 1 to 0 and the
  // host may still end.
  if ((given & close_app_without_caller) != 0) --open;
  // autoShutDown is asked last, once no form stands in the way; when it is not set or answers
  // other than 1, the loop goes on.
  if (open > 0 || !context.goTC.autoShutDown || context.goTC.autoShutDown() != 1) return 0;
  context.main_window->end_event_loop();
  return 1;
}

// The host's components are outside code: one that fails goes to goApp's error event, and the
// end goes on with its next act, so that a warehouse that cannot be stored never keeps the host
// from ending and a document client that does not start never keeps the keys from the host.
void ukonci_program(app_serw& app, Context& context) {
  if (context.goSklad != nullptr) app.step(context, "ukonci_program", [&] { context.goSklad->save_inf(); });
  if (context.main_window != nullptr) context.main_window->end_event_loop();
}

void Destroy(app_serw& app, Context& context) {
  if (context.modules.document_client != nullptr)
    app.step(context, "Destroy", [&] { context.modules.document_client->start({"/q"}); });
  if (context.main_window == nullptr) return;
  context.main_window->cancel_key_handler();
  // Keys count from 1 and laonkey from 0: key 1 takes laonkey[0]. An empty entry leaves its key as
  // it is.
  for (int key = 1; key <= static_cast<int>(app.laonkey.size()); ++key) {
    const std::string& command = app.laonkey[static_cast<std::size_t>(key - 1)];
    if (!command.empty()) context.main_window->set_function_key(key, command);
  }
}

void napoveda_f1(HelpForm* form, std::string_view name) {
  if (form != nullptr && text::upper(form->Name()) == text::upper(name)) form->cmdNapoveda_Click();
}

bool vyplkni_helpy(Context& context) {
  try {
    const fs::path folder = real_path_below(context, context.goTC.cfn_systemroot, "106\\Help\\");
    fs::create_directories(folder);
    const std::string version = context.goEr._apl_vrs;
    const fs::path marker = folder / (version + ".VRS");
    // The marker carries the version in its name, as 5.2.VRS for version 5.2, so a new version
    // finds none and writes the pages again. Developer mode skips this test and writes them at
    // each call.
    if (!context.goTC.lDevMode && fs::exists(marker)) return false;
    // Old markers go before the first page is written and the new one comes last, so a run that
    // breaks off midway leaves no marker that claims current pages. Developer mode removes them
    // too and sets none, so the next normal run puts the built-in pages back.
    for (const auto& entry : fs::directory_iterator(folder))
      if (text::upper(entry.path().extension().string()) == ".VRS") fs::remove(entry.path());
    write_pages(context, folder);
    if (!context.goTC.lDevMode) io::write_file(marker.string(), version);
  } catch (const std::exception&) {
    // Silent: without the marker the next call tries again.
  }
  // Also reached after a failure, so true means that the pages were not known to be current, not
  // that they were written.
  return true;
}

void zavri_databaze(Context& context, DataSession* session, std::initializer_list<Value> databases) {
  ZAVRI_DATABAZE(session != nullptr ? *session : *context.data, std::vector<Value>(databases));
}

}  // namespace dilna
