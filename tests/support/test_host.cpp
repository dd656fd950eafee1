/*
 * Completes a TestHost once its members are built: tc gets a folder that exists on disk, the
 * host's fake clock and that clock's starting day, and context gets the filled registry.
 */
#include "support/test_host.h"

#include <filesystem>

#include "programs/entry_programs.h"

namespace dilna::testing {

TestHost::TestHost() {
  tc.program_folder = folder.path() / "MekoraW";
  std::filesystem::create_directories(tc.program_folder);
  tc.server_clock = &clock;
  tc.dwkdate = Date::ymd(2024, 3, 15);
  register_module(registry);
  context.classes = &registry;
}

KeysAsTexts::KeysAsTexts(devhost::LanguageTexts& texts, std::initializer_list<std::string_view> groups) {
  for (const auto& [key, text] : devhost::czech_texts())
    for (std::string_view group : groups)
      if (key.starts_with(group)) texts.set(key, key);
}

}  // namespace dilna::testing
