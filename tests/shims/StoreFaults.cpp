// A preload library for tests of the store under faults: it numbers the writes that SQLite commits
// in the program it is loaded into (1, 2, …) and, as the environment asks,
//   LASSO_FAULT_KILL_AT=N    kills the program (SIGKILL) right after the N-th commit;
//   LASSO_FAULT_FULL_FROM=N  fails the N-th commit and every later one as a full disk does: the
//                            file writes underneath get ENOSPC, so SQLite itself reports
//                            "database or disk is full" and keeps nothing of them;
//   LASSO_FAULT_REMOVE_AT=N  deletes the store's folder with everything in it after the N-th commit;
//   LASSO_FAULT_COUNT=FILE   writes the number of commits to FILE when the program exits.
// Loaded with LD_PRELOAD; it wraps sqlite3_step, pwrite64 and write and calls the real ones.
// Built without sanitizers, and kept to plain C calls, so it loads into any build of the program.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

long gCommits = 0;       // writes committed so far
bool gPending = false;   // a write ran inside the open transaction
bool gDiskFull = false;  // set while a commit that is to fail runs

long EnvNumber(const char* name) {
  const char* text = getenv(name);
  return text && *text ? strtol(text, nullptr, 10) : 0;
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Removes the flat folder that holds path (the store's: the database, its log, the analytics file).
void RemoveFolderOf(const char* path) {
  char folder[4096];
  snprintf(folder, sizeof folder, "%s", path);
  char* slash = strrchr(folder, '/');
  if (!slash) return;
  *slash = '\0';
  DIR* dir = opendir(folder);
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    char file[8192];
    snprintf(file, sizeof file, "%s/%s", folder, entry->d_name);
    unlink(file);
  }
  closedir(dir);
  rmdir(folder);
}

bool IsCommit(sqlite3_stmt* statement) {
  const char* sql = sqlite3_sql(statement);
  return sql && (strncasecmp(sql, "COMMIT", 6) == 0 || strncasecmp(sql, "END", 3) == 0);
}

void CountCommit(sqlite3* db) {
  ++gCommits;
  if (gCommits == EnvNumber("LASSO_FAULT_KILL_AT")) raise(SIGKILL);
  if (gCommits == EnvNumber("LASSO_FAULT_REMOVE_AT")) RemoveFolderOf(sqlite3_db_filename(db, "main"));
}

__attribute__((destructor)) void WriteCount() {
  const char* file = getenv("LASSO_FAULT_COUNT");
  if (!file || !*file) return;
  if (FILE* out = fopen(file, "w")) {
    fprintf(out, "%ld\n", gCommits);
    fclose(out);
  }
}

}  // namespace

extern "C" {

int sqlite3_step(sqlite3_stmt* statement) {
  static auto real = Real<int (*)(sqlite3_stmt*)>("sqlite3_step");
  sqlite3* db = sqlite3_db_handle(statement);
  const bool autocommit = sqlite3_get_autocommit(db) != 0;
  const bool writes = sqlite3_stmt_readonly(statement) == 0;
  // This step commits when it writes outside a transaction, or ends one that wrote.
  const bool commits = (autocommit && writes) || (!autocommit && gPending && IsCommit(statement));
  const long fullFrom = EnvNumber("LASSO_FAULT_FULL_FROM");
  gDiskFull = commits && fullFrom > 0 && gCommits + 1 >= fullFrom;
  const int rc = real(statement);
  gDiskFull = false;
  if (!autocommit && writes && rc == SQLITE_DONE) gPending = true;
  if (sqlite3_get_autocommit(db)) {
    const bool committed = commits && rc == SQLITE_DONE;
    gPending = false;
    if (committed) CountCommit(db);
  }
  return rc;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  if (gDiskFull) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size, offset);
}

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (gDiskFull) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size);
}

}  // extern "C"
