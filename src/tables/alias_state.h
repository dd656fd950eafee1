#pragma once
// The state behind one open alias: its layout, its connection, its buffer of pending
// changes and the host's navigation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "tables/layout.h"
#include "tables/store.h"
#include "tables/table.h"

namespace dilna {

class Connection;
class Installation;
class LockFile;

// A row's pending change: its values now, which fields changed, and the row as it was read.
struct Pending {
  Int rowid = 0;        // 0 for a row appended and not committed; a work cursor's held row has its own
  Int seq = 0;          // the order of appending, for appended rows
  SharedValues values;  // shared with the callers' rows that show this state
  std::vector<bool> changed;
  std::vector<Value> original;  // as read when first changed, for conflict detection
  bool deleted = false;
  bool was_deleted = false;
  bool fresh = false;  // a cursor's row appended under its record number, not stored yet
  // A number of its own in the process for each state of `values` and the deleted mark: a
  // caller's row that carries it shows this state, and takes a later change alone.
  std::uint64_t version = 0;
  // The key bytes of `values` under each tag, by the tag's place, made when a walk first asks
  // for them. A change of a field drops the keys of the tags that read it, any other change of
  // `values` all of them. Every walk orders the pending rows.
  mutable std::vector<std::optional<std::string>> keys;
};

class AliasState;

// The changes that a table-buffered alias committed inside a transaction, kept until the
// outermost level is stored: a rollback of the level that holds them puts them back among the
// alias's pending changes, as they were before their commit, since the store no longer has them.
struct CommittedInside : CommitsInside {
  struct Entry {
    int level = 0;   // the transaction's level when it was committed; 1 the outermost
    Int rowid = 0;   // the stored row it became
    Pending change;  // an append keeps its append sequence, an edit of a stored row has none
    // Only what an append became is kept: the alias holds no changes (row buffering), or a
    // revert dropped the change.
    bool dropped = false;
  };
  explicit CommittedInside(AliasState& owner) : alias(owner) {}
  void level_stored(int level) override;
  void level_rolled_back(int level) override;

  AliasState& alias;
  std::vector<Entry> entries;  // in the order they were committed
  bool told = false;           // whether the connection tells it how the levels end
};

class AliasState {
 public:
  std::string alias;
  std::string database;
  std::string order;
  Connection* connection = nullptr;
  Installation* installation = nullptr;  // null for a cursor
  LockFile* locks = nullptr;             // null for a cursor
  std::shared_ptr<Layout> layout;
  const bool* hide_deleted = nullptr;  // the session's switch
  Buffering buffering = Buffering::none;
  bool exclusive = false;
  bool cursor = false;
  Int* cursor_ids = nullptr;  // the next id of a cursor

  std::map<Int, Pending> pending;  // by record number: rowid, or minus the append sequence
  // The rowid that each committed buffered append got, by its append sequence less one (0:
  // not committed). Sequences are dense, so a vector holds them at a few bytes a row, and a
  // caller's row from before the commit still finds its stored row.
  std::vector<Int> committed;
  Int stored_at_once = 0;  // the rowid of the last append that unbuffered writing stored
  Int next_seq = 1;
  Int buffered_row = 0;  // row buffering: the row whose changes are held
  // The record number that a cursor's next deferred append is stored under: the cursor is its
  // alias's alone, so nothing else hands out its record numbers.
  Int next_cursor_recno = 1;
  // Rows the caller locked itself: a commit or revert never lets go of these.
  std::set<Int> locked_by_caller;
  std::function<bool(const Row&)> filter;
  Row current;
  // Stored rows that lookups and walks of this alias have read: a test tells a seek from a scan.
  mutable Int rows_read = 0;
  bool at_eof = true;
  bool at_bof = false;

  // A cursor writes each change at once, and the next change of the same row reads it back
  // first: the row last written is kept, and stands for the stored one while the connection has
  // written nothing else since and holds no transaction that could still undo it.
  struct WrittenRow {
    Int rowid = 0;
    SharedValues values;
    bool deleted = false;
    long long changes = 0;  // the connection's count of changed rows just after the write
  };
  mutable std::optional<WrittenRow> last_written;
  // The UPDATE of each set of changed fields, made once per alias: a closing runs them
  // thousands of times. The reads and the INSERTs are made once per layout (Layout::read_sql,
  // Layout::insert_sql); the sets of changed fields are many, and an alias lives shorter.
  std::map<std::vector<bool>, std::string> update_sql;
  // The texts made for binding an INSERT's dates and decimals, kept until it has run; reused, so
  // that its room is there for the next.
  std::vector<std::string> made_texts;

