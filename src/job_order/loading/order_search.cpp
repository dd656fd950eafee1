// The order searchers: every match from one index lookup per table, never a scan.
#include "job_order/loading/order_search.h"

#include <algorithm>

#include "application/timing_trace.h"
#include "host/context.h"
#include "job_order/state/order_state.h"
#include "schema/job_orders.h"
#include "tables/alias_state.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

bool has_flag(Int flags, Int flag) { return (flags & flag) != 0; }

// The columns that the combined search of both tables returns, before the table's alias.
constexpr std::string_view combined_columns[] = {
    "czak",    "adatfa", "atachom", "czakr",   "atypr",   "adatpr", "uzi_id_add", "aprac1",    "aprac2",
    "aprac0",  "amate0", "amate1",  "adatuzp", "tzk_tzk", "amate2", "akoncena",   "aslevamat", "aslevavyk",
    "adoklad", "atypz",  "czak1",   "czak2",   "czak3",   "czak4",  "czak5",      "czak6"};

Text order_number(const Record& row) { return text::trim(row[aozak::czak]); }

// A searched table and the name the result gives it.
struct SearchedTable {
  const Table& table;
  std::string name;
};

Record with_alias(Record row, const std::string& name) {
  row.set("alias", Value(Text(name)));  // by name: a member the result adds to the found row
  return row;
}

Record combined_row(const Row& row, const std::string& name) {
  Record out;
  for (std::string_view column : combined_columns) out.set(column, row.value(column));
  return with_alias(std::move(out), name);
}

// The host names the searched tables in capitals, and the result hands the name on.
std::string host_spelling(const TableDef& table) { return text::upper(Text(table.name)); }

std::string default_alias(std::string_view given, std::string_view fallback) {
  return std::string(text::trim(Text(given)).empty() ? fallback : given);
}

// The arguments of one search after their defaults.
struct Search {
  Value value;
  std::string tag;
  Int flags = 0;
  std::string work_list, archive;
};

Search defaults(DataSession& session, const Value& value, std::string_view tag, std::optional<Int> flags,
                std::string_view work_list, std::string_view archive) {
  Search s{value, std::string(tag), flags.value_or(0), default_alias(work_list, host_spelling(aozak::table)),
           default_alias(archive, host_spelling(_aozak::table))};
  if (text::trim(s.tag).empty() && has_flag(s.flags, search_flag::work_list | search_flag::archive))
    s.tag = session.table(s.work_list).order();
  return s;
}

// Adds a found row to the result (pridatzakazku); with the duplicate check, an order that the
// result holds already is left out.
void pridatzakazku(objzakazky& result, const Row& row, const std::string& table, bool check_duplicates) {
  Record found(row);
  if (check_duplicates && result.holds(order_number(found))) return;
  result.add(std::move(found), table);
}

// Searches one table (prohledat): its first match, or every match when asked for.
void prohledat(const Search& search, const SearchedTable& where, bool check_duplicates, objzakazky& result) {
  for (const Row& row : rows_matching(where.table, search.tag, search.value)) {
    pridatzakazku(result, row, where.name, check_duplicates);
    if (!has_flag(search.flags, search_flag::every_match)) return;
  }
}

// The query form of the current searcher: every match of the asked tables in one set.
void search_query(const Search& search, DataSession& session, objzakazky& result) {
  const bool open = has_flag(search.flags, search_flag::work_list);
  const bool archived = has_flag(search.flags, search_flag::archive);
  if (open && archived) {
    for (const std::string& alias : {search.work_list, search.archive})
      for (const Row& row : rows_matching(session.table(alias), search.tag, search.value)) {
        Record found = combined_row(row, alias);
        if (!result.holds(order_number(found))) result.add(std::move(found), alias);
      }
    return;
  }
  if (!open && !archived) return;
  const std::string& alias = open ? search.work_list : search.archive;
  for (const Row& row : rows_matching(session.table(alias), search.tag, search.value))
    result.add(with_alias(Record(row), alias), alias);
}

}  // namespace

void objzakazky::add(Record row, std::string table) {
  aZakazka.push_back({std::move(row), std::move(table)});
  ++iPocetZakazek;
}

bool objzakazky::holds(const Text& czak) const {
  return std::any_of(aZakazka.begin(), aZakazka.end(),
                     [&](const FoundOrder& found) { return order_number(found.row) == czak; });
}

std::vector<Row> rows_matching(const Table& table, std::string_view tag_name, const Value& value) {
  const FieldInfo& first = table.key_field(tag_name);
  const Tag tag(tag_name, FieldInfo{});  // a lookup reads the table's own key parts
  std::vector<Row> rows;
  const bool text_key = first.kind == FieldKind::text || first.kind == FieldKind::memo;
  if (const Text* wanted = value.get_if<Text>(); wanted && text_key && first.width > 0) {
    const auto width = static_cast<std::size_t>(first.width);
    // Shorter than the key: the key begins with it. As long or longer: it begins with the
    // padded key, which is then its first `width` characters.
    const bool shorter = text::length(*wanted) < width;
    const Key key{{Value(shorter ? *wanted : text::left(*wanted, width))},
                  shorter ? text::Match::prefix : text::Match::whole};
    for (const Row& row : table.find_key(tag, key)) rows.push_back(row);
    return rows;
  }
  for (const Row& row : table.find_key(tag, Key{{value}, text::Match::whole})) rows.push_back(row);
  return rows;
}

vyhledavac1::vyhledavac1(Context& context) : session_(*context.data), context_(&context) {}

void vyhledavac1::mark(const std::string& message) {
  if (context_ != nullptr && context_->timing != nullptr) ZAPIS_CAS(*context_, *context_->timing, message);
}

objzakazky vyhledavac1::najdizakazku(const Value& teVyraz, std::string_view tcTagName, std::optional<Int> tiFlags,
                                     std::string_view tcAliasZakazek, std::string_view tcAliasArchivu) {
  mark("vyhledavac.NajdiZakazku - Začátek ");
  const Search search = defaults(session_, teVyraz, tcTagName, tiFlags, tcAliasZakazek, tcAliasArchivu);
  objzakazky result;
  if (has_flag(search.flags, search_flag::every_match)) {
    search_query(search, session_, result);
  } else {
    if (has_flag(search.flags, search_flag::work_list))
      prohledat(search, {session_.table(search.work_list), search.work_list}, false, result);
    if (has_flag(search.flags, search_flag::archive) && result.iPocetZakazek == 0)
      prohledat(search, {session_.table(search.archive), search.archive}, true, result);
  }
  mark("vyhledavac.NajdiZakazku - Konec ");
  return result;
}

objzakazky vyhledavac::najdizakazku(const Value& teVyraz, std::string_view tcTagName, std::optional<Int> tiFlags,
                                    std::string_view tcAliasZakazek, std::string_view tcAliasArchivu) {
  const Search search = defaults(session_, teVyraz, tcTagName, tiFlags, tcAliasZakazek, tcAliasArchivu);
  objzakazky result;
  const bool every = has_flag(search.flags, search_flag::every_match);
  if (has_flag(search.flags, search_flag::work_list))
    prohledat(search, {session_.table(search.work_list), search.work_list}, false, result);
  if (has_flag(search.flags, search_flag::archive) && (every || result.iPocetZakazek == 0))
    prohledat(search, {session_.table(search.archive), search.archive}, true, result);
  return result;
}

}  // namespace dilna
