// The lasso program as a player or tester runs it: headless launches, the progress listing, reset,
// where progress lives, and what a wrong flag gets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "LassoVersion.h"
#include "platform/Reachability.h"
#include "engine/store/SqliteStore.h"
#include "game/app/Config.h"
#include "program/RunLasso.h"

namespace {

namespace fs = std::filesystem;

using lasso::test::Outcome;

// A launch goes through the loading screen (4 to 5 s) before the game scene; these frames of 1/60 s
// take it there with room to spare.
const std::string kThroughLoading = " --frames 400";

// The player's launch asks the device for its network, and the connectivity gate holds the loading
// screen while there is none: the launches that must reach the game scene need one.
#define NEEDS_NETWORK()                                                                       \
  if (!engine::Reachability::DeviceReachable())                                                \
  GTEST_SKIP() << "no network interface is up here: a launch waits at the connectivity gate"

// stdout and stderr together
Outcome Lasso(const std::string& args, const std::string& env = "") { return lasso::test::Lasso(args + " 2>&1", env); }

// Gives each test a fresh temporary folder and removes it afterwards, so tests share no progress.
// The tests start the real program on that folder through Lasso() and judge it by exit status,
// printed text and files left behind; a later "prefs list" launch reads back what an earlier
// launch stored.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not
    // a pointer to a literal. The assignment to dir copies the name before the array goes out of
    // scope.
    char tmpl[] = "/tmp/lasso-cli-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Begins with a space so that it can be appended straight to an argument list. The path goes in
  // unquoted, which works because the template holds no blanks.
  std::string DataDir() const { return " --data-dir " + dir.string(); }
  // The value column of `key` in the listing, or "" when absent.
  static std::string Value(const std::string& listing, const std::string& key) {
    // A listing line is key, type and value with tabs between, as in "Level\tint\t0". Matching the
    // key with its tab from the start of the line keeps "Level" from finding "LastLevel", and the
    // last tab marks where the value begins.
    std::string start = key + "\t";
    for (size_t pos = 0; pos < listing.size();) {
      size_t end = listing.find('\n', pos);
      // On a last line without a newline, end is npos and the length is huge; substr cuts it to
      // what remains.
      std::string line = listing.substr(pos, end - pos);
      if (line.starts_with(start)) return line.substr(line.rfind('\t') + 1);
      // Must come before the step below: npos + 1 wraps to 0 and the search would start over for
      // ever.
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    // An absent key and a stored empty value look the same here; the tests read "" as absent.
    return "";
  }
  fs::path dir;
};

// Two launches on one folder: the start-up grant is added to what is stored, not set, so the coins
// go from 99999999 to 199999998.
TEST_F(CommandLine, AHeadlessLaunchStoresTheStartUpGrantAndASecondOneDoublesIt) {
  NEEDS_NETWORK();
  Outcome first = Lasso("--headless" + kThroughLoading + DataDir());
  ASSERT_EQ(first.status, 0) << first.out;
  // The analytics start-up found the network and let the first attempt's level start through.
  std::ifstream analytics(dir / "analytics.jsonl");
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  std::string lines((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
  // Compared as text, so the order of the keys and the absence of blanks matter as well as the
  // values.
  EXPECT_NE(lines.find(R"("kind":"event","name":"level_start","params":{"level":0})"), std::string::npos) << lines;
  Outcome list = Lasso("prefs list" + DataDir());
  ASSERT_EQ(list.status, 0) << list.out;
  EXPECT_NE(list.out.find("Level\tint\t0\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("LastLevel\tint\t-1\n"), std::string::npos);
  EXPECT_EQ(Value(list.out, "coin"), "99999999");
  EXPECT_EQ(Value(list.out, "TotalEarn"), "99999999");
  int flags = 0;
  // Four key prefixes for each index from 0 to 49, "unlocked-0" and "unlocked-toilet0" among them,
  // make 4 * 50 = 200 flags. One that is missing or not "1" lowers the sum.
  for (int i = 0; i < 50; ++i)
    for (std::string key : {"unlocked-", "bought-", "unlocked-toilet", "bought-toilet"})
      flags += Value(list.out, key + std::to_string(i)) == "1";
  EXPECT_EQ(flags, 200);

  // The same folder again: the second grant can only double the coins if the first run's store was
  // kept and read.
  ASSERT_EQ(Lasso("--headless" + kThroughLoading + DataDir()).status, 0);
  EXPECT_EQ(Value(Lasso("prefs list" + DataDir()).out, "coin"), "199999998");
}

// 400 frames would be about 6.67 s of game time. One frame of 1/60 s is 0.0167 s, printed as 0.02,
// which shows that time stood still from the second frame on.
TEST_F(CommandLine, AnOfflineLaunchWaitsAtTheGateWithGameTimeStill) {
  Outcome r = Lasso("--headless --offline" + kThroughLoading + DataDir());
  ASSERT_EQ(r.status, 0) << r.out;
  // Only the first frame ran before the gate's first check; the game scene never came.
  EXPECT_NE(r.out.find("headless: 400 frames, 0.02 s of game time; Level 0, coin 0"), std::string::npos) << r.out;
  // An online launch of the same length leaves -1 under this key, so its absence shows that the
  // run stopped short of that.
  EXPECT_EQ(Value(Lasso("prefs list" + DataDir()).out, "LastLevel"), "");
}

TEST_F(CommandLine, ResetErasesProgress) {
  NEEDS_NETWORK();
  ASSERT_EQ(Lasso("--headless" + kThroughLoading + DataDir()).status, 0);
  // Makes sure there is something to erase; without it the checks after the reset could pass on a
  // store that was empty all along.
  ASSERT_EQ(Value(Lasso("prefs list" + DataDir()).out, "LastLevel"), "-1");
  ASSERT_EQ(Lasso("prefs reset" + DataDir()).status, 0);
  Outcome list = Lasso("prefs list" + DataDir());
  // The two keys differ after a reset: coin is still listed, with 0, while LastLevel has no line.
  EXPECT_EQ(Value(list.out, "coin"), "0");
  EXPECT_EQ(Value(list.out, "LastLevel"), "");
}

// Runs twice without --data-dir. Had the first run's progress been kept anywhere the second looks,
// the second would report 199999998 coins instead of 99999999.
TEST_F(CommandLine, AHeadlessLaunchWithoutADataFolderPlaysOnThrowAwayProgress) {
  NEEDS_NETWORK();
  fs::create_directories(dir / "tmp");
  // Points the places a run may write to into the test's folder. That keeps the developer's own
  // progress out of it and lets the checks below see whether anything was written there.
  const std::string env = "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=" + (dir / "data").string() +
                          " TMPDIR=" + (dir / "tmp").string();
  for (int run = 1; run <= 2; ++run) {
    Outcome r = Lasso("--headless" + kThroughLoading, env);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("; Level 0, coin 99999999\n"), std::string::npos) << "run " << run << ": " << r.out;
    // Stops at the fixed part of the folder's name, since the rest differs from run to run.
    std::string note = "lasso: this run's progress is thrown away (in " + (dir / "tmp").string() + "/lasso-headless-";
    EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("removed at exit); --data-dir DIR keeps it\n"), std::string::npos) << r.out;
  }
  // Neither default place may have been made: not the one under XDG_DATA_HOME, nor the one under
  // HOME.
  EXPECT_FALSE(fs::exists(dir / "data/Lasso"));
  EXPECT_FALSE(fs::exists(dir / "home/.local/share/Lasso"));
  EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run's folder was removed";
}

// Ctrl-C or a SIGTERM while a headless run plays: the run ends by that signal, and its throw-away
// folder goes with it. The test waits for the run's note that the folder is there, then for the end.
TEST_F(CommandLine, AHeadlessRunStoppedByASignalRemovesItsThrowAwayFolder) {
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    // One temporary folder per signal, so that what one round leaves cannot upset the other's
    // check for emptiness.
    const fs::path tmp = dir / ("tmp-" + std::to_string(sig));
    fs::create_directories(tmp);
    // These strings are named because envp below keeps only pointers into them, so they have to
    // live until execve.
    const std::string tmpdir = "TMPDIR=" + tmp.string(), home = "HOME=" + (dir / "home").string(),
                      xdg = "XDG_DATA_HOME=" + (dir / "data").string();
    // Carries the child's standard error to the test. The program is started by fork and execve
    // without a shell between, so that the signal and the wait status concern the program itself.
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
      // Offline, the run waits at the connectivity gate: it plays until stopped, with no network.
      dup2(err[1], 2);
      // Descriptor 2 is now the child's way into the pipe. The originals are closed so that the
      // program does not inherit spare ends.
      close(err[0]);
      close(err[1]);
      // The frame count is the largest a 32-bit int holds, so the run does not reach its own end
      // while the test waits. execve wants pointers to non-const char, hence the casts.
      char* const argv[] = {const_cast<char*>(LASSO_BINARY), const_cast<char*>("--headless"),
                            const_cast<char*>("--offline"),  const_cast<char*>("--frames"),
                            const_cast<char*>("2147483647"), nullptr};
      // This is the program's whole environment; nothing of the test's own, such as another
      // TMPDIR, gets through.
      char* const envp[] = {const_cast<char*>(tmpdir.c_str()), const_cast<char*>(home.c_str()),
                            const_cast<char*>(xdg.c_str()), nullptr};
      execve(LASSO_BINARY, argv, envp);
      // Reached only when execve fails. _exit leaves without running the test program's exit
      // handlers in this copy of it.
      _exit(127);
    }
    // The parent's copy of the write end has to go, or read would not report the end of the output
    // after the child is gone and the loops below would hang.
    close(err[1]);
    std::string said;
    const std::string opening = "(in ", closing = ", removed at exit)";
    std::array<char, 512> buf;
    ssize_t n;
    // A read may return any piece of the note, so the search covers all the text gathered so far.
    // It comes before the read because, once the note is complete, another read could block: the
    // run goes on without ending.
    while (said.find(closing) == std::string::npos && (n = read(err[0], buf.data(), buf.size())) > 0)
      said.append(buf.data(), static_cast<size_t>(n));
    const size_t from = said.find(opening), to = said.find(closing);
    // The output ended without the note. The child is killed and reaped first because FAIL returns
    // from the test at once and would leave it running.
    if (from == std::string::npos || to == std::string::npos) {
      kill(run, SIGKILL);
      waitpid(run, nullptr, 0);
      close(err[0]);
      FAIL() << "the run never said where its folder is: " << said;
    }
    // Takes what lies between the two marks. For "(in /t/x, removed at exit)" from is 0 and to is
    // 8; the mark "(in " is 4 long, so 4 characters from position 4 give "/t/x".
    const fs::path folder = said.substr(from + opening.size(), to - from - opening.size());
    // Checked while the run still plays: only a folder that was there can be shown to have been
    // removed.
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(folder.parent_path(), tmp);
    ASSERT_EQ(kill(run, sig), 0);
    int status = 0;
    // The run has to be over before its folder is looked for, or the check would race with the
    // removal.
    ASSERT_EQ(waitpid(run, &status, 0), run);
    while ((n = read(err[0], buf.data(), buf.size())) > 0) said.append(buf.data(), static_cast<size_t>(n));
    close(err[0]);
    // The wait status has to show a death by this very signal. A program that caught it, cleaned
    // up and then left with an ordinary exit code would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status << ": " << said;
    EXPECT_FALSE(fs::exists(folder)) << said;
    EXPECT_TRUE(fs::is_empty(tmp)) << said;
  }
}

// The game holds its store open for the whole run; here a child process does, as the game would.
TEST_F(CommandLine, PrefsListsAndResetsWhileTheGamePlays) {
  // One pipe for each direction keeps the two processes in step: the child sends "o" once its
  // store is open and filled, then blocks until the parent, done with listing and resetting, sends
  // "r".
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t game = fork();
  ASSERT_GE(game, 0);
  // The child leaves by _exit on each path, so it never returns into the test framework or runs
  // TearDown on the shared folder. Its codes are 0 for the erase seen, 1 for coin still there, 2
  // for an exception and 3 for a broken pipe.
  if (game == 0) {
    char word = 0;
    try {
      auto store = engine::SqliteStore::Open((dir / "progress.db").string());
      store->SetInt("coin", 42);
      if (write(toParent[1], "o", 1) != 1 || read(toChild[0], &word, 1) != 1) _exit(3);
      // Asks through the store opened before the reset, so it tests that an erase by another
      // process shows in a connection that is already open.
      _exit(store->HasKey("coin") ? 1 : 0);
    } catch (...) {
      _exit(2);
    }
  }
  char word = 0;
  ASSERT_EQ(read(toParent[0], &word, 1), 1) << "the game never got its store";
  Outcome list = Lasso("prefs list" + DataDir());
  EXPECT_EQ(list.status, 0) << list.out;
  EXPECT_EQ(Value(list.out, "coin"), "42") << list.out;
  Outcome reset = Lasso("prefs reset" + DataDir());
  EXPECT_EQ(reset.status, 0) << reset.out;
  // Sent only after the reset has ended; sooner, the child could look before the erase and report
  // the key as still there.
  EXPECT_EQ(write(toChild[1], "r", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not see the erase";
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

// The older place is a folder inside the newer one, data/Lasso/Lasso in data/Lasso, so the move
// goes up one level and must then remove the inner folder.
TEST_F(CommandLine, ASaveWhereEarlierVersionsKeptItIsListedThereAndMovedByTheNextWrite) {
  const fs::path old = dir / "data/Lasso/Lasso", folder = dir / "data/Lasso";
  fs::create_directories(old);
  engine::SqliteStore::Open((old / "progress.db").string())->SetInt("coin", 7);
  // No --data-dir in this test: the program has to work out the default place from this variable
  // itself.
  const std::string env = "XDG_DATA_HOME=" + (dir / "data").string();
  Outcome list = Lasso("prefs list", env);
  EXPECT_EQ(Value(list.out, "coin"), "7") << list.out;
  EXPECT_FALSE(fs::exists(folder / "progress.db")) << "listing moves nothing";
  Outcome reset = Lasso("prefs reset", env);
  EXPECT_EQ(reset.status, 0) << reset.out;
  EXPECT_NE(reset.out.find("lasso: moved your progress from \"" + old.string() + "\" to \"" + folder.string() + "\"\n"),
            std::string::npos)
      << reset.out;
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(folder / "progress.db"));
  // The 7 coins were moved first and then erased, so the store in the new place lists 0.
  EXPECT_EQ(Value(Lasso("prefs list", env).out, "coin"), "0");
}

// An empty XDG_DATA_HOME counts as unset. Joined to the rest as it stands, it would give "/Lasso"
// in the root folder.
TEST_F(CommandLine, AnEmptyXdgDataHomeMeansTheHomeFolder) {
  // Remembered so that a folder that was in the root before the test does not count against the
  // program.
  const bool rootFolderWasThere = fs::exists("/Lasso");
  Outcome reset = Lasso("prefs reset", "XDG_DATA_HOME= HOME=" + (dir / "home").string());
  EXPECT_EQ(reset.status, 0) << reset.out;
  EXPECT_TRUE(fs::exists(dir / "home/.local/share/Lasso/progress.db"));
  if (!rootFolderWasThere) {
    EXPECT_FALSE(fs::exists("/Lasso"));
  }
}

// Status 2 means the command was refused, unlike status 1 for a run that failed. The arguments
// pass through a shell, so strokes with a semicolon are in single quotes; unquoted, the shell
// would end the command there.
TEST_F(CommandLine, WrongWordsGetOneLineAndStatusTwo) {
  for (std::string args : {"--bogus", "--frames", "--headless --frames -3", "--frames ten --headless", "prefs",
                           "prefs drop", "fly", "simulate --stroke 0,0", "simulate --level 0",
                           "simulate --level 0 --stroke '1;2'", "screenshot --level 0", "--size 10", "--size 5x5",
                           "screenshot --level 0 --home --stroke 0,-3 --out /dev/null",
                           "screenshot --level 0 --home --frames 1 --click NoSuchButton --out /dev/null",
                           "screenshot --level 0 --click",
                           // strokes off the screen or not numbers, sizes no screen has
                           "simulate --level 0 --stroke '0,-3;50000,0'", "simulate --level 0 --stroke 'nan,1;0,0'",
                           "simulate --level 0 --stroke 'inf,0;0,0'", "simulate --level 0 --stroke '0,-3;1e30,0'",
                           "screenshot --level 0 --size 40000x40000 --out /dev/null", "--size 4097x100",
                           "--frames 2147483648 --headless", "journey", "journey /no/such.journey", "thumbs",
                           "simulate --level 0 --stroke 0,-3 --fps 0", "simulate --level 0 --stroke 0,-3 --fps 1001",
                           // a careful loop: a margin and a way round, and not beside a stroke
                           "simulate --level 0 --loop 9", "simulate --level 0 --loop 1.5,up",
                           "simulate --level 0 --loop -1", "simulate --level 0 --loop 1 --stroke 0,-3",
                           // the level editor: an entry the catalogue has, a place a new level can go
                           "edit --headless --level 9999", "edit --headless --new 9999",
                           "edit --headless --level 1 --new 2", "edit --headless --level x"}) {
    Outcome r = Lasso(args + DataDir());
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    // Exactly one newline in the joined output and errors: the message stands alone, with no usage
    // text or second complaint after it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    EXPECT_TRUE(r.out.starts_with("lasso: ")) << r.out;
  }
}

TEST_F(CommandLine, AJourneyThatIsNotAScriptIsRefusedWithItsLineBeforeAnythingPlays) {
  // Each message opens with the script's name and the line at fault. Comment lines count: "repeat
  // without end" is reported at 2, where the repeat stands below a comment, not at the end of the
  // script where it was noticed.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"click StartButton\nclick\n", "bad.journey:2: click takes one object name"},
      {"wait forever\n", "bad.journey:1: wait takes"},
      {"# a comment\nrepeat 2\nsolve\n", "bad.journey:2: repeat without end"},
      {"stroke 0,-3;nan,0\n", "bad.journey:1: stroke: stroke point 'nan,0' lies off the screen"},
      {"shot a.png 40000x40000\n", "bad.journey:1: shot: size WxH of 64 to 8192"},
      {"expect state asleep\n", "bad.journey:1: expect state takes loading, home, playing, won or lost"},
      {"net down\n", "bad.journey:1: net takes on or off"},
      {"edit place gem\n", "bad.journey:1: edit place takes a kind of piece and world units X,Y"},
      {"edit new 3\nedit time 0\n", "bad.journey:2: edit time takes whole seconds from 3 to 600"},
      {"edit new 3\nedit scale -2\n", "bad.journey:2: edit scale takes a factor above 0"},
      {"edit new 3\nedit save thrice\n", "bad.journey:2: edit save takes nothing, twice or refused"},
      {"edit new -1\n", "bad.journey:1: edit new takes a catalogue place"},
      {"edit new 3\nedit grid maybe\n", "bad.journey:2: edit grid takes on or off"},
      {"edit levels/level01.json 1\n", "bad.journey:1: edit takes a data file and OLD => NEW"},
  };
  for (auto& c : cases) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream((dir / "bad.journey").string()) << c.script;
    Outcome r = Lasso("journey " + (dir / "bad.journey").string() + DataDir());
    EXPECT_EQ(r.status, 2) << c.script << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// Scripts that would crash, never end or pass without playing: refused with one line, before the
// game starts. `timeout` keeps a build that would hang on one from hanging the test.
TEST_F(CommandLine, AJourneyThatCannotBePlayedOutIsRefusedBeforeAnythingPlays) {
  auto nested = [](int depth) {
    std::string script;
    for (int i = 0; i < depth; ++i) script += "repeat 1\n";
    script += "expect state home\n";
    for (int i = 0; i < depth; ++i) script += "end\n";
    return script;
  };
  const fs::path script = dir / "bad.journey", fifo = dir / "fifo.journey", folder = dir / "folder.journey";
  // Opening a fifo to read waits for a writer, and none comes here; the program has to refuse it
  // without such a wait.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  struct Case {
    std::string script;  // written to bad.journey, unless empty
    std::string args;
    const char* message;
  } cases[] = {
      {nested(17), "journey " + script.string(), "bad.journey:17: repeats nest at most 16 deep"},
      {nested(200000), "journey " + script.string(), "larger than 1048576 bytes"},
      {"repeat 100000\nrepeat 100000\nexpect state home\nend\nend\n", "journey " + script.string(),
       "bad.journey:1: runs 10000000000 steps"},
      {"repeat 100000\nexpect state home\nexpect state home\nend\nrepeat 100000\nexpect state home\nend\n"
       "repeat 100000\nexpect state home\nexpect state home\nexpect state home\nexpect state home\nend\n"
       "repeat 100000\nexpect state home\nexpect state home\nexpect state home\nexpect state home\nend\n",
       "journey " + script.string(), "bad.journey:19: runs 1100000 steps"},
      {std::string(2 << 20, '#'), "journey " + script.string(), "larger than 1048576 bytes"},
      {std::string(2 << 20, '#'), "journey - < " + script.string(), "larger than 1048576 bytes"},
      {"", "journey " + fifo.string(), "fifo.journey is not a regular file"},
      {"", "journey " + folder.string(), "folder.journey is not a regular file"},
      {"", "journey /dev/null", "/dev/null is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " " + c.script.substr(0, 40));
    // Cases with an empty script name another path, so what is left in bad.journey from the case
    // before does not matter.
    if (!c.script.empty()) std::ofstream(script, std::ios::trunc) << c.script;
    Outcome r = Lasso(c.args + DataDir(), "timeout 60");
    // If the time runs out, timeout itself ends with 124, so a hang fails here as a wrong status.
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  // As deep as a script may nest still plays.
  std::ofstream(script, std::ios::trunc) << nested(16);
  // The accepted side of the limit: 16 deep passes where 17 was refused, which pins the boundary
  // from both sides.
  Outcome deepest = Lasso("journey " + script.string() + DataDir(), "timeout 60");
  EXPECT_EQ(deepest.status, 0) << deepest.out;
  EXPECT_NE(deepest.out.find("passed"), std::string::npos) << deepest.out;
}

TEST_F(CommandLine, AFailedJourneyStepSaysWhereAndWhatWasSeen) {
  std::ofstream((dir / "home.journey").string()) << "expect state home\nclick NextButton\n";
  Outcome r = Lasso("journey " + (dir / "home.journey").string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("home.journey:2: click NextButton: it is not visible: EndScreen above it is inactive"),
            std::string::npos)
      << r.out;
}

// 2147483647 is the largest 32-bit int, so code that adds one to the level number in that type
// would overflow.
TEST_F(CommandLine, TheLargestLevelAndFrameNumbersPlayWithoutOverflow) {
  Outcome r = Lasso("simulate --level 2147483647 --stroke '0,-3;0.5,-2;1,-1' --frames 30 --json" + DataDir());
  ASSERT_EQ(r.status, 0) << r.out;
  // The parse covers standard error too, so with --json a run that succeeds may print nothing
  // besides the report.
  EXPECT_EQ(nlohmann::json::parse(r.out)["level"], 2147483647);
}

TEST_F(CommandLine, HelpAndVersionAnswerWithStatusZero) {
  Outcome help = Lasso("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Outcome version = Lasso("--version");
  EXPECT_EQ(version.status, 0);
  // LASSO_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.out, "lasso " LASSO_VERSION "\n");
  // The store listing's constants are the same version, in the form it writes.
  EXPECT_TRUE(std::string(LASSO_VERSION).starts_with(Config::settingVersionName + ".")) << LASSO_VERSION;
  EXPECT_EQ(Config::versionName, " " + Config::settingVersionName);
}

TEST_F(CommandLine, BrokenSceneDataIsReportedNotCrashedOn) {
  NEEDS_NETWORK();
  // The game's data with a broken game scene, which the loading screen brings in 4 to 5 s on.
  fs::path data = dir / "data";
  fs::create_directories(data / "scenes");
  // Copies everything but the scenes, which are then put in one by one: a sound loading scene, so
  // that the launch gets going, and a broken game scene for it to meet later.
  for (const auto& entry : fs::directory_iterator(LASSO_TEST_DATA))
    if (entry.path().filename() != "scenes")
      fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
  fs::copy(fs::path(LASSO_TEST_DATA) / "scenes/Loading.json", data / "scenes/Loading.json");
  FILE* f = std::fopen((data / "scenes/GamePlay.json").c_str(), "w");
  // The field holds text where a number belongs. Its odd spelling is the one the data uses and has
  // to stay the same here and in the expected message.
  std::fputs(R"({"objects": [{"name": "Loader", "components": [{"type": "LevelLoader", "CoutdownTime": "soon"}]}]})", f);
  std::fclose(f);
  Outcome r = Lasso("--headless" + kThroughLoading + DataDir(), "LASSO_DATA=" + data.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("scenes/GamePlay.json: object 'Loader': component 'LevelLoader', field 'CoutdownTime'"),
            std::string::npos)
      << r.out;
}

// A level designer's slip in a world of the catalogue: the launch stops with the file, the world and
// the field, and the player's stored progress is as it was.
TEST_F(CommandLine, ABrokenWorldInTheCatalogueIsReportedAndTheProgressKept) {
  NEEDS_NETWORK();
  fs::path data = dir / "data";
  fs::copy(LASSO_TEST_DATA, data, fs::copy_options::recursive);
  // Plays once on the sound data, so that there is progress that the broken launch could spoil.
  ASSERT_EQ(Lasso("--headless" + kThroughLoading + DataDir()).status, 0);
  const std::string before = Lasso("prefs list" + DataDir()).out;
  // Two listings without coins could be equal too; this makes sure the comparison at the end means
  // something.
  ASSERT_NE(Value(before, "coin"), "");

  std::ifstream in(data / "levels/catalogue.json");
  std::string catalogue((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const std::string from = "\"sky\": \"#7fc4e8\"";
  // The replacement works on the text, so this colour and its spacing must match the catalogue
  // exactly; a change to that world's sky there needs the same change here.
  ASSERT_NE(catalogue.find(from), std::string::npos) << "the second world's sky";
  catalogue.replace(catalogue.find(from), from.size(), "\"sky\": \"light blue\"");
  std::ofstream(data / "levels/catalogue.json") << catalogue;

  Outcome r = Lasso("--headless" + kThroughLoading + DataDir(), "LASSO_DATA=" + data.string());
  EXPECT_EQ(r.status, 1);
  // Worlds are counted from 0 in the message, so the second one is world 1.
  EXPECT_NE(r.out.find("levels/catalogue.json: world 1 'Meadow', field 'sky'"), std::string::npos) << r.out;
  // Compares the whole listing. A launch that got as far as the start-up grant would have raised
  // the coins.
  EXPECT_EQ(Lasso("prefs list" + DataDir()).out, before) << "the progress is as it was";
}

// A straight stroke up from near the anchor (0, -3.4), 0.1 a frame, in free space on the sandbox
// level. Nodes sit on a 0.25 lattice from the anchor and the newest stays 0.25 to 0.5 short of the
// last point (-0.5): ten of them, the newest at -0.9. Closing runs 2.9 back: eleven nodes.
TEST_F(CommandLine, ASimulatedStraightStrokeBuildsThePredictedRope) {
  std::string stroke;
  // Gives 26 points, from -3.0 to -0.5. The semicolon after the last one is accepted.
  for (int i = 0; i <= 25; ++i) stroke += "0," + std::to_string(-3.0 + 0.1 * i) + ";";
  Outcome r = Lasso("simulate --level 0 --json --stroke \"" + stroke + "\"");
  ASSERT_EQ(r.status, 0) << r.out;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["strokeNodes"], 10);
  EXPECT_EQ(report["closingNodes"], 11);
  // The anchor, ten nodes drawn, eleven that close the loop and one last entry make 23. The eleven
  // come from 2.9 / 0.25 = 11.6, cut to whole nodes. Joints link neighbours, so there is one
  // fewer: 22.
  EXPECT_EQ(report["chainEntries"], 1 + 10 + 11 + 1);
  EXPECT_EQ(report["joints"], 10 + 11 + 1);
  EXPECT_EQ(report["pointsInLine"], 23) << "once live, the outline is the chain";
  EXPECT_EQ(report["drawUp"], true);
}

TEST_F(CommandLine, SimulateDrawsACarefulLoopOfTheMarginAsked) {
  Outcome r = Lasso("simulate --level 0 --loop 2.5,cw --frames 900 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  auto report = nlohmann::json::parse(r.out);
  // A lower bound and not an exact count, so small changes to the path of the loop do not break
  // the test.
  EXPECT_GT(report["strokePoints"].get<int>(), 250) << "a loop 2.5 units clear of the gem, point by point";
  EXPECT_EQ(report["verdict"], "win");
}

// The last point, -3.1, is 0.3 from the anchor at -3.4. A node 0.25 along would sit at -3.15, only
// 0.05 short of that point and not the 0.25 it has to keep, so none is made.
TEST_F(CommandLine, AStrokeThatStaysTooShortBuildsNoRope) {
  Outcome r = Lasso("simulate --level 0 --json --stroke \"0,-3.2;0,-3.1\"");
  ASSERT_EQ(r.status, 0) << r.out;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["chainEntries"], 1) << "only the anchor: fewer than 3 entries never go live";
  EXPECT_EQ(report["drawUp"], false);
}

TEST_F(CommandLine, AScreenshotIsAPngOfTheSizeAsked) {
  fs::path png = dir / "shot.png";
  Outcome r = Lasso("screenshot --level 0 --size 270x480 --frames 2 --out " + png.string());
  ASSERT_EQ(r.status, 0) << r.out;
  FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_TRUE(f);
  // 24 bytes reach just past the height: 8 of PNG signature, 4 of chunk length, 4 of chunk type,
  // then width at 16 and height at 20, four bytes each.
  unsigned char head[24] = {};
  ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  // PNG stores numbers with the highest byte first. A width of 270 is the bytes 0, 0, 1, 14, and 1
  // * 256 + 14 = 270.
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 270);
  EXPECT_EQ(be32(20), 480);
}

// One picture per catalogue level, numbered from 1 in catalogue order, at the size asked; a folder
// that cannot be made is a clear failure.
TEST_F(CommandLine, ThumbsWritesOnePngPerCatalogueLevel) {
  std::ifstream in(std::string(LASSO_TEST_DATA) + "/levels/catalogue.json");
  // The expected number comes from the catalogue itself, so adding levels needs no change here.
  const size_t levels = nlohmann::json::parse(in).at("data").size();
  fs::path out = dir / "thumbs";
  Outcome r = Lasso("thumbs --size 90x160 --out " + out.string());
  ASSERT_EQ(r.status, 0) << r.out;
  size_t files = 0;
  for (auto& entry : fs::directory_iterator(out)) files += entry.path().extension() == ".png";
  EXPECT_EQ(files, levels);
  // Opens the first and the last number. Together with the count above, this catches numbering
  // that starts at 0.
  for (size_t n : {size_t{1}, levels}) {
    FILE* f = std::fopen((out / (std::to_string(n) + ".png")).c_str(), "rb");
    ASSERT_TRUE(f) << n;
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 90);
    EXPECT_EQ(be32(20), 160);
  }
  // A folder cannot be made below a regular file, whoever runs the test; one closed by permissions
  // would not stop root. The command itself is well formed, so the status is 1 and not 2.
  std::ofstream(dir / "file") << "x";
  Outcome bad = Lasso("thumbs --size 90x160 --out " + (dir / "file" / "sub").string());
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_NE(bad.out.find("cannot make the folder"), std::string::npos) << bad.out;
}

}  // namespace
