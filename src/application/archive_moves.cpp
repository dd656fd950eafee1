/*
 * Moves the live rows of a working table into the archive table of the same name, unless a marker
 * file shows that this was done. Both entry points lead to archive_move and differ only in the
 * ArchiveKind they pass. It checks the marker, opens the two tables and leaves the transaction to
 * move_rows. Failures travel as exceptions: move_rows undoes its work and rethrows, and
 * archive_move records and reports the error.
 */
#include "application/archive_moves.h"

#include <fmt/format.h>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

struct ArchiveKind {
  const char* marker_prefix;   // below the root's "System\106\Service\"
  const char* archive_folder;  // below the data root
  const char* working_folder;
  // True empties the archive before the copy; false appends to it, without looking for rows that
  // are already there.
  bool replaces_archive;
};

// A move opens both tables of one name exclusively, under aliases of its own.
constexpr std::string_view archive_alias_prefix = "archiv_";
// Both files carry the same table name, so only the prefix tells them apart within the one
// session.
constexpr std::string_view working_alias_prefix = "prac_";

constexpr ArchiveKind job_order_tables{"Archiv_", "Servis\\Zakazk_a\\", "Servis\\Zakazky\\", false};
constexpr ArchiveKind stock_tables{"Archiv_s", "Sklad_a\\", "Sklady\\", true};

// Every row, deleted ones too, so that the share counts them.
std::vector<Row> all_rows(DataSession& session, const Table& table) {
  const bool hide = session.hide_deleted();
  session.set_hide_deleted(false);
  std::vector<Row> rows = table.all().all();
  session.set_hide_deleted(hide);
  return rows;
}

void remove_all(DataSession& session, Table& table) {
  for (Row& row : all_rows(session, table))
    if (!row.deleted()) table.remove(row);
}

// The row with every field the archive has, its id included.
void copy_row(Table& archive, const Row& row) {
  Row copied = archive.append(row);
  for (const FieldInfo& field : row.fields())
    if (archive.has(field)) archive.set_value(copied, field.name, row.value(field.name));
}

void commit(Table& table) {
  // A refused commit becomes an error, so that move_rows goes to its catch block instead of on to
  // the next step.
  if (!table.commit(CommitMode::force)) fail(error_number::update_conflict, "the archive move was refused");
}

// The move itself, inside one transaction: the rows reach the archive, leave the working
// table, and the marker is written before the commit, so that it exists exactly when the move
// was stored.
void move_rows(Context& context, const ArchiveKind& kind, Table& archive, Table& working, const std::string& marker,
               const std::string& caption, ProgressMessage& progress) {
  DataSession& session = *context.data;
  Connections& connections = session.connections();
  connections.begin();
  bool marker_written = false;
  try {
    if (kind.replaces_archive) {
      remove_all(session, archive);
      commit(archive);
      archive.purge();
    }
    const std::vector<Row> rows = all_rows(session, working);
    long done = 0;
    for (const Row& row : rows) {
      // The count is taken before the row is copied and includes deleted rows: the first of 200
      // shows 0%, the last 99%.
      progress.cmessage = archive_progress(context, caption, done++, static_cast<long>(rows.size()));
      if (!row.deleted()) copy_row(archive, row);
    }
    // The archive is committed before any working row is removed, so a refusal here comes while
    // the working table is still full.
    commit(archive);
    remove_all(session, working);
    commit(working);
    working.purge();
    io::write_file(marker, context.clock.local_now().date().dmy());
    marker_written = true;
    connections.end();
  } catch (...) {
    // The error can also come from end() itself, so the rollback runs only while a transaction is
    // still open.
    if (connections.level() > 0) connections.rollback();
    archive.revert();
    working.revert();
    // A marker left behind would make archive_move skip this table from then on, although its move
    // had failed.
    if (marker_written) io::delete_file(marker);
    throw;
  }
}

void archive_move(app_serw& app, Context& context, const ArchiveKind& kind, const std::string& id,
                  const std::string& table, const std::string& caption, ProgressMessage& progress) {
  const std::string marker = real_path_below(context, context.goTC.cfn_root,
                                             std::string("System\\106\\Service\\") + kind.marker_prefix + id + ".txt")
                                 .string();
  if (io::exists(marker)) return;
  DataSession& session = *context.data;
  try {
    const std::string& root = context.goTC.cfn_dataroot;
    // Both tables first: a move that cannot have both changes neither.
    Table& archive = session.open(real_path_below(context, root, kind.archive_folder + table + ".dbf"),
                                  {.alias = std::string(archive_alias_prefix) + table, .exclusive = true});
    Table& working = session.open(real_path_below(context, root, kind.working_folder + table + ".dbf"),
                                  {.alias = std::string(working_alias_prefix) + table, .exclusive = true});
    io::make_folders(std::filesystem::path(marker).parent_path().string());
    move_rows(context, kind, archive, working, marker, caption, progress);
  } catch (const Error& e) {
    app._archivyall = false;
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
  }
  // Runs after success and failure alike, and also closes what the caller had open in this
  // session; only the early return for an existing marker leaves the session as it was.
  for (const std::string& name : session.databases()) session.close_database(name);
  session.close_all();
}

}  // namespace

std::string archive_progress(Context& context, const std::string& caption, long done, long total) {
  // Division rounds down and a total of zero counts as 0%: 50 of 200 rows give 25% and 12 bars.
  const long share = total > 0 ? done * 100 / total : 0;
  return context.goLn.PS("10610357") + caption + "  ....  " + fmt::format("{:>3}", share) + "%  " +
         std::string(static_cast<std::size_t>(share / 2), '|');
}

void _plarchiv(app_serw& app, Context& context, const std::string& id, const std::string& table,
               const std::string& caption, ProgressMessage& loMesaage) {
  archive_move(app, context, job_order_tables, id, table, caption, loMesaage);
}

void _plsarchiv(app_serw& app, Context& context, const std::string& id, const std::string& table,
                const std::string& caption, ProgressMessage& loMesaage) {
  archive_move(app, context, stock_tables, id, table, caption, loMesaage);
}

}  // namespace dilna
