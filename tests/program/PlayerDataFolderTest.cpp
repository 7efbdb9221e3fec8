// Where the player's progress lives, by the XDG rules, and a save found where earlier versions kept it
// ("Lasso/Lasso", or under an empty or relative $XDG_DATA_HOME): moved whole by a launch, read where
// it is by a command that only reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"
#include "src/PlayerDataFolder.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::test::TempDir;

// Checks which folder is chosen for the player's progress from the two environment values in a
// DataHome, and what becomes of a save that already exists. The table drives a parameterised test
// that compares paths only. The fixture's tests work on real SQLite stores in a temporary folder:
// LeaveStore puts a save in place first, then FindPlayerDataFolder just looks while
// SettlePlayerDataFolder may move a save or make the folder. Coin values tell the saves apart
// afterwards.
struct Place {
  const char* name;
  const char* xdgDataHome;  // null: unset
  const char* home;
  const char* folder;  // null: none can be found
  const char* old;     // where SDL_GetPrefPath("Lasso", "Lasso") put it; null: nowhere
};

// GoogleTest finds this through the namespace of Place and uses it to print the parameter; without
// it, a failure would show the struct's raw bytes.
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

// The new and old columns can disagree. With an empty $XDG_DATA_HOME the new rule falls back to
// the home folder, while the old place is "/Lasso/Lasso", the suffix put after an empty string. In
// HomeRelative no new folder can be found, yet an old place is still reported.
const Place kPlaces[] = {
    {"XdgUnset", nullptr, "/home/pat", "/home/pat/.local/share/Lasso", "/home/pat/.local/share/Lasso/Lasso"},
    {"XdgAbsolute", "/data/pat", "/home/pat", "/data/pat/Lasso", "/data/pat/Lasso/Lasso"},
    {"XdgWithTrailingSlash", "/data/pat/", "/home/pat", "/data/pat/Lasso", "/data/pat/Lasso/Lasso"},
    {"XdgEmpty", "", "/home/pat", "/home/pat/.local/share/Lasso", "/Lasso/Lasso"},
    {"XdgRelative", "data", "/home/pat", "/home/pat/.local/share/Lasso", "data/Lasso/Lasso"},
    {"XdgAbsoluteHomeUnset", "/data/pat", nullptr, "/data/pat/Lasso", "/data/pat/Lasso/Lasso"},
    {"NeitherSet", nullptr, nullptr, nullptr, nullptr},
    {"HomeEmpty", nullptr, "", nullptr, "/.local/share/Lasso/Lasso"},
    {"HomeRelative", "", "pat", nullptr, "/Lasso/Lasso"},
};

class PlayerDataFolderPlace : public ::testing::TestWithParam<Place> {};

TEST_P(PlayerDataFolderPlace, FollowsTheXdgRulesAndKnowsTheOldPlace) {
  const Place& p = GetParam();
  const DataHome env{p.xdgDataHome, p.home};
  if (p.folder) {
    EXPECT_EQ(PlayerDataFolder(env), fs::path(p.folder));
  } else {
    EXPECT_THROW(PlayerDataFolder(env), std::runtime_error);
  }
  const std::optional<fs::path> old = OldPlayerDataFolder(env);
  EXPECT_EQ(old.has_value(), p.old != nullptr);
  // The EXPECT above does not stop the test, so this guard keeps a mismatch from dereferencing an
  // empty optional or a null path.
  if (old && p.old) {
    EXPECT_EQ(*old, fs::path(p.old));
  }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Environments, PlayerDataFolderPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// $XDG_DATA_HOME in a temporary folder, with a save where an earlier version left it.
class OldSave : public ::testing::Test {
 protected:
  // Declared first because members are initialised in declaration order and those below are built
  // from its path.
  TempDir dir;
  DataHome env{dir.Path().c_str(), "/nonexistent-home"};
  fs::path folder = fs::path(dir.Path()) / "Lasso";
  // The old folder lies inside the new one, so wherever an old save exists the new folder exists
  // too, and its presence alone proves nothing about a new save.
  fs::path old = folder / "Lasso";

  // A store at `at` whose last write is only in its log: the program that made it was killed, so
  // nothing folded the log into the file.
  static void LeaveStore(const fs::path& at, int coin) {
    fs::create_directories(at);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store is written in a child process because SIGKILL runs no destructors; closing the
    // store normally could fold the log into the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        auto store = SqliteStore::Open((at / "progress.db").string());
        store->SetInt("coin", coin);
        // The byte tells the parent that the write is done; pause then keeps the store open until
        // the kill.
        if (write(fds[1], "w", 1) != 1) _exit(3);
        pause();
      } catch (...) {
      }
      // Leaves without unwinding into the child's copy of the test runner or running its exit
      // handlers.
      _exit(2);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(fds[1]);
    char word = 0;
    ASSERT_EQ(read(fds[0], &word, 1), 1) << "the store was not written";
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Once reaped, the child holds no lock on the store that could make it look in use.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(at / "progress.db-wal"));
  }
  static int Coin(const fs::path& at) {
    // The fallback of -1 is a value no test saves, so a missing coin cannot pass for a real one.
    return SqliteStore::Open((at / "progress.db").string(), SqliteStore::Access::Read)->GetInt("coin", -1);
  }
};

