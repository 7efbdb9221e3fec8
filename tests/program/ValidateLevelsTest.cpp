// The solver bot as a level designer runs it: every catalogue level has a winning stroke and loses
// to an empty one, a reported stroke wins again when replayed, and a level nobody can win fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program/HopelessLevel.h"
#include "program/RunLasso.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using lasso::test::Outcome;

// stdout only: the JSON reports
Outcome Lasso(const std::string& args, const std::string& env = "") { return lasso::test::Lasso(args + " 2>/dev/null", env); }

nlohmann::json Json(const Outcome& o) {
  nlohmann::json j = nlohmann::json::parse(o.out, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << o.out;
  return j;
}

// The first three levels teach the gesture with gems alone; every later one has something in it
// (trash, an obstacle, a hazard) that a plain circle drawn round the gems does not get past.
constexpr int kTeachingLevels = 3;
// The one exception, a rest after the first walls: Shelf (entry 9, "Level 10"). Since the rope keeps
// what it holds, a circle round its two gems no longer loses the one on the shelf, and no bin placed
// there yet leaves the bot a way round.
constexpr int kCircleRest = 9;

// One run for both checks: the whole catalogue's validation is the slow part.
TEST(ValidateLevels, EveryCatalogueLevelIsSolvedLosesToAnEmptyStrokeAndAsksMoreThanACircle) {
  Outcome run = Lasso("validate-levels --json --jobs 2");
  nlohmann::json report = Json(run);
  ASSERT_TRUE(report.contains("levels")) << run.out;
  EXPECT_GE(report["total"].get<int>(), 64);
  for (const auto& level : report["levels"]) {
    const int index = level["level"].get<int>();
    SCOPED_TRACE("level " + std::to_string(index));
    // The difficulty figures: the four simple strokes, each won or not, and how many of them won.
    const auto& simple = level["simpleStrokes"];
    ASSERT_EQ(simple.size(), 4u) << level.dump();
    int wins = 0;
    for (const char* name : {"circle ccw", "circle cw", "hull ccw", "hull cw"}) wins += simple.at(name).get<bool>();
    EXPECT_EQ(level["simpleWins"].get<int>(), wins);
    if (index >= kTeachingLevels && index != kCircleRest) {
      EXPECT_FALSE(simple["circle ccw"].get<bool>()) << "a plain circle wins it";
      EXPECT_FALSE(simple["circle cw"].get<bool>()) << "a plain circle wins it";
    }
    EXPECT_TRUE(level["solved"].get<bool>()) << level.dump();
    EXPECT_FALSE(level["stroke"].get<std::string>().empty());
    EXPECT_GE(level["attempts"].get<int>(), 1);
    // The win came before the level's own time limit ran out.
    EXPECT_LE(level["decidedAt"].get<float>(), level["countTime"].get<float>() + 1);
    EXPECT_TRUE(level["emptyRope"]["held"].get<bool>()) << level["emptyRope"].dump();
    EXPECT_EQ(level["emptyRope"]["endReason"], "empty rope");
  }
  EXPECT_TRUE(report["ok"].get<bool>());
  EXPECT_EQ(run.status, 0);
}

TEST(ValidateLevels, AReportedStrokeReplaysToTheSameWin) {
  // "Wall Between": the loop has to go round an obstacle, so the stroke is not a plain hull.
  Outcome run = Lasso("validate-levels --json --level 10");
  ASSERT_EQ(run.status, 0) << run.out;
  nlohmann::json level = Json(run)["levels"][0];
  ASSERT_TRUE(level["solved"].get<bool>()) << level.dump();
  int frames = (level["countTime"].get<int>() + 3) * 60;
  Outcome replay = Lasso("simulate --json --level 10 --frames " + std::to_string(frames) + " --stroke \"" +
                         level["stroke"].get<std::string>() + "\"");
  ASSERT_EQ(replay.status, 0) << replay.out;
  nlohmann::json attempt = Json(replay);
  EXPECT_EQ(attempt["verdict"], "win");
  EXPECT_EQ(attempt["endReason"], "final check");
  EXPECT_FLOAT_EQ(attempt["decidedAt"].get<float>(), level["decidedAt"].get<float>());
}

struct ProcStat {
  char state = 0;  // R, S, T, Z, …; 0 once it is gone
  pid_t parent = 0;
  long cpuTicks = 0;  // user and system time, in clock ticks
};

// What /proc says of process `pid`. Read with read(2): a process that ends between the open and
// the read makes the read fail with ESRCH, which a std::ifstream turns into an exception.
ProcStat ReadProcStat(pid_t pid) {
  std::string stat;
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::array<char, 1024> buffer;
  ssize_t n = 0;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) stat.append(buffer.data(), static_cast<size_t>(n));
  close(fd);
  if (n < 0) return {};
  size_t name_end = stat.rfind(')');  // the command name in brackets may hold anything
  if (name_end == std::string::npos) return {};
  std::istringstream fields(stat.substr(name_end + 2));
  ProcStat p;
  std::string skip;
  long utime = 0, stime = 0;
  fields >> p.state >> p.parent;
  for (int i = 0; i < 9; ++i) fields >> skip;  // pgrp … cmajflt
  fields >> utime >> stime;
  p.cpuTicks = utime + stime;
  return p;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> out;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    pid_t pid = std::atoi(entry.path().filename().c_str());
    if (pid > 0 && ReadProcStat(pid).parent == parent) out.push_back(pid);
  }
  return out;
}

