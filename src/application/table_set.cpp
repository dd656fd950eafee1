#include "application/table_set.h"

#include <algorithm>

#include "application/app_paths.h"
#include "base/text.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "io/paths.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// A drive-qualified path, or an absolute path of this machine, is used as it stands.
bool absolute(std::string_view path) {
  return path.find(':') != std::string_view::npos || (!path.empty() && path.front() == '/');
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return text::equal_ignoring_case(n, name); });
}

}  // namespace

data__400::data__400(Context& context, std::string owner)
    : oObjekt(std::move(owner)), cDataPath(context.goTC.cfn_dataroot), context_(context), session_(*context.data) {
  oOpenedDatabases = session_.databases();
  oOpenedTables = session_.aliases();
  cCurAlias = session_.selected_alias();
  cCurDB = session_.current_database();
}

data__400::~data__400() {
  try {
    restore_original_state();
  } catch (const Error& e) {
    handle_quietly(context_.goEr, oObjekt, e, context_.data_session_id);
  }
}

TableEntry* data__400::declared(std::string_view alias) {
  auto it = std::find_if(oTables.begin(), oTables.end(),
                         [&](const TableEntry& e) { return text::equal_ignoring_case(e.cAlias, alias); });
  return it == oTables.end() ? nullptr : &*it;
}

bool data__400::_add_table(std::string_view table, std::string_view alias, std::string_view exclusive,
                           std::string_view tag, int buffering, int flags) {
  if (table.empty()) return false;
  TableEntry e;
  e.cRelativePath = io::file_extension(table).empty() ? std::string(table) + ".DBF" : std::string(table);
  e.cFullPath = absolute(e.cRelativePath) ? e.cRelativePath : with_backslash(cDataPath) + e.cRelativePath;
  e.cAlias = alias.empty() ? io::file_stem(table) : std::string(alias);
  if (declared(e.cAlias) != nullptr) return true;  // the first declaration stands
  e.lExcl = !exclusive.empty() && (exclusive.front() == 'E' || exclusive.front() == 'e');
  e.cTag = std::string(tag);
  e.iBuffering = buffering;
  e.lResumeWhenError = (flags & table_flag::resume_when_error) != 0;
  e.lIncluded = (flags & table_flag::included) != 0;
  if (const Table* open = session_.find(e.cAlias)) {
    e.lOrigUsed = true;
    e.iOrigRecNo = (flags & table_flag::restore_record) != 0 ? open->recno() : 0;
    e.lOrigExcl = open->exclusive();
    e.iOrigBuffering = static_cast<int>(open->buffering());
    e.cOrigTag = open->order();
  }
  oTables.push_back(std::move(e));
  return true;
}

bool data__400::_add_table_inc(std::string_view table, std::string_view alias, std::string_view exclusive,
                               std::string_view tag, int buffering, int flags) {
  return _add_table(table, alias, exclusive, tag, buffering, flags & ~table_flag::included);
}

void osetri_parametr(Value& value, char type) {
  switch (type) {
    case 'C':
      if (!value.is<Text>()) value = Text();
      return;
    case 'N':
      if (!value.is<Int>() && !value.is<Decimal>()) value = Int{0};
      return;
    case 'Y':  // an amount of money
      if (!value.is<Decimal>()) value = Decimal();
      return;
    case 'D':
      if (!value.is<Date>()) value = Date();
      return;
    case 'L':
      if (!value.is<bool>()) value = false;
      return;
    default:
      value = Value();
  }
}

int data__400::_open_tables() {
  iResult = 1;
  for (TableEntry& entry : oTables) {
    iResult = open_table(entry);
    if (iResult != 1) break;
  }
  return iResult;
}

