/*
 * Works through a batch of fleet invoices described by a control file. The file's text gives a
 * date range, its change time the archive name; every fleet order invoiced in the range is then
 * billed anew, checked with allow_unbilling and, if the distributor holds no billing yet, exported
 * by the support module. Outcomes of single orders go to the log and do not stop the batch.
 * test_parametru must come first, as it sets the log path, the range and the shared cusZakazka and
 * oGenXML; the control file is archived last, and only when sending went through.
 */
#include "distributors/fleet/send_batch_fleet.h"

#include <fmt/format.h>

#include "application/app.h"
#include "application/app_paths.h"
#include "application/record.h"
#include "base/text.h"
#include "distributors/fleet/allow_unbilling.h"
#include "io/files.h"
#include "io/paths.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// Where the support module's program is looked for, beside the host's program folder; named
// in the message of a run without it.
constexpr std::string_view support_program = "..\\Podpory\\podpory.exe";

// The tables that loading an order and computing its final bill use, below the company data
// root; ZAKAZKY holds the general workshop settings.
constexpr std::string_view batch_tables[] = {
    "400\\free\\fleet.dbf",        "SERVIS\\ZAKAZKY\\AOZAK.DBF",   "SERVIS\\ZAKAZKY\\AOPOZICE.DBF",
    "SKLADY\\SKOBJED.DBF",         "SKLADY\\SKKOBJED.DBF",         "SKLADY\\SKREZER.DBF",
    "SKLADY\\SKZAKVYD.DBF",        "SKLADY\\SKLADY.DBF",           "SKLADY\\SKARTY.DBF",
    "SERVIS\\ZAKAZKY\\AOTEXT.DBF", "VOZIDLA\\VOZID_EV.DBF",        "SERVIS\\CISELNIK\\VZK.DBF",
    "SERVIS\\CISELNIK\\VZKZ.DBF",  "SERVIS\\CISELNIK\\NASTAV.DBF", "SKLADY\\SKLAD.DBF",
    "SERVIS\\FREE\\ZAKAZKY.DBF",   "FREE\\PDF_FILE.DBF",           "SERVIS\\FREE\\ZAK_HODNOTY.DBF",
};

// Treats CR, LF and CR LF each as one line end. The loop runs one step past the last character so
// that a last line without an end is kept: "A\r\nB" gives "A" and "B", while "A\n" gives "A" and
// an empty line. The views point into content, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= content.size(); ++at) {
    if (at < content.size() && content[at] != '\r' && content[at] != '\n') continue;
    lines.push_back(content.substr(start, at - start));
    if (at + 1 < content.size() && content[at] == '\r' && content[at + 1] == '\n') ++at;
    start = at + 1;
  }
  return lines;
}

// The word must not be empty: an empty one is found again at the same place and the loop would not
// end.
std::string without(std::string line, std::string_view word) {
  for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at)) line.erase(at, word.size());
  return line;
}

// Expects an upper-case line. Both keywords, colons, equals signs and blanks are dropped, so
// "DAVKA_OD = " before a date leaves just the date, read day first.
std::optional<Date> date_of_line(const std::string& upper_line) {
  std::string rest;
  for (char c : without(without(upper_line, "DAVKA_OD"), "DAVKA_DO"))
    if (c != ':' && c != '=' && c != ' ') rest += c;
  return Date::parse_dmy(rest);
}

}  // namespace

// The keywords may stand anywhere in a line and in any letter case; a line with both counts as the
// start. A line whose date does not parse is skipped, and a later valid line replaces an earlier
// one. An end that is not found stays empty, for the caller to reject.
BatchRange read_batch_range(std::string_view content) {
  BatchRange range;
  for (std::string_view line : lines_of(content)) {
    const std::string upper = text::upper(line);
    const bool start = upper.find("DAVKA_OD") != std::string::npos;
    if (!start && upper.find("DAVKA_DO") == std::string::npos) continue;
    const std::optional<Date> date = date_of_line(upper);
    if (!date) continue;
    (start ? range.from : range.to) = date;
  }
  return range;
}

// Month and day are padded to two digits and the year comes first, so names sort by time.
std::string batch_archive_name(const Date& changed, std::string_view time_text) {
  return fmt::format("Davka_{:04}_{:02}_{:02}_{}.txt", changed.year(), changed.month(), changed.day(), time_text);
}

