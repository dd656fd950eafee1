#include "tables/data_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/connections.h"
#include "tables/installation.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

namespace {
// Changes whenever any station changes the file's tables or indexes.
Int schema_version(Connection& c) {
  Statement& s = c.prepare("PRAGMA schema_version");
  Reset reset(s);
  return s.step() ? s.integer(0) : 0;
}

// What makes two cursors' tables interchangeable: the def's fields, tags and id field, as the
// layout made of it would hold them (names compare regardless of case). Each name ends in a
// zero byte and each number takes a fixed width, so two defs that differ give two texts that
// differ. Made of the def as bytes: a closing makes and empties a dozen cursors, and a cursor
// whose table is spare takes that table's layout as it stands.
std::string signature_of(const TableDef& def) {
  std::string out;
  const auto put = [&out](long long number) { out.append(reinterpret_cast<const char*>(&number), sizeof number); };
  const auto put_name = [&out](std::string_view name, bool upper) {
    for (const char c : name)
      out += static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                     : std::tolower(static_cast<unsigned char>(c)));
    out += '\0';
  };
  put(static_cast<long long>(def.fields.size()));
  for (const FieldInfo& f : def.fields) {
    put_name(f.name, false);
    put(static_cast<int>(f.kind));
    put(f.width);
    put(f.decimals);
  }
  put(static_cast<long long>(def.tags.size()));
  for (const Tag& t : def.tags) {
    put_name(t.name, true);
    put(t.descending ? 1 : 0);
    put(static_cast<long long>(t.key().size()));
    for (const KeyPart& p : t.key()) {
      put_name(p.field.name, false);
      put(static_cast<int>(p.transform));
    }
  }
  put_name(def.id_field, false);
  return out;
}

// Aliases compare regardless of case. Most letters are the same as they stand, so those skip
// the conversion: a session looks its aliases up many times a closing.
bool same_alias(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return x == y || std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}
}  // namespace

struct DataSession::Impl {
  // Tables by their names, looked up by the names as they stand, with no key made: a closing
  // opens some fifty.
  template <class T>
  using ByName = std::unordered_map<std::string, T, Layout::NameHash, std::equal_to<>>;

  explicit Impl(Connections& c) : connections(c), memory(nullptr) {}
  Connections& connections;
  Connection memory;  // the session's cursors
  Int cursor_ids = 1;
  bool hide_deleted = true;
  std::vector<std::unique_ptr<Table>> tables;  // in opening order
  // The open tables by their aliases in capitals: a closing looks its aliases up thousands of times.
  std::unordered_map<std::string, Table*> by_alias;

  static std::string alias_key(std::string_view alias) {
    std::string key(alias);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
  }
  Table& add(std::unique_ptr<AliasState> state) {
    tables.push_back(std::make_unique<Table>(std::move(state)));
    Table& table = *tables.back();
    by_alias[alias_key(table.alias())] = &table;
    return table;
  }
  Table* lookup(std::string_view alias) const {
    auto it = by_alias.find(alias_key(alias));
    return it == by_alias.end() ? nullptr : it->second;
  }
  std::string selected;
  std::vector<std::string> databases;
  std::string current_database;
  Int rows_read_by_closed = 0;  // stored rows that aliases since closed had read
  // One lock descriptor per installation; how many aliases use each table and how.
  std::map<Installation*, std::unique_ptr<LockFile>> locks;
  struct Use {
    int shared = 0, exclusive = 0;
    std::uint64_t offset = 0;  // of the table's use lock in the lock file
  };
  std::map<Installation*, ByName<Use>> uses;  // by installation and table

  Use& use_of(Installation& i, const std::string& table) {
    ByName<Use>& of_installation = uses[&i];
    auto use = of_installation.find(table);
    if (use == of_installation.end())
      use = of_installation.emplace(table, Use{.offset = LockFile::offset_of("table:" + table)}).first;
    return use->second;
  }

  // Where the table paths opened before live, so that opening one again looks nothing up in
  // the file system. A store made since may be nearer to a path: then all are looked up again.
  struct Place {
    std::shared_ptr<Installation> installation;
    std::string name;
  };
  std::unordered_map<std::string, Place> places;  // by the path's text
  std::uint64_t places_stores_made = 0;

