/*
 * Lists the cash-document rows of a job order, works out the balance of each listed cash desk, and
 * formats a local time with its UTC offset. dej_sum works inside a session that zacatek opens and
 * konec_lokal ends, and copies matching rows and headers into entries. dej_zustatky_pok opens its
 * tables itself, walks the desk accounts in key order and leaves the result in a cursor. Both
 * reach their tables through the context's data session, so opening has to come before the first
 * lookup. nastav_cas depends only on the clock and its argument.
 */
#include "accounting/foundation/cash_desk_queries.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr std::string_view cash_subsystem = ledger_subsystem::cash;
constexpr std::string_view balances_not_opened =
    "Nepodařilo se otevření tabulek v rámci metody objektu. [pokladna.dej_zustatky_pok]";

constexpr FieldInfo qcash_fields[] = {qcash::ucet, qcash::stav, qcash::mena, qcash::nazev, qcash::ucet_2};

bool in_range(const Date& d, const Date& from, const Date& to) { return d >= from && d <= to; }

// The header type that `nOperace` asks for; empty for every type.
std::string_view type_asked(Int nOperace) {
  if (nOperace == cash_rows_selection::advances) return "Z";
  if (nOperace > cash_rows_selection::advances) return "F";
  return "";
}

// The id alone does not settle which header belongs to a row, so the subsystem has to match too.
// dej_sum drops a row for which this returns nothing.
std::optional<Row> header_of(const Table& headers, const Row& row) {
  for (const Row& header : headers.find(fi_plat::ID_DOKLAD, row[fi_polo::id_fak]))
    if (text::equal_trimmed(header[fi_plat::subsystem], row[fi_polo::subsystem])) return header;
  return std::nullopt;
}

// celkem is computed here, not read: 100.00 and 21.00 give 121.00. kalkul_vz is the one text that
// is not trimmed.
CashRowEntry entry_of(const Row& row, const Row& header) {
  CashRowEntry e;
  e.datum = header[fi_plat::datum];
  e.cis_dok = text::trim(row[fi_polo::cis_dok]);
  e.id_fak = row[fi_polo::id_fak];
  e.id_radek = row[fi_polo::id_radek];
  e.cast_b_d = row[fi_polo::cast_b_d];
  e.cast_dph = row[fi_polo::cast_dph];
  e.celkem = e.cast_b_d + e.cast_dph;
  e.dph_proc = row[fi_polo::dph_proc];
  e.naz_1 = text::trim(header[fi_plat::naz_1]);
  e.id_organ = header[fi_plat::id_organ];
  e.subsystem = text::trim(row[fi_polo::subsystem]);
  e.id_apl = row[fi_polo::id_apl];
  e.kalkul_vz = row.as_stored(fi_polo::kalkul_vz);
  return e;
}

// ---- Balances.

// The four tables of the balances; a table found open is the caller's and stays open.
struct BalanceTable {
  std::string_view alias;
  std::optional<SessionTable> session_table;  // its open-table flag, when the session has one
};
constexpr BalanceTable balance_tables[] = {{fi_fina::table.name, SessionTable::fi_fina},
                                           {ci_polo::table.name, SessionTable::ci_polo},
                                           {fi_banky::table.name, std::nullopt},
                                           {uc_nast::table.name, SessionTable::uc_nast}};

struct DeskLine {
  Decimal kon_stav;
  Decimal kon_stavcm;
};

// The desk's last line: its latest date, and the highest position of that day.
DeskLine last_line(const Table& lines, const Text& account) {
  // In descending order the desk's last line comes first, so one lookup replaces a walk over its
  // lines.
  const std::optional<Row> last = lines.first(fi_fina::SS_UC_DAT.descending_order(), Text(cash_subsystem), account);
  if (!last) return {};
  return {(*last)[fi_fina::kon_stav], (*last)[fi_fina::kon_stavcm]};
}

// The next desk account after `account` among the lines of the cash subsystem, in key order.
std::optional<Text> next_desk(const Table& lines, const std::optional<Text>& account) {
  const std::optional<Row> next = account ? lines.nearest(fi_fina::SS_UC_DAT, Text(cash_subsystem), *account,
                                                          Date::ymd(9999, 12, 31), std::numeric_limits<Int>::max())
                                          : lines.nearest(fi_fina::SS_UC_DAT, Text(cash_subsystem));
  // Past the last desk the search meets another subsystem or the end of the table; either one ends
  // the walk.
  if (!next || !text::equal_trimmed((*next)[fi_fina::subsystem], cash_subsystem)) return std::nullopt;
  return (*next)[fi_fina::ucet];
}

