#include "application/record_ids.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

#include "application/app_paths.h"
#include "application/application_object.h"
#include "application/session_switch.h"
#include "application/table_closer.h"
#include "host/context.h"
#include "schema/settings.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* counter_path = "SERVIS\\CISELNIK\\ZZCIS.DBF";
// The environment's lock wait: how long a station waits for another's lock on the counter row.
constexpr int lock_attempts = 50;
constexpr std::chrono::milliseconds lock_retry{20};

// The alias keeps a changed row locked until it is stored, for the scope; the mode it had
// comes back afterwards.
class PessimisticRows {
 public:
  explicit PessimisticRows(Table& table) : table_(table), before_(table.buffering()) {
    table_.set_buffering(Buffering::row_pessimistic);
  }
  ~PessimisticRows() {
    try {
      table_.set_buffering(before_);
    } catch (const Error&) {
      // The caller's alias keeps row buffering; the counter row itself is stored.
    }
  }
  PessimisticRows(const PessimisticRows&) = delete;
  PessimisticRows& operator=(const PessimisticRows&) = delete;

 private:
  Table& table_;
  Buffering before_;
};

// The counter row; an empty counter gets one, so that the first id is 1.
Row counter_row(Table& counter) {
  if (std::optional<Row> row = counter.all().first()) return *row;
  counter.append();
  if (!counter.commit()) fail(error_number::update_conflict, "the counter row could not be stored");
  return counter.all().first().value();
}

bool lock_with_wait(Context& context, Table& counter, const Row& row) {
  for (int attempt = 0; attempt < lock_attempts; ++attempt) {
    if (counter.lock(row)) return true;
    context.clock.sleep(lock_retry);
  }
  return false;
}

// The first of `count` consecutive ids, the counter stepped past all of them by one write; 0
// when the counter cannot give them.
Int next_ids(Context& context, Table& counter, WriteGate& installation_gate, Int count) {
  // The gate first, then the row: whoever waits for both takes the gate first, and no other
  // station reads the counter between this read and the moment the new value is stored.
  WriteGate::Hold gate(installation_gate);
  PessimisticRows rows(counter);
  Row row = counter_row(counter);
  if (!lock_with_wait(context, counter, row)) return 0;
  Row fresh = counter.get(row.recno()).value();
  counter.set(fresh, zzcis::lid, fresh[zzcis::lid] + count);
  if (!counter.commit()) {
    counter.revert();
    counter.unlock(fresh);
    return 0;
  }
  counter.unlock(fresh);
  std::optional<Row> stored = counter.get(fresh.recno());
  return stored ? (*stored)[zzcis::lid] - count + 1 : 0;
}

}  // namespace

namespace {

// The counter's table for one or more ids: the caller's alias when it has one open, else opened
// here and closed again at the end, with the session's selection kept. A table that cannot be
// opened gives only 0, and so does any other failure: the counter never raises.
class Counter {
 public:
  template <class OnOpeningFailure>
  Counter(Context& context, OnOpeningFailure opening_failed)
      : context_(context), selection_(*context.data), tables_(*context.data) {
    try {
      const std::filesystem::path path = real_path_below(context, context.goTC.cfn_dataroot, counter_path);
      try {
        table_ = &tables_.use(zzcis::table.name, path);
      } catch (const Error& e) {
        opening_failed(e);
      }
      if (table_ != nullptr) installation_ = Installation::containing(path);
    } catch (const Error&) {
      table_ = nullptr;
    }
  }

  // The first of `count` consecutive ids, or 0.
  Int next(Int count = 1) {
    if (table_ == nullptr) return 0;
    try {
      return next_ids(context_, *table_, installation_->gate(), count);
    } catch (const Error&) {
      return 0;
    }
  }

 private:
  Context& context_;
  SelectionKept selection_;
  TableCloser tables_;
  Table* table_ = nullptr;
  std::shared_ptr<Installation> installation_;
};

}  // namespace

Int ZZID(Context& context) {
  return Counter(context, [](const Error&) {}).next();
}

Int ZZIDx(Context& context) {
  // The older counter reports a table it cannot open through the host's error handling.
  return Counter(context, [&](const Error& e) { host_error(context, e); }).next();
}