  Int resolve(Int recno) const;
  std::optional<Row> stored_row(Int rowid) const;
  std::optional<Row> buffered_row_of(Int recno) const;
  Row make_row(std::vector<Value> values, Int recno, bool deleted) const;
  // A row that shows a pending row as it stands, sharing its values.
  Row row_of(const Pending& p, Int recno) const;
  // Gives a pending row a new version after a change, or when it is made.
  void note_change(Pending& p) const;
  // Whether a caller's row shows a pending row as it stands.
  bool shows(const Row& row, const Pending& p) const;
  // Makes a caller's row show a pending row after a change of it: the row shares the pending
  // row's values, which a row that held them already has seen change.
  void refresh(Row& row, const Pending& p, Int recno) const;
  Pending& pending_for(const Row& row);
  // The pending row that the last write found, for the next write of the same row: a bill sets
  // dozens of fields of each row in turn. Whatever takes rows out of `pending` forgets it.
  Pending* last_found = nullptr;
  Int last_found_recno = 0;
  void forget_found() { last_found = nullptr; }
  Pending& remember_found(Int recno, Pending& p) {
    last_found_recno = recno;
    return *(last_found = &p);
  }
  // Writes a value that is fitted to its field already into the field's slot in the layout,
  // buffered, locked and stored by the alias's mode.
  void write_slot(Row& row, std::size_t slot, Value fit);
  // Drops a pending row's kept keys of the tags whose key reads the field at `slot`.
  void drop_keys_reading(Pending& p, std::size_t slot) const;
  mutable std::vector<std::uint64_t> tags_reading;  // for each field, a bit for each tag that reads it
  // The place of a field in the layout; a field the table lacks raises error_number::field_missing.
  std::size_t slot_of(std::string_view field_name) const;
  // The values of a blank row of the layout, made once.
  const std::vector<Value>& blank_values() const;
  mutable std::vector<Value> blank;
  // Stores or holds a write by the buffering mode; returns the row's record number after it.
  Int after_write(Int recno);
  // Notes the rowid that a committed append got, for the callers that hold its temporary number.
  void remember_append(Int recno, Int rowid);
  void before_write(Int recno);
  // Stores the row that row buffering holds. A refusal raises and keeps the row held, with its
  // changes pending, so that leaving it again tries again.
  void store_held_row();
  // An unbuffered cursor holds its fresh rows and the changes of its last written stored row
  // in memory, and stores them when something needs them in the store (a commit, a look at the
  // stored row, purging, leaving the mode; a stored row's changes also when another row is
  // written): a bill appends rows by the dozen and sets dozens of fields on each, and a
  // statement for each cost most of the bill. Walks and navigation merge the held rows with
  // the stored ones, and emptying the cursor forgets them. The fresh rows go in together, a
  // few statements for all. Callers see every change at once either way.
  bool defers_writes() const { return cursor && buffering == Buffering::none; }
  // However many fresh rows it holds, they stay its own storage until the store needs them: storing them part way
  // through a fill would pay for them twice, as a bill sets fields on its rows after later rows were appended (a bill
  // of 1,000 lines holds some 3,600 rows of about sixty values in its work cursors).
  bool held_fresh(Int recno) const;
  // Stores what an unbuffered cursor holds, so that the store has what callers were shown.
  void settle();
  // Whether a walk merges what an unbuffered cursor holds with its stored rows: not while it may
  // hold a text that ends in a blank, as a cut at the field's width can leave it. The store
  // keeps no trailing blank, and every write of the cursor counts as stored at once, so such a
  // walk stores what the cursor holds and reads it back.
  bool walks_merge_held() const { return defers_writes() && !held_trailing_blank; }
  bool held_trailing_blank = false;  // until the cursor holds nothing again
  // Notes a held row's values for held_trailing_blank.
  void note_held_values(const std::vector<Value>& values);
  // Forgets what an unbuffered cursor holds, before the cursor is emptied: storing it would
  // only have it deleted. Returns the record number of the last fresh row it held (0: none),
  // which record numbers given later must stay above.
  Int forget_held_rows();
  // Stores the pending changes, or those of the row `only`. False when the store refused them
  // (refused_with tells why), leaving every change pending.
  bool commit_rows(CommitMode mode, std::optional<Int> only);
  // The steps of a commit. What it stores, split by kind: stored rows with changes, fresh rows
  // of an unbuffered cursor (shown under their record numbers, not stored yet), and appended
  // rows in appending order.
  struct CommitBatch {
    std::vector<Int> edits, fresh_rows, appends;
    std::size_t size() const { return edits.size() + fresh_rows.size() + appends.size(); }
  };
  // What became of one stored row's changes.
  enum class EditOutcome {
    stored,
    locked,             // another station holds the row
    gone,               // the row is no longer stored
    changed_meanwhile,  // another station changed it since it was read (when conflicts count)
  };
  CommitBatch split_pending(std::optional<Int> only) const;
  // Whether the commit is refused before anything is written: the table's commits refused, the
  // transaction aborted or the disk full.
  bool refused_before_writing();
  // Stores one row's changes. When the stored row had to be read, `merged` gets it with the
  // changes, as written; else it is left empty and the pending row is what was written.
  EditOutcome store_edit(Int rowid, CommitMode mode, std::vector<Value>& merged);
  void update_row(Int rowid, const Pending& p, const std::vector<Value>& now);
  // Writes the batch; returns the record numbers that the appends were stored under.
  std::vector<Int> write_batch(const CommitBatch& batch, CommitMode mode, std::optional<WrittenRow>& written);
  // Inside a catch, after the rollback: false for a refusal, noting why; any other error rises.
  bool refusal_of_failure(bool outer);
  // Takes what was stored out of the buffer and gives the appends their record numbers.
  void settle_committed(const CommitBatch& batch, const std::vector<Int>& new_rowids, std::optional<WrittenRow> written,
                        std::optional<Int> only);
  bool table_buffered() const {
    return buffering == Buffering::table_optimistic || buffering == Buffering::table_pessimistic;
  }
  // Takes a committed change out of the buffer. Table buffering holds the host's changes until
  // they are stored: inside a transaction the change is kept until the outermost level is
  // stored. Row buffering holds a row only until it is left, as a counter's step is held.
  void let_go(Int recno, Int rowid);
  // Puts a change committed inside a rolled-back level back among the pending changes. A row
  // changed again since its commit keeps its later values, with the changes of both marked.
  void put_back(CommittedInside::Entry entry);
  // After a rollback that the alias gets nothing back from: an append stored inside it is gone,
  // so its temporary number names no row again, and a change held for it since is dropped.
  void forget_rolled_back_append(const CommittedInside::Entry& entry);
  // Whether a change of a stored row is no longer in the store: it holds the row as it was read
  // when the change began, so a rolled-back transaction took the change back.
  bool change_taken_back(Int rowid, const Pending& p) const;
  std::shared_ptr<CommittedInside> committed_inside;  // made at the first commit inside a transaction
  // Why the last commit_rows that failed did: error_number::disk_full when the store refused
  // the write, file_in_use when another held the store, update_conflict otherwise.
  int refused_with = error_number::update_conflict;
  // Inserts pending rows, in turn, with their record numbers or given new ones; returns the
  // record numbers they were stored under.
  std::vector<Int> insert_rows(const std::vector<Int>& recnos, bool with_recno);
  const std::string& update_sql_for(const std::vector<bool>& changed);
  const std::string& insert_sql_for(std::size_t rows, bool with_recno);
  // A walk of a key range. `first_batch` stored rows are fetched first, and then batches of
  // the usual size: a caller that wants only the first row converts no more.
  std::unique_ptr<RowRange::Source> source(const StoredTag* tag, std::string low, std::string high, bool reverse,
                                           std::size_t first_batch = walk_batch);
  static constexpr std::size_t walk_batch = 64;
  // Lets go of a row lock that a write took, unless the caller holds the row itself.
  void release_write_lock(Int rowid);
  bool hidden(bool deleted) const { return deleted && hide_deleted != nullptr && *hide_deleted; }
  std::string key_of_values(const StoredTag& tag, const std::vector<Value>& values) const {
    return key_bytes(*layout, tag, values);
  }
  const std::string& key_of_pending(const StoredTag& tag, const Pending& p) const {
    const auto place = static_cast<std::size_t>(&tag - layout->tags.data());
    if (p.keys.size() != layout->tags.size()) p.keys.assign(layout->tags.size(), std::nullopt);
    if (!p.keys[place]) p.keys[place] = key_bytes(*layout, tag, *p.values);
    return *p.keys[place];
  }
};

// The count of rows that a connection has changed, and whether a change of it is final: a
// cursor's row kept from its last write is the stored one only while both hold.
inline long long changes_of(Connection& connection) { return connection.total_changes(); }
inline bool nothing_to_undo(Connection& connection) {
  return connection.level() == 0 && !connection.in_sql_transaction();
}

}  // namespace dilna
