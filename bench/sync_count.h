#pragma once
// Counts the disk syncs that SQLite asks for, file by file, so that a benchmark can show how
// many durable commits an operation costs. In WAL mode with synchronous=FULL every commit that
// wrote something syncs the WAL once; a checkpoint syncs the database file as well. The
// counting file system wraps the default one and becomes the default, so every connection
// opened after `SyncCount::install()` is counted: the table layer's and the raw ones alike.
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tables/store.h"

namespace dilna::bench {

// Syncs so far, by the file that was synced.
struct Syncs {
  long store_wal = 0;  // commits of the installation's tables (dilna.sqlite's WAL)
  long store_db = 0;   // checkpoints of the installation's tables
  long ids = 0;        // the id blocks' file (dilna-ids.sqlite and its WAL)
  long other = 0;      // any other SQLite file

  Syncs operator-(const Syncs& before) const {
    return {store_wal - before.store_wal, store_db - before.store_db, ids - before.ids, other - before.other};
  }
};

class SyncCount {
 public:
  // Makes the counting file system the default one; once per process is enough.
  static void install() {
    static const bool installed = [] {
      // Looking the file system up starts SQLite, so the stores' setup comes first, for the
      // table layer's connections and the raw ones alike.
      configure_store_engine();
      sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
      if (real == nullptr) throw std::runtime_error("SQLite has no default file system");
      vfs_ = *real;
      vfs_.iVersion = 2;  // the system-call overrides of version 3 stay the real one's
      vfs_.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
      vfs_.zName = "dilna-bench-sync-count";
      vfs_.pAppData = real;
      vfs_.xOpen = open;
      vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int dir) { return base(v)->xDelete(base(v), name, dir); };
      vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
        return base(v)->xAccess(base(v), name, flags, out);
      };
      vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
        return base(v)->xFullPathname(base(v), name, n, out);
      };
      vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return base(v)->xDlOpen(base(v), name); };
      vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { base(v)->xDlError(base(v), n, out); };
      vfs_.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
        return base(v)->xDlSym(base(v), handle, symbol);
      };
      vfs_.xDlClose = [](sqlite3_vfs* v, void* handle) { base(v)->xDlClose(base(v), handle); };
      vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return base(v)->xRandomness(base(v), n, out); };
      vfs_.xSleep = [](sqlite3_vfs* v, int micros) { return base(v)->xSleep(base(v), micros); };
      vfs_.xCurrentTime = [](sqlite3_vfs* v, double* now) { return base(v)->xCurrentTime(base(v), now); };
      vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return base(v)->xGetLastError(base(v), n, out); };
      vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* now) {
        return base(v)->xCurrentTimeInt64(base(v), now);
      };
      if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot count SQLite's syncs");
      return true;
    }();
    (void)installed;
  }

  static Syncs now() { return {store_wal_.load(), store_db_.load(), ids_.load(), other_.load()}; }

 private:
  enum class Kind { store_wal, store_db, ids, other };

  // Our file in front of the real one, which SQLite allocates right behind it.
  struct File {
    sqlite3_file base;
    Kind kind;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static sqlite3_vfs* base(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static Kind kind_of(const char* name) {
    const std::string path = name != nullptr ? name : "";
    const std::string file = path.substr(path.find_last_of('/') + 1);
    if (file == "dilna.sqlite-wal") return Kind::store_wal;
    if (file == "dilna.sqlite") return Kind::store_db;
    if (file.starts_with("dilna-ids.sqlite")) return Kind::ids;
    return Kind::other;
  }

  static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    File* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->kind = kind_of(name);
    const int rc = base(v)->xOpen(base(v), name, file->real(), flags, out_flags);
    if (file->real()->pMethods == nullptr) return rc;
    methods(file->real()->pMethods->iVersion);
    file->base.pMethods = &methods_;
    return rc;
  }

  static int sync(sqlite3_file* f, int flags) {
    switch (reinterpret_cast<File*>(f)->kind) {
      case Kind::store_wal:
        ++store_wal_;
        break;
      case Kind::store_db:
        ++store_db_;
        break;
      case Kind::ids:
        ++ids_;
        break;
      case Kind::other:
        ++other_;
        break;
    }
    return real(f)->pMethods->xSync(real(f), flags);
  }

  // Every method but the sync passes straight to the real file.
  static void methods(int version) {
    static const bool made = [version] {
      methods_.iVersion = version < 3 ? version : 3;
      methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
      methods_.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), out, n, at);
      };
      methods_.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xWrite(real(f), in, n, at);
      };
      methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return real(f)->pMethods->xTruncate(real(f), size);
      };
      methods_.xSync = sync;
      methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
      };
      methods_.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
      methods_.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
      methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
      };
      methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
      };
      methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
      methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
      };
      methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
      };
      methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      };
      methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      methods_.xShmUnmap = [](sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); };
      methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
      };
      methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
        return real(f)->pMethods->xUnfetch(real(f), at, page);
      };
      return true;
    }();
    (void)made;
  }

  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
  static inline std::atomic<long> store_wal_{0}, store_db_{0}, ids_{0}, other_{0};
};

}  // namespace dilna::bench