  const Place& place_of(const std::filesystem::path& table_path) {
    if (places_stores_made != Installation::stores_made()) {
      places.clear();
      places_stores_made = Installation::stores_made();
    }
    auto it = places.find(table_path.native());
    if (it != places.end()) return it->second;
    std::shared_ptr<Installation> installation = Installation::containing(table_path);
    std::string name = installation->table_name(table_path);
    return places.emplace(table_path.native(), Place{std::move(installation), std::move(name)}).first->second;
  }

  // The layouts read before, each with the file's schema version when it was read: every
  // change of a table's fields or tags changes that version, in this process or another. A
  // table that was missing is kept as missing: making it changes the version too.
  //
  // Inside a transaction a rollback could take the version back to a number that a later
  // change uses again. A layout is right there while the version is the one last read outside
  // a transaction: the versions that stations commit only grow, so the transaction began at
  // that version and has changed no table since. Only such a layout is kept or used there.
  struct KnownLayout {
    Int schema = 0;
    std::shared_ptr<Layout> layout;  // null for a missing table
  };
  // An installation's layouts by table name, and its schema version as last read outside a
  // transaction.
  struct InstallationLayouts {
    ByName<KnownLayout> tables;
    std::optional<Int> committed_schema;
  };
  ByName<InstallationLayouts> layouts;  // by the installation's root

  const KnownLayout* known_layout(const Installation& i, const std::string& name) const {
    const auto installation = layouts.find(i.root().native());
    if (installation == layouts.end()) return nullptr;
    const auto known = installation->second.tables.find(name);
    return known == installation->second.tables.end() ? nullptr : &known->second;
  }

  std::shared_ptr<Layout> layout_of(Connection& c, const Installation& i, const std::string& name, Int schema) {
    InstallationLayouts& known = layouts[i.root().native()];
    if (c.level() == 0) known.committed_schema = schema;
    if (known.committed_schema != schema) return read_layout(c, name);
    auto table = known.tables.find(name);
    if (table == known.tables.end() || table->second.schema != schema)
      table = known.tables.insert_or_assign(name, KnownLayout{schema, read_layout(c, name)}).first;
    return table->second.layout;
  }

  // Whether opening the table with the def would store tags: the def has tags that the layout
  // lacks, and they may be stored now.
  static bool wants_tags(const Connection& c, const Layout& layout, const TableDef* def) {
    return def != nullptr && !c.read_only() && c.level() == 0 && lacks_tags_of(layout, *def);
  }

  // The table's layout with the session's use lock on the table taken, when the layout known
  // from before wants no tags and the layout read under the lock wants none either; else null,
  // with no lock taken. Under the lock no other station can store tags in the table, so the
  // layout read then stands.
  std::shared_ptr<Layout> layout_in_use(Connection& c, Installation& i, const std::string& name,
                                        const OpenOptions& options) {
    const KnownLayout* known = known_layout(i, name);
    if (known == nullptr || !known->layout || wants_tags(c, *known->layout, options.def)) return nullptr;
    const std::shared_ptr<Layout> guess = known->layout;
    if (!take_use(i, name, options.exclusive)) return nullptr;
    std::shared_ptr<Layout> layout;
    try {
      layout = layout_of(c, i, name, schema_version(c));
    } catch (...) {
      drop_use(i, name, options.exclusive);
      throw;
    }
    if (layout && (layout == guess || !wants_tags(c, *layout, options.def))) return layout;
    drop_use(i, name, options.exclusive);
    return nullptr;
  }

  // The table's layout with the session's use lock on the table taken, after the def's tags
  // that the table lacks were stored where they may be: before the lock, as storing them needs
  // the table alone.
  std::shared_ptr<Layout> layout_in_use_after_tags(Connection& c, Installation& i, const std::string& name,
                                                   const OpenOptions& options,
                                                   const std::filesystem::path& table_path) {
    const Int schema_before = schema_version(c);
    std::shared_ptr<Layout> layout = layout_of(c, i, name, schema_before);
    if (!layout) fail(error_number::file_missing, fmt::format("file {} does not exist", table_path.string()));
    if (options.def != nullptr) layout = with_def_tags(c, i, std::move(layout), *options.def);
    if (!take_use(i, name, options.exclusive))
      fail(error_number::file_in_use, fmt::format("file {} is in use by another", table_path.string()));
    // Another station may have stored tags between the reading and the use lock.
    if (schema_version(c) != schema_before) {
      try {
        layout = read_layout(c, name);
        if (!layout) fail(error_number::file_missing, fmt::format("file {} does not exist", table_path.string()));
      } catch (...) {
        drop_use(i, name, options.exclusive);
        throw;
      }
    }
    return layout;
  }

