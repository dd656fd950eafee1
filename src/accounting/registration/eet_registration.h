#pragma once
// The electronic registration of sales (EET): a written cash receipt or invoice is sent through
// the host's client, and the submission is kept in `fi_plat_et`, linked from the document's
// `fiskal`. Both document kinds run one routine; they differ only in where the settings, the
// number and the amounts come from.
//
// Outcomes: refusals 300 to 309 add no submission row; 310 to 313 add one without a fiscal code,
// left pending for the writer's commit; a fiscal code commits the row at once and returns true.
#include <optional>
#include <string_view>
#include <variant>

#include "accounting/foundation/document_state.h"
#include "host/eet_client.h"
#include "host/outside_services.h"
#include "tables/row.h"

namespace dilna {

class Table;

namespace eet_code {
inline constexpr Int expense = 300;                // an expense is not a sale
inline constexpr Int not_set_up = 301;             // neither the properties nor the code list
inline constexpr Int certificate_missing = 302;    // the certificate file is not there
inline constexpr Int no_password = 303;            // neither a password nor a password file
inline constexpr Int bad_premises = 304;           // not 1 to 6 digits
inline constexpr Int bad_register = 305;           // empty or over 20 characters
inline constexpr Int no_table = 306;               // `fi_plat_et` is not open
inline constexpr Int no_client = 307;              // the host has no client
inline constexpr Int password_file_missing = 308;  // also a cash sale without security codes
inline constexpr Int no_security_codes = 309;      // an invoice's sale without security codes
inline constexpr Int no_fiscal_code = 310;         // the office refused or gave no code
inline constexpr Int time_out = 311;
inline constexpr Int communication = 312;
inline constexpr Int certificate = 313;
}  // namespace eet_code

// A refusal before anything was sent.
struct EetRefusal {
  Int code;
  std::string text;
};

// Where the settings come from when the properties are incomplete: a row of a code list that is
// set up for EET ("EET" in `hod10`, and in `popis`
// "certificate;password file;premises;register[;time-out;attempts]").
struct EetSettingsSource {
  const Table* code_lists = nullptr;  // null: the code list is not open
  Int list = 101;
  std::string code;
  // A sale names its premises and register, which must have the office's form; the certificate
  // test sends them as they stand and lets the office judge them.
  bool checks_device = true;
};
std::variant<EetSettings, EetRefusal> eet_settings(const Context& context, const SharedDocumentInputs& in,
                                                   std::optional<Int> attempts, const EetSettingsSource& source);

// The printable fields of one submission row.
EetPrintCodes eet_print_codes(const Row& submission);
void fill_print_fields(SharedDocumentInputs& in, const EetPrintCodes& codes);

// `zapis_eet` of the cash document: the header `noveID` of `fi_plat`, with its rows.
bool zapis_eet(Context& context, CashState& cash);
// `zapis_eet` of the invoice: the current `fi_hlav` record, with the `_dph_` inputs.
bool zapis_eet(Context& context, InvoiceState& invoice);
// An invoice's cancellation or credit note: the breakdown stored in its new header.
bool zapis_eet_of_reversal(Context& context, InvoiceState& invoice, const Row& header);

// `test_certifikatu`: a verification submission with the desk's settings; stores nothing.
bool test_certifikatu(Context& context, InvoiceState& invoice, const std::optional<Text>& cis_pokladny);

// The stand-in for the host's EET components: the print fields of a stored document, found by
// its number, "VYF" for an invoice and "POK" for a cash document.
class StoredEetComponents : public EetComponents {
 public:
  explicit StoredEetComponents(DataSession& session) : session_(session) {}
  bool get_EET(std::string_view document_number, std::string_view subsystem, EetPrintCodes& codes,
               std::string& warning) override;

 private:
  DataSession& session_;
};

}  // namespace dilna
