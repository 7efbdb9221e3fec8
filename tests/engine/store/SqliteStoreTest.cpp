// What the store file adds to the shared store rules: values outlive the program, even a killed one; a bad
// file is moved aside whole and replaced by a fresh store; a place with no store throws, naming the path;
// one owner at a time, and others (in the same program or another) read and write beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/Listing.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::ListingOf;
using test::TempDir;

// The tests drive the store against real files in a temporary folder made for each test. Most
// write through one store object, close it, then open the same path again and compare what is read
// back. Where a process must die or hit a limit, or a second program must be involved, the test
// forks a child that opens its own store and reports through pipes or its exit code. Since a file
// has one owner at a time, an owning store has to be gone before the same path is opened for
// owning again. The parameterised fixtures further down build on this one.
class SqliteStoreFile : public ::testing::Test {
 protected:
  TempDir dir;
  // Initialised from dir, so it must stay declared after it: members are initialised in
  // declaration order.
  std::string path = dir.File("prefs.db");
};

// Names of the files a bad "prefs.db" was moved to, without their -wal and -shm companions.
std::vector<std::string> AsideFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    // A bad file moved together with its log leaves several names with the same prefix. Dropping
    // the companions makes the size of the result the number of bad files, not the number of files
    // moved.
    if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      names.push_back(name);
  }
  // Directory iteration has no defined order, so sorting keeps the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

// The generator's output is fixed by the C++ standard, so a seed gives the same bytes on each run
// and a failure can be repeated. Callers pass different seeds to get different contents.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Builds an SQLite file with someone else's tables, bypassing the store.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper alone; the calling test keeps running with the
  // failure recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before returning so that no connection of the helper's is still on the file when the
  // store opens it.
  sqlite3_close(db);
}

TEST_F(SqliteStoreFile, ValuesSurviveCloseAndReopen) {
  Listing before;
  {
    // The inner scope destroys this store before the path is opened again below; while it lived,
    // the second open would be refused.
    auto store = SqliteStore::Open(path);
    store->SetInt("Level", 41);
    store->SetInt("coin", std::numeric_limits<int>::min());
    store->SetFloat("volume", 0.3f);
    store->SetFloat("negative zero", -0.0f);
    store->SetFloat("not a number", std::numeric_limits<float>::quiet_NaN());
    store->SetString("CharactorSkin", "it's \"7\"");
    store->SetString("gone", "x");
    store->DeleteKey("gone");
    // A second write to a key that already holds 41, so the reopened file must show the later
    // value and one entry for the key.
    store->SetInt("Level", 42);
    before = ListingOf(*store);
  }
  EXPECT_FALSE(fs::exists(path + "-wal")) << "closing should fold the log into the file";

  // Capturing starts before the open, so a warning given while opening would be caught as well.
  LogCapture log;
  auto store = SqliteStore::Open(path);
  EXPECT_EQ(ListingOf(*store), before);
  EXPECT_EQ(store->GetInt("Level"), 42);
  // The sign is tested directly because -0.0f == 0.0f is true, and an equality check would pass
  // with the sign lost. In the same way NaN is unequal to itself, so the next line asks isnan.
  EXPECT_TRUE(std::signbit(store->GetFloat("negative zero")));
  EXPECT_TRUE(std::isnan(store->GetFloat("not a number")));
  EXPECT_TRUE(log.Lines().empty());

  store->DeleteAll();
  // Closes the owner so the next open reads the emptied state from the file rather than from this
  // object.
  store.reset();
  EXPECT_TRUE(SqliteStore::Open(path)->Entries().empty());
}

// The writer child's i-th write: a mix of the three types under distinct keys.
void WriteNumbered(KeyValueStore& store, int i) {
  std::string n = std::to_string(i);
  // For example, i = 300 writes int300 = 300 * 7 - 5000 = -2900, i = 4 writes float4 = 0.5 + 0.1,
  // and i = 5 writes text5 = value '5', quotes included. The value follows from i alone, so a
  // reader needs just the number to check it.
  if (i % 3 == 0) store.SetInt("int" + n, i * 7 - 5000);
  else if (i % 3 == 1) store.SetFloat("float" + n, i / 8.0f + 0.1f);
  else store.SetString("text" + n, "value '" + n + "'");
}

