// The persistent KeyValueStore: one SQLite file in WAL mode, one row per key holding its type and value.
// Every write outside a batch commits on its own, so it survives a crash of the program once it returns;
// a batch is one SQLite transaction. Save() also makes them survive a power cut. A file that is not a
// usable store is moved aside, never lost and never fatal. A store file removed or replaced while open
// (its folder deleted) is noticed at the next write, which throws rather than write into a file no
// one will read again. One program owns a store at a time (the game); others may read it meanwhile,
// and write between the owner's writes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
 public:
  // What an opener may do, and what it leaves to others meanwhile.
  enum class Access {
    Own,    // reads and writes, one owner at a time: a second owner (here or in another program) waits
            // 2 s, then throws. The owner marks that with a lock on "<path>-lock", kept beside the file.
    Share,  // reads and writes beside an owner, each write waiting up to 2 s for the owner's to end
    Read,   // reads only, beside an owner or none; never creates a store or moves a file aside
  };

  // Opens the store at path; Own and Share create the file if needed (the folder must exist). There a
  // file that cannot be read as a store (not a database, damaged, someone else's tables) is renamed, with
  // its -wal and -shm files, to "<path>.corrupt-<YYYYmmdd-HHMMSS>", a warning names both, and a fresh
  // store starts at path. Throws std::runtime_error naming the path when no store can be opened or
  // created there (Read: also when there is none, or the file is not a store).
  static std::unique_ptr<SqliteStore> Open(const std::string& path, Access access = Access::Own);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Reads and writes throw std::runtime_error when the file fails underneath (disk full, I/O error):
  // a lost write is never reported as done.
  int GetInt(std::string_view key, int defaultValue = 0) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginBatch() override;
  void CommitBatch() override;
  void RollbackBatch() override;
  // Checkpoints the write-ahead log into the main file and syncs both to disk (a few ms).
  void Save() override;
  std::vector<PrefEntry> Entries() override;

  const std::string& Path() const { return _path; }
  // `committed` runs as each write reaches the file (a single write or a batch), inside SQLite's
  // commit: it must not touch the store. For storage that keeps a copy of the file elsewhere and
  // copies it over after such a change (the browser's). Empty: none.
  void OnCommit(std::function<void()> committed);

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

  // The owner's mark: an exclusive flock on "<path>-lock", held while the store is open. Not on the
  // store file itself: closing any other descriptor of that file would drop SQLite's own locks on it.
  class OwnerLock {
   public:
    explicit OwnerLock(const std::string& storePath);  // waits up to 2 s, then throws
    OwnerLock() = default;
    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) noexcept;
    ~OwnerLock();

   private:
    int _fd = -1;
  };

  SqliteStore(std::string path, sqlite3* db, OwnerLock owner);
  Statement Prepare(const char* sql);
  // Looks key up with _select, leaving it on the row; the stored type tag, or -1 when absent.
  int Find(std::string_view key);
  // Binds key as ?1 and runs a write that has its other parameters bound.
  void Write(sqlite3_stmt* statement, std::string_view key, const char* what);
  // Throws when path no longer names the file this store has open.
  void CheckFileStillThere(const char* what, std::string_view key = {}) const;
  bool InBatch() const;
  void Check(int resultCode, const char* what, std::string_view key = {}) const;
  [[noreturn]] void Fail(const char* what, std::string_view key = {}) const;

  std::string _path;
  std::function<void()> _committed;
  OwnerLock _owner;                      // declared before the database, so it is let go after it closes
  std::unique_ptr<sqlite3, Closer> _db;  // declared before the statements, so it closes after them
  // Prepared once and reset after every use, so no transaction stays open between calls.
  Statement _select;     // ?1 key -> type, value
  Statement _upsert;     // ?1 key, ?2 type, ?3 value
  Statement _delete;     // ?1 key
  Statement _deleteAll;
  Statement _entries;    // key, type, value of every row in key order
  Statement _begin;
  Statement _commit;
  Statement _rollback;
  // The open file's identity (device, inode), to tell it from a file put at the same path later.
  unsigned long long _device = 0;
  unsigned long long _inode = 0;
  bool _folderSynced = false;  // the folder entry of a new file needs one fsync to survive a power cut
};

}  // namespace engine
