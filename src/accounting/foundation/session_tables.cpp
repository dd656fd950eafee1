/*
 * Holds the fixed data that drives the table sessions: one description per session table, and for
 * each document kind a plan of what it opens, commits and closes. The routines that run a session
 * walk these lists front to back, so the order of entries is behaviour, not layout. Table
 * descriptions are found by enumerator value and plans by document kind. A plan only views the
 * arrays above it, which is sound because they live as long as the program.
 */
#include "accounting/foundation/session_tables.h"

#include "schema/all.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"

namespace dilna {
namespace {

using T = SessionTable;

// Row i must describe the enumerator with value i, because `info` indexes by that value and
// nothing checks the match: `fi_plat_et` is the sixth enumerator, value 5, and stands in the sixth
// row. A new enumerator therefore needs its row at the same place. The trailing values are the
// source, then `unbuffered`, then `only_if_stored`, so `id_nuvel` is kept unbuffered and
// `fi_plat_et` may be missing.
constexpr std::array<SessionTableInfo, session_table_count> tables = {{
    {T::stav_sys, stav_sys::table.name, &stav_sys::table},
    {T::ci_polo, ci_polo::table.name, &ci_polo::table},
    {T::csmeny_f, csmeny_f::table.name, &csmeny_f::table, TableSource::company_free},
    {T::uc_osno, uc_osno::table.name, &uc_osno::table},
    {T::fi_plat, fi_plat::table.name, &fi_plat::table},
    {T::fi_plat_et, fi_plat_et::table.name, &fi_plat_et::table, TableSource::accounting, false, true},
    {T::fi_polo, fi_polo::table.name, &fi_polo::table},
    {T::afi_plat, afi_plat::table.name, &afi_plat::table},
    {T::afi_polo, afi_polo::table.name, &afi_polo::table},
    {T::fi_fina, fi_fina::table.name, &fi_fina::table},
    {T::uc_nast, uc_nast::table.name, &uc_nast::table},
    {T::fi_zaloh, fi_zaloh::table.name, &fi_zaloh::table},
    {T::id_nuvel, id_nuvel::table.name, &id_nuvel::table, TableSource::accounting, true},
    {T::polozky, polozky::table.name, &polozky::table},
    {T::uc_hlav, uc_hlav::table.name, &uc_hlav::table},
    {T::uc_radky, uc_radky::table.name, &uc_radky::table},
    {T::fi_parov, fi_parov::table.name, &fi_parov::table},
    {T::fi_hlav, fi_hlav::table.name, &fi_hlav::table},
    {T::fi_radky, fi_radky::table.name, &fi_radky::table},
    {T::fi_karty, fi_karty::table.name, &fi_karty::table},
    {T::zmeny, zmeny::table.name, &zmeny::table},
    {T::cfi_hlav, cfi_hlav::table.name, &cfi_hlav::table, TableSource::work_cursor},
    {T::cfi_radky, cfi_radky::table.name, &cfi_radky::table, TableSource::work_cursor},
}};

// ---- Cash document.
constexpr T cash_opens[] = {T::stav_sys, T::ci_polo,  T::csmeny_f, T::uc_osno,  T::fi_plat,  T::fi_plat_et,
                            T::fi_polo,  T::afi_plat, T::afi_polo, T::fi_fina,  T::uc_nast,  T::fi_zaloh,
                            T::id_nuvel, T::polozky,  T::uc_hlav,  T::uc_radky, T::fi_parov, T::fi_hlav};
// The settings and the read-only tables do not count: their commit may fail without failing
// the document.
constexpr CommitStep cash_commits[] = {{T::stav_sys, false}, {T::ci_polo},
                                       {T::uc_osno, false},  {T::fi_polo},
                                       {T::fi_plat},         {T::fi_plat_et},
                                       {T::afi_polo},        {T::afi_plat},
                                       {T::fi_fina},         {T::uc_nast, false, true},
                                       {T::fi_zaloh},        {T::polozky, false, true},
                                       {T::uc_hlav},         {T::uc_radky},
                                       {T::fi_parov},        {T::fi_hlav}};
// Differs from `cash_commits` in one point: a failed commit of `stav_sys` fails the session here.
// `uc_nast` and `polozky` are tried only when buffered, since a caller may have opened them
// without buffering. `id_nuvel` is in neither list because its writes land at once.
constexpr CommitStep cash_host_commits[] = {{T::stav_sys},       {T::ci_polo},
                                            {T::uc_osno, false}, {T::fi_polo},
                                            {T::fi_plat},        {T::fi_plat_et},
                                            {T::afi_polo},       {T::afi_plat},
                                            {T::fi_fina},        {T::uc_nast, false, true},
                                            {T::fi_zaloh},       {T::polozky, false, true},
                                            {T::uc_hlav},        {T::uc_radky},
                                            {T::fi_parov},       {T::fi_hlav}};
// The same 18 tables as `cash_opens`, used by both ends. Whether a table that the caller had open
// is spared is decided by the end that walks the list, not by the list.
constexpr T cash_closes[] = {T::stav_sys,   T::ci_polo,  T::csmeny_f, T::uc_osno,  T::fi_polo, T::fi_plat,
                             T::fi_plat_et, T::afi_polo, T::afi_plat, T::fi_fina,  T::uc_nast, T::fi_zaloh,
                             T::polozky,    T::uc_hlav,  T::uc_radky, T::fi_parov, T::fi_hlav, T::id_nuvel};

// ---- Invoice: its writer commits its tables itself; the end closes them in the order they opened.
constexpr T invoice_tables[] = {T::stav_sys, T::ci_polo,  T::csmeny_f,   T::uc_osno, T::fi_hlav,
                                T::fi_radky, T::fi_plat,  T::fi_plat_et, T::fi_polo, T::afi_plat,
                                T::afi_polo, T::uc_nast,  T::fi_parov,   T::uc_hlav, T::uc_radky,
                                T::fi_karty, T::fi_zaloh, T::id_nuvel,   T::polozky, T::zmeny};
// Shorter than `invoice_tables`: releasing the object leaves the payment, cash and deposit tables,
// `id_nuvel`, `polozky` and `zmeny` to the end of the session.
constexpr T invoice_release[] = {T::stav_sys, T::ci_polo,  T::csmeny_f, T::uc_osno,  T::fi_hlav, T::fi_radky,
                                 T::uc_nast,  T::fi_parov, T::uc_hlav,  T::uc_radky, T::fi_karty};

// ---- Internal document: built in work cursors, its writer commits the ledger itself.
// The stored invoice and cash headers are read for the tax flag of a deposit that a line applies.
constexpr T internal_opens[] = {T::stav_sys, T::ci_polo,  T::uc_osno,  T::uc_nast,  T::uc_hlav,
                                T::uc_radky, T::fi_karty, T::fi_zaloh, T::fi_parov, T::id_nuvel,
                                T::polozky,  T::fi_hlav,  T::fi_plat,  T::cfi_hlav, T::cfi_radky};
// Used by the host's end only; the plan gives the operation's own end nothing to commit. Every
// step counts here, `uc_osno` included, so the first failure stops the rest.
constexpr CommitStep internal_host_commits[] = {{T::stav_sys}, {T::ci_polo}, {T::uc_osno},
                                                {T::uc_nast},  {T::uc_hlav}, {T::uc_radky}};
// Covers every table of `internal_opens`, so a table added there needs an entry here and in the
// host's list as well.
constexpr T internal_closes[] = {T::stav_sys, T::ci_polo,  T::uc_osno, T::cfi_hlav, T::cfi_radky,
                                 T::uc_nast,  T::fi_parov, T::uc_hlav, T::uc_radky, T::fi_karty,
                                 T::fi_zaloh, T::id_nuvel, T::polozky, T::fi_hlav,  T::fi_plat};
// Adds `csmeny_f`, which this kind does not open itself but which may be open when the host ends.
// Aliases that are not open are skipped, so the extra entry costs nothing.
constexpr T internal_host_closes[] = {T::stav_sys, T::ci_polo,  T::csmeny_f, T::uc_osno,  T::cfi_hlav, T::cfi_radky,
                                      T::uc_nast,  T::fi_parov, T::uc_hlav,  T::uc_radky, T::fi_karty, T::fi_zaloh,
                                      T::polozky,  T::id_nuvel, T::fi_hlav,  T::fi_plat};
// Opening a session drops any cursor of these aliases and makes a new one, so what stands under
// them belongs to the session and is closed by either end.
constexpr T internal_cursors[] = {T::cfi_hlav, T::cfi_radky};
// Leaves out `fi_zaloh`, `id_nuvel` and `polozky`, which only an end of the session closes.
constexpr T internal_release[] = {T::stav_sys, T::ci_polo, T::uc_osno,  T::cfi_hlav, T::cfi_radky, T::uc_nast,
                                  T::fi_parov, T::uc_hlav, T::uc_radky, T::fi_karty, T::fi_hlav,   T::fi_plat};

// The only plan with commits for the operation's own end. It names no `release_closes`, so
// releasing a cash object closes nothing.
const SessionPlan cash_plan{
    .kind = DocumentKind::cash,
    .opens = cash_opens,
    .sets_whole_environment = true,
    .local_commits = cash_commits,
    .host_commits = cash_host_commits,
    .local_closes = cash_closes,
    .host_closes = cash_closes,
    .local_restores_switches = true,
    .host_restores_switches = true,
};

// Both commit lists stay empty, so an end asked to store passes that answer back without
// committing anything. The writer must have committed before the end closes the tables.
const SessionPlan invoice_plan{
    .kind = DocumentKind::invoice,
    .opens = invoice_tables,
    .makes_vat_code_snapshots = true,
    .local_closes = invoice_tables,
    .host_closes = invoice_tables,
    .release_closes = invoice_release,
};

// The two ends differ widely: the operation's own end only closes, and only when asked, while the
// host's end commits, closes whatever was asked and puts the switches back.
const SessionPlan internal_plan{
    .kind = DocumentKind::internal,
    .opens = internal_opens,
    .makes_vat_code_snapshots = true,
    .host_commits = internal_host_commits,
    .local_closes = internal_closes,
    .host_closes = internal_host_closes,
    .always_closed = internal_cursors,
    .release_closes = internal_release,
    .host_restores_switches = true,
    .host_closes_whatever_asked = true,
};

}  // namespace

// The index is not checked, so the argument must be a real enumerator and never
// `session_table_count` cast to one.
const SessionTableInfo& info(SessionTable table) { return tables[static_cast<std::size_t>(table)]; }

// The alias is the table's name in the schema, for work cursors too, and it is the key under which
// the data session finds the open table.
std::string_view alias_of(SessionTable table) { return info(table).alias; }

// Returns a reference to a constant plan, so callers may keep it for as long as they like.
const SessionPlan& plan_of(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::invoice:
      return invoice_plan;
    case DocumentKind::cash:
      return cash_plan;
    case DocumentKind::internal:
      return internal_plan;
  }
  // Reached only by a value outside the three enumerators. The switch has no default branch, so a
  // compiler can warn when a new kind is not handled.
  return cash_plan;
}

}  // namespace dilna