// kill -9 on the validator takes its workers with it. The worker is stopped first, so it cannot
// finish its level and exit by itself in the meantime: only its parent's death can end it. It is
// caught once it has run for 50 ms, long past its first steps after the fork.
TEST(ValidateLevels, AWorkerDiesWithTheValidatorEvenByKillMinusNine) {
  const char* args[] = {LASSO_BINARY, "validate-levels", "--jobs", "1", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t validator = 0;
  ASSERT_EQ(posix_spawn(&validator, LASSO_BINARY, &actions, nullptr, const_cast<char**>(args), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // A worker of one level, caught alive and stopped (workers come one after another).
  pid_t worker = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (worker == 0 && std::chrono::steady_clock::now() < deadline) {
    for (pid_t child : ChildrenOf(validator)) {
      if (ReadProcStat(child).cpuTicks * 1000 < 50 * sysconf(_SC_CLK_TCK) || kill(child, SIGSTOP) != 0)
        continue;
      char state = 0;
      while ((state = ReadProcStat(child).state) == 'R' || state == 'S' || state == 'D')
        std::this_thread::yield();
      if (state == 'T' || state == 't') {
        worker = child;
        break;
      }
    }
  }
  // Watched through a pidfd: it turns readable when the worker ends, whoever its parent is then.
  int watch = worker ? static_cast<int>(syscall(SYS_pidfd_open, worker, 0)) : -1;
  kill(validator, SIGKILL);
  waitpid(validator, nullptr, 0);
  ASSERT_NE(worker, 0) << "no worker of the validator was seen";
  ASSERT_GE(watch, 0) << std::strerror(errno);
  pollfd ended{watch, POLLIN, 0};
  int ready = poll(&ended, 1, 30000);
  EXPECT_EQ(ready, 1) << "the worker runs on without its validator";
  if (ready != 1) kill(worker, SIGKILL);
  close(watch);
}

// A catalogue of one level that no stroke can win (HopelessLevel.h).
class HopelessCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lasso-levels-XXXXXX";
    dir = mkdtemp(tmpl);
    fs::path data = LASSO_TEST_DATA;
    for (const auto& entry : fs::directory_iterator(data))  // all but the levels
      if (entry.is_directory() && entry.path().filename() != "levels")
        fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "catalogue.json")
        << R"({ "data": [ { "template": "levels/hopeless.json", "countTime": 15 } ] })";
    std::ofstream(dir / "levels" / "hopeless.json") << lasso::test::kHopelessLevel;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Env() const { return "LASSO_DATA=" + dir.string(); }
  fs::path dir;
};

TEST_F(HopelessCatalogue, AnUnsolvedLevelFailsTheRun) {
  Outcome run = Lasso("validate-levels --json --jobs 1", Env());
  EXPECT_EQ(run.status, 1) << run.out;
  nlohmann::json report = Json(run);
  ASSERT_EQ(report["levels"].size(), 1u) << run.out;
  const auto& level = report["levels"][0];
  EXPECT_FALSE(level["solved"].get<bool>());
  EXPECT_EQ(level["stroke"], "");
  // The bin touched the gem before any rope went live, so even the empty stroke loses to trash.
  EXPECT_FALSE(level["emptyRope"]["held"].get<bool>());
  EXPECT_EQ(level["emptyRope"]["endReason"], "trash contact");
  EXPECT_FALSE(report["ok"].get<bool>());
}

TEST_F(HopelessCatalogue, ALevelOverItsTimeLimitIsReportedAsFailedNotWaitedOn) {
  Outcome run = Lasso("validate-levels --json --jobs 1 --time-limit 0.001", Env());
  EXPECT_EQ(run.status, 1) << run.out;
  nlohmann::json report = Json(run);
  ASSERT_EQ(report["levels"].size(), 1u) << run.out;
  // Stopped at its limit, not searched to the end: the run's own time would tell that only on an idle
  // machine (the whole search takes about a second).
  EXPECT_NE(report["levels"][0]["error"].get<std::string>().find("gave up after 0.001 s"), std::string::npos)
      << report["levels"][0].dump();
  EXPECT_DOUBLE_EQ(report["levels"][0]["seconds"].get<double>(), 0.001) << report["levels"][0].dump();
}

TEST_F(HopelessCatalogue, BadFlagsAreRefused) {
  struct Case {
    std::string args;
    const char* why;
  };
  const std::string file = (dir / "levels" / "hopeless.json").string();
  const Case cases[] = {
      {"validate-levels --jobs 0", "at least one process"},
      {"validate-levels --jobs many", "not a number"},
      {"validate-levels --level 1", "past the catalogue's only entry"},
      {"validate-levels extra", "a stray word"},
      {"validate-levels --time-limit 0", "no time at all"},
      {"validate-levels --time-limit soon", "not a number"},
      {"validate-levels --count-time 15", "a time limit for no file"},
      {"validate-levels --file " + file + " --level 0", "a file and an entry at once"},
      {"validate-levels --file " + file + " --count-time 0", "no time at all"},
      {"validate-levels --file " + file + " --count-time 2.5", "the catalogue holds whole seconds"},
      {"validate-levels --file " + file + " --count-time 3601", "over an hour"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lasso(c.args, Env()).status, 2) << c.args << ": " << c.why;
}

// A draft is played as the only level of a catalogue of its own: its time limit is the one given,
// else its catalogue entry's when the file is one.
TEST_F(HopelessCatalogue, AHopelessDraftFailsAsItsCatalogueEntryDoes) {
  const std::string file = (dir / "levels" / "hopeless.json").string();
  struct Case {
    std::string args, env;
    int countTime;
  };
  const Case cases[] = {{"--file " + file, Env(), 15}, {"--file " + file + " --count-time 12", "", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " " + c.env);
    Outcome run = Lasso("validate-levels --json " + c.args, c.env);
    EXPECT_EQ(run.status, 1) << run.out;
    nlohmann::json report = Json(run);
    ASSERT_EQ(report["levels"].size(), 1u) << run.out;
    const auto& level = report["levels"][0];
    EXPECT_EQ(level["file"], file);
    EXPECT_EQ(level["countTime"], c.countTime);
    EXPECT_FALSE(level["solved"].get<bool>());
    EXPECT_EQ(level["stroke"], "");
    // Why: the bin lies on the gem, so no loop fits between them.
    const std::string why = level.value("why", "");
    EXPECT_NE(why.find("no loop the bot draws fits round the gems"), std::string::npos) << why;
    EXPECT_EQ(level["emptyRope"]["endReason"], "trash contact");
    EXPECT_FALSE(report["ok"].get<bool>());
  }
}

TEST(ValidateLevels, ADraftGetsTheVerdictItsCatalogueEntryGets) {
  // "Wall Between" (entry 10, 17 s) as a designer's copy outside the data folder.
  char tmpl[] = "/tmp/lasso-draft-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path draft = dir / "wall-between.json";
  fs::copy_file(fs::path(LASSO_TEST_DATA) / "levels" / "level11.json", draft);
  Outcome asDraft = Lasso("validate-levels --json --count-time 17 --file " + draft.string());
  Outcome asEntry = Lasso("validate-levels --json --level 10");
  fs::remove_all(dir);
  EXPECT_EQ(asDraft.status, 0) << asDraft.out;
  nlohmann::json d = Json(asDraft)["levels"][0], e = Json(asEntry)["levels"][0];
  ASSERT_TRUE(d["solved"].get<bool>()) << d.dump();
  for (const char* key : {"solved", "stroke", "how", "attempts", "decidedAt", "countTime", "sturdy", "simpleWins",
                          "simpleStrokes", "emptyRope"})
    EXPECT_EQ(d[key], e[key]) << key;
}

TEST(ValidateLevels, ABrokenDraftIsOneLineOfErrorAndAFailure) {
  char tmpl[] = "/tmp/lasso-draft-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  struct Case {
    const char* name;
    const char* text;  // nullptr: no such file
    const char* says;
  };
  const Case cases[] = {
      {"cut.json", R"({"name": "Cut", "children": [)", "not valid JSON"},
      {"list.json", "[1, 2]", "expected a level template"},
      {"unknown.json", R"({"name": "U", "components": [{"type": "NoSuchThing"}]})", "NoSuchThing"},
      {"gone.json", nullptr, "cannot be opened"},
      {"folder.json", "", "is not a regular file"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / c.name;
    if (c.text && *c.text) std::ofstream(file) << c.text;
    if (c.text && !*c.text) fs::create_directory(file);
    Outcome run = lasso::test::Lasso("validate-levels --json --file " + file.string() + " 2>&1");
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out.find("lasso: validate-levels --file: " + file.string()), 0u) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  }
  fs::remove_all(dir);
}

}  // namespace
