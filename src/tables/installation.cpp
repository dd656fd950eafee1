#include "tables/installation.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <unordered_map>

#include "base/error.h"
#include "tables/layout.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

namespace {
constexpr int gate_wait_ms = 10000;  // how long a writer waits for another station's gate
// Ids are reserved in blocks, so most appends touch no file. A table that takes many gets larger
// blocks: the first is 64 ids, each next one twice the last, up to 1,024. A station that ends
// leaves the rest of its block unused, so a larger block only widens a gap between ids.
constexpr Int first_id_block = 64;
constexpr Int largest_id_block = 1024;

std::string ascii_lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Installations of this process by root, so that all contexts share one gate and one id
// block per installation. A forked child builds its own.
std::atomic<std::uint64_t> stores_made_here{0};
std::mutex registry_mutex;
std::map<std::filesystem::path, std::pair<pid_t, std::weak_ptr<Installation>>>& registry() {
  static std::map<std::filesystem::path, std::pair<pid_t, std::weak_ptr<Installation>>> r;
  return r;
}

// The installation that each table folder was last found in, so that finding it again looks
// at no folder above it. A store that this process has made since may be nearer to a folder,
// and one that was removed is no installation: then the folder is looked up again. Under
// registry_mutex; past the bound all are forgotten.
struct FoundIn {
  pid_t process = 0;
  std::uint64_t stores_made = 0;
  std::weak_ptr<Installation> installation;
};
constexpr std::size_t max_found_folders = 256;
std::unordered_map<std::string, FoundIn>& found_in() {
  static std::unordered_map<std::string, FoundIn> f;
  return f;
}

std::shared_ptr<Installation> found_before(const std::filesystem::path& folder) {
  std::shared_ptr<Installation> installation;
  {
    std::lock_guard lock(registry_mutex);
    auto found = found_in().find(folder.native());
    if (found == found_in().end() || found->second.process != ::getpid() ||
        found->second.stores_made != stores_made_here)
      return nullptr;
    installation = found->second.installation.lock();
  }
  if (!installation || !std::filesystem::exists(installation->database_file())) return nullptr;
  return installation;
}

void remember(const std::filesystem::path& folder, const std::shared_ptr<Installation>& installation) {
  std::lock_guard lock(registry_mutex);
  if (found_in().size() >= max_found_folders) found_in().clear();
  found_in()[folder.native()] = {::getpid(), stores_made_here, installation};
}
}  // namespace

// ---- WriteGate

struct WriteGate::State {
  explicit State(const std::filesystem::path& file) : lock_file(file) {}
  std::recursive_timed_mutex mutex;
  std::thread::id owner;
  int depth = 0;
  LockFile lock_file;
};

WriteGate::WriteGate(const std::filesystem::path& lock_file) : state_(std::make_unique<State>(lock_file)) {}
WriteGate::~WriteGate() = default;

void WriteGate::enter() {
  State& s = *state_;
  if (!s.mutex.try_lock_for(std::chrono::milliseconds(gate_wait_ms)))
    fail(error_number::file_in_use, "the tables are being written by another session");
  if (s.depth == 0 && !s.lock_file.lock(0, true, gate_wait_ms)) {
    s.mutex.unlock();
    fail(error_number::file_in_use, "the tables are being written by another station");
  }
  s.owner = std::this_thread::get_id();
  ++s.depth;
}

void WriteGate::leave() {
  State& s = *state_;
  if (--s.depth == 0) {
    s.owner = {};
    s.lock_file.unlock(0);
  }
  s.mutex.unlock();
}

bool WriteGate::held_here() const { return state_->depth > 0 && state_->owner == std::this_thread::get_id(); }

// ---- ids

struct Installation::Ids {
  std::mutex mutex;
  std::unique_ptr<Connection> file;
  struct Block {
    Int next = 0, last = 0;
    Int size = 0;  // of the last reservation
  };
  std::map<std::string, Block, std::less<>> blocks;
};

// ---- Installation

Installation::Installation(std::filesystem::path root)
    : root_(std::move(root)),
      gate_(std::make_unique<WriteGate>(root_ / "dilna.lock")),
      ids_(std::make_unique<Ids>()),
      world_(std::make_shared<StoreWorld>()) {}

Installation::~Installation() = default;

std::shared_ptr<Installation> Installation::create(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  if (!std::filesystem::exists(root / "dilna.sqlite")) {
    create_store(root / "dilna.sqlite");
    ++stores_made_here;
  }
  return at(root);
}

std::uint64_t Installation::stores_made() { return stores_made_here; }

std::shared_ptr<Installation> Installation::at(const std::filesystem::path& root) {
  std::filesystem::path canonical = std::filesystem::weakly_canonical(root);
  if (!std::filesystem::exists(canonical / "dilna.sqlite"))
    fail(error_number::file_missing, fmt::format("no tables at {}", canonical.string()));
  std::lock_guard lock(registry_mutex);
  auto& entry = registry()[canonical];
  if (entry.first == ::getpid())
    if (auto existing = entry.second.lock()) return existing;
  std::shared_ptr<Installation> made(new Installation(canonical));
  entry = {::getpid(), made};
  return made;
}

