// The entry of the e-invoice export: checks, tables, branch, decimal symbol, and the order of
// the stages.
#include "accounting/exports/isdoc/isdoc_export.h"

#include <chrono>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/run.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "host/users.h"
#include "io/files.h"
#include "schema/invoices.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace isdoc {

bool Run::foreign_currency() const { return !text::trim(header[fi_hlav::mena]).empty(); }

void Run::show(std::string_view label2, std::string_view label3, bool red, bool pause) {
  if (!exports.isdoc_window || !exports.isdoc_window->visible) return;
  frmisdoclogo& window = *exports.isdoc_window;
  window.Label2 = Text(label2);
  window.Label3 = Text(label3);
  if (red) window.Label3_colour = frmisdoclogo::red;
  window.shown_states.emplace_back(window.Label2, window.Label3);
  if (pause) context.clock.sleep(std::chrono::seconds(3));  // a key press ends it, as the host decides
}

}  // namespace isdoc

namespace {

using isdoc::Run;

// Sets the session's decimal symbol to "." and puts the host's back on every exit.
class DecimalPoint {
 public:
  explicit DecimalPoint(TechnicalContext& tc) : tc_(tc), before_(tc.cnumber_point) { tc_.cnumber_point = "."; }
  ~DecimalPoint() { tc_.cnumber_point = before_; }
  DecimalPoint(const DecimalPoint&) = delete;
  DecimalPoint& operator=(const DecimalPoint&) = delete;

 private:
  TechnicalContext& tc_;
  std::string before_;
};

bool refuse(Run& run, Int code, std::string_view text, bool in_window) {
  if (in_window) run.show("export faktury selhal...", text, true, true);
  run.result().kodchyby = code;
  run.result().popischyby = Text(text);
  run.exports._isdoc_file.clear();
  return false;
}

// The host's user table, as the host opens it, and the alias of the export's own opening of it.
constexpr std::string_view users_alias = "uzivev_d";
constexpr std::string_view own_users_alias = "uzivev_d_isdoc";

// The branch of the invoice's user, from the host's user table, or from the host's user service
// when that table is not there at all; 0 when neither names one.
Int branch_of_user(Context& context, Int user_id) {
  const std::string path = real_suite_path(context, context.goTC.cfn_tcdata + "uzivatel\\uzivev_d");
  DataSession& data = *context.data;
  const Table* users = data.find(users_alias);
  bool opened = false;
  if (users == nullptr && data.exists(path)) {
    try {
      users = &data.open(path, {.alias = std::string(own_users_alias)});
      opened = true;
    } catch (const Error&) {
      // A file that exists but does not open (held by another, damaged) is a table that is not
      // available: the user service answers instead.
    }
  }
  Int branch = 0;
  if (users == nullptr) {
    UserRecord record;
    UserDirectory* service = context.goTC.users;
    if (service != nullptr && service->uzivatel_DO(user_id, 0, record) == 1) branch = record.f_id;
    return branch;
  }
  for (const Row& row : users->all()) {
    const Value id = row.value("uzi_id");  // by name: the host's user table, of any layout
    if (id.is<Int>() && id.get<Int>() == user_id) {
      const Value f_id = row.value("f_id");  // by name: as above
      if (f_id.is<Int>()) branch = f_id.get<Int>();
      break;
    }
  }
  if (opened) data.close(own_users_alias);
  return branch;
}

// The e-invoice's window for the length of one export, when the host asks for it.
class ShownWindow {
 public:
  ShownWindow(std::optional<frmisdoclogo>& window, bool shown) : window_(window) {
    window_.reset();
    if (shown) window_.emplace().visible = true;
  }
  ~ShownWindow() {
    if (window_) window_->visible = false;
  }
  ShownWindow(const ShownWindow&) = delete;
  ShownWindow& operator=(const ShownWindow&) = delete;