  LockFile& locks_of(Installation& i) {
    auto& l = locks[&i];
    if (!l) l = std::make_unique<LockFile>(i.lock_file());
    return *l;
  }

  std::vector<std::unique_ptr<Table>>::iterator find(std::string_view alias) {
    const Table* table = lookup(alias);
    return std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.get() == table; });
  }

  // Takes the table's use lock for this session: shared, or exclusive while any alias of the
  // session has it exclusively.
  bool take_use(Installation& i, const std::string& table, bool exclusive) {
    Use& use = use_of(i, table);
    bool want_exclusive = exclusive || use.exclusive > 0;
    if (!locks_of(i).try_lock(use.offset, want_exclusive)) return false;
    ++(exclusive ? use.exclusive : use.shared);
    return true;
  }

  void drop_use(Installation& i, const std::string& table, bool exclusive) {
    Use& use = use_of(i, table);
    --(exclusive ? use.exclusive : use.shared);
    if (use.shared + use.exclusive == 0)
      locks_of(i).unlock(use.offset);
    else
      locks_of(i).try_lock(use.offset, use.exclusive > 0);
  }

  // Stores the def's tags that the table lacks, while this session alone can take the table
  // exclusively, under the write gate: every alias that opens it later reads the new tags,
  // and none that is open can write rows without their keys.
  std::shared_ptr<Layout> with_def_tags(Connection& c, Installation& i, std::shared_ptr<Layout> layout,
                                        const TableDef& def) {
    // Inside a transaction a rollback could take the tags back from under the layout.
    if (!lacks_tags_of(*layout, def) || c.read_only() || c.level() > 0) return layout;
    const Use& use = use_of(i, layout->table);
    if (use.shared + use.exclusive > 0) return layout;
    c.check_writable();
    // The gate first, as for every other lock; then the table alone, or not now.
    WriteGate::Hold gate(i.gate());
    const std::uint64_t offset = use.offset;
    if (!locks_of(i).try_lock(offset, true)) return layout;
    try {
      layout = read_layout(c, layout->table);
      if (!layout) fail(error_number::file_missing, "the table was removed meanwhile");
      std::vector<StoredTag> tags = tags_to_store(*layout, def);
      if (!tags.empty()) {
        SqlTransaction transaction(c);
        store_tags(c, *layout, tags);
        transaction.commit();
        layout = read_layout(c, layout->table);
      }
    } catch (...) {
      locks_of(i).unlock(offset);
      throw;
    }
    locks_of(i).unlock(offset);
    return layout;
  }

  // Emptied tables of closed cursors, each with its layout, by their defs' signature, for the
  // next cursor of that def: a station that closes order after order makes each work table,
  // its layout and its statements once. A few per signature are kept; the others go with their
  // statements.
  static constexpr std::size_t spare_tables_per_layout = 4;
  std::map<std::string, std::vector<std::shared_ptr<Layout>>> spare_cursor_tables;
  std::unordered_map<std::string, std::string> cursor_signatures;  // by the cursor table of each

  void close(std::vector<std::unique_ptr<Table>>::iterator it) {
    AliasState& a = (*it)->state();
    Table& t = **it;
    if (a.cursor) {
      a.forget_found();
      a.pending.clear();  // the cursor's rows go with it
      a.buffered_row = 0;
    } else {
      t.revert();
    }
    rows_read_by_closed += t.rows_read();
    if (a.installation) drop_use(*a.installation, a.layout->table, a.exclusive);
    if (same_alias(selected, a.alias)) selected.clear();
    // A cursor is its alias's alone: its rows go with the alias, or every order's work cursors
    // would stay in memory for the life of the session.
    const std::shared_ptr<Layout> cursor_layout = a.cursor ? a.layout : nullptr;
    by_alias.erase(alias_key(a.alias));
    tables.erase(it);
    if (cursor_layout) keep_or_drop(cursor_layout);
  }

  // Keeps a closed cursor's table, emptied, as a spare of its signature, or drops it when
  // enough are kept.
  void keep_or_drop(const std::shared_ptr<Layout>& layout) {
    const std::string& table = layout->table;
    const auto signature = cursor_signatures.find(table);
    std::vector<std::shared_ptr<Layout>>& spares = spare_cursor_tables[signature->second];
    if (spares.size() < spare_tables_per_layout) {
      memory.prepare(fmt::format("DELETE FROM {}", sql_name(table))).run();
      memory.prepare("DELETE FROM sqlite_sequence WHERE name = ?1").bind(1, table).run();
      spares.push_back(layout);
    } else {
      memory.forget_statements_of(table);
      drop_table(memory, table);
      cursor_signatures.erase(signature);
    }
  }

  // A cursor's table for a def: a spare one, empty and numbering its rows from 1 again, or a
  // new one.
  std::shared_ptr<Layout> cursor_table_for(const TableDef& def) {
    std::string signature = signature_of(def);
    std::vector<std::shared_ptr<Layout>>& spares = spare_cursor_tables[signature];
    if (!spares.empty()) {
      std::shared_ptr<Layout> layout = std::move(spares.back());
      spares.pop_back();
      return layout;
    }
    std::shared_ptr<Layout> layout = Layout::from(std::string(), def);
    layout->table = fmt::format("cursor_{}", cursor_ids++);
    create_table(memory, *layout);
    cursor_signatures.emplace(layout->table, std::move(signature));
    return layout;
  }
};