// Must mirror WriteNumbered branch for branch. The fallbacks cannot pass for a stored value: i * 7
// - 5000 is never -1 for a whole i, and the floats are above zero. Floats are compared exactly
// because both sides compute the same expression.
void ExpectNumbered(KeyValueStore& store, int i) {
  std::string n = std::to_string(i);
  if (i % 3 == 0) EXPECT_EQ(store.GetInt("int" + n, -1), i * 7 - 5000) << n;
  else if (i % 3 == 1) EXPECT_EQ(store.GetFloat("float" + n, -1.0f), i / 8.0f + 0.1f) << n;
  else EXPECT_EQ(store.GetString("text" + n), "value '" + n + "'") << n;
}

// The child sends a number down the pipe only after the store call for it has returned, so each
// number the parent reads is a write that must be found after the kill. A write under way when the
// kill lands may or may not be there, and is not checked.
TEST_F(SqliteStoreFile, EveryWriteThatReturnedSurvivesAKill) {
  // Numbers run from 0, so 300 reports cover a hundred writes of each of the three types.
  constexpr size_t kReportsBeforeKill = 300;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: reports each write once it has returned, and never stops by itself.
    close(fds[0]);
    try {
      // Opened after the fork, in the process that uses it: an SQLite connection must not be
      // carried across a fork.
      auto store = SqliteStore::Open(path);
      for (int i = 0;; ++i) {
        WriteNumbered(*store, i);
        // An int is far below the size up to which pipe writes are atomic, so a kill cannot leave
        // half a number for the parent. _exit skips destructors, which keeps the child from
        // removing the temporary folder that the parent still needs.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
    } catch (...) {
      _exit(2);
    }
  }
  // The parent's copy of the write end has to go, or the draining loop after the kill would wait
  // forever instead of seeing the end of the pipe.
  close(fds[1]);
  std::vector<int> reported;
  int i;
  while (reported.size() < kReportsBeforeKill && read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
  kill(child, SIGKILL);
  while (read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);  // reports already on their way
  close(fds[0]);
  int status = 0;
  // Waiting until the child is really gone also means its file locks are released before the
  // parent opens the store.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
  ASSERT_GE(reported.size(), kReportsBeforeKill);

  LogCapture log;
  auto store = SqliteStore::Open(path);
  // A log left behind by a killed writer is a normal thing to recover from, so opening must not
  // warn about it or treat the file as bad.
  EXPECT_TRUE(log.Lines().empty());
  for (int n : reported) ExpectNumbered(*store, n);
}

TEST_F(SqliteStoreFile, AWriteTheDiskRefusesThrowsAndTheStoreCarriesOn) {
  // The temporary store is destroyed at the end of the statement, so the file has no owner when
  // the child opens it.
  SqliteStore::Open(path)->SetInt("coin", 120);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file-size limit makes the disk refuse the large write, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    try {
      auto store = SqliteStore::Open(path);
      // Set after opening, and in the child alone, so the parent's files are not limited. The
      // value written next is 1 MiB, sixteen times the 64 KiB allowed. With SIGXFSZ ignored, going
      // over the limit makes the write call fail instead of ending the process.
      rlimit limit{64 * 1024, 64 * 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        store->SetString("big", std::string(1 << 20, 'x'));
        _exit(10);
      } catch (const std::runtime_error& e) {
        if (!std::strstr(e.what(), path.c_str())) _exit(11);
      }
      if (store->HasKey("big")) _exit(12);
      // A small write that fits under the limit; the parent looks for 130 rather than the earlier
      // 120 to know that it took effect.
      store->SetInt("coin", 130);
    } catch (...) {
      _exit(13);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const char* outcomes[] = {"the refused write reported success", "the error did not name the file",
                            "the refused write is visible", "the store failed after the refused write"};
  int code = WEXITSTATUS(status);
  // Exit codes 10 to 13 index the messages: 12 gives outcomes[2], the refused write being visible.
  // The range check keeps other codes from reading outside the array.
  ASSERT_EQ(code, 0) << (code >= 10 && code <= 13 ? outcomes[code - 10] : "unexpected exit");

  auto store = SqliteStore::Open(path);
  EXPECT_EQ(store->GetInt("coin"), 130);
  EXPECT_FALSE(store->HasKey("big"));
}

// The child's single byte says that the second batch is open with both its writes made. Killing it
// then must leave the first batch's pair, 100 and 1, and not a mixture such as 200 and 1.
TEST_F(SqliteStoreFile, AKillInsideABatchLeavesNoneOfItAndACommittedOneSurvives) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: one whole batch, then half of another, then waits to be killed.
    close(fds[0]);
    try {
      auto store = SqliteStore::Open(path);
      store->BeginBatch();
      store->SetInt("coin", 100);
      store->SetInt("Level", 1);
      store->CommitBatch();
      store->BeginBatch();
      store->SetInt("coin", 200);
      store->SetInt("Level", 2);
      char done = 1;
      if (write(fds[1], &done, 1) != 1) _exit(3);
      // Keeps the process alive with the batch uncommitted, so the kill lands inside it and not
      // after a normal close.
      pause();
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  // With this end closed, a child that dies early makes the read below return 0 instead of
  // blocking.
  close(fds[1]);
  char done = 0;
  ASSERT_EQ(read(fds[0], &done, 1), 1) << "the writer failed before its second batch";
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = SqliteStore::Open(path);
  EXPECT_EQ(ListingOf(*store), (Listing{{"Level", "int", "1"}, {"coin", "int", "100"}}));
}

// Each case changes what the path leads to while the store has the file open. On a POSIX system
// the open file stays readable after that, so reads still give 5, whereas writes must be refused
// with an error naming both the path and the reason.
TEST_F(SqliteStoreFile, AStoreFileRemovedOrReplacedIsNoticedAtTheNextWrite) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&, const std::string&)> fault;
    // A piece of the expected error text, searched for within the message.
    const char* why;
  } cases[] = {
      {"folder deleted", [](const TempDir& d, const std::string&) { fs::remove_all(d.Path()); },
       "the file or its folder was removed"},
      {"file deleted", [](const TempDir&, const std::string& p) { fs::remove(p); },
       "the file or its folder was removed"},
      {"file replaced",
       [](const TempDir&, const std::string& p) {
         // The rename leaves the store holding the old file under a new name, and an empty file
         // then takes the path. The path still exists, so looking for its presence alone would not
         // reveal the change.
         fs::rename(p, p + ".old");
         TempDir::Write(p, "");
       },
       "another file has taken its place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, since the first case deletes the whole of it.
    TempDir place;
    const std::string file = place.File("prefs.db");
    auto store = SqliteStore::Open(file);
    store->SetInt("coin", 5);
    c.fault(place, file);
    EXPECT_EQ(store->GetInt("coin"), 5) << "reads go on from the open file";
    auto expectRefused = [&](const std::function<void()>& write) {
      try {
        write();
        ADD_FAILURE() << "the write went into a file no one will read";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
      }
    };
    expectRefused([&] { store->SetInt("coin", 6); });
    expectRefused([&] { store->DeleteAll(); });
    store->BeginBatch();
    // Not wrapped in expectRefused: a write inside a batch is expected to go through, and the
    // refusal to come at the commit.
    store->SetInt("coin", 7);
    expectRefused([&] { store->CommitBatch(); });
    EXPECT_EQ(store->GetInt("coin"), 5) << "the refused batch was rolled back";
  }
}

