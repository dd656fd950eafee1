#pragma once
// data__400: opens a declared set of tables in the caller's data session and, when released,
// puts the session back as it found it. Every table and database that was not open at its
// creation is closed again; every table that was open gets its buffering, order and, on
// request, its record back. A table it reopened exclusively stays exclusive.
//
//   data__400 tables(context, "send_batch_fleet");
//   tables._add_table("SERVIS\\ZAKAZKY\\AOZAK.DBF");
//   if (tables._open_tables() != 1) return tables.cErrorMessage;
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "host/class_registry.h"

namespace dilna {

struct Context;
class DataSession;
class Table;

// Flag bits of a declared table.
namespace table_flag {
inline constexpr int resume_when_error = 1;  // a failure of this table does not stop the opening
inline constexpr int restore_record = 2;     // put its record pointer back at the release
inline constexpr int included = 4;           // built into the module; recorded only
}  // namespace table_flag

struct TableEntry {
  std::string cRelativePath;  // the declared path, ".DBF" added when it has no extension
  std::string cFullPath;      // below the data root, unless the declared path is absolute
  std::string cAlias;
  bool lExcl = false;
  std::string cTag;
  int iBuffering = 0;  // 1 to 5 sets the mode; 0 leaves it
  bool lResumeWhenError = false;
  bool lIncluded = false;
  // The alias as it was before.
  bool lOrigUsed = false;
  long long iOrigRecNo = 0;
  bool lOrigExcl = false;
  int iOrigBuffering = 1;
  std::string cOrigTag;
  bool lOpened = false;  // this opener opened it, or reopened it exclusively
};

// The normalisation of a declaring argument: a value of the kind that `type` names ("C" text,
// "N" number, "Y" amount, "D" date, "L" logical) stays; any other becomes that kind's empty
// value, and any other letter makes it null.
void osetri_parametr(Value& value, char type);

class data__400 : public HostObject {
 public:
  // Records the data session as it is now. `owner` names the object that the host's error
  // handler is told of with every failure.
  explicit data__400(Context& context, std::string owner = {});
  ~data__400() override;  // restores the data session; failures are recorded, never raised
  data__400(const data__400&) = delete;
  data__400& operator=(const data__400&) = delete;

  // Declares one table; false for an empty path. A second declaration of an alias changes
  // nothing. `exclusive` beginning with "E" asks for exclusive use.
  bool _add_table(std::string_view table, std::string_view alias = {}, std::string_view exclusive = {},
                  std::string_view tag = {}, int buffering = 0, int flags = 0);
  // Opens the declared tables not yet opened, in order, stopping at the first failure: 1 when
  // all are open, else minus the error number of the first failure.
  int _open_tables();
  // Opens one entry: 1, or minus the error number; `iResult` is left alone.
  int open_table(TableEntry& entry);
  // The twins kept beside the two above: the first records no built-in flag, the second opens
  // exactly as open_table does.
  bool _add_table_inc(std::string_view table, std::string_view alias = {}, std::string_view exclusive = {},
                      std::string_view tag = {}, int buffering = 0, int flags = 0);
  int open_table_inc(TableEntry& entry) { return open_table(entry); }

  void restore_original_state();
  void close_sequentially_opened_tables();
  void close_other_databases();
  void close_other_tables();

  std::string oObjekt;
  std::string cDataPath;
  std::vector<TableEntry> oTables;
  std::vector<std::string> oOpenedDatabases;
  std::vector<std::string> oOpenedTables;
  std::string cErrorMessage;
  int iResult = 0;
  std::string cCurAlias;
  std::string cCurDB;

 private:
  TableEntry* declared(std::string_view alias);
  void reopen_exclusively(Table& shared, const std::filesystem::path& path);
  // Gives a table that was open before its buffering, order and, on request, record back.
  void put_back(Table& table, const TableEntry& e);
  Context& context_;
  DataSession& session_;
};

}  // namespace dilna
