#pragma once
// The one escaper of the XML layer. Each place that writes text into XML (a tree's text or
// attribute, a built document's content or attribute, a peer's template) differs only in which
// characters it writes as references: that is a table, and this is the routine.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace dilna::io::xml {

// The reference of each character that one place escapes; an empty entry is copied as it
// stands. Only characters below 64 are ever escaped (tab, LF, CR, quotes, & < >).
class Escaping {
 public:
  constexpr Escaping(std::initializer_list<std::pair<char, std::string_view>> references) {
    for (const auto& [c, reference] : references) references_[static_cast<unsigned char>(c)] = reference;
  }
  constexpr std::string_view reference_of(char c) const {
    const auto code = static_cast<unsigned char>(c);
    return code < references_.size() ? references_[code] : std::string_view();
  }

 private:
  std::array<std::string_view, 64> references_{};
};

// Markup only, quotes of both kinds included: text for any place of a document.
inline constexpr Escaping markup{{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

// A parsed tree written back so that it reads as it was: a reader turns a raw CR in content
// into LF, and a raw tab, LF or CR in an attribute into a blank.
inline constexpr Escaping tree_text{{'&', "&amp;"},  {'<', "&lt;"},    {'>', "&gt;"},
                                    {'"', "&quot;"}, {'\'', "&apos;"}, {'\r', "&#13;"}};
inline constexpr Escaping tree_attribute{{'&', "&amp;"},   {'<', "&lt;"},   {'>', "&gt;"},   {'"', "&quot;"},
                                         {'\'', "&apos;"}, {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}};

// A built document's content keeps quotes as they are. A CR goes out as a reference, or a
// reader would make it LF; so does an LF, so that the file's own line breaks are only those
// between elements and a copy joined into one line (the e-invoice inside a document XML) keeps
// every text whole.
inline constexpr Escaping built_content{{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"}, {'\n', "&#10;"}};
// A built attribute is written in double quotes; a tab goes out as a reference, as LF and CR do.
inline constexpr Escaping built_attribute{{'&', "&amp;"},  {'<', "&lt;"},   {'>', "&gt;"}, {'"', "&quot;"},
                                          {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}};

// Appends `text` with the characters that `escaping` names replaced by their references.
inline void append_escaped(std::string& out, std::string_view text, const Escaping& escaping) {
  std::size_t plain = 0;  // start of the run copied as it stands
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view reference = escaping.reference_of(text[at]);
    if (reference.empty()) continue;
    out.append(text, plain, at - plain);
    out += reference;
    plain = at + 1;
  }
  out.append(text, plain);
}

}  // namespace dilna::io::xml