namespace {

// Inside the caller's transaction the counter's step is stored only with it: a rollback of it
// hands the same ids out again, so the rows that a table-buffered alias gets back as pending
// must not keep them. The rows are found again by the alias's name and their record numbers,
// as the caller's rows name them, and lose only an id that is still the one given here.
void forget_ids_if_rolled_back(Context& context, Table& table, std::span<Row* const> rows, const Field<Int>& id,
                               Connections& connections) {
  const Buffering mode = table.buffering();
  if (connections.level() == 0 || (mode != Buffering::table_optimistic && mode != Buffering::table_pessimistic)) return;
  std::vector<std::pair<Int, Int>> given;  // record number, id
  for (const Row* row : rows)
    if ((*row)[id] != 0) given.emplace_back(row->recno(), (*row)[id]);
  connections.on_rollback([&data = *context.data, alias = table.alias(), given = std::move(given), id] {
    try {
      Table* rolled_back = data.find(alias);
      if (rolled_back == nullptr) return;
      for (const auto& [recno, given_id] : given)
        if (std::optional<Row> row = rolled_back->get(recno); row && (*row)[id] == given_id)
          rolled_back->set(*row, id, Int{0});
    } catch (const Error&) {
      // A row that cannot be written any more keeps what it has; the rollback goes on.
    }
  });
}

}  // namespace

void give_record_ids(Context& context, Table& table, std::span<Row* const> rows, const Field<Int>& id) {
  std::vector<Row*> lacking;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(lacking), [&](const Row* row) { return (*row)[id] == 0; });
  if (lacking.empty()) return;
  // What the rows were before: a step rolled back must not leave an id of it in a caller's row,
  // which an unbuffered table has stored at once inside the step.
  std::vector<Row> before;
  before.reserve(lacking.size());
  for (const Row* row : lacking) before.push_back(*row);
  Connections& connections = context.data->connections();
  const int level = connections.level();
  try {
    connections.begin();
  } catch (const Error& e) {
    // A store that may only be read gives no ids, as a counter that cannot: the rows keep 0.
    if (e.number() == error_number::read_only) return;
    throw;
  }
  try {
    {
      // One step of the counter serves every id of the rows: the gate holds to the commit, so
      // the ids are consecutive as ids taken one by one would be.
      Counter counter(context, [](const Error&) {});
      const Int first = counter.next(static_cast<Int>(lacking.size()));
      // Without ids (a store that may only be read, a counter in use) the rows keep 0 and the
      // table is not written: a bill of a read-only store is still shown.
      for (std::size_t i = 0; first != 0 && i < lacking.size(); ++i)
        table.set(*lacking[i], id, first + static_cast<Int>(i));
      // Each row is stored alone: the host's other changes of the table stay pending.
      const auto stored = [&](const Row* row) { return table.commit_row(*row, CommitMode::force); };
      if (first != 0 && table.buffering() != Buffering::none && !std::all_of(lacking.begin(), lacking.end(), stored)) {
        // The counter's step is rolled back below, so no pending row may keep an id from it.
        for (Row* row : lacking) table.set(*row, id, Int{0});
        fail(error_number::update_conflict, "the record ids of " + table.alias() + " could not be stored");
      }
    }
    connections.end();
    forget_ids_if_rolled_back(context, table, lacking, id, connections);
  } catch (...) {
    // A failed outermost end has rolled back already.
    if (connections.level() > level) connections.rollback();
    if (table.buffering() == Buffering::none)
      for (std::size_t i = 0; i < lacking.size(); ++i) *lacking[i] = before[i];
    else
      // The rollback put the rows stored one by one back among the pending changes, with ids of
      // the counter's step that it undid: those would be handed out again. A row that row
      // buffering held was stored inside the step and is gone with it: the caller's copy only
      // loses the id, and the step's own failure is what the caller hears.
      for (std::size_t i = 0; i < lacking.size(); ++i) {
        Row& row = *lacking[i];
        if (row[id] == 0) continue;
        if (table.get(row.recno()))
          table.set(row, id, Int{0});
        else
          row = before[i];
      }
    throw;
  }
}

}  // namespace dilna
