#pragma once
// send_batch_fleet: sends the invoices of the fleet job orders of a date range to the first
// parts distributor without a user. The range comes from a control file; each fleet order
// invoiced in the range has its final bill recomputed, is checked with the distributor's
// billing-state service and, when not billed there yet, goes out through the support module's
// fleet invoice export. Every outcome goes to the batch log; a run that succeeded as a whole
// moves the control file into the archive, so the next run needs a new one.
//
// The run replaces goApp by the minimal application object and leaves it in place. It shows
// no message box.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "distributors/fleet/service_frame.h"
#include "host/support_module.h"

namespace dilna {

class cuszakazka;

// Files of the batch, below the suite's system root.
inline constexpr std::string_view batch_control_file = "DocArch\\ElitCFS\\Davky\\Davka.txt";
inline constexpr std::string_view batch_log_file = "DocArch\\ElitCFS\\Log\\Davka.log";
inline constexpr std::string_view batch_archive_folder = "DocArch\\ElitCFS\\Davky\\Archiv";

// The first and last invoice dates that a control file names; either may be missing.
struct BatchRange {
  std::optional<Date> from;
  std::optional<Date> to;
};

// Reads the lines of a control file: a line that holds "DAVKA_OD" (in any letter case) gives
// the start date, one that holds "DAVKA_DO" the end date, once the word, every ":", "=" and
// blank are removed and the rest reads as day.month.year. A line with both words is a start
// line; a line whose rest is no date is ignored; of several valid lines the last counts.
BatchRange read_batch_range(std::string_view content);

// "Davka_2024_03_31_18_05_00.txt" for the control file's last change on 31 March 2024 at
// 18:05:00, given as the time text "18_05_00".
std::string batch_archive_name(const Date& changed, std::string_view time_text);

class send_batch_fleet : public FleetService {
 public:
  explicit send_batch_fleet(Context& context);
  ~send_batch_fleet() override;

  // 1 the run completed and the control file was archived; -2 the control file is missing,
  // unreadable or lacks a date, or the support module or a host object is missing; -1 any
  // other failure, the control file left in place.
  int _do();

  std::unique_ptr<cuszakazka> cusZakazka;
  std::unique_ptr<PartnerXmlExport> oGenXML;
  Date dDatumOD;
  Date dDatumDO;
  Date dDavka;             // the control file's last change
  std::string cDavka_Cas;  // its time of day, "18_05_00"
  std::string cFileDavka;
  std::string cFileDavkaContent;
  std::string cFileLog;

 private:
  bool test_parametru();
  bool send_fleet_all();
  bool archivuj_davku();

  void replace_application_object();
  std::vector<Text> orders_in_range() const;
  void send_order(const Text& czak);
  void log_export_outcome(const std::string& entry);
  // Appends one entry to the batch log. A failed write is recorded through the error
  // handler; inside a step it also ends the step, with the run's message left as it was.
  void zaloguj(std::string_view entry, bool inside_step = true);

  std::string system_path(std::string_view below_system_root) const;
};

}  // namespace dilna