TEST_F(SqliteStoreFile, SaveFoldsTheLogIntoTheMainFile) {
  auto store = SqliteStore::Open(path);
  store->SetInt("Level", 8);
  store->SetString("CharactorSkin", "2");
  store->Save();
  // The main file alone, as if the log had been lost after the save.
  std::string copy = dir.File("copy.db");
  // Copied while the store is still open, so closing cannot have done the folding; whatever the
  // copy holds was put there by Save.
  TempDir::Write(copy, TempDir::Read(path));
  auto saved = SqliteStore::Open(copy);
  EXPECT_EQ(ListingOf(*saved), ListingOf(*store));
}

TEST_F(SqliteStoreFile, AnEmptyFileIsAFreshStore) {
  // SQLite takes a zero-length file for an empty database, so this must not count as a bad file.
  TempDir::Write(path, "");
  LogCapture log;
  auto store = SqliteStore::Open(path);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(AsideFiles(dir).empty());
  store->SetInt("coin", 3);
  EXPECT_EQ(store->GetInt("coin"), 3);
}

struct BadFile {
  const char* name;
  // Puts the bad file at the given path, with companions if the case needs them, and leaves no
  // store open on it.
  std::function<void(const std::string& path)> plant;
};

// GoogleTest finds this by its name and signature and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