TEST_F(OldSave, ALaunchMovesItWholeAndTheOldFolderGoes) {
  LeaveStore(old, 7);
  // A second file beside the database shows that the move covers more than the store.
  TempDir::Write((old / "analytics.jsonl").string(), "{\"name\":\"level_start\"}\n");
  std::string moved;
  EXPECT_EQ(SettlePlayerDataFolder(env, moved), folder);
  EXPECT_NE(moved.find("moved your progress from \"" + old.string() + "\" to \"" + folder.string() + "\""),
            std::string::npos)
      << moved;
  EXPECT_EQ(Coin(folder), 7) << "the write that was only in the old log";
  EXPECT_EQ(TempDir::Read((folder / "analytics.jsonl").string()), "{\"name\":\"level_start\"}\n");
  EXPECT_FALSE(fs::exists(old));

  // `moved` still holds the first message, so this call has to clear it.
  EXPECT_EQ(SettlePlayerDataFolder(env, moved), folder);
  EXPECT_EQ(moved, "") << "nothing more to move";
}

TEST_F(OldSave, AReadingCommandReadsItWhereItIsAndMovesNothing) {
  LeaveStore(old, 7);
  EXPECT_EQ(FindPlayerDataFolder(env), old);
  EXPECT_EQ(Coin(old), 7);
  EXPECT_FALSE(fs::exists(folder / "progress.db"));
}

TEST_F(OldSave, ASaveInTheNewPlaceWinsAndTheOldOneIsLeftAlone) {
  LeaveStore(old, 7);
  LeaveStore(folder, 9);
  std::string moved;
  EXPECT_EQ(SettlePlayerDataFolder(env, moved), folder);
  EXPECT_EQ(moved, "");
  EXPECT_EQ(FindPlayerDataFolder(env), folder);
  EXPECT_EQ(Coin(folder), 9);
  EXPECT_EQ(Coin(old), 7);
}

TEST_F(OldSave, AnOldSaveStillInUseIsPlayedWhereItIs) {
  LeaveStore(old, 7);
  // This handle must stay open across the Settle call, since it is what keeps the save in use.
  auto running = SqliteStore::Open((old / "progress.db").string());  // an earlier version, playing
  std::string moved;
  EXPECT_EQ(SettlePlayerDataFolder(env, moved), old);
  EXPECT_NE(moved.find("stays in \"" + old.string() + "\""), std::string::npos) << moved;
  EXPECT_FALSE(fs::exists(folder / "progress.db"));
  EXPECT_EQ(running->GetInt("coin"), 7);
}

TEST_F(OldSave, WithoutOneAFreshFolderIsMadeForThePlayerAlone) {
  std::string moved;
  // Find is checked before Settle, which creates the folder.
  EXPECT_EQ(FindPlayerDataFolder(env), folder);
  EXPECT_FALSE(fs::exists(folder)) << "reading makes nothing";
  EXPECT_EQ(SettlePlayerDataFolder(env, moved), folder);
  EXPECT_EQ(moved, "");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: 0700 gives access to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace lasso
