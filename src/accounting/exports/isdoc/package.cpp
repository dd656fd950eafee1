// The attachments of an ISDOCX package: their copies under plain names, their digests in the
// e-invoice, and the package itself.
#include <fmt/format.h>

#include <set>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/run.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/digest.h"
#include "io/files.h"
#include "io/paths.h"
#include "io/zip.h"
#include "schema/invoices.h"

namespace dilna::isdoc {

namespace {

constexpr std::string_view box_title = "Tvorba ISDOCX";
constexpr Int sha256_algorithm = 256;

void warn(Run& run, const Text& text) {
  run.context.ui.message_box(
      {.text = text, .style = box_style::ok | box_style::exclamation_icon, .title = Text(box_title)});
}

// Callers pass a missing source as the host gave it and a failed copy in quotes, so the message
// shows which of the two files is absent.
Text not_found(std::string_view path) {
  return "Příloha ISDOCX: [" + Text(path) + "] nebyla nalezena!\rNebude vložena jako příloha do souboru ISDOCX!";
}

// A folder that did not exist before, below the document archive, named by the time of day in
// milliseconds: each export packs only its own files.
std::optional<std::string> new_package_folder(Run& run, Text& shown) {
  const DateTime now = run.context.clock.local_now();
  // Whole seconds times 1000 leave room for the 1000 tries below: 10:00:00 gives 36000000 to
  // 36000999, so no try runs into the numbers of the next second.
  const Int base = Int{now.seconds_of_day()} * 1000;
  const std::string archive = real_suite_path(run.context, run.context.goTC.cfn_docarchroot);
  for (Int n = 0; n < 1000; ++n) {
    const Text name = std::to_string(base + n);
    const std::string path = io::joined(archive, name);
    // Set before each attempt, so after a failure the caller's warning can show the last path
    // tried, in its suite form and not as the real path.
    shown = run.context.goTC.cfn_docarchroot + name;
    if (io::exists(path)) continue;
    try {
      // Only a taken name moves on to the next number; a folder that cannot be made ends the
      // search.
      io::make_folders(path);
    } catch (const Error&) {
      return std::nullopt;
    }
    return path;
  }
  return std::nullopt;
}

// The final name of an attachment: the display name when it has an extension, else the display
// name with the source file's extension; plain letters, and nothing that leaves the folder.
std::optional<Text> final_name(std::string_view source, std::string_view display) {
  Text name = text::trim(display);
  // Display "plan" with a source "a.pdf" becomes "plan.pdf"; a source without an extension leaves
  // the name as it is.
  if (!text::at(name, ".")) {
    const Text extension = io::file_extension(io::file_name(source));
    if (!extension.empty()) name += "." + extension;
  }
  name = safe_file_name(dej_text_bez_cz(name, true, true));
  // Tested after the cleaning, on the name that would be used on disk: these two would mean the
  // folder itself or its parent. The caller then drops the attachment without a message.
  if (name == "." || name == "..") return std::nullopt;
  return name;
}

// A name not taken yet: "name (2).ext", "name (3).ext" ...
Text distinct(const Text& name, const std::set<Text>& taken) {
  if (!taken.contains(name)) return name;
  const std::optional<std::size_t> dot = [&] {
    std::optional<std::size_t> last;
    // Keeps the last dot, so a second "a.tar.gz" becomes "a.tar (2).gz"; a name without a dot gets
    // the number at its end.
    for (std::optional<std::size_t> at = text::at(name, "."); at; at = text::at(name, ".", *at + 1)) last = at;
    return last;
  }();
  const Text stem = dot ? text::left(name, *dot) : name;
  const Text extension = dot ? text::mid(name, *dot) : Text{};
  for (int n = 2;; ++n) {
    const Text candidate = fmt::format("{} ({}){}", stem, n, extension);
    if (!taken.contains(candidate)) return candidate;
  }
}

// The name is reserved in write_supplements and built again in pack for the copy and its package
// entry, so it must depend only on values that stay unchanged between the two.
Text isdoc_copy_name(const Run& run) {
  return safe_file_name(dej_text_bez_cz("_" + text::trim(run.header[fi_hlav::cis_fak]) + ".isdoc", true, true));
}

}  // namespace

void write_supplements(Run& run) {
  std::optional<std::vector<AttachmentRow>>& list = run.exports._prilohyidsocx;
  // Without a first path there is no SupplementsList and package_folder stays unset.
  if (!list || list->empty() || !list->front().path) return;
  Text shown_folder;
  run.package_folder = new_package_folder(run, shown_folder);
  // Added before the folder is checked, so a failed folder still leaves an empty list in the
  // e-invoice.
  io::xml::Element supplements = run.document.root().add("SupplementsList");
  if (!run.package_folder) {
    warn(run, "Dočasný adresář příloh ISDOCX: [" + shown_folder + "] nebylo možno vytvořit!\r\r" +
                  "Přílohy do souboru ISDOCX nebude možno vložit!");
    return;
  }
  // The e-invoice's own copy keeps its name; attachments give way to it and to each other.
  std::set<Text> taken{isdoc_copy_name(run)};
  for (std::size_t i = 0; i < list->size(); ++i) {
    AttachmentRow& row = (*list)[i];
    // The first row without a path ends the list, while a row with a blank path or name is only
    // passed over.
    if (!row.path) break;
    const Text source = *row.path;
    const Text display = row.name.value_or(Text{});
    if (text::trim(source).empty() || text::trim(display).empty()) continue;
    const std::string real_source = real_suite_path(run.context, source);
    if (!io::exists(real_source) || io::is_folder(real_source)) {
      warn(run, not_found(text::trim(source)));
      continue;
    }
    const std::optional<Text> name = final_name(source, display);
    if (!name) continue;
    const Text unique = distinct(*name, taken);
    const std::string copy = io::joined(*run.package_folder, unique);
    try {
      io::copy_file(real_source, copy);
    } catch (const Error&) {
    }
    // The file's presence decides, not the error swallowed above; only copies that exist reach the
    // e-invoice and the package.
    if (!io::exists(copy)) {
      warn(run, not_found("\"" + copy + "\""));
      continue;
    }
    taken.insert(unique);
    // The host's own row now points at the copy and its final name. Skipped rows keep the values
    // they came with.
    row.path = "\"" + copy + "\"";
    row.name = unique;
    io::xml::Element supplement = supplements.add("Supplement");
    supplement.add("Filename", unique);
    supplement.add("DigestMethod").set_attribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#sha256");
    // Taken from the copy, the very file that pack puts into the package, so a source changed
    // later cannot make the digest disagree.
    supplement.add("DigestValue", export_xmlisdoc523_hashfile(sha256_algorithm, copy));
    // Tied to the first row of the list: if that row is skipped, no other attachment is marked.
    if (i == 0) supplement.set_attribute("preview", "true");
    run.attachments.push_back({unique, copy});
  }
}

Text export_xmlisdoc523_hashfile(std::optional<Int> nDruhHash, const std::string& cHasFile) {
  // A missing algorithm also compares unequal to 256, so it gives the empty text, as an unreadable
  // file does.
  if (nDruhHash != 256) return {};
  try {
    return io::base64(io::sha256_of_file(cHasFile));
  } catch (const Error&) {
    return {};
  }
}

std::optional<Text> pack(Run& run, const Text& folder, const Text& saved) {
  // Needs the folder that write_supplements created; package_folder must hold a value here.
  const std::string copy = io::joined(*run.package_folder, isdoc_copy_name(run));
  try {
    io::copy_file(real_suite_path(run.context, saved), copy);
  } catch (const Error&) {
  }
  if (!io::exists(copy)) {
    warn(run, not_found("\"" + copy + "\""));
    return std::nullopt;
  }
  std::vector<io::ZipEntry> entries;
  entries.reserve(run.attachments.size() + 1);
  for (const PackedFile& f : run.attachments) entries.push_back({f.name, f.path});
  // The e-invoice goes in last, under the name that the attachments had to avoid.
  entries.push_back({isdoc_copy_name(run), copy});
  const Text package = folder + file_name(run, folder, ".isdocx");
  try {
    io::write_zip(real_suite_path(run.context, package), entries);
  } catch (const Error&) {
    warn(run, "Přílohy ISDOCX: [" + *run.package_folder + "/*.*] nebylo možno vložit!\r" +
                  "Nepodařila se komprimace [ZIP] isdoc+příloh do souboru ISDOCX!");
    return std::nullopt;
  }
  return package;
}

}  // namespace dilna::isdoc
