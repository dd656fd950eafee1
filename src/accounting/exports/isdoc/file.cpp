// Where the e-invoice goes, its file name and its saving.
#include "accounting/exports/isdoc/forms.h"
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

Text with_backslash(Text folder) {
  if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
  return folder;
}

// The first line of the settings file, as UTF-8 (a file in windows-1250 is converted).
std::optional<Text> first_line(const std::string& path) {
  std::string bytes;
  try {
    bytes = io::read_file(path);
  } catch (const Error&) {
    return std::nullopt;
  }
  const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
  return text::valid_utf8(line) ? line : codepage::from_cp1250(line);
}

}  // namespace

std::optional<Text> target_folder(Run& run) {
  ExportInputs& exports = run.exports;
  if (exports._isdoc_path.empty()) {
    const std::string settings =
        real_suite_path(run.context, run.context.goTC.cfn_dblsystemroot + "102\\files\\exp_isdoc.ini");
    exports._isdoc_gener = io::exists(settings);
    // An empty first line names no folder: a lone backslash would be the root.
    if (exports._isdoc_gener)
      if (std::optional<Text> line = first_line(settings); line && !text::trim(*line).empty())
        exports._isdoc_path = with_backslash(*line);
  }
  if (exports._isdoc_path.empty()) return std::nullopt;
  return with_backslash(exports._isdoc_path);
}

Text save(Run& run, const Text& folder) {
  const Row& h = run.header;
  const std::string real_folder = real_suite_path(run.context, folder);
  io::make_folders(real_folder);
  run.invoice.in._cis_fak = h[fi_hlav::cis_fak];
  const Text number = text::trim(h[fi_hlav::cis_fak]);
  Text ico = text::trim(h[fi_hlav::ico_organ]);
  if (ico.empty()) ico = text::trim(h[fi_hlav::ico_organk]);
  Text name =
      run.context.goTC.cworksid + "_" + text::trim(run.context.goTC.oFirma.f_ico) + "_" + ico + "_" + number + ".isdoc";
  if (run.v51()) {
    // 5.1 keeps accented letters and drops "<", ">", "?" and "!" before the asterisk test.
    Text kept;
    for (char c : name)
      if (Text("<>?!").find(c) == Text::npos) kept += c;
    name = text::at(folder + kept, "*") ? "_" + number + ".isdoc" : kept;
  } else {
    if (text::at(folder + name, "*")) name = "_" + number + ".isdoc";
    name = dej_text_bez_cz(name, true, true);
  }
  name = safe_file_name(name);
  io::write_file(io::joined(real_folder, name), run.document.bytes(run.v51() ? "windows-1250" : "UTF-8"));
  return folder + name;
}

}  // namespace dilna::isdoc
