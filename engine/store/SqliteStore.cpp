// SqliteStore: opening (with moving a bad file aside), the cached statements behind each operation,
// and the text forms of Entries(), which match the memory store's.
#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/log/Log.h"
#include "engine/store/PrefText.h"

namespace engine {
namespace {

// Type tags in the file; part of its format, so never renumber them.
constexpr int kIntTag = 0;
constexpr int kFloatTag = 1;
constexpr int kStringTag = 2;

// The store's one table. Keys compare as bytes (BINARY), the order the memory store's std::map gives.
// The CHECK ties each tag to the storage class of its value (a NaN float is stored as NULL), so the
// integrity check at open also refuses rows a reader could not interpret. WITHOUT ROWID keeps each row
// in the key's own b-tree: one lookup per read. The open check compares this text with the file's.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
    "CHECK((type = 0 AND typeof(value) = 'integer') OR (type = 1 AND typeof(value) IN ('real', 'null')) "
    "OR (type = 2 AND typeof(value) = 'text'))) WITHOUT ROWID";

// How long to wait for another process's lock before giving up (ms).
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kInUse = "another program (or another open store) is using it";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::runtime_error OpenError(const std::string& path, const std::string& why) {
  return std::runtime_error("Cannot open the store file " + Quoted(path) + ": " + why);
}

// SQLite's message for db's last failure, with the system's where it has one ("No such file or directory").
std::string Why(sqlite3* db) {
  std::string why = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db)) why += std::string(" (") + std::strerror(err) + ")";
  return why;
}

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Runs one SQL statement to its end, handing each row to onRow; the SQLite result code.
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
    if (onRow) onRow(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Checks that db holds a store (or nothing yet) and readies it: the log mode, and the table of a new file.
// Returns why the content cannot serve as a store, or "" when it can. Faults of the place rather than of
// the content (no permission, locked by another process, I/O error) throw.
std::string ReadyStore(sqlite3* db, const std::string& path) {
  auto reason = [&](int rc) -> std::string {
    if ((rc & 0xff) == SQLITE_NOTADB) return "it is not a database";
    if ((rc & 0xff) == SQLITE_CORRUPT) return std::string("it is damaged: ") + sqlite3_errmsg(db);
    if ((rc & 0xff) == SQLITE_BUSY) throw OpenError(path, kInUse);
    throw OpenError(path, Why(db));
  };

  // The file is locked only while a statement runs (SQLite's normal locking), so `lasso prefs` can read
  // the progress while the game plays; the owner's lock file keeps a second game out.
  // Look before changing anything, so a file that gets moved aside keeps its bytes.
  int objects = 0;
  bool ours = false;
  int rc = Query(db, "SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* row) {
    ours = ++objects == 1 && ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs" &&
           ColumnText(row, 2) == kCreateTable;
  });
  if (rc != SQLITE_OK) return reason(rc);
  if (objects > 0 && !ours) return "it holds tables that are not a store's";

  std::string firstProblem;
  rc = Query(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* row) { firstProblem = ColumnText(row, 0); });
  if (rc != SQLITE_OK) return reason(rc);
  if (firstProblem != "ok") {
    std::replace(firstProblem.begin(), firstProblem.end(), '\n', ' ');  // one warning, one line
    return "it failed its integrity check: " + firstProblem;
  }

  std::string mode;
  rc = Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
  if (rc != SQLITE_OK) return reason(rc);
  if (mode != "wal") throw OpenError(path, "cannot switch it to write-ahead logging (mode " + mode + ")");
  // Commits reach the OS without an fsync each: they survive a crash of the program, and Save() syncs
  // them for a power cut.
  rc = Query(db, "PRAGMA synchronous = NORMAL");
  if (rc == SQLITE_OK && objects == 0) rc = Query(db, kCreateTable);
  if (rc != SQLITE_OK) return reason(rc);
  return "";
}

