// Where the e-invoice goes, its file name and its saving.
#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/run.h"
#include "accounting/foundation/folders.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/invoices.h"

namespace dilna::isdoc {

namespace {

// The folder that the settings file names; empty when it names none or cannot be read.
Text settings_folder(const std::string& path) {
  try {
    return isdoc_folder_of_settings(io::read_file(path));
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

std::optional<Text> target_folder(Run& run) {
  ExportInputs& exports = run.exports;
  if (exports._isdoc_path.empty()) {
    const std::string settings =
        real_suite_path(run.context, run.context.goTC.cfn_dblsystemroot + "102\\files\\exp_isdoc.ini");
    exports._isdoc_gener = io::exists(settings);
    if (exports._isdoc_gener) exports._isdoc_path = settings_folder(settings);
  }
  if (exports._isdoc_path.empty()) return std::nullopt;
  return io::with_separator(exports._isdoc_path);
}

Text file_name(const Run& run, const Text& folder, std::string_view extension) {
  const Row& h = run.header;
  const Text number = text::trim(h[fi_hlav::cis_fak]);
  Text ico = text::trim(h[fi_hlav::ico_organ]);
  if (ico.empty()) ico = text::trim(h[fi_hlav::ico_organk]);
  Text name = run.context.goTC.cworksid + "_" + text::trim(run.context.goTC.oFirma.f_ico) + "_" + ico + "_" + number +
              Text(extension);
  const Text fallback = "_" + number + Text(extension);
  if (run.v51()) {
    // 5.1 keeps accented letters and drops "<", ">", "?" and "!" before the asterisk test.
    Text kept;
    for (char c : name)
      if (Text("<>?!").find(c) == Text::npos) kept += c;
    name = text::at(folder + kept, "*") ? fallback : kept;
  } else {
    if (text::at(folder + name, "*")) name = fallback;
    name = dej_text_bez_cz(name, true, true);
  }
  return safe_file_name(name);
}

Text save(Run& run, const Text& folder) {
  const Row& h = run.header;
  const std::string real_folder = real_suite_path(run.context, folder);
  io::make_folders(real_folder);
  run.invoice.in._cis_fak = h[fi_hlav::cis_fak];
  run.exports._id_fak = h[fi_hlav::id_fak];
  const Text name = file_name(run, folder, ".isdoc");
  io::write_file(io::joined(real_folder, name), run.document.bytes(run.v51() ? "windows-1250" : "UTF-8"));
  return folder + name;
}

}  // namespace dilna::isdoc

namespace dilna {

Text isdoc_folder_of_settings(std::string_view bytes) {
  const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
  const Text folder = text::valid_utf8(line) ? Text(line) : codepage::from_cp1250(line);
  // A blank first line names no folder: a lone backslash would be the root.
  if (text::trim(folder).empty()) return {};
  return io::with_separator(folder);
}

}  // namespace dilna
