#pragma once
// The tables that a small accounting class opens for one call: each is opened unless an alias
// of its name is open already, and only those it opened are closed again. Closing also closes
// the accounting database and makes the database current at the start current again.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/foundation/document_state.h"
#include "base/error.h"
#include "tables/table.h"

namespace dilna {

struct Context;

class OwnTables {
 public:
  // Remembers the current database and the folders of the accounting tables.
  explicit OwnTables(Context& context);

  // Opens the accounting table `name` under `alias` unless that alias is open; raises Error
  // when it cannot be opened.
  Table& open(std::string_view name, std::string_view alias, Buffering buffering = Buffering::none);
  Table& open(std::string_view name, Buffering buffering = Buffering::none) { return open(name, name, buffering); }
  bool opened_here(std::string_view alias) const;
  // Records a caught error with the host's error handler, without a dialog.
  void record(std::string_view object, const Error& error) const;

  // Closes what this opened.
  void close_own();
  // Closes the accounting database, which closes all its tables, and reselects the start
  // database.
  void close_database();

  const AccountingFolders folders;

 private:
  Context& context_;
  Text database_;
  std::vector<std::string> opened_;
};

}  // namespace dilna