DataSession::DataSession(Connections& connections) : impl_(std::make_unique<Impl>(connections)) {}
DataSession::~DataSession() { close_all(); }

Table& DataSession::open(const std::filesystem::path& table_path, const OpenOptions& options) {
  std::string alias = options.alias.empty() ? table_path.stem().string() : options.alias;
  if (impl_->find(alias) != impl_->tables.end())
    fail(error_number::already_open, fmt::format("alias {} is already in use", alias));
  const Impl::Place& place = impl_->place_of(table_path);
  std::shared_ptr<Installation> installation = place.installation;
  Connection& connection = impl_->connections.to(*installation);
  const std::string name = place.name;
  std::shared_ptr<Layout> layout = impl_->layout_in_use(connection, *installation, name, options);
  if (!layout) layout = impl_->layout_in_use_after_tags(connection, *installation, name, options, table_path);

  auto state = std::make_unique<AliasState>();
  state->alias = alias;
  state->database = options.database;
  state->connection = &connection;
  state->installation = installation.get();
  state->locks = &impl_->locks_of(*installation);
  state->layout = std::move(layout);
  state->hide_deleted = &impl_->hide_deleted;
  state->buffering = options.buffering;
  state->exclusive = options.exclusive;
  if (!options.database.empty() && !is_database_open(options.database)) open_database(options.database);
  Table& table = impl_->add(std::move(state));
  try {
    if (!options.order.empty()) table.set_order(options.order);
  } catch (...) {
    close(alias);
    throw;
  }
  impl_->selected = alias;
  return table;
}

Table& DataSession::create(const std::filesystem::path& table_path, const TableDef& layout,
                           const OpenOptions& options) {
  std::shared_ptr<Installation> installation = Installation::containing(table_path);
  Connection& connection = impl_->connections.to(*installation);
  std::string name = installation->table_name(table_path);
  auto stored = Layout::from(name, layout);
  {
    connection.check_writable();
    WriteGate::Hold gate(installation->gate());
    if (read_layout(connection, name) || table_exists(connection, name))
      fail(error_number::already_open, fmt::format("table {} exists already", name));
    SqlTransaction transaction(connection);
    create_table(connection, *stored);
    transaction.commit();
  }
  return open(table_path, options);
}

bool DataSession::exists(const std::filesystem::path& table_path) {
  try {
    const Impl::Place& place = impl_->place_of(table_path);
    Connection& connection = impl_->connections.to(*place.installation);
    return impl_->layout_of(connection, *place.installation, place.name, schema_version(connection)) != nullptr;
  } catch (const Error& e) {
    if (e.number() == error_number::file_missing) return false;
    throw;
  }
}

Table& DataSession::create_cursor(std::string_view alias, const TableDef& layout) {
  if (is_open(alias)) close(alias);
  std::shared_ptr<Layout> stored = impl_->cursor_table_for(layout);
  auto state = std::make_unique<AliasState>();
  state->alias = std::string(alias);
  state->connection = &impl_->memory;
  state->layout = std::move(stored);
  state->hide_deleted = &impl_->hide_deleted;
  state->buffering = Buffering::none;
  state->exclusive = true;
  state->cursor = true;
  state->cursor_ids = &impl_->cursor_ids;
  Table& table = impl_->add(std::move(state));
  impl_->selected = std::string(alias);
  return table;
}