std::shared_ptr<Installation> Installation::containing(const std::filesystem::path& table_path) {
  // A relative path depends on the working folder, which may change meanwhile.
  const std::filesystem::path folder = table_path.parent_path();
  if (table_path.is_absolute())
    if (std::shared_ptr<Installation> known = found_before(folder)) return known;
  std::filesystem::path p = std::filesystem::weakly_canonical(table_path).parent_path();
  for (;; p = p.parent_path()) {
    if (std::filesystem::exists(p / "dilna.sqlite")) {
      std::shared_ptr<Installation> found = at(p);
      if (table_path.is_absolute()) remember(folder, found);
      return found;
    }
    if (p == p.parent_path()) break;
  }
  fail(error_number::file_missing, fmt::format("no tables hold {}", table_path.string()));
}

const std::filesystem::path& Installation::root() const { return root_; }
std::filesystem::path Installation::database_file() const { return root_ / "dilna.sqlite"; }
std::filesystem::path Installation::lock_file() const { return root_ / "dilna.lock"; }

namespace {
// A table path's part below `root` when the path spells the root as it was resolved on opening
// and nothing below it needs resolving (no ".", "..", or symbolic link among the folders that
// exist), so that resolving the whole path would give the root and this part as they stand.
// Each folder below the root is still looked at, as it may be replaced by a link any time; the
// root is not: a station keeps the store it opened. Otherwise nothing.
std::optional<std::filesystem::path> plainly_below(const std::filesystem::path& root,
                                                   const std::filesystem::path& table_path) {
  const std::string_view whole = table_path.native(), top = root.native();
  if (!whole.starts_with(top) || whole.size() <= top.size() + 1 || whole[top.size()] != '/') return std::nullopt;
  const std::string_view below = whole.substr(top.size() + 1);
  std::string at(top);
  bool exists = true;  // below a name that does not exist, nothing exists or links anywhere
  for (std::size_t start = 0; start <= below.size();) {
    const std::size_t end = std::min(below.find('/', start), below.size());
    const std::string_view part = below.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
    if (!exists) continue;
    (at += '/') += part;
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(at, error).type();
    if (type == std::filesystem::file_type::symlink) return std::nullopt;
    if (type == std::filesystem::file_type::not_found) {
      exists = false;
    } else if (error) {
      return std::nullopt;
    }
  }
  return std::filesystem::path(below);
}
}  // namespace

std::string Installation::table_name(const std::filesystem::path& table_path) const {
  std::optional<std::filesystem::path> plain = plainly_below(root_, table_path);
  std::filesystem::path relative =
      plain ? std::move(*plain) : std::filesystem::weakly_canonical(table_path).lexically_relative(root_);
  relative.replace_extension();
  std::string name = ascii_lower(relative.generic_string());
  if (name.empty() || name.starts_with(".."))
    fail(error_number::file_missing, "not below the installation: " + table_path.string());
  return name;
}

Int Installation::next_id(std::string_view table, const std::function<Int()>& largest_stored) {
  std::lock_guard lock(ids_->mutex);
  auto it = ids_->blocks.find(table);
  if (it != ids_->blocks.end() && it->second.next <= it->second.last) return it->second.next++;
  const Int size = it == ids_->blocks.end() ? first_id_block : std::min(it->second.size * 2, largest_id_block);
  if (!ids_->file) ids_->file = std::make_unique<Connection>(root_ / "dilna-ids.sqlite");
  // The reservation is stored durably before any id of it is handed out, so that no
  // crash or rollback hands one out twice, in this process or another.
  Connection& c = *ids_->file;
  SqlTransaction transaction(c);
  Int reserved = 0;
  {
    Statement& s = c.prepare("SELECT reserved FROM ids WHERE tbl = ?1");
    Reset reset(s);
    s.bind(1, table);
    if (s.step()) reserved = s.integer(0);
  }
  Int first = std::max(reserved, largest_stored()) + 1;
  c.prepare("INSERT INTO ids (tbl, reserved) VALUES (?1, ?2) ON CONFLICT (tbl) DO UPDATE SET reserved = ?2")
      .bind(1, table)
      .bind(2, first + size - 1)
      .run();
  transaction.commit();
  ids_->blocks[std::string(table)] = {first + 1, first + size - 1, size};
  return first;
}

bool Installation::writable() const { return may_write_store(database_file()); }

WriteGate& Installation::gate() { return *gate_; }
StoreWorld& Installation::world() { return *world_; }
void Installation::replace_world(std::shared_ptr<StoreWorld> world) { world_ = std::move(world); }

}  // namespace dilna
