#pragma once
// A loader's hold on the tables it needs: it uses a table the caller has open, opens the
// others, and closes at its end only those it opened.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/data_session.h"

namespace dilna {

class Row;
class Table;

// The table open under `alias`, or `path` opened under it when none is; raises as
// DataSession::open does. What it opens stays open.
Table& open_unless_open(DataSession& session, std::string_view alias, const std::filesystem::path& path,
                        OpenOptions options = {});

// The first row not marked deleted, in record order, whatever the session's switch says.
std::optional<Row> first_live_row(const Table& table);

class TableCloser {
 public:
  explicit TableCloser(DataSession& session) : session_(session) {}
  ~TableCloser();
  TableCloser(const TableCloser&) = delete;
  TableCloser& operator=(const TableCloser&) = delete;

  // The table open under `alias`, opening it from `path` when it is not; raises as
  // DataSession::open does.
  Table& use(std::string_view alias, const std::filesystem::path& path, OpenOptions options = {});
  bool opened_here(std::string_view alias) const;

 private:
  DataSession& session_;
  std::vector<std::string> opened_;
};

}  // namespace dilna
