#include "accounting/foundation/code_list_cursors.h"

#include <algorithm>
#include <tuple>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/own_tables.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

constexpr FieldInfo code_list_fields[] = {ci_polo::cislo_ci, ci_polo::cislo_po, ci_polo::nazev_po, ci_polo::hod1,
                                          ci_polo::hod2,     ci_polo::hod3,     ci_polo::hod4,     ci_polo::hod5,
                                          ci_polo::hod6,     ci_polo::hod7,     ci_polo::hod8,     ci_polo::hod9,
                                          ci_polo::hod10,    ci_polo::hod11,    ci_polo::hod12,    ci_polo::hod13};
constexpr FieldInfo account_fields[] = {
    uc_osno::cislo_uc, uc_osno::nazev_uc, uc_osno::bilanc_kod,        uc_osno::danovy_pri, uc_osno::saldo,
    uc_osno::nezobr,   uc_osno::aktivni,  accounts_cursor::stredisko, uc_osno::mena};

bool name_too_short(const Text& name) { return text::length(text::rtrim(name)) < 2; }

// A bound given as a text that reads as a number of at least 10; else the default.
Text bound(const std::optional<Text>& given, std::string_view otherwise) {
  if (given)
    if (const std::optional<Decimal> n = Decimal::parse(text::trim(*given)); n && *n >= Decimal(10)) return *given;
  return Text(otherwise);
}

}  // namespace

const TableDef code_list_cursor_layout{"ciselnik", code_list_fields};
const TableDef accounts_cursor_layout{"osnova", account_fields};

ciselnik::ciselnik(Context& context) : context_(context) {}

bool ciselnik::refuse(std::string_view text) {
  kodchyby = code_list_refusal::arguments;
  popischyby = Text(text);
  return false;
}

bool ciselnik::dej_ciselnik(std::optional<Int> iCisel, std::optional<Text> lCursor) {
  if (!lCursor || !iCisel) return refuse(code_list_refusal::wrong_kinds);
  if (*iCisel < 1 || *iCisel > 999 || name_too_short(*lCursor)) return refuse(code_list_refusal::empty_argument);
  DataSession& data = *context_.data;
  const Text selected = data.selected_alias();
  OwnTables tables(context_);
  std::vector<Row> rows;
  try {
    rows = code_list_rows(tables.open(ci_polo::table.name, code_list_alias), *iCisel);
  } catch (const Error& error) {
    tables.record("ciselnik", error);
    return false;
  }
  auto key = [](const Row& r) {
    return std::tuple(Text(r[ci_polo::cislo_po]), Text(r[ci_polo::nazev_po]), Text(r[ci_polo::hod1]));
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
  Table& cursor = data.create_cursor(text::rtrim(*lCursor), code_list_cursor_layout);
  for (const Row& row : rows) cursor.append(row);
  cursor.go_top();
  tables.close_own();
  if (!selected.empty() && data.is_open(selected)) data.select(selected);
  return true;
}

bool ciselnik::dej_osnovu(std::optional<Text> lCursor, const std::optional<Text>& iOdCisel,
                          const std::optional<Text>& iDoCisel) {
  if (!lCursor) return refuse(code_list_refusal::wrong_kinds);
  if (name_too_short(*lCursor)) return refuse(code_list_refusal::empty_argument);
  const Text from = bound(iOdCisel, "000");
  const Text to = bound(iDoCisel, "999999");
  DataSession& data = *context_.data;
  const Text selected = data.selected_alias();
  OwnTables tables(context_);
  try {
    const Table& chart = tables.open(uc_osno::table.name, chart_alias);
    Table& cursor = data.create_cursor(text::rtrim(*lCursor), accounts_cursor_layout);
    // The chart of accounts is short and does not grow with the years: walked in key order.
    for (const Row& account : chart.all(uc_osno::CISLO_UC)) {
      const Text number = account[uc_osno::cislo_uc];
      if (number < from) continue;
      if (number > to) break;
      Row r = cursor.append(account);
      cursor.set(r, accounts_cursor::stredisko, account[uc_osno::strediskovy]);
    }
    cursor.go_top();
  } catch (const Error& error) {
    tables.record("ciselnik", error);
    return false;
  }
  tables.close_own();
  if (!selected.empty() && data.is_open(selected)) data.select(selected);
  return true;
}

bool ciselnik::zacatek() {
  DataSession& data = *context_.data;
  SessionEnvironment{data, switches}.set_for_accounting();
  OwnTables tables(context_);
  try {
    tables.open(ci_polo::table.name, code_list_alias);
    tables.open(uc_osno::table.name, chart_alias);
  } catch (const Error& error) {
    tables.record("ciselnik", error);
    return false;
  }
  return true;
}

void ciselnik::konec() {
  DataSession& data = *context_.data;
  for (std::string_view alias : {code_list_alias, chart_alias})
    if (data.is_open(alias)) data.close(alias);
  if (!psele.empty() && data.is_open(psele)) data.select(psele);
}

}  // namespace dilna
