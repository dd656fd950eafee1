#pragma once
// Finding job orders by the key of an index tag in the work list of open orders and in the
// archive of closed ones. Both searchers read the caller's tables without moving their
// current rows, orders or the selected alias.
#include <string>
#include <string_view>
#include <vector>

#include "application/record.h"
#include "base/value.h"
#include "host/class_registry.h"

namespace dilna {

class DataSession;
class Table;
struct Context;

// Which tables a search reads and how much it returns.
namespace search_flag {
inline constexpr Int work_list = 1;       // search the open orders
inline constexpr Int archive = 2;         // search the archive
inline constexpr Int stay_work_list = 4;  // accepted; no table is moved
inline constexpr Int stay_archive = 8;    // accepted; no table is moved
inline constexpr Int every_match = 16;    // every match; without it the first, open orders first
inline constexpr Int load_orders = 32;    // accepted; no job-order object is loaded
inline constexpr Int both_every_match = work_list | archive | every_match;
}  // namespace search_flag

// One order found: the row as a record and the alias of the table it was found in.
struct FoundOrder {
  Record row;
  std::string table;
};

// The result of a search (objzakazky).
struct objzakazky : HostObject {
  Int iPocetZakazek = 0;
  std::vector<FoundOrder> aZakazka;
  void add(Record row, std::string table);
  bool holds(const Text& czak) const;
};

// The current searcher. With every match asked for in both tables it returns one entry per
// order number, an order found in both tables standing once with its open row.
class vyhledavac1 : public HostObject {
 public:
  // In the context's data session, marking each search's start and end in the host's timing
  // trace when the context has one.
  explicit vyhledavac1(Context& context);
  explicit vyhledavac1(DataSession& session) : session_(session) {}
  // An empty tag means the current order of the work list; empty aliases mean "AOZAK" and
  // "_AOZAK". A tag missing from a searched table raises error 1683.
  objzakazky najdizakazku(const Value& teVyraz, std::string_view tcTagName, std::optional<Int> tiFlags,
                          std::string_view tcAliasZakazek = {}, std::string_view tcAliasArchivu = {});

 private:
  void mark(const std::string& message);

  DataSession& session_;
  Context* context_ = nullptr;
};

// The older searcher: table by table also when every match is asked for, the archive's rows
// skipped when their order number was found already.
class vyhledavac : public HostObject {
 public:
  explicit vyhledavac(DataSession& session) : session_(session) {}
  objzakazky najdizakazku(const Value& teVyraz, std::string_view tcTagName, std::optional<Int> tiFlags,
                          std::string_view tcAliasZakazek = {}, std::string_view tcAliasArchivu = {});

 private:
  DataSession& session_;
};

// The rows of a table whose key under a tag equals a value as the host's queries compare:
// a text matches when the key, padded to its full width, begins with the value or the value
// begins with it; numbers and dates match exactly. The value itself is never padded, so a
// row with an empty key does not match every search.
std::vector<Row> rows_matching(const Table& table, std::string_view tag_name, const Value& value);

}  // namespace dilna
