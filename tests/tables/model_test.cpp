// Random appends, edits, deletes, lookups, commits, reverts and nested transactions give
// the same answers as a plain in-memory model of a buffered table, in which a rolled-back level
// gives back to the buffer what was committed inside it.
#include <map>
#include <optional>
#include <random>

#include "fixture.h"

namespace dilna::testing {
namespace {

struct ModelRow {
  Int doc = 0;
  Int amount = 0;
  friend bool operator==(const ModelRow&, const ModelRow&) = default;
};

struct Model {
  std::map<Int, ModelRow> stored;
  std::map<Int, std::optional<ModelRow>> pending;  // nothing: deleted
  std::map<Int, bool> appended;                    // pending rows not stored yet
  std::vector<std::map<Int, ModelRow>> savepoints;
  // What commits inside a transaction took out of the buffer, with the level they were made
  // at: a rolled-back level gives it back.
  struct Committed {
    std::size_t level;
    Int id;
    std::optional<ModelRow> row;
    bool appended;
  };
  std::vector<Committed> committed;

  std::map<Int, ModelRow> visible() const {
    std::map<Int, ModelRow> out = stored;
    for (const auto& [id, row] : pending) {
      if (row)
        out[id] = *row;
      else
        out.erase(id);
    }
    return out;
  }
  void revert() {
    pending.clear();
    appended.clear();
    committed.clear();
  }
  void end() {
    savepoints.pop_back();
    for (Committed& c : committed)
      if (c.level > savepoints.size()) c.level = savepoints.size();
    if (savepoints.empty()) committed.clear();
  }
  // The rows committed at the rolled-back level are pending again; one changed since keeps its
  // later state.
  void rollback() {
    stored = savepoints.back();
    savepoints.pop_back();
    while (!committed.empty() && committed.back().level > savepoints.size()) {
      const Committed c = committed.back();
      committed.pop_back();
      if (!pending.count(c.id)) pending[c.id] = c.row;
      if (c.appended) appended[c.id] = true;
    }
  }
  bool commit() {
    for (const auto& [id, row] : pending)
      if (!appended.count(id) && !stored.count(id)) return false;  // its stored row was rolled back
    for (const auto& [id, row] : pending) {
      if (row)
        stored[id] = *row;
      else
        stored.erase(id);
      if (!savepoints.empty()) committed.push_back({savepoints.size(), id, row, appended.count(id) != 0});
    }
    pending.clear();
    appended.clear();
    return true;
  }
};

std::vector<std::pair<Int, ModelRow>> rows_of(RowRange range) {
  std::vector<std::pair<Int, ModelRow>> out;
  for (const Row& r : range) out.push_back({r[lines::id], {r[lines::doc], r[lines::amount].to_int()}});
  return out;
}

TEST_F(TablesTest, RandomOperationsMatchAPlainModel) {
  Table& t = make_lines();
  Model m;
  std::mt19937 random(20240317);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto any_visible = [&]() -> std::optional<Int> {
    auto v = m.visible();
    if (v.empty()) return std::nullopt;
    auto it = v.begin();
    std::advance(it, pick(static_cast<int>(v.size())));
    return it->first;
  };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    switch (pick(12)) {
      case 0:
      case 1:
      case 2: {
        ModelRow row{pick(5), pick(100)};
        Row r = t.append();
        t.set(r, lines::doc, row.doc);
        t.set(r, lines::amount, row.amount);
        Int id = r[lines::id];
        m.pending[id] = row;
        m.appended[id] = true;
        break;
      }
      case 3:
      case 4: {
        if (auto id = any_visible()) {
          Row r = *t.first(lines::ID, *id);
          ModelRow row = m.visible().at(*id);
          if (pick(2) == 0)
            row.doc = pick(5);
          else
            row.amount = pick(100);
          t.set(r, lines::doc, row.doc);
          t.set(r, lines::amount, row.amount);
          m.pending[*id] = row;
        }
        break;
      }
      case 5: {
        if (auto id = any_visible()) {
          Row r = *t.first(lines::ID, *id);
          t.remove(r);
          m.pending[*id] = std::nullopt;
        }
        break;
      }
      case 6:
      case 7:
        EXPECT_EQ(t.commit(), m.commit());
        break;
      case 8:
        if (pick(3) == 0) {
          t.revert();
          m.revert();
        }
        break;
      case 9:
        if (m.savepoints.size() < 3) {
          connections.begin();
          m.savepoints.push_back(m.stored);
        }
        break;
      case 10:
        if (!m.savepoints.empty()) {
          connections.end();
          m.end();
        }
        break;
      case 11:
        if (!m.savepoints.empty()) {
          connections.rollback();
          m.rollback();
        }
        break;
    }
    Int doc = pick(5);
    std::vector<std::pair<Int, ModelRow>> expected;
    for (const auto& [id, row] : m.visible())
      if (row.doc == doc) expected.push_back({id, row});  // equal keys: in insertion order, which ids follow
    ASSERT_EQ(rows_of(t.find(lines::DOC_DAY, doc)), expected);
  }
  while (!m.savepoints.empty()) {
    connections.end();
    m.end();
  }
  auto v = m.visible();
  std::vector<std::pair<Int, ModelRow>> all(v.begin(), v.end());
  EXPECT_EQ(rows_of(t.all(lines::ID)), all);
}

}  // namespace
}  // namespace dilna::testing
