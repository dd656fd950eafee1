#include "accounting/foundation/amount_in_words.h"

#include <fmt/format.h>

#include "accounting/foundation/document_state.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

enum class Group { millions, thousands, units };

// The units word of a group: teen or plain.
const Text& units_word(const DigitWords& w, Group group, bool teen) {
  switch (group) {
    case Group::millions:
      return teen ? w.mila : w.mili;
    case Group::thousands:
      return teen ? w.tisa : w.tisi;
    case Group::units:
      return teen ? w.desa : w.jedn;
  }
  return w.jedn;
}

}  // namespace

Text amount_in_words(const WordTable& words, const Decimal& amount) {
  const Decimal whole = amount.rounded(2, Rounding::half_away_from_zero).abs().rounded(0, Rounding::toward_zero);
  if (whole > Decimal(999999999)) return {};
  const std::string digits = fmt::format("{:09}", whole.to_int());
  Text out = " ";
  for (int g = 0; g < 3; ++g) {
    const Group group = static_cast<Group>(g);
    bool teen = false;
    bool used = false;
    for (int place = 0; place < 3; ++place) {
      const int d = digits[static_cast<std::size_t>(g) * 3 + static_cast<std::size_t>(place)] - '0';
      if (d > 0) {
        const bool used_before = used;
        used = true;
        const DigitWords& w = words[static_cast<std::size_t>(d - 1)];
        if (place == 0) out += w.sta;
        if (place == 1) {
          if (d > 1) out += w.desi;
          teen = d == 1;
        }
        if (place == 2) {
          // A thousands or millions group that ends in a one after its tens or hundreds
          // keeps that one: record 1's thousands and millions words name the order alone.
          if (d == 1 && !teen && used_before && group != Group::units) out += words[0].jedn;
          out += units_word(w, group, teen);
          teen = false;
        }
        continue;
      }
      if (place == 2) {
        if (teen) out += words[0].desi;  // ten
        // A group that ends in 0 still names its order: "million" with a dash, "thousand".
        if (used && group == Group::millions) out += words[0].mili + "–";
        if (used && group == Group::thousands) out += words[0].tisi;
      }
      teen = false;
    }
  }
  return out;
}

Text castka_slovy(Context& context, const Decimal& PHODNOTA) {
  DataSession& data = *context.data;
  const Text selected = data.selected_alias();
  const AccountingFolders folders = accounting_folders(context);
  const std::filesystem::path path = real_suite_path(context, folders.OgCesta_data2 + Text(castky::table.name));
  Text result;
  try {
    if (data.exists(path)) {
      Table& table = data.is_open(castky::table.name) ? data.table(castky::table.name)
                                                      : data.open(path, {.alias = std::string(castky::table.name)});
      // A digit without its record adds no words; a table without records gives none at all.
      WordTable words;
      std::size_t n = 0;
      for (const Row& r : table.all()) {
        if (n == words.size()) break;
        words[n++] = {r[castky::jedn], r[castky::desa], r[castky::desi], r[castky::sta],
                      r[castky::tisi], r[castky::tisa], r[castky::mili], r[castky::mila]};
      }
      if (n > 0) result = amount_in_words(words, PHODNOTA);
      data.close(castky::table.name);
    }
  } catch (const Error& error) {
    result.clear();
    if (data.is_open(castky::table.name)) data.close(castky::table.name);
    DialogSuppressed quiet(context.goEr);
    context.goEr.Handle("tisk_pd", error, context.data_session_id);
  }
  if (!selected.empty() && data.is_open(selected)) data.select(selected);
  return result;
}

}  // namespace dilna