const BadFile kBadFiles[] = {
    {"RandomBytes", [](const std::string& path) { TempDir::Write(path, RandomBytes(10000, 1)); }},
    {"RandomBytesWithALog",
     [](const std::string& path) {
       TempDir::Write(path, RandomBytes(10000, 2));
       TempDir::Write(path + "-wal", RandomBytes(5000, 3));
       TempDir::Write(path + "-shm", RandomBytes(32768, 4));
     }},
    {"PlainText", [](const std::string& path) { TempDir::Write(path, "Level=7\ncoin=120\n"); }},
    {"DamagedStore",
     [](const std::string& path) {
       {
         // The scope closes the store so that its log is folded into the main file; otherwise the
         // bytes read below could lack the rows.
         auto store = SqliteStore::Open(path);
         for (int i = 0; i < 20; ++i) store->SetInt("unlocked-" + std::to_string(i), 1);
       }
       // Page 2 (bytes 4096..8191) holds the rows; scribble over it.
       std::string bytes = TempDir::Read(path);
       // Guarantees that the 4096 bytes replaced at offset 4096 lie inside the file. Page 1 with
       // the SQLite header stays intact, so the file still looks like a database and the damage
       // shows only further in.
       ASSERT_GE(bytes.size(), 8192u);
       std::string garbage = RandomBytes(4096, 5);
       bytes.replace(4096, 4096, garbage);
       TempDir::Write(path, bytes);
     }},
    {"SomeoneElsesDatabase",
     [](const std::string& path) {
       // A sound SQLite file without the store's table, so being readable as a database is not
       // enough to be accepted.
       MakeDatabase(path,
                    "CREATE TABLE scores(id INTEGER PRIMARY KEY, name TEXT);"
                    "INSERT INTO scores VALUES(1, 'a')");
     }},
    {"PrefsTableOfAnotherShape",
     [](const std::string& path) {
       // The table has the name prefs but other columns, so the name alone must not be enough
       // either.
       MakeDatabase(path,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                    "INSERT INTO prefs VALUES('coin', '5')");
     }},
};

class SqliteStoreBadFile : public SqliteStoreFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteStoreBadFile, IsMovedAsideWholeWithOneWarningAndAFreshStoreStarts) {
  GetParam().plant(path);
  // The file and its log hold data; the -shm beside them is only an index SQLite rebuilds, and reading a
  // bad file may create an empty log or index, so only what existed is compared.
  const char* kept[] = {"", "-wal"};
  // An empty optional means the file was absent when planted and is skipped later, which keeps it
  // apart from a file that existed with no bytes.
  std::vector<std::optional<std::string>> original;
  for (const char* suffix : kept)
    original.push_back(fs::exists(path + suffix) ? std::optional(TempDir::Read(path + suffix)) : std::nullopt);

  LogCapture log;
  auto store = SqliteStore::Open(path);

  std::vector<std::string> aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  // Eight digits, a dash and six digits, as in prefs.db.corrupt-20300131-235959. regex_match has
  // to cover the whole name, so anything after the digits fails.
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) << aside[0];
  std::string asidePath = dir.File(aside[0]);
  for (size_t i = 0; i < std::size(kept); ++i) {
    if (!original[i]) continue;
    std::string moved = asidePath + kept[i];
    ASSERT_TRUE(fs::exists(moved)) << moved;
    std::string bytes = TempDir::Read(moved);
    // Compared inside EXPECT_TRUE so that a failure reports the sizes instead of printing
    // thousands of raw bytes.
    EXPECT_TRUE(bytes == *original[i]) << moved << " holds " << bytes.size() << " bytes, not the "
                                       << original[i]->size() << " found";
  }

  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"" + path + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"" + asidePath + "\""), std::string::npos) << lines[0];

  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("coin", 5);
  // Closes the fresh store, so the check below shows that it was written to disk and reopens
  // without another warning.
  store.reset();
  LogCapture reopened;
  EXPECT_EQ(SqliteStore::Open(path)->GetInt("coin"), 5);
  EXPECT_TRUE(reopened.Lines().empty());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreFile, BadFilesFoundInTheSameSecondKeepSeparateNames) {
  const std::string first = RandomBytes(3000, 6), second = RandomBytes(3000, 7);
  TempDir::Write(path, first);
  SqliteStore::Open(path).reset();
  // Removes the fresh store that the first open left at the path, so the second bad file is
  // planted on a clear place.
  fs::remove(path);
  TempDir::Write(path, second);
  SqliteStore::Open(path).reset();

  std::vector<std::string> aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {TempDir::Read(dir.File(aside[0])), TempDir::Read(dir.File(aside[1]))};
  // Which name belongs to which file is not relied on, so both lists are sorted and compared as
  // sets of contents. The check also holds if the clock moves to the next second between the two
  // opens.
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(contents == expected) << "an earlier bad file was overwritten";
}

