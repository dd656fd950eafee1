#include "application/folder_backup.h"

#include <filesystem>

#include "application/app_paths.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "io/zip.h"

namespace dilna {
namespace {

constexpr std::size_t folders_limit = 6;

struct PackedFile {
  io::ZipEntry entry;
  std::uint64_t size = 0;
};

// The name of a packed file: relative to the program folder when below it, else its whole
// path without the leading separator.
std::string name_inside(const std::filesystem::path& file, const std::filesystem::path& base) {
  const std::filesystem::path relative = file.lexically_relative(base);
  if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return file.relative_path().generic_string();
}

void collect(const std::filesystem::path& folder, const std::filesystem::path& base, std::vector<PackedFile>& files) {
  for (const io::FolderEntry& e : io::list_folder(folder.string())) {
    const std::filesystem::path path = folder / e.name;
    if (e.is_folder) {
      if (!e.is_link) collect(path, base, files);
      continue;
    }
    if (e.is_link && e.size == 0 && !std::filesystem::exists(path)) continue;  // a broken link
    files.push_back({{name_inside(path, base), path.string()}, e.size});
  }
}

}  // namespace

void packprocess(PackingProgress& progress, const std::string& archive, const std::string& file, const Decimal& done,
                 const Decimal&) {
  if (!progress.gowkmess) progress.gowkmess = PackingWindow{.with_percentage = progress.pitotalsize.has_value()};
  PackingWindow& window = *progress.gowkmess;
  window.archive_line = "Vytváří se svazek: " + text::lower(archive);
  window.file_line = "Komprimovaný soubor: " + text::lower(file);
  window.percent = 0;
  if (progress.pitotalsize && !progress.pitotalsize->is_zero())
    window.percent = static_cast<int>(
        (done / *progress.pitotalsize * Decimal(100)).rounded(0, Rounding::half_away_from_zero).to_int());
}

void zaloha(Context& context, const std::string& archive, const std::vector<std::string>& folders,
            PackingProgress* progress) {
  const std::filesystem::path base = context.goTC.program_folder;
  std::vector<PackedFile> files;
  for (std::size_t i = 0; i < folders.size() && i < folders_limit; ++i) {
    if (text::trim(folders[i]).empty()) break;
    collect(real_path(context, io::with_separator(folders[i])), base, files);
  }
  const std::string target = real_path(context, archive).string();
  std::vector<io::ZipEntry> entries;
  Decimal total;
  for (const PackedFile& f : files) total += Decimal(static_cast<long long>(f.size));
  if (progress) progress->pitotalsize = total;
  Decimal done;
  for (const PackedFile& f : files) {
    done += Decimal(static_cast<long long>(f.size));
    if (progress) packprocess(*progress, io::file_name(target), f.entry.name, done, done);
    entries.push_back(f.entry);
  }
  io::write_zip(target, entries);
}

}  // namespace dilna
