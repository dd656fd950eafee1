#pragma once
// A data session as the host sees it: tables open under aliases, databases, in-memory
// cursors, the selected alias, and the switch that hides deleted rows.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/field.h"
#include "tables/table.h"

namespace dilna {

class Connections;
class Installation;

struct OpenOptions {
  std::string alias;  // empty: the file name without folder and extension
  bool exclusive = false;
  std::string database;  // the database the table belongs to; opened with it when not open
  Buffering buffering = Buffering::none;
  std::string order;  // tag name; empty for record-number order
  // The table's def, when the caller knows it: a tag of the def that the stored table lacks
  // or keeps by another key is stored as the def has it, at a moment when no other station
  // or alias has the table open (otherwise it waits for a later opening).
  const TableDef* def = nullptr;
};

class DataSession {
 public:
  explicit DataSession(Connections& connections);
  ~DataSession();
  DataSession(const DataSession&) = delete;
  DataSession& operator=(const DataSession&) = delete;

  // Opens a stored table. A table that does not exist raises error_number::file_missing; a
  // file that cannot be read as tables error_number::table_damaged, or file_access when it
  // may not be read; an alias already in use error_number::already_open; exclusive use
  // while another has the table open, or any use while another has it exclusively,
  // error_number::file_in_use. The same table may be open under several aliases.
  Table& open(const std::filesystem::path& table_path, const OpenOptions& options = {});
  // Creates a stored table of a layout (replacing none: an existing one raises
  // error_number::already_open) and opens it.
  Table& create(const std::filesystem::path& table_path, const TableDef& layout, const OpenOptions& options = {});
  // Whether a stored table exists at the path.
  bool exists(const std::filesystem::path& table_path);
  // An empty in-memory cursor of a layout, open under `alias` (an open alias is closed first).
  Table& create_cursor(std::string_view alias, const TableDef& layout);
  // Copies every row of an open table or cursor into a new stored table, which is not opened.
  // Creates the dilna.sqlite of the target folder when no folder above it has one.
  void copy_to(const Table& from, const std::filesystem::path& table_path);

  Table& table(std::string_view alias);  // raises error_number::alias_missing
  Table* find(std::string_view alias);   // null when not open
  bool is_open(std::string_view alias) const;
  std::vector<std::string> aliases() const;  // in opening order
  void close(std::string_view alias);        // drops its pending changes
  void close_all();

  void select(std::string_view alias);  // raises error_number::alias_missing
  Table* selected();                    // null when none
  std::string selected_alias() const;

  void open_database(std::string_view name);
  // Closes the database's tables, dropping their pending changes; what they committed
  // inside a transaction still open stays in it.
  void close_database(std::string_view name);
  bool is_database_open(std::string_view name) const;
  std::vector<std::string> databases() const;
  void set_current_database(std::string_view name);  // empty: none
  const std::string& current_database() const;

  // Deleted rows are hidden from lookups and walks while this is on (the default).
  void set_hide_deleted(bool hide);
  bool hide_deleted() const;

  // Stored rows that the lookups and walks of every alias of this session have read, also of
  // aliases closed since: a test tells a seek from a scan even when the code under test closes
  // its tables.
  Int rows_read() const;

  // Named locks between sessions and processes; they die with the process.
  // A named lock of an installation, held by this session; false when another holds it.
  bool lock(Installation& installation, std::string_view name);
  void unlock(Installation& installation, std::string_view name);

  Connections& connections();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dilna
