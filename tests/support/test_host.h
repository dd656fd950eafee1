#pragma once
// A whole stand-in host for a test: a temporary installation folder, a fake clock, a
// scripted user interface, an error log in the folder, Czech texts and the module's registry.
#include <initializer_list>
#include <string_view>

#include "devhost/clocks.h"
#include "devhost/error_log.h"
#include "devhost/language_texts.h"
#include "devhost/scripted_ui.h"
#include "host/context.h"
#include "support/temp_folder.h"

namespace dilna::testing {

using test::TempFolder;

struct TestHost {
  TestHost();

  TempFolder folder;
  devhost::FakeClock clock{DateTime(Date::ymd(2024, 3, 15), 9 * 3600)};
  devhost::ScriptedUserInterface ui;
  devhost::FileErrorHandler errors{folder.path() / "chyby.log", clock};
  devhost::LanguageTexts texts;
  TechnicalContext tc;
  ClassRegistry registry;
  Context context{tc, texts, errors, ui, clock};
};

// For a test of which texts a message is made of: the texts of the keys that begin with one of
// `groups` read as their keys from then on.
struct KeysAsTexts {
  KeysAsTexts(devhost::LanguageTexts& texts, std::initializer_list<std::string_view> groups);
};

}  // namespace dilna::testing
