/*
 * Turns failures of the store and the file system into one Czech line for the user, chosen by
 * error number or system code. The technical detail takes a separate path through log_error, so a
 * caller that shows the general message should log to the file it names.
 */
#include "devhost/store_messages.h"

#include <fmt/format.h>

#include <system_error>

#include "devhost/clocks.h"
#include "devhost/error_log.h"

namespace dilna::devhost {

std::string store_message(const Error& error, const std::filesystem::path& error_log) {
  switch (error.number()) {
    case error_number::disk_full:
      return "Disk instalace je plný nebo odmítá zápis; rozpracovaný zápis nebyl uložen. "
             "Uvolněte místo na disku a spusťte příkaz znovu.";
    case error_number::read_only:
      return "Databáze instalace je jen pro čtení, zapisovat do ní nelze. "
             "Zkontrolujte práva k zápisu do složky instalace a jejích souborů.";
    case error_number::file_access:
      // The store, a folder or a file of the installation: the same rights are to be checked.
      return "K souborům instalace nemáte přístup. Zkontrolujte práva ke složce instalace a jejím souborům.";
    // A locked table and a locked record call for the same action, so they share a line.
    case error_number::file_in_use:
    case error_number::record_in_use:
      return "Databázi instalace právě používá jiný program. Ukončete ho, nebo počkejte, a spusťte příkaz znovu.";
    case error_number::table_damaged:
      return "Databáze instalace je poškozená nebo nečitelná. Obnovte ji ze zálohy.";
    default:
      return fmt::format("Příkaz selhal (chyba {}). Podrobnosti jsou v protokolu chyb {}.", error.number(),
                         error_log.string());
  }
}

std::string folder_message(const std::filesystem::filesystem_error& error) {
  // The exception may carry no path, in which case this is empty.
  const std::string path = error.path1().string();
  const std::errc code = static_cast<std::errc>(error.code().value());
  // Tested before the codes, because each message below quotes the path.
  if (path.empty()) return "Složka instalace není zadána.";
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
      code == std::errc::read_only_file_system)
    return "Do složky nelze zapisovat: " + path + ". Zkontrolujte práva k zápisu.";
  // A file beyond the size limit is reported as a full disk.
  if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
    return "Disk je plný: " + path + ". Uvolněte místo na disku a spusťte příkaz znovu.";
  if (code == std::errc::no_such_file_or_directory) return "Složka nebo soubor neexistuje: " + path + ".";
  if (code == std::errc::not_a_directory) return "Cesta nevede do složky: " + path + ".";
  return "Se složkou nebo souborem nelze pracovat: " + path + ".";
}

// Logging runs while another error is being handled, so a standard exception from the clock or the
// log is swallowed here and cannot replace that error.
void log_error(const std::filesystem::path& log_file, const std::string& object, const Error& error) {
  try {
    SystemClock clock;
    FileErrorHandler log(log_file, clock);
    handle_quietly(log, object, error, 0);
  } catch (const std::exception&) {
    // A log that cannot be written leaves the user's line as all there is.
  }
}

}  // namespace dilna::devhost