// The company's bank accounts in use.
std::vector<CardBankAccount> company_accounts(const Context& context) {
  std::vector<CardBankAccount> accounts;
  if (context.goTC.companies == nullptr) return accounts;
  std::optional<CompanyCard> card = context.goTC.Firma_Karta(2);
  if (!card) return accounts;
  for (int i = 1; i <= card->iuctu(); ++i) {
    // account() answers for the account that iucetindex selects, so the index must be set before
    // the reads. It counts from 1.
    card->iucetindex = i;
    if (card->account().akz == 1) accounts.push_back(card->account());
  }
  return accounts;
}

Text bank_account_name(const CardBankAccount& a) {
  Text name = text::trim(a.cislo) + " " + text::trim(a.nazev);
  const Text prefix = text::trim(a.predc);
  return prefix.empty() ? name : prefix + "-" + name;
}

struct Desk {
  bool listed = false;
  Text mena;
  Text nazev;
};

// The code list is asked first and the bank table second, so a bank row overrides the currency,
// and a company account with the bank row's id overrides the name. listed becomes true through a
// code-list row or such a company account; a bank row alone is not enough.
Desk describe_desk(DataSession& data, const Text& account, const std::vector<CardBankAccount>& bank_accounts,
                   const Text& home_currency) {
  Desk desk{.mena = home_currency};
  const Text trimmed = text::trim(account);
  if (std::optional<Row> list_row = code_list_row(data.table(ci_polo::table.name), code_list::cash_desks, trimmed)) {
    desk.listed = true;
    desk.nazev = text::trim((*list_row)[ci_polo::nazev_po]);
    const Text currency = text::trim((*list_row)[ci_polo::hod1]);
    desk.mena = currency.empty() ? home_currency : currency;
  }
  if (std::optional<Row> bank = data.table(fi_banky::table.name).first(fi_banky::BA_UCET, trimmed)) {
    const Text currency = text::trim((*bank)[fi_banky::ba_mena]);
    desk.mena = currency.empty() ? home_currency : currency;
    const Int bank_id = (*bank)[fi_banky::id_banka];
    for (const CardBankAccount& a : bank_accounts)
      if (a.id == bank_id) {
        desk.nazev = bank_account_name(a);
        desk.listed = true;
        break;
      }
  }
  return desk;
}

// ---- Time stamp.

Date last_sunday(int year, int month, int last_day) {
  // Steps back from the month's last day, at most six times. In 2024, 31 March is already a
  // Sunday, while 31 October is a Thursday and leads to the 27th.
  Date d = Date::ymd(year, month, last_day);
  while (d.weekday() != 7) d = d.plus_days(-1);
  return d;
}

// The bounds are readings of the local clock, not UTC. On 31 March 2024, 01:59:59 still counts as
// winter time and 02:00:00 as summer time.
bool summer_time(const DateTime& t) {
  const int year = t.date().year();
  const DateTime begins(last_sunday(year, 3, 31), 2 * 3600);
  const DateTime ends(last_sunday(year, 10, 31), 3 * 3600);
  return t >= begins && t <= ends;
}

// The clock is read once and serves every case. The bare date 2024-05-06 asked for at 14:30:00
// becomes 2024-05-06 14:30:00.
DateTime local_time_of(const Clock& clock, const std::optional<LocalTime>& value) {
  const DateTime now = clock.local_now();
  if (!value) return now;
  if (const Date* d = std::get_if<Date>(&*value)) return d->empty() ? now : DateTime(*d, now.seconds_of_day());
  const DateTime& t = std::get<DateTime>(*value);
  return t.empty() ? now : t;
}

}  // namespace

const TableDef qcash_layout{balances_cursor, qcash_fields};

