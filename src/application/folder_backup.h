#pragma once
// Packing folders into one archive, and the progress the packer reports while it works.
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"

namespace dilna {

struct Context;

// The progress window `gowkmess` as a view model the host draws: the archive's line, the file's
// line and, when the total size is known, a percentage.
struct PackingWindow {
  bool with_percentage = false;
  std::string archive_line;  // "Vytváří se svazek: " + the archive's name in small letters
  std::string file_line;     // "Komprimovaný soubor: " + the file's name in small letters
  int percent = 0;
};

// What the packer's progress callback works with: the window, made on its first call, and the
// total size `pitotalsize` of what is packed, when known.
struct PackingProgress {
  std::optional<PackingWindow> gowkmess;
  std::optional<Decimal> pitotalsize;
};

// `packprocess`: the packer's report that it packs `file` into `archive`; `done` bytes of the
// total are packed so far (`packed` is their compressed size, which is not shown).
void packprocess(PackingProgress& progress, const std::string& archive, const std::string& file, const Decimal& done,
                 const Decimal& packed);

// `zaloha`: packs up to six folders, with their subfolders, into the archive `archive`. The
// list ends at the first empty folder. Names inside the archive are relative to the host's
// program folder when below it. Links to folders are not followed, so a loop of links ends.
// The archive is replaced whole or left as it was; a failure raises Error. `progress`, when
// given, receives a report per packed file.
void zaloha(Context& context, const std::string& archive, const std::vector<std::string>& folders,
            PackingProgress* progress = nullptr);

}  // namespace dilna
