// The stand-in for the host's EET components: the print fields of a stored document.
#include "accounting/registration/eet_registration.h"
#include "base/text.h"
#include "schema/cash.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The document's header by its number and ledger subsystem: its id and submission link.
std::optional<std::pair<Int, Int>> registered_document(DataSession& session, std::string_view number,
                                                       std::string_view subsystem) {
  // The number is trimmed before the search, so a caller may pass it padded.
  const Text wanted = text::trim(number);
  if (subsystem == ledger_subsystem::cash) {
    if (Table* headers = session.find(fi_plat::table.name))
      for (const Row& h : headers->find(fi_plat::CIS_DOKLAD, wanted))
        if (text::trim(h[fi_plat::subsystem]) == ledger_subsystem::cash)
          return std::pair{h[fi_plat::id_doklad], h[fi_plat::fiskal]};
  } else if (Table* headers = session.find(fi_hlav::table.name)) {
    // Different subsystems can use the same number, so the search goes on until a row of the
    // wanted subsystem turns up. The first match wins.
    for (const Row& h : headers->find(fi_hlav::CIS_FAK, wanted))
      if (text::trim(h[fi_hlav::subsystem]) == subsystem) return std::pair{h[fi_hlav::id_fak], h[fi_hlav::fiskal]};
  }
  return std::nullopt;
}

}  // namespace

bool StoredEetComponents::get_EET(std::string_view document_number, std::string_view subsystem, EetPrintCodes& codes,
                                  std::string& warning) {
  // Emptied first, so that a failed lookup cannot leave the codes of a previous document to be
  // printed.
  codes = {};
  const auto document = registered_document(session_, document_number, subsystem);
  if (!document) {
    warning = "Doklad " + text::trim(document_number) + " nebyl nalezen.";
    return false;
  }
  Table* submissions = session_.find(fi_plat_et::table.name);
  const auto [id, link] = *document;
  std::optional<Row> row;
  // The link is the submission id that registration wrote into the header.
  if (submissions && link > 0) row = submissions->first(fi_plat_et::ID_RADEK, link);
  // If the linked row is gone, the submission is sought by document id. This too needs a positive
  // link: a document without one is reported as not registered.
  if (submissions && !row && link > 0) row = submissions->first(fi_plat_et::ID_DOKLAD, id);
  if (!row) {
    warning = "Doklad " + text::trim(document_number) + " nebyl evidován v EET.";
    return false;
  }
  // A cancelled submission yields empty codes, and the call still returns true.
  codes = eet_print_codes(*row);
  return true;
}

}  // namespace dilna
