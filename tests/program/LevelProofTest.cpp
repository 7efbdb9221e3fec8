// Proof on save as the editor gets it: the solver bot's verdict on a level file arrives while the
// caller keeps polling, with a stroke that wins the level when played; a hopeless or broken file
// says why there is none; and a job given up on leaves no process behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/GameComponents.h"
#include "program/HopelessLevel.h"
#include "src/Attempt.h"
#include "src/LevelProof.h"
#include "src/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The real program on the game's data, as the editor's saves run it.
lasso::ProofOptions Real() { return {LASSO_TEST_DATA, LASSO_BINARY, 0}; }

// Polled as the editor polls it, once a frame; between two polls the test waits for the child to end
// (without reaping it, which is the job's to do) instead of spinning.
lasso::LevelProof PollUntilDone(lasso::LevelProofJob& job) {
  std::optional<lasso::LevelProof> proof = job.Poll();
  while (!proof) {
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(job.pid()), &info, WEXITED | WNOWAIT);
    proof = job.Poll();
  }
  return *proof;
}

class ProofFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Wall Between" (catalogue entry 10), as a designer's copy outside the data folder.
    fs::copy_file(fs::path(LASSO_TEST_DATA) / "levels" / "level11.json", winnable);
    std::ofstream(hopeless) << lasso::test::kHopelessLevel;
    std::ofstream(broken) << R"({"name": "Half written", "children": [)";
  }
  lasso::ScratchFolder scratch{"lasso-proof-test"};
  fs::path winnable = scratch.path() / "wall-between.json";
  fs::path hopeless = scratch.path() / "hopeless.json";
  fs::path broken = scratch.path() / "broken.json";
};

TEST_F(ProofFiles, AWinnableLevelComesBackWithAStrokeThatWinsItAndItsDifficulty) {
  lasso::LevelProofJob job(winnable, 17, Real());
  lasso::LevelProof proof = PollUntilDone(job);
  ASSERT_TRUE(proof.solved) << proof.error;
  EXPECT_EQ(proof.error, "");
  EXPECT_GE(proof.attempts, 1);
  EXPECT_FALSE(proof.how.empty());
  EXPECT_GE(proof.simpleWins, 0);
  EXPECT_LE(proof.simpleWins, 4);
  EXPECT_EQ(proof.countTime, 17);
  EXPECT_TRUE(proof.emptyRopeHeld) << proof.emptyRopeEnd;
  ASSERT_GE(proof.stroke.size(), 3u);
  // The ghost loop is a real answer: drawn on the catalogue's own copy of the level, it wins.
  RegisterGameComponents();
  lasso::Attempt attempt({LASSO_TEST_DATA}, 10, proof.stroke);
  attempt.Play((17 + 3) * 60, true);
  lasso::AttemptReport r = attempt.Report();
  EXPECT_TRUE(r.decided && r.won) << r.ToJson().dump();
}

TEST_F(ProofFiles, ALevelNoStrokeWinsSaysWhy) {
  struct Case {
    fs::path file;
    float countTime;
    const char* says;
  };
  const Case cases[] = {
      // The bin lies on the gem: no loop fits between them.
      {hopeless, 15, "no loop the bot draws fits round the gems (no room round the gem"},
      // A second is too short to draw any loop round the wall.
      {winnable, 1, "none of the 64 tries won (64 ended by time out)"},
  };
  for (const Case& c : cases) {
    lasso::LevelProof proof = lasso::LevelProofJob(c.file, c.countTime, Real()).Wait();
    SCOPED_TRACE(c.file.filename().string());
    EXPECT_FALSE(proof.solved);
    EXPECT_TRUE(proof.stroke.empty());
    EXPECT_NE(proof.error.find(c.says), std::string::npos) << proof.error;
    EXPECT_FALSE(proof.emptyRopeHeld);
  }
}

TEST_F(ProofFiles, ABrokenFileSaysWhatIsWrongWithIt) {
  lasso::LevelProof proof = lasso::LevelProofJob(broken, 15, Real()).Wait();
  EXPECT_FALSE(proof.solved);
  EXPECT_NE(proof.error.find(broken.string()), std::string::npos) << proof.error;
  EXPECT_NE(proof.error.find("not valid JSON"), std::string::npos) << proof.error;
}

TEST_F(ProofFiles, ATimeLimitTheCatalogueCannotHoldIsRefusedWithoutAChild) {
  for (float seconds : {0.2f, 3601.0f, -1.0f}) {
    lasso::LevelProofJob job(winnable, seconds, Real());
    EXPECT_EQ(job.pid(), -1) << seconds;
    std::optional<lasso::LevelProof> proof = job.Poll();
    ASSERT_TRUE(proof) << seconds;
    EXPECT_FALSE(proof->solved);
    EXPECT_NE(proof->error.find("whole seconds"), std::string::npos) << proof->error;
  }
}

// The child is stopped at once, before it can have finished (it has a scene to load first), so the
// job is certainly running when it goes.
TEST_F(ProofFiles, PollNeverWaitsOnTheChildAndDestroyingTheJobEndsAndReapsIt) {
  auto job = std::make_unique<lasso::LevelProofJob>(winnable, 17, Real());
  const pid_t pid = job->pid();
  ASSERT_GT(pid, 0);
  const int watch = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(watch, 0) << std::strerror(errno);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT), 0);
  ASSERT_EQ(info.si_code, CLD_STOPPED);
  // The child can write nothing now: a Poll that waited on it would never return.
  EXPECT_FALSE(job->Poll());
  EXPECT_FALSE(job->Poll());

  job.reset();
  // Ended (its pidfd is readable) and reaped: it is no child of ours any more, not even a zombie.
  pollfd ended{watch, POLLIN, 0};
  EXPECT_EQ(poll(&ended, 1, 0), 1);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  close(watch);
}

// The child plays on a copy of the data folder in a temporary folder. Killed, it cannot remove that
// copy; the job must. The child is stopped as soon as its copy appears (seen through inotify), so it
// is certainly killed half way.
TEST_F(ProofFiles, AJobGivenUpOnLeavesNoCopyOfTheDataBehind) {
  const fs::path tmp = scratch.path() / "tmp";
  fs::create_directory(tmp);
  const char* was = std::getenv("TMPDIR");
  const std::string saved = was ? was : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  const int events = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(events, 0);
  inotify_add_watch(events, tmp.c_str(), IN_CREATE);

  auto job = std::make_unique<lasso::LevelProofJob>(winnable, 17, Real());
  if (was)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // Every folder under tmp is watched before it is looked in, so no copy can appear unseen.
  auto copyMade = [&] {
    for (const auto& entry : fs::recursive_directory_iterator(tmp)) {
      if (!entry.is_directory()) continue;
      inotify_add_watch(events, entry.path().c_str(), IN_CREATE);
      if (entry.path().filename().string().starts_with("lasso-draft")) return true;
    }
    return false;
  };
  while (!copyMade()) {
    pollfd ready{events, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, -1), 1);
    char buffer[4096];
    ASSERT_GT(read(events, buffer, sizeof buffer), 0);
  }
  close(events);
  ASSERT_EQ(kill(job->pid(), SIGSTOP), 0);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(job->pid()), &info, WSTOPPED | WEXITED | WNOWAIT), 0);
  ASSERT_EQ(info.si_code, CLD_STOPPED);

  job.reset();
  EXPECT_TRUE(fs::is_empty(tmp)) << fs::begin(fs::directory_iterator(tmp))->path();
}

}  // namespace