void DataSession::copy_to(const Table& from, const std::filesystem::path& table_path) {
  std::filesystem::path folder = std::filesystem::weakly_canonical(table_path).parent_path();
  try {
    Installation::containing(table_path);
  } catch (const Error& e) {
    if (e.number() != error_number::file_missing) throw;
    Installation::create(folder);
  }
  std::vector<Tag> tags;
  Table& target = create(table_path, from.state().layout->as_def(tags),
                         OpenOptions{.alias = fmt::format("copy_{}", impl_->cursor_ids++), .exclusive = true});
  target.set_buffering(Buffering::table_optimistic);
  // The rows keep their ids: a copy is the same data elsewhere.
  for (const Row& row : from.all()) {
    Row copy = target.append(row);
    const Layout& l = *target.state().layout;
    if (l.id_field >= 0) {
      std::string_view id = l.fields[static_cast<std::size_t>(l.id_field)].name;
      target.set_value(copy, id, row.value(id));
    }
    if (row.deleted()) target.remove(copy);
  }
  bool stored = target.commit();
  close(target.alias());
  if (!stored) fail(error_number::disk_full, fmt::format("the copy {} could not be stored", table_path.string()));
}

Table& DataSession::table(std::string_view alias) {
  Table* t = find(alias);
  if (t == nullptr) fail(error_number::alias_missing, fmt::format("alias {} is not found", alias));
  return *t;
}

Table* DataSession::find(std::string_view alias) { return impl_->lookup(alias); }

bool DataSession::is_open(std::string_view alias) const { return impl_->lookup(alias) != nullptr; }

std::vector<std::string> DataSession::aliases() const {
  std::vector<std::string> out;
  for (const auto& t : impl_->tables) out.push_back(t->alias());
  return out;
}

void DataSession::close(std::string_view alias) {
  auto it = impl_->find(alias);
  if (it != impl_->tables.end()) impl_->close(it);
}

void DataSession::close_all() {
  while (!impl_->tables.empty()) impl_->close(impl_->tables.end() - 1);
}

void DataSession::select(std::string_view alias) { impl_->selected = table(alias).alias(); }
Table* DataSession::selected() { return impl_->selected.empty() ? nullptr : find(impl_->selected); }
std::string DataSession::selected_alias() const { return impl_->selected; }

void DataSession::open_database(std::string_view name) {
  if (!is_database_open(name)) impl_->databases.emplace_back(name);
  impl_->current_database = std::string(name);
}

void DataSession::close_database(std::string_view name) {
  for (std::size_t i = impl_->tables.size(); i-- > 0;)
    if (same_alias(impl_->tables[i]->database(), name))
      impl_->close(impl_->tables.begin() + static_cast<std::ptrdiff_t>(i));
  std::erase_if(impl_->databases, [&](const std::string& d) { return same_alias(d, name); });
  if (same_alias(impl_->current_database, name)) impl_->current_database.clear();
}

bool DataSession::is_database_open(std::string_view name) const {
  return std::any_of(impl_->databases.begin(), impl_->databases.end(),
                     [&](const auto& d) { return same_alias(d, name); });
}

std::vector<std::string> DataSession::databases() const { return impl_->databases; }

void DataSession::set_current_database(std::string_view name) {
  if (!name.empty() && !is_database_open(name))
    fail(error_number::file_missing, fmt::format("database {} is not open", name));
  impl_->current_database = std::string(name);
}

const std::string& DataSession::current_database() const { return impl_->current_database; }

Int DataSession::rows_read() const {
  Int total = impl_->rows_read_by_closed;
  for (const auto& t : impl_->tables) total += t->rows_read();
  return total;
}

void DataSession::set_hide_deleted(bool hide) { impl_->hide_deleted = hide; }
bool DataSession::hide_deleted() const { return impl_->hide_deleted; }

bool DataSession::lock(Installation& installation, std::string_view name) {
  return impl_->locks_of(installation).try_lock(LockFile::offset_of(fmt::format("name:{}", name)), true);
}

void DataSession::unlock(Installation& installation, std::string_view name) {
  impl_->locks_of(installation).unlock(LockFile::offset_of(fmt::format("name:{}", name)));
}

Connections& DataSession::connections() { return impl_->connections; }

}  // namespace dilna
