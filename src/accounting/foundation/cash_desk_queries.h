#pragma once
// What a cash document object answers without writing: the cash-document rows of a job order,
// the current balance of every cash desk, and the time stamp that the sales registration sends.
#include <optional>
#include <variant>
#include <vector>

#include "accounting/foundation/document_state.h"
#include "base/date.h"
#include "base/decimal.h"
#include "schema/cash.h"
#include "tables/field.h"

namespace dilna {

struct Context;
class Clock;

// One cash-document row of `dej_sum`, with what its header adds.
struct CashRowEntry {
  Date datum;        // document date
  Text cis_dok;      // document number, trimmed
  Int id_fak = 0;    // document id
  Int id_radek = 0;  // row id
  Decimal cast_b_d;  // row amount without VAT
  Decimal cast_dph;  // row VAT
  Decimal celkem;    // the two together
  Decimal dph_proc;  // VAT rate
  Text naz_1;        // customer name, trimmed
  Int id_organ = 0;  // customer id
  Text subsystem;    // ledger subsystem, trimmed
  Int id_apl = 0;    // application id
  Text kalkul_vz;    // job-order number, as stored
};

// What `nOperace` of `dej_sum` selects.
namespace cash_rows_selection {
inline constexpr Int all = 1;
inline constexpr Int advances = 2;  // header type "Z"; any number above selects final documents ("F")
}  // namespace cash_rows_selection

// The rows of application `nId_aplikace`'s cash documents whose job-order number begins with
// `cKalkul` (case-blind), dated in the range, by document id. Nothing (false) when an argument
// is missing, or with code 91 when the session could not open its tables. Runs a whole table
// session of the object and stores nothing.
std::optional<std::vector<CashRowEntry>> dej_sum(Context& context, CashState& cash, std::optional<Int> nId_aplikace,
                                                 std::optional<Text> cKalkul, std::optional<Int> nOperace = {},
                                                 std::optional<Date> dDatumOd = {}, std::optional<Date> dDatumDo = {});

// The balance of every cash desk into the cursor `qCash`, left open, selected and on its first
// record. False with code 91 when one of its tables cannot be opened.
bool dej_zustatky_pok(Context& context, CashState& cash);
inline constexpr std::string_view balances_cursor = "qCash";
extern const TableDef qcash_layout;

// A date or a date-time of the local clock.
using LocalTime = std::variant<Date, DateTime>;

// "2024-03-31T02:00:00+02:00": the local clock reading with the Czech summer (+02:00) or winter
// (+01:00) offset. A bare date gets the current time of day; nothing or an empty value is now.
Text nastav_cas(const Clock& clock, const std::optional<LocalTime>& ldatime = {});

}  // namespace dilna
