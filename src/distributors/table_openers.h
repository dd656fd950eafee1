#pragma once
// The table openers of the packing-slip library: open a table file into the caller's data
// session and answer the usual failures with a message, trying again where the failure may
// pass (the file already open here, in use by another, read only). openfile's messages stay
// until confirmed; otevrisoubornow's close by themselves and it also copies rows between
// open tables. Attempts are bounded: after a few the opening gives up with false.
#include <optional>
#include <string>

#include "host/context.h"

namespace dilna {

// The five open arguments.
struct TableOpenRequest {
  std::string file;    // the suite path of the table
  int work_area = 0;   // 0: a free one; the data session names its work areas by alias
  std::string alias;   // empty: the table's own name
  std::string mode;    // "exclusive", "shared", or empty for the session's default (shared)
  bool again = false;  // open once more beside an opening that exists already
};

// What differs between the two openers: their texts and how long their messages stay.
struct TableOpenerStyle;

class TableOpener : public HostObject {
 public:
  // How often a failure that may pass is tried again before the opening gives up.
  int max_retries = 3;

 protected:
  TableOpener(Context& context, const TableOpenerStyle& style) : context_(context), style_(style) {}
  bool open(TableOpenRequest request);
  virtual void unexpected(const Error& error, const std::string& method) = 0;

  Context& context_;
  const TableOpenerStyle& style_;

 private:
  void show(const std::string& text, int icon);
};

class openfile : public TableOpener {
 public:
  explicit openfile(Context& context);
  bool open_dbf(const TableOpenRequest& request) { return open(request); }

 private:
  void unexpected(const Error& error, const std::string& method) override;
};

class otevrisoubornow : public TableOpener {
 public:
  explicit otevrisoubornow(Context& context);
  bool otevrisoubor(const TableOpenRequest& request) { return open(request); }
  // Appends every row of the source that is not deleted, in its present order and filter, to
  // the target, fields taken over by name; memo fields stay empty. False without both aliases.
  bool apendujsoubor(const std::optional<std::string>& source, const std::optional<std::string>& target,
                     std::optional<bool> close = {});

  std::string lcErran;  // the text of the last unexpected error

 private:
  void unexpected(const Error& error, const std::string& method) override;
};

}  // namespace dilna
