/*
 * Helpers that work on a data session passed in by the caller: they close tables and databases by
 * name, test whether an alias is open, compare a table's fields with expected types, and prepare
 * an empty print table. Names are checked for being open before anything is closed, so names not
 * in use are passed over.
 */
#include "application/table_utilities.h"

#include <filesystem>

#include "application/app_paths.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/print_table.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The limit shared by the structure check and both closing functions; entries past the tenth are
// ignored.
constexpr std::size_t most_pairs = 10;

char letter_of(FieldKind kind) {
  switch (kind) {
    case FieldKind::text:
      return 'C';
    case FieldKind::memo:
      return 'M';
    case FieldKind::integer:
      return 'I';
    case FieldKind::decimal:
      return 'N';
    case FieldKind::date:
      return 'D';
    case FieldKind::datetime:
      return 'T';
    case FieldKind::logical:
      return 'L';
  }
  return '?';
}

}  // namespace

bool OK_STRUKTUR(const Table& table, const std::vector<std::pair<std::string, char>>& fields) {
  std::size_t checked = 0;
  for (const auto& [name, letter] : fields) {
    // The eleventh pair ends the check with true, whatever it holds.
    if (++checked > most_pairs) break;
    bool found = false;
    for (const FieldInfo& field : table.fields()) {
      if (text::lower(field.name) != text::lower(name)) continue;
      // A name the table lacks leaves `found` false. Letters match exactly apart from case: 'n'
      // accepts a decimal field but not an integer one, whose letter is I.
      found = letter_of(field.kind) == text::upper(std::string(1, letter))[0];
    }
    if (!found) return false;
  }
  return true;
}

Table& VYTVOR_TISK_DBF(Context& context, const std::string& cfl_temp) {
  const std::filesystem::path path = real_path_below(context, cfl_temp, "TISK.TMP");
  // The temporary folder lies outside the installation: it gets a store of its own.
  try {
    // Called only to see whether it raises; the store is created when it does.
    Installation::containing(path);
  } catch (const Error&) {
    Installation::create(path.parent_path());
  }
  DataSession& session = *context.data;
  if (!session.exists(path)) return session.create(path, tisk::table, {.alias = std::string(tisk::alias)});
  // The table of an earlier print is made anew: emptied, as creating it over the old file would.
  {
    // Held exclusively while it is emptied, then closed, so that the alias is free for the shared
    // opening below.
    Table& old = session.open(path, {.alias = std::string(tisk::alias), .exclusive = true});
    for (Row row : old.all().all()) old.remove(row);
    // The removals must be stored before the purge; if they are not, the function raises and never
    // returns a table with old rows.
    if (!old.commit(CommitMode::force)) fail(error_number::update_conflict, "the old print table was not emptied");
    old.purge();
    session.close(tisk::alias);
  }
  return session.open(path, {.alias = std::string(tisk::alias)});
}

void ZAVRI_DBF(DataSession& session, const std::vector<Value>& aliases) {
  for (std::size_t i = 0; i < aliases.size() && i < most_pairs; ++i) {
    // With "A", 5, "B" only A is closed.
    if (!aliases[i].is<Text>()) return;
    const std::string alias = text::trim(aliases[i].get<Text>());
    if (JE_OTEVREN(session, alias)) session.close(alias);
  }
}

void ZAVRI_DATABAZE(DataSession& session, const std::vector<Value>& databases) {
  // Noted before the loop, because closing the current database would lose it.
  const std::string current = session.current_database();
  for (std::size_t i = 0; i < databases.size() && i < most_pairs; ++i) {
    // Leaves the loop, not the function, so the current database is still put back.
    if (!databases[i].is<Text>()) break;
    const std::string& name = databases[i].get<Text>();
    if (session.is_database_open(name)) session.close_database(name);
  }
  if (!current.empty() && session.is_database_open(current)) session.set_current_database(current);
}

bool JE_OTEVREN(const DataSession& session, std::string_view alias) {
  const std::string wanted = text::upper(text::trim(alias));
  for (const std::string& open : session.aliases())
    if (text::upper(open) == wanted) return true;
  return false;
}

PrivateSessionEnvironment private_setcollection(DataSession& session) {
  PrivateSessionEnvironment environment;
  session.set_hide_deleted(environment.deleted_hidden);
  return environment;
}

}  // namespace dilna