// What is wrong with the folder path should be in, if anything; SQLite's own message says less.
std::string FolderProblem(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "the folder " + Quoted(folder.string()) + " does not exist";
  if (!fs::exists(path, ec) && ::access(folder.c_str(), W_OK) != 0)
    return "the folder " + Quoted(folder.string()) + " is not writable";
  return "";
}

// A connection for reading and writing, creating the file if needed; nothing is read yet.
Db Connect(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  Db db(raw, sqlite3_close);
  if (rc != SQLITE_OK) {
    std::string why = FolderProblem(path);
    throw OpenError(path, !why.empty() ? why : raw ? Why(raw) : "out of memory");
  }
  sqlite3_extended_result_codes(raw, 1);
  if (sqlite3_db_readonly(raw, "main") == 1) throw OpenError(path, "the file is read-only");
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

// A connection that cannot write, to a store that is there already. Each read sees the writes
// committed before it (in WAL mode a reader never waits for the writer).
Db ConnectToRead(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw OpenError(path, "there is no store there");
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw, sqlite3_close);
  if (rc != SQLITE_OK) throw OpenError(path, raw ? Why(raw) : "out of memory");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  int objects = 0;
  bool ours = false;
  rc = Query(raw, "SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* row) {
    ours = ++objects == 1 && ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs" &&
           ColumnText(row, 2) == kCreateTable;
  });
  if ((rc & 0xff) == SQLITE_NOTADB) throw OpenError(path, "it is not a database");
  if ((rc & 0xff) == SQLITE_BUSY) throw OpenError(path, kInUse);
  if (rc != SQLITE_OK) throw OpenError(path, Why(raw));
  if (objects == 0) throw OpenError(path, "it holds no store yet");
  if (!ours) throw OpenError(path, "it holds tables that are not a store's");
  return db;
}

// The moment a bad file was found, in local time, for its new name.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames path and its -wal and -shm files to one free "<path>.corrupt-<stamp>" name; that name.
// The -wal must go too: left beside a fresh file it would be replayed into it.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  const char* companions[] = {"", "-wal", "-shm"};
  auto taken = [&](const std::string& base) {
    std::error_code ec;
    for (const char* suffix : companions)
      if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    return false;
  };
  const std::string stem = path + ".corrupt-" + Stamp();
  std::string base = stem;
  for (int n = 2; taken(base); ++n) base = stem + "-" + std::to_string(n);

  for (const char* suffix : companions) {
    std::error_code ec;
    std::string from = path + suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, base + suffix, ec);
    if (ec)
      throw OpenError(path, "it is not a usable store and cannot be moved aside to " + Quoted(base + suffix) +
                                ": " + ec.message());
  }
  return base;
}

}  // namespace

void SqliteStore::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteStore::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, Access access) {
  if (access == Access::Read)
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, ConnectToRead(path).release(), OwnerLock()));
  Db db = Connect(path);
  // Before anything is read, so two games starting together never both judge or move the same file.
  OwnerLock owner = access == Access::Own ? OwnerLock(path) : OwnerLock();
  std::string unusable = ReadyStore(db.get(), path);
  if (!unusable.empty()) {
    // Close without folding a log into the file, so what is moved aside is exactly what was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
    std::string aside = MoveAside(path);
    Log::Warning("Store file " + Quoted(path) + " is not a usable store (" + unusable + "); moved it to " +
                 Quoted(aside) + " and started a fresh store");
    db = Connect(path);
    unusable = ReadyStore(db.get(), path);
    if (!unusable.empty()) throw OpenError(path, "a fresh store is unusable: " + unusable);
  }
  return std::unique_ptr<SqliteStore>(new SqliteStore(path, db.release(), std::move(owner)));
}

