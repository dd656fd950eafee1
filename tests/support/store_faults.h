#pragma once
// A world outside the process in which the store's writes fail when a test says so: the commits
// of a named table are refused, or the next write or COMMIT finds the disk full.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tables/installation.h"
#include "tables/store.h"

namespace dilna {

struct Faults : StoreWorld {
  std::string fail_commit_of;        // the name of a table whose commits are refused
  bool full_disk_at_write = false;   // the next stored write aborts its transaction, as on a full disk
  bool full_disk_at_commit = false;  // the next COMMIT does so

  bool refuses_commit_of(std::string_view table) override { return !fail_commit_of.empty() && table == fail_commit_of; }
  bool full_at_write() override { return std::exchange(full_disk_at_write, false); }
  bool full_at_commit() override { return std::exchange(full_disk_at_commit, false); }
};

// The installation's faults, put in place of its world the first time they are asked for.
inline Faults& faults(Installation& installation) {
  if (auto* mine = dynamic_cast<Faults*>(&installation.world())) return *mine;
  auto made = std::make_shared<Faults>();
  Faults& faults = *made;
  installation.replace_world(std::move(made));
  return faults;
}

}  // namespace dilna