TEST_F(SqliteStoreFile, APlaceWithNoStoreThrowsNamingThePath) {
  // A file in a folder that does not exist, and a path that is itself a folder.
  const std::string places[] = {dir.File("missing-folder/prefs.db"), dir.Path()};
  for (const std::string& place : places) {
    LogCapture log;
    try {
      SqliteStore::Open(place);
      ADD_FAILURE() << "opened " << place;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + place + "\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Lines().empty()) << "nothing there is a bad file to move aside";
  }
  // Opening must not create the missing folder on the way to failing.
  EXPECT_FALSE(fs::exists(dir.File("missing-folder")));
  EXPECT_TRUE(AsideFiles(dir).empty());
}

TEST_F(SqliteStoreFile, AStoreAlreadyOpenIsNotOpenedTwice) {
  auto first = SqliteStore::Open(path);
  first->SetInt("coin", 1);
  try {
    SqliteStore::Open(path);  // waits out the lock timeout (2 s) first
    ADD_FAILURE() << "opened a store that is in use";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(AsideFiles(dir).empty()) << "a store in use is not a bad file";
  // The failed attempt must leave the first owner able to write as before.
  first->SetInt("coin", 2);
  EXPECT_EQ(first->GetInt("coin"), 2);
}

using Access = SqliteStore::Access;

// All three stores are open at once on one file in one process. The reader follows each commit
// without reopening, but its own writes throw; the sharer may write, and its changes reach the
// other two.
TEST_F(SqliteStoreFile, AReaderAndASharerWorkBesideTheOwner) {
  auto owner = SqliteStore::Open(path);
  owner->SetInt("coin", 5);
  auto reader = SqliteStore::Open(path, Access::Read);
  EXPECT_EQ(reader->GetInt("coin"), 5);
  owner->SetInt("coin", 6);
  EXPECT_EQ(reader->GetInt("coin"), 6) << "each read sees the owner's last commit";
  owner->BeginBatch();
  owner->SetInt("coin", 7);
  EXPECT_EQ(reader->GetInt("coin"), 6) << "a batch is seen whole or not at all";
  owner->CommitBatch();
  EXPECT_EQ(reader->GetInt("coin"), 7);
  EXPECT_THROW(reader->SetInt("coin", 1), std::runtime_error);
  EXPECT_THROW(reader->DeleteAll(), std::runtime_error);

  auto sharer = SqliteStore::Open(path, Access::Share);
  sharer->SetInt("Level", 3);
  EXPECT_EQ(owner->GetInt("Level"), 3);
  EXPECT_EQ(reader->GetInt("Level"), 3);
  // Clears the owner's keys as well as the sharer's own, and the owner must see that at its next
  // read.
  sharer->DeleteAll();
  EXPECT_FALSE(owner->HasKey("coin"));
  owner->SetInt("coin", 8);
  EXPECT_EQ(owner->GetInt("coin"), 8);
}

// The game in one process, `lasso prefs` in another: the child owns the store and waits on the
// parent's word at each step.
TEST_F(SqliteStoreFile, AnotherProgramReadsAndWritesBesideTheOwnerButCannotOwnIt) {
  // One pipe for each direction: the child says on the first that it owns the store, and the
  // parent says on the second that its writes are done. Each side closes the ends it does not use,
  // so if the other dies, a read ends rather than hangs.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(toParent[0]);
    close(toChild[1]);
    char word = 0;
    try {
      auto store = SqliteStore::Open(path);
      store->SetInt("coin", 5);
      // Blocks with the store open until the parent has finished, which keeps the owner's lock
      // held during all of the parent's attempts.
      if (write(toParent[1], "o", 1) != 1 || read(toChild[0], &word, 1) != 1) _exit(3);
      // The owner reads through the connection it opened before the other process wrote, so exit
      // code 0 means it saw both changes without reopening.
      _exit(store->GetInt("coin") == 6 && store->GetInt("Level") == 2 ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  close(toParent[1]);
  close(toChild[0]);
  char word = 0;
  ASSERT_EQ(read(toParent[0], &word, 1), 1) << "the owner never got the store";
  {
    // The reader is a temporary and closes at the end of this statement, before the sharer opens.
    EXPECT_EQ(SqliteStore::Open(path, Access::Read)->GetInt("coin"), 5);
    auto sharer = SqliteStore::Open(path, Access::Share);
    sharer->SetInt("coin", 6);
    sharer->SetInt("Level", 2);
    try {
      SqliteStore::Open(path);  // waits out the owner's lock (2 s) first
      ADD_FAILURE() << "a second owner opened the store";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos) << e.what();
    }
  }
  ASSERT_EQ(write(toChild[1], "r", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the owner did not read the other's writes";
  close(toParent[0]);
  close(toChild[1]);
  // The child left through _exit without destroying its store, so this open succeeds only if the
  // lock ended with the process.
  EXPECT_EQ(SqliteStore::Open(path)->GetInt("coin"), 6) << "the owner's lock went with it";
}

TEST_F(SqliteStoreFile, AReaderCreatesNoStoreAndMovesNoFileAside) {
  // Nothing is at the path yet: reading must fail and, as the next line checks, must not create
  // the file.
  EXPECT_THROW(SqliteStore::Open(path, Access::Read), std::runtime_error);
  EXPECT_FALSE(fs::exists(path));
  const std::string notAStore = "these bytes are no database at all, however long they go on";
  TempDir::Write(path, notAStore);
  LogCapture log;
  try {
    SqliteStore::Open(path, Access::Read);
    ADD_FAILURE() << "read a file that is no store";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
  // The owning open would move such a file aside; a reader has to leave it in place, byte for
  // byte.
  EXPECT_EQ(TempDir::Read(path), notAStore);
  EXPECT_TRUE(AsideFiles(dir).empty());
  EXPECT_TRUE(log.Lines().empty());
}

// Places this user may not write to. A user who can write anywhere (root) skips these.
struct Locked {
  const char* name;
  bool existingStore;  // a store was there before the place was locked
  bool lockFile;       // the file is locked, not the folder
};

void PrintTo(const Locked& locked, std::ostream* out) { *out << locked.name; }

// In the second case the store file itself stays writable, but SQLite needs to create its log
// beside it, which the locked folder prevents.
const Locked kLocked[] = {
    {"NewFileInReadOnlyFolder", false, false},
    {"StoreInReadOnlyFolder", true, false},
    {"ReadOnlyStoreFile", true, true},
};

class SqliteStoreLocked : public SqliteStoreFile, public ::testing::WithParamInterface<Locked> {};

TEST_P(SqliteStoreLocked, ThrowsNamingThePathAndLeavesTheFileAlone) {
  const Locked& locked = GetParam();
  if (locked.existingStore) SqliteStore::Open(path)->SetInt("coin", 9);
  // Taken before the permissions change and after the temporary store above has closed, so its
  // closing writes are already in these bytes.
  std::string before = locked.existingStore ? TempDir::Read(path) : "";
  // The execute bit is kept because a folder without it cannot be entered, and the test would then
  // fail on looking up the path instead of on writing.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  const std::string& target = locked.lockFile ? path : dir.Path();
  fs::permissions(target, readOnly);
  // Asks the system whether the lock holds for this user, because root passes regardless of the
  // permission bits. The skip leaves the place locked; TempDir gives the folder its permissions
  // back before removing it.
  if (access(target.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write to read-only files";

  LogCapture log;
  try {
    SqliteStore::Open(path);
    ADD_FAILURE() << "opened a store it cannot write";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(AsideFiles(dir).empty());
  if (locked.existingStore) {
    EXPECT_TRUE(TempDir::Read(path) == before) << "the store file was changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Places, SqliteStoreLocked, ::testing::ValuesIn(kLocked),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