SqliteStore::OwnerLock::OwnerLock(const std::string& storePath) {
  const std::string path = storePath + "-lock";
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0)
    throw OpenError(storePath, "cannot create its lock file " + Quoted(path) + ": " + std::strerror(errno));
  // The lock goes with the process, however it ends: a killed game leaves none behind.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      ::close(_fd);
      throw OpenError(storePath, "cannot lock " + Quoted(path) + ": " + std::strerror(err));
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      ::close(_fd);
      throw OpenError(storePath, kInUse);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SqliteStore::OwnerLock::OwnerLock(OwnerLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

SqliteStore::OwnerLock& SqliteStore::OwnerLock::operator=(OwnerLock&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

// The lock file stays: removing it could let two openers each hold a lock on a different file.
SqliteStore::OwnerLock::~OwnerLock() {
  if (_fd >= 0) ::close(_fd);
}

SqliteStore::SqliteStore(std::string path, sqlite3* db, OwnerLock owner)
    : _path(std::move(path)), _owner(std::move(owner)), _db(db) {
  _select = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
  _upsert = Prepare(
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
  _deleteAll = Prepare("DELETE FROM prefs");
  _entries = Prepare("SELECT key, type, value FROM prefs ORDER BY key");
  // IMMEDIATE takes the write lock at once, so a batch never fails half way for want of it.
  _begin = Prepare("BEGIN IMMEDIATE");
  _commit = Prepare("COMMIT");
  _rollback = Prepare("ROLLBACK");
  struct stat file {};
  if (::stat(_path.c_str(), &file) == 0) {
    _device = file.st_dev;
    _inode = file.st_ino;
  }
}

// The last connection to close folds the log into the file and removes it.
SqliteStore::~SqliteStore() = default;

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  Check(rc, "prepare a query");
  return Statement(statement);
}

void SqliteStore::Fail(const char* what, std::string_view key) const {
  std::string message = "Store file " + Quoted(_path) + ": cannot " + what;
  if (!key.empty()) message += " \"" + std::string(key) + "\"";
  throw std::runtime_error(message + ": " + Why(_db.get()));
}

void SqliteStore::CheckFileStillThere(const char* what, std::string_view key) const {
  // One stat a write (about a microsecond): SQLite would go on writing into the open, unlinked file.
  struct stat file {};
  const bool there = ::stat(_path.c_str(), &file) == 0;
  if (there && file.st_dev == _device && file.st_ino == _inode) return;
  std::string message = "Store file " + Quoted(_path) + ": cannot " + what;
  if (!key.empty()) message += " \"" + std::string(key) + "\"";
  throw std::runtime_error(
      message + ": " + (there ? "another file has taken its place" : "the file or its folder was removed"));
}

bool SqliteStore::InBatch() const { return sqlite3_get_autocommit(_db.get()) == 0; }

void SqliteStore::Check(int resultCode, const char* what, std::string_view key) const {
  if (resultCode != SQLITE_OK) Fail(what, key);
}

namespace {

// Resets a cached statement however the call leaves, ending its transaction and dropping borrowed text.
class Reset {
 public:
  explicit Reset(sqlite3_stmt* statement) : _statement(statement) {}
  ~Reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  Reset(const Reset&) = delete;
  Reset& operator=(const Reset&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// Binds text without copying: it only has to live until the statement is reset.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

}  // namespace

int SqliteStore::Find(std::string_view key) {
  Check(BindText(_select.get(), 1, key), "read", key);
  int rc = sqlite3_step(_select.get());
  if (rc == SQLITE_ROW) return sqlite3_column_int(_select.get(), 0);
  if (rc != SQLITE_DONE) Fail("read", key);
  return -1;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  Reset reset(_select.get());
  return Find(key) == kIntTag ? sqlite3_column_int(_select.get(), 1) : defaultValue;
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) {
  Reset reset(_select.get());
  if (Find(key) != kFloatTag) return defaultValue;
  if (sqlite3_column_type(_select.get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(_select.get(), 1));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
  Reset reset(_select.get());
  return Find(key) == kStringTag ? ColumnText(_select.get(), 1) : std::string(defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) {
  Reset reset(_select.get());
  return Find(key) >= 0;
}

void SqliteStore::Write(sqlite3_stmt* statement, std::string_view key, const char* what) {
  if (!InBatch()) CheckFileStillThere(what, key);  // a batch checks once, at its commit
  Check(BindText(statement, 1, key), what, key);
  if (sqlite3_step(statement) != SQLITE_DONE) Fail(what, key);
}

void SqliteStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = _upsert.get();
  Reset reset(s);
  Check(sqlite3_bind_int(s, 2, kIntTag), "write", key);
  Check(sqlite3_bind_int(s, 3, value), "write", key);
  Write(s, key, "write");
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  sqlite3_stmt* s = _upsert.get();
  Reset reset(s);
  // A float widens to double exactly and narrows back to the same bits. SQLite has no NaN: it is NULL.
  Check(sqlite3_bind_int(s, 2, kFloatTag), "write", key);
  Check(std::isnan(value) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, value), "write", key);
  Write(s, key, "write");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = _upsert.get();
  Reset reset(s);
  Check(sqlite3_bind_int(s, 2, kStringTag), "write", key);
  Check(BindText(s, 3, value), "write", key);
  Write(s, key, "write");
}

void SqliteStore::DeleteKey(std::string_view key) {
  Reset reset(_delete.get());
  Write(_delete.get(), key, "delete");
}

void SqliteStore::DeleteAll() {
  if (!InBatch()) CheckFileStillThere("delete all keys");
  Reset reset(_deleteAll.get());
  if (sqlite3_step(_deleteAll.get()) != SQLITE_DONE) Fail("delete all keys");
}

void SqliteStore::BeginBatch() {
  Reset reset(_begin.get());
  if (sqlite3_step(_begin.get()) != SQLITE_DONE) Fail("start a batch of writes");
}

void SqliteStore::CommitBatch() {
  try {
    CheckFileStillThere("save a batch of writes");
    Reset reset(_commit.get());
    if (sqlite3_step(_commit.get()) != SQLITE_DONE) Fail("save a batch of writes");
  } catch (...) {
    RollbackBatch();  // a refused commit leaves the transaction open (SQLite may retry it; we do not)
    throw;
  }
}

void SqliteStore::RollbackBatch() {
  if (!InBatch()) return;  // SQLite rolls some failures back by itself
  Reset reset(_rollback.get());
  sqlite3_step(_rollback.get());
}

void SqliteStore::OnCommit(std::function<void()> committed) {
  _committed = std::move(committed);
  sqlite3_commit_hook(
      _db.get(),
      _committed ? +[](void* self) {
        static_cast<SqliteStore*>(self)->_committed();
        return 0;  // never turns the commit into a rollback
      }
                 : nullptr,
      this);
}

void SqliteStore::Save() {
  CheckFileStillThere("save");
  // A full checkpoint syncs the log, copies it into the main file and syncs that.
  Check(sqlite3_wal_checkpoint_v2(_db.get(), "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr), "save");
  if (_folderSynced) return;
  // SQLite syncs file contents, not the folder entry that names a newly created file.
  std::string folder = std::filesystem::path(_path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    _folderSynced = ::fsync(fd) == 0;
    ::close(fd);
  }
}

std::vector<PrefEntry> SqliteStore::Entries() {
  sqlite3_stmt* s = _entries.get();
  Reset reset(s);
  std::vector<PrefEntry> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    PrefEntry entry{ColumnText(s, 0), PrefType::Int, {}};
    switch (sqlite3_column_int(s, 1)) {
      case kIntTag:
        entry.value = std::to_string(sqlite3_column_int(s, 2));
        break;
      case kFloatTag:
        entry.type = PrefType::Float;
        entry.value = sqlite3_column_type(s, 2) == SQLITE_NULL
                          ? FloatText(std::numeric_limits<float>::quiet_NaN())
                          : FloatText(static_cast<float>(sqlite3_column_double(s, 2)));
        break;
      default:  // kStringTag; the table's CHECK allows no other
        entry.type = PrefType::String;
        entry.value = ColumnText(s, 2);
        break;
    }
    out.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) Fail("list the keys");
  return out;
}

}  // namespace engine