send_batch_fleet::send_batch_fleet(Context& context) : FleetService(context, "send_batch_fleet") {}

send_batch_fleet::~send_batch_fleet() = default;

int send_batch_fleet::_do() {
  bool good = lInitialized;
  good = good && test_parametru();
  good = good && open_data(batch_tables);
  good = good && send_fleet_all();
  good = good && archivuj_davku();
  // Called outside a step, where nothing would take the exception that zaloguj throws inside one;
  // hence false.
  if (!good) zaloguj(cErrorMessage, false);
  return finish(good);
}

std::string send_batch_fleet::system_path(std::string_view below_system_root) const {
  const TechnicalContext& tc = context.goTC;
  return real_path(context, io::with_separator(tc.cfn_systemroot) + std::string(below_system_root)).string();
}

bool send_batch_fleet::test_parametru() {
  return step([&] {
    // The log comes first, so that the failures below reach it.
    cFileLog = system_path(batch_log_file);
    io::make_folders(io::folder_of(cFileLog));

    const std::string control = system_path(batch_control_file);
    if (!io::exists(control) || io::is_folder(control)) fail(fleet_result::invalid, text("ELI52"));
    const std::string name = io::file_name(control);
    std::optional<io::FolderEntry> listed;
    // The folder is listed because the listing carries the change time; names are compared in
    // upper case, as the case on disk may differ.
    for (const io::FolderEntry& entry : io::list_folder(io::folder_of(control)))
      if (text::equal_trimmed(text::upper(entry.name), text::upper(name))) listed = entry;
    if (!listed) fail(fleet_result::invalid, text("ELI52"));
    // The listing gives the change in UTC; the station's clock says how far its local time is.
    const std::int64_t local_offset = context.clock.local_now().unix_seconds() - context.clock.now().unix_seconds();
    // With local time two hours ahead the offset is 7200 seconds, and a change at 12:00 UTC is
    // named 14:00.
    const DateTime changed = DateTime::from_unix(listed->modified_unix + local_offset);

    std::string content;
    try {
      content = io::read_file(control);
    } catch (const Error&) {
      fail(fleet_result::invalid, text("ELI54"));
    }
    // Set only once the file has been read; archivuj_davku later moves this path under a name
    // built from the date and time.
    cFileDavka = control;
    dDavka = changed.date();
    cDavka_Cas = fmt::format("{:02}_{:02}_{:02}", changed.hour(), changed.minute(), changed.second());
    cFileDavkaContent = content;
    const BatchRange range = read_batch_range(content);
    // Both ends are required: a range open on one side is refused, not taken as unlimited.
    if (!range.from || !range.to) fail(fleet_result::invalid, text("ELI53"));
    dDatumOD = *range.from;
    dDatumDO = *range.to;

    if (context.modules.support == nullptr)
      fail(fleet_result::invalid, text("ELI55") + " " + std::string(support_program));
    if (context.data == nullptr) fail(fleet_result::invalid, text("ELI6"));
    cusZakazka = std::make_unique<cuszakazka>(context);
    oGenXML = context.modules.support->create_xml();
    if (!oGenXML) fail(fleet_result::invalid, text("ELI55") + " " + std::string(support_program));
  });
}

// Needs the tables open, since the settings are copied from the current row of zakazky; it
// therefore runs after open_data and before the first bill is computed.
void send_batch_fleet::replace_application_object() {
  auto minimal = std::make_shared<app>(context);
  const std::string root = io::with_separator(context.goTC.cfn_dataroot);
  minimal->paths.cfn_data = root + "servis";
  minimal->paths.cfn_dataroot = root;
  minimal->oObecneNastaveni = Record(table(zakazky::table.name).current());
  // The batch's goApp stays in place after the run; the context keeps it alive.
  context.batch_app = minimal;
  context.goApp = minimal.get();
}

