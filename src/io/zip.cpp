/*
 * Packs files into a ZIP under a temporary name beside the target and moves it there only once
 * complete.
 */
#include "io/zip.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>

#include "base/error.h"
#include "io/files.h"

namespace dilna::io {

namespace {

[[noreturn]] void zip_failed(const std::string& target, zip_t* archive) {
  const std::string why = archive ? zip_strerror(archive) : "cannot create";
  // Discarding frees the archive and its message, so the message is copied first.
  if (archive) zip_discard(archive);
  fail(error_number::general, "ZIP package \"" + target + "\": " + why);
}

}  // namespace

void write_zip(const std::string& target, const std::vector<ZipEntry>& entries) {
  // The process id keeps two processes writing the same target apart.
  const std::string temporary = target + ".part" + std::to_string(::getpid());
  int error = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) zip_failed(target, nullptr);
  for (const ZipEntry& entry : entries) {
    // libzip reads the file only in zip_close, so it must stay in place until then.
    zip_source_t* source = zip_source_file(archive, entry.source_path.c_str(), 0, -1);
    if (source == nullptr) zip_failed(target, archive);
    if (zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // The archive takes over the source only when adding succeeds.
      zip_source_free(source);
      zip_failed(target, archive);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    std::remove(temporary.c_str());
    fail(error_number::general, "ZIP package \"" + target + "\" could not be written");
  }
  // libzip leaves no file for an archive without entries, so one is written for the move; the
  // explicit length keeps the NUL bytes.
  if (entries.empty()) write_file(temporary, std::string_view("PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
  try {
    move_file(temporary, target);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
}

}  // namespace dilna::io