// Once zacatek has succeeded, each return passes through konec_lokal first; a new early return has
// to do the same.
std::optional<std::vector<CashRowEntry>> dej_sum(Context& context, CashState& cash, std::optional<Int> nId_aplikace,
                                                 std::optional<Text> cKalkul, std::optional<Int> nOperace,
                                                 std::optional<Date> dDatumOd, std::optional<Date> dDatumDo) {
  // A session that could not open its tables has reported code 91 and ended the operation.
  if (!zacatek(context, cash)) return std::nullopt;
  if (!nId_aplikace || !cKalkul) {
    konec_lokal(context, cash, false);
    return std::nullopt;
  }
  // Below 1 would select no kind at all and list every cash document; callers mean all kinds.
  const std::string_view type = type_asked(std::max(nOperace.value_or(cash_rows_selection::all), Int{1}));
  const Date from = dDatumOd.value_or(Date::ymd(1900, 1, 1));
  const Date to = dDatumDo.value_or(Date::ymd(2999, 12, 31));

  DataSession& data = *context.data;
  const Table& headers = data.table(fi_plat::table.name);
  std::vector<CashRowEntry> found;
  // The trimmed, upper-cased prefix is looked up in the KALKUL_UP index, so "ab12" finds the rows
  // of AB12 as well as AB123.
  for (const Row& row : data.table(fi_polo::table.name)
                            .find(fi_polo::KALKUL_UP, text::Match::prefix, text::upper(text::trim(*cKalkul)))) {
    if (row[fi_polo::id_apl] != *nId_aplikace) continue;
    const std::optional<Row> header = header_of(headers, row);
    // Date and type stand on the header, so a row without one cannot be tested and is left out.
    // Both ends of the range are included.
    if (!header || !in_range((*header)[fi_plat::datum], from, to)) continue;
    if (!type.empty() && !text::equal_trimmed((*header)[fi_plat::typ_dok], type)) continue;
    found.push_back(entry_of(row, *header));
  }
  // The index delivers rows by job-order number; this puts them by document and, within a
  // document, by row id.
  std::stable_sort(found.begin(), found.end(), [](const CashRowEntry& a, const CashRowEntry& b) {
    return a.id_fak != b.id_fak ? a.id_fak < b.id_fak : a.id_radek < b.id_radek;
  });
  konec_lokal(context, cash, false);
  return found;
}

// Does not call zacatek: the loop below opens what is not yet open and notes it in opened, so that
// only those tables are closed after the cursor is filled.
bool dej_zustatky_pok(Context& context, CashState& cash) {
  DataSession& data = *context.data;
  DocumentCommon& document = cash.common;
  std::vector<std::string_view> opened;
  try {
    for (const BalanceTable& t : balance_tables) {
      if (data.is_open(t.alias)) {
        // fi_banky has no session flag, hence the test before the flag is set.
        if (t.session_table) document.session.use_[static_cast<std::size_t>(*t.session_table)] = true;
        continue;
      }
      data.open(
          real_suite_path(context, document.folders.OgCesta_data1 + std::string(t.alias)),
          {.alias = std::string(t.alias), .database = std::string(accounting_database), .buffering = Buffering::none});
      opened.push_back(t.alias);
    }
  } catch (const Error& error) {
    {
      // Lives only to the end of the inner block, so it covers the Handle call and nothing after
      // it.
      DialogSuppressed quiet(context.goEr);
      context.goEr.Handle("pokladna", error, context.data_session_id);
    }
    document.result.refuse(result_code::tables_not_opened, balances_not_opened);
    konec_lokal(context, cash, false);
    return false;
  }

  const std::vector<CardBankAccount> bank_accounts = company_accounts(context);
  const Text home_currency = context.goTC.ccurrency_symbol;
  const Table& lines = data.table(fi_fina::table.name);
  Table& cursor = data.create_cursor(balances_cursor, qcash_layout);
  for (std::optional<Text> account = next_desk(lines, std::nullopt); account; account = next_desk(lines, account)) {
    const Desk desk = describe_desk(data, *account, bank_accounts, home_currency);
    // Lines can carry accounts that neither the code list nor a company account confirms; these
    // get no record.
    if (!desk.listed) continue;
    const DeskLine line = last_line(lines, *account);
    const Text trimmed = text::trim(*account);
    Row r = cursor.append();
    cursor.set(r, qcash::ucet, trimmed);
    // A desk in the home currency shows kon_stav, any other kon_stavcm. The comparison uses the
    // currency that describe_desk settled, where an empty one has already become the home
    // currency.
    cursor.set(r, qcash::stav, text::equal_trimmed(desk.mena, home_currency) ? line.kon_stav : line.kon_stavcm);
    cursor.set(r, qcash::mena, desk.mena);
    cursor.set(r, qcash::nazev, desk.nazev);
    // The first two characters of the account: "211001" gives "21".
    cursor.set(r, qcash::ucet_2, text::left(trimmed, 2));
  }
  cursor.go_top();
  // lines refers to a table that may be closed here, so the walk over the desks must be finished
  // by now.
  for (std::string_view alias : opened)
    if (data.is_open(alias)) data.close(alias);
  data.select(balances_cursor);
  return true;
}

// All parts and the offset come from the same reading t, so they cannot disagree. 1 July 2024,
// 9:05:03 gives "2024-07-01T09:05:03+02:00".
Text nastav_cas(const Clock& clock, const std::optional<LocalTime>& ldatime) {
  const DateTime t = local_time_of(clock, ldatime);
  const Date d = t.date();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                     t.second(), summer_time(t) ? "+02:00" : "+01:00");
}

}  // namespace dilna
