#pragma once
// The stand-in host's language texts: Czech texts by key. An unknown key returns itself,
// so that a missing text shows where it is used.
#include <map>
#include <string>
#include <string_view>

#include "host/texts.h"

namespace dilna::devhost {

// The Czech texts of every key that the module uses.
const std::map<std::string, std::string>& czech_texts();

// How many blanks end `text`: what a stored text has to get back.
int trailing_blanks(std::string_view text);

class LanguageTexts final : public Texts {
 public:
  LanguageTexts() : texts_(czech_texts().begin(), czech_texts().end()) {}
  explicit LanguageTexts(const std::map<std::string, std::string>& texts) : texts_(texts.begin(), texts.end()) {}

  std::string PS(std::string_view key) const override;
  void set(const std::string& key, std::string text) { texts_[key] = std::move(text); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace dilna::devhost
