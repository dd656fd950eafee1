#include "tables/connections.h"

#include <map>
#include <vector>

#include "base/error.h"
#include "tables/installation.h"
#include "tables/layout.h"
#include "tables/store.h"

namespace dilna {

struct Connections::Impl {
  int level = 0;
  bool aborted = false;
  // Kept alive with their installations; in the order they were opened.
  std::vector<std::pair<std::shared_ptr<Installation>, std::unique_ptr<Connection>>> open;
  std::vector<std::pair<int, std::function<void()>>> undos;  // by the level they belong to

  // Level `closed` ended: stored into the level around it, or rolled back with those inside.
  void level_closed(int closed, bool stored) {
    if (stored) {
      for (auto& [level, undo] : undos)
        if (level == closed) level = closed - 1;
      std::erase_if(undos, [](const auto& entry) { return entry.first == 0; });
      return;
    }
    std::vector<std::function<void()>> due;
    for (auto& [level, undo] : undos)
      if (level >= closed) due.push_back(std::move(undo));
    std::erase_if(undos, [&](const auto& entry) { return entry.first >= closed; });
    for (auto it = due.rbegin(); it != due.rend(); ++it) (*it)();  // the latest first
  }
};

Connections::Connections() : impl_(std::make_unique<Impl>()) {}

Connections::~Connections() {
  for (auto it = impl_->open.rbegin(); it != impl_->open.rend(); ++it) it->second.reset();
}

// A connection that cannot begin (its transaction aborted, the gate held elsewhere) leaves the
// context at its level: those begun before it go back, so each stays at the context's depth.
void Connections::begin() {
  std::size_t begun = 0;
  try {
    for (; begun < impl_->open.size(); ++begun) impl_->open[begun].second->begin();
  } catch (...) {
    while (begun > 0) impl_->open[--begun].second->rollback();
    throw;
  }
  ++impl_->level;
}

void Connections::end() {
  if (impl_->level == 0) return;
  const int closed = impl_->level--;
  std::optional<Error> first_failure;
  for (auto& [installation, connection] : impl_->open) {
    try {
      connection->end();
    } catch (const Error& e) {
      if (!first_failure) first_failure = e;
    }
  }
  impl_->level_closed(closed, !first_failure);
  if (first_failure) throw *first_failure;
}

void Connections::rollback() {
  if (impl_->level == 0) return;
  const int closed = impl_->level--;
  for (auto& [installation, connection] : impl_->open) connection->rollback();
  impl_->level_closed(closed, false);
}

int Connections::level() const { return impl_->level; }

void Connections::on_rollback(std::function<void()> undo) {
  if (impl_->level > 0) impl_->undos.emplace_back(impl_->level, std::move(undo));
}

bool Connections::aborted() const {
  for (const auto& [installation, connection] : impl_->open)
    if (connection->aborted()) return true;
  return false;
}

Connection& Connections::to(Installation& installation) {
  for (auto& [i, c] : impl_->open)
    if (i.get() == &installation) return *c;
  auto shared = Installation::at(installation.root());
  auto connection = std::make_unique<Connection>(shared.get());
  if (!connection->read_only()) {
    WriteGate::Hold gate(shared->gate());
    ensure_catalogue(*connection);
  }
  // A connection opened inside a transaction joins it at the same depth.
  for (int i = 0; i < impl_->level; ++i) connection->begin();
  impl_->open.emplace_back(std::move(shared), std::move(connection));
  return *impl_->open.back().second;
}

}  // namespace dilna