 private:
  std::optional<frmisdoclogo>& window_;
};

bool run_export(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                std::optional<Int> branch, isdoc::IsdocVersion version) {
  ShownWindow window(exports.isdoc_window, invoice.in._isdoc_logo);
  ExportTables tables(context, invoice.common.folders);
  Run run{context, invoice, exports, tables};
  run.version = version;

  if (!id_fak) return refuse(run, isdoc_code::bad_invoice_id, isdoc_text::bad_invoice_id, true);
  // The seek leaves the headers on the invoice for the whole export, and the host's after it.
  Table& headers = tables.open(fi_hlav::table);
  std::optional<Row> header = headers.first(fi_hlav::XID_FAK, *id_fak);
  headers.go_to_found(header);
  if (!header) {
    const Text text = "Nenalezena fakturu ID_FAK: " + std::to_string(*id_fak) + ". Nelze provést export faktury!";
    return refuse(run, isdoc_code::invoice_not_found, text, true);
  }
  run.header = *header;
  tables.open(fi_parov::table);
  const Table& rows = tables.open(fi_radky::table);
  tables.open(fi_hobj::table);
  tables.open_if_stored(fi_zaloh::table);
  // 5.1 has no identifier table and takes branch 1 when none is given.
  if (!run.v51() && !tables.open_if_stored(fi_guid::table))
    return refuse(run, isdoc_code::not_prepared, isdoc_text::no_guid_table, false);
  const Int supplier_branch = branch ? *branch : run.v51() ? 1 : branch_of_user(context, run.header[fi_hlav::uzi_id]);
  run.rows = rows.find(fi_radky::XID_FAK, *id_fak).all();

  std::optional<Text> result_path;
  {
    DecimalPoint point(context.goTC);
    if (!isdoc::write_header(run)) {
      exports._isdoc_file.clear();
      return false;
    }
    if (run.v51()) {
      isdoc::write_parties_51(run, supplier_branch);
    } else {
      isdoc::write_supplements(run);
      isdoc::write_parties(run, supplier_branch);
    }
    isdoc::write_lines(run);
    isdoc::write_totals(run);
    isdoc::write_payment_means(run);
    if (std::optional<Text> folder = isdoc::target_folder(run)) {
      result_path = isdoc::save(run, *folder);
      if (!run.attachments.empty()) result_path = isdoc::pack(run, *folder, *result_path);
    }
  }
  // 5.1 leaves the caller's invoice headers selected.
  if (run.v51() && !tables.opened_here(fi_hlav::table)) context.data->select(fi_hlav::table.name);
  if (result_path && io::exists(real_suite_path(context, *result_path))) {
    run.show("import faktury úspěšně ukončen...", text::upper(*result_path), false, true);
    exports._isdoc_file = *result_path;
    return true;
  }
  run.show("import faktuy selhal...", exports.isdoc_window ? exports.isdoc_window->Label3 : Text(), false, true);
  exports._isdoc_file.clear();
  return false;
}

bool run_guarded(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                 std::optional<Int> branch, isdoc::IsdocVersion version) {
  try {
    return run_export(context, invoice, exports, id_fak, branch, version);
  } catch (...) {
    exports._isdoc_file.clear();
    throw;
  }
}

}  // namespace

bool export_xmlisdoc523(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                        std::optional<Int> branch) {
  return run_guarded(context, invoice, exports, id_fak, branch, isdoc::IsdocVersion::v523);
}

bool export_xmlisdoc(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                     std::optional<Int> branch) {
  return run_guarded(context, invoice, exports, id_fak, branch, isdoc::IsdocVersion::v51);
}

bool wants_isdoc_51(std::string_view version) { return text::left(version, 3) == "5.1"; }

bool export_isdoc(Context& context, InvoiceState& invoice, ExportInputs& exports, Int id_fak,
                  std::optional<Int> branch) {
  return wants_isdoc_51(invoice.in._isdoc_version) ? export_xmlisdoc(context, invoice, exports, id_fak, branch)
                                                   : export_xmlisdoc523(context, invoice, exports, id_fak, branch);
}

bool export_isdoc_into(Context& context, InvoiceState& invoice, ExportInputs& exports, Int id_fak,
                       std::optional<Int> branch, const Text& folder) {
  // The embedding carries the plain e-invoice, never a package, and gives the object its
  // folder and attachment list back whatever happens.
  struct Restore {
    ExportInputs& exports;
    Text path;
    std::optional<std::vector<AttachmentRow>> attachments;
    ~Restore() {
      exports._isdoc_path = path;
      exports._prilohyidsocx = std::move(attachments);
    }
  } restore{exports, exports._isdoc_path, std::move(exports._prilohyidsocx)};
  exports._prilohyidsocx.reset();
  exports._isdoc_path = folder;
  return export_xmlisdoc523(context, invoice, exports, id_fak, branch);
}

}  // namespace dilna