int data__400::open_table(TableEntry& e) {
  if (e.lOpened) return 1;
  try {
    const std::filesystem::path path = real_path(context_, e.cFullPath);
    Table* open = session_.find(e.cAlias);
    if (open != nullptr) e.lOrigUsed = true;
    if (open == nullptr) {
      session_.open(path, {.alias = e.cAlias, .exclusive = e.lExcl});
      e.lOpened = true;
    } else if (e.lExcl && !open->exclusive()) {
      reopen_exclusively(*open, path);
      e.lOpened = true;
    }
    Table& table = session_.table(e.cAlias);
    if (e.iBuffering >= 1 && e.iBuffering <= 5) table.set_buffering(static_cast<Buffering>(e.iBuffering));
    if (!e.cTag.empty() && table.has_tag(e.cTag)) table.set_order(e.cTag);
    return 1;
  } catch (const Error& error) {
    cErrorMessage = context_.goLn.PS("QOR30419") + ": " + e.cFullPath + "\r\n(" + error.what() + ")";
    handle_quietly(context_.goEr, oObjekt, error, context_.data_session_id);
    if (e.lResumeWhenError) {
      cErrorMessage.clear();
      return 1;
    }
    return -error.number();
  }
}

// The shared instance gives way to an exclusive one under the same alias. Changes it still
// holds would be lost with it, so they stop the opening instead; and when another station
// keeps the table from being had exclusively, the caller gets its shared instance back as it
// was, so that a refused reopen never takes away a table the caller had.
void data__400::reopen_exclusively(Table& shared, const std::filesystem::path& path) {
  // A copy: closing the table below ends the name that it holds.
  const std::string alias = shared.alias();  // NOLINT(performance-unnecessary-copy-initialization)
  if (shared.changed()) fail(error_number::general, "table " + alias + " holds changes not stored");
  const OpenOptions as_it_was{
      .alias = alias, .database = shared.database(), .buffering = shared.buffering(), .order = shared.order()};
  const Int recno = shared.recno();
  const bool was_selected = session_.selected_alias() == alias;
  session_.close(alias);
  try {
    session_.open(path, {.alias = alias, .exclusive = true, .database = as_it_was.database});
  } catch (const Error&) {
    Table& back = session_.open(path, as_it_was);
    if (recno > 0) {
      try {
        back.go(recno);
      } catch (const Error&) {
        // The row went meanwhile: the pointer stays at the top.
      }
    }
    if (was_selected) session_.select(alias);
    throw;
  }
  session_.select(alias);
}

// Each act of the restore is a step of its own: one that fails (a caller's table that holds
// changes under table buffering cannot leave that mode) is recorded, and the restore goes on,
// so that no table or database opened since is left open behind it.
void data__400::restore_original_state() {
  close_sequentially_opened_tables();
  close_other_databases();
  close_other_tables();
  recorded_step(context_, oObjekt, [&] {
    // None when there was none; the recorded one only while it is still open.
    if (cCurDB.empty())
      session_.set_current_database("");
    else if (session_.is_database_open(cCurDB))
      session_.set_current_database(cCurDB);
    if (!cCurAlias.empty() && session_.is_open(cCurAlias)) session_.select(cCurAlias);
  });
}

void data__400::put_back(Table& table, const TableEntry& e) {
  recorded_step(context_, oObjekt, [&] {
    const auto before = static_cast<Buffering>(e.iOrigBuffering);
    if (table.buffering() != before) table.set_buffering(before);
  });
  recorded_step(context_, oObjekt, [&] {
    if (e.cOrigTag.empty())
      table.set_order("");
    else if (table.has_tag(e.cOrigTag))
      table.set_order(e.cOrigTag);
  });
  if (e.iOrigRecNo > 0) {
    try {
      table.go(e.iOrigRecNo);
    } catch (const Error&) {
      // The row is gone: the pointer stays where it is.
    }
  }
}

void data__400::close_sequentially_opened_tables() {
  for (const TableEntry& e : oTables) {
    Table* table = session_.find(e.cAlias);
    if (table == nullptr) continue;
    if (e.lOrigUsed) {
      put_back(*table, e);
      continue;
    }
    recorded_step(context_, oObjekt, [&] {
      const std::string database = table->database();
      session_.close(e.cAlias);
      if (!database.empty() && session_.is_database_open(database) && !listed(oOpenedDatabases, database))
        session_.close_database(database);
    });
  }
}

void data__400::close_other_databases() {
  for (const std::string& database : session_.databases())
    if (!listed(oOpenedDatabases, database))
      recorded_step(context_, oObjekt, [&] { session_.close_database(database); });
}

void data__400::close_other_tables() {
  for (const std::string& alias : session_.aliases())
    if (!listed(oOpenedTables, alias)) recorded_step(context_, oObjekt, [&] { session_.close(alias); });
}

}  // namespace dilna