// Returns the complete list before anything is sent, so that loading and billing an order cannot
// disturb the walk through the fleet rows.
std::vector<Text> send_batch_fleet::orders_in_range() const {
  // Only rows with a fleet code are fleet orders: a row whose code was cleared belongs to a
  // customer who no longer has a fleet contract, and its invoice must not reach the distributor.
  std::vector<Text> orders;
  const Table& open_orders = table(aozak::table.name);
  for (const Row& fleet_row : table(fleet::table.name).all(fleet::CZAK)) {
    if (text::trim(fleet_row[fleet::fleetcislo]).empty()) continue;
    const std::optional<Row> order = open_orders.first(aozak::CZAK, fleet_row[fleet::czak]);
    // A fleet row whose order is not in aozak is passed over without a log entry.
    if (!order) continue;
    const Date invoiced = (*order)[aozak::adatfa];
    // Both ends belong to the range: an invoice dated on the first or the last day is sent. An
    // order not yet invoiced has an empty date and is left out.
    if (!invoiced.empty() && dDatumOD <= invoiced && invoiced <= dDatumDO) orders.push_back(fleet_row[fleet::czak]);
  }
  return orders;
}

bool send_batch_fleet::send_fleet_all() {
  return step([&] {
    replace_application_object();
    otevri_c_polozky_rekapitu(*context.data);
    for (const Text& czak : orders_in_range()) send_order(czak);
  });
}

void send_batch_fleet::send_order(const Text& czak) {
  BillArguments arguments;
  arguments.tcCzak = czak;
  // Loads the order into the one cusZakazka that all orders share; everything read from its state
  // below, and the export, depends on this call having run for this order.
  cusZakazka->rekapitu(arguments);

  const JobOrderState& s = cusZakazka->s;
  const std::string sender = text::rtrim(context.goTC.oFirma.f_ico);
  // An order without a customer card has no registration number: the check refuses it.
  const std::string recipient = s.oKoncovy && s.oKoncovy->z_id != 0 ? text::rtrim(s.oKoncovy->z_ico) : std::string();
  const std::string document = text::rtrim(s.order.header.zak_doklad);
  const std::string entry = text("ELI47") + " " + document + "  -  ";

  allow_unbilling check(context);
  // Only a plain "not billed" lets the invoice through. An existing billing, an unclear reply or a
  // failed call is logged with the three values that were asked, and the batch goes on with the
  // next order.
  if (check._check(sender, recipient, document) != fleet_result::success) {
    zaloguj(entry + text("ELI48") + "\r\n" + check.cErrorMessage + "\r\n" + sender + "\r\n" + recipient + "\r\n" +
            document);
    return;
  }
  constexpr std::string_view method = "Xml_Faktura_Elit";
  // Unlike a refused invoice this ends the whole batch: no other order could be exported either,
  // and the control file stays where it is.
  if (!oGenXML->has_method(method))
    dilna::fail(error_number::general, "Modul podpory nemá metodu " + std::string(method));
  oGenXML->call(method, *cusZakazka);
  log_export_outcome(entry);
}

void send_batch_fleet::log_export_outcome(const std::string& entry) {
  const std::optional<int> result = oGenXML->iElitFleetResult();
  const std::optional<std::string> message = oGenXML->cElitFleetErrMes();
  // A missing result or message means the module reported no usable outcome; the test also has to
  // come before both are read.
  if (!result || !message) return zaloguj(entry + text("ELI51"));
  if (*result == 1) return zaloguj(entry + text("ELI49"));
  // Any result other than 1 is a failure; the module's own message is preferred, with a general
  // text when it is empty.
  zaloguj(entry + (message->empty() ? text("ELI50") : *message));
}

bool send_batch_fleet::archivuj_davku() {
  return step([&] {
    const std::string folder = system_path(batch_archive_folder);
    io::make_folders(folder);
    // The name comes from the control file's own change time, so a file of that name is this
    // control file archived before: the new copy replaces it.
    const std::string target = io::joined(folder, batch_archive_name(dDavka, cDavka_Cas));
    io::delete_file(target);
    io::move_file(cFileDavka, target);
  });
}

// A failure to write the log cannot be logged there, so it goes to the error handler without a
// dialog. Inside a step it also ends that step, so the batch does not go on sending without a
// record.
void send_batch_fleet::zaloguj(std::string_view entry, bool inside_step) {
  try {
    // The path is still empty when the run failed before test_parametru could set it.
    if (cFileLog.empty()) dilna::fail(error_number::general, "Cesta k protokolu dávky není nastavena");
    io::append_line(cFileLog, context.clock.local_now().dmy() + "  -  " + std::string(entry), "\r\n\r\n");
  } catch (const Error& error) {
    handle_quietly(context.goEr, class_name_, error, context.data_session_id);
    if (inside_step) throw ExpectedFailure{};
  }
}

}  // namespace dilna
