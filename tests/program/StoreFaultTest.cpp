// The player's progress under faults, on the real program: lasso killed right after each of a
// journey's store commits in turn, its disk full from each commit on, its data folder deleted under
// it. Whatever the point, the store holds the economy as it was before or after each change, never
// between; and a store that refuses a write stops the program with one message, exit 1, instead of
// playing on unsaved. The faults come from a preloaded library (tests/shims/StoreFaults.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"
#include "game/shop/LocalDate.h"
#include "program/RunLasso.h"

namespace {

using engine::test::TempDir;

constexpr const char* kJourney = LASSO_TEST_SOURCE "/program/journeys/economy.journey";
constexpr int kGrant = 99999999;  // coins of the start-up grant, every launch
constexpr int kWinCoins = 100;
constexpr int kStartLevel = 4;  // the prepared store's: the journey's one win fills the bar
constexpr int kRunsAtOnce = 4;  // programs run side by side

// The skins the journey buys with coins; character 50 is the free one it claims.
struct Purchase {
  std::string ownedKey;
  int price;
};

int CataloguePrice(const char* file, int id) {
  std::ifstream in(std::string(LASSO_TEST_DATA) + "/shop/" + file);
  return nlohmann::json::parse(in).at("data").at(id).at("price").get<int>();
}

const std::vector<Purchase>& Purchases() {
  static const std::vector<Purchase> bought = {
      {"bought-51", CataloguePrice("characters.json", 51)},
      {"bought-52", CataloguePrice("characters.json", 52)},
      {"bought-toilet50", CataloguePrice("ropes.json", 50)},
      {"bought-toilet51", CataloguePrice("ropes.json", 51)},
  };
  return bought;
}

// One run of the program on a data folder of its own, its output kept beside that folder.
class Trial {
 public:
  std::string Data() const { return _dir.File("progress"); }
  std::string Store() const { return Data() + "/progress.db"; }
  std::string Output() const { return TempDir::Read(_dir.File("out.txt")); }
  std::string CountFile() const { return _dir.File("commits.txt"); }

  // The store a returning player has: stored level 4, the coin videos of the last day played (a year
  // ago today) all watched, and rope 49 worn, so the shop's rope list opens on the ropes for sale.
  void Prepare() const {
    std::filesystem::create_directories(Data());
    auto store = engine::SqliteStore::Open(Store());
    const LocalDate today = LocalDate::Now();
    LocalDate yearAgo = today;
    yearAgo.year -= 1;
    store->SetInt("Level", kStartLevel);
    store->SetInt("login-day", today.DayOfYear());
    store->SetInt("login-year", yearAgo.year);
    store->SetInt("ShopCoinRVCount", 5);
    store->SetInt("loaded", 1);
    store->SetString("StartDay", yearAgo.IsoDate());
    store->SetInt("shop-toilet-selected", 49);
  }

  // The shell command: `lasso ARGS` with the fault library and `faults` in its environment.
  std::string Command(const std::string& args, const std::string& faults) const {
    return std::string("LD_PRELOAD=") + LASSO_STORE_FAULTS + "${LD_PRELOAD:+:$LD_PRELOAD} " + faults + " " +
           LASSO_BINARY + " " + args + " --data-dir " + Data() + " >" + _dir.File("out.txt") + " 2>&1";
  }
  std::string Journey(const std::string& faults) const {
    return Command(std::string("journey ") + kJourney, faults);
  }

 private:
  TempDir _dir;
};

struct Ending {
  bool killed = false;
  int exitCode = -1;  // when it exited
};

// Runs the commands, kRunsAtOnce at a time, each to its end; how each ended.
std::vector<Ending> RunAll(const std::vector<std::string>& commands) {
  std::vector<Ending> endings(commands.size());
  for (size_t first = 0; first < commands.size(); first += kRunsAtOnce) {
    const size_t last = std::min(commands.size(), first + kRunsAtOnce);
    std::vector<FILE*> running;
    for (size_t i = first; i < last; ++i) running.push_back(popen(commands[i].c_str(), "r"));
    for (size_t i = first; i < last; ++i) {
      FILE* pipe = running[i - first];
      if (!pipe) continue;
      const int raw = pclose(pipe);  // the output went to a file: nothing to read
      Ending& e = endings[i];
      // The shell either runs the program as itself (the signal is its own) or reports 128 + signal.
      e.killed = (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) ||
                 (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL);
      if (WIFEXITED(raw) && !e.killed) e.exitCode = WEXITSTATUS(raw);
    }
  }
  return endings;
}

// What a store left by the journey says of the economy.
struct Audit {
  int coinsLost = 0;     // coins earned − prices of owned items − coins held
  std::string problems;  // every rule the store breaks, "; " between; empty when it keeps them all
};

Audit AuditStore(const std::string& file) {
  auto store = engine::SqliteStore::Open(file);
  Audit audit;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) audit.problems += (audit.problems.empty() ? "" : "; ") + what;
  };
  const int level = store->GetInt("Level");
  const int wins = level - kStartLevel;
  expect(wins == 0 || wins == 1, "Level " + std::to_string(level));
  // The day's reset goes with the new day: a new day stored with yesterday's count is a day lost.
  const bool newDay = store->GetInt("login-year") == LocalDate::Now().year;
  const int count = store->GetInt("ShopCoinRVCount");
  expect(newDay || count == 5, "the old day kept, but its video count is " + std::to_string(count));
  expect(!newDay || count <= 2, "a new day stored with the old day's video count " + std::to_string(count));
  const int videos = newDay ? count : 0;
  int videoCoins = 0;
  for (int k = 0; k < videos; ++k) videoCoins += 500 + 200 * k;
  // The grant's coins go with its skins (character 49 is one of them; the prepared store has none).
  const bool granted = store->GetInt("bought-49") == 1;
  const int earned = store->GetInt("TotalEarn");
  expect(earned == (granted ? kGrant : 0) + kWinCoins * wins + videoCoins,
         "coins earned " + std::to_string(earned) + " against " + (granted ? "the grant, " : "") +
             std::to_string(wins) + " win(s) and " + std::to_string(videos) + " video(s)");
  int prices = 0;
  for (const Purchase& p : Purchases()) prices += store->GetInt(p.ownedKey) == 1 ? p.price : 0;
  const int coins = store->GetInt("coin");
  audit.coinsLost = earned - prices - coins;
  expect(audit.coinsLost == 0, "coins earned " + std::to_string(earned) + " − prices of owned items " +
                                   std::to_string(prices) + " − coins held " + std::to_string(coins) + " = " +
                                   std::to_string(audit.coinsLost));
  expect(store->GetInt("TotalSpent") == prices, "TotalSpent " + std::to_string(store->GetInt("TotalSpent")) +
                                                    " against owned items worth " + std::to_string(prices));
  expect((store->GetInt("unlocked-50") == 1) == (wins == 1),
         "the free skin and the fifth win are stored apart");
  return audit;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr const char* kLostMessage = "Your progress cannot be saved: ";

// The journey's commits, counted on a whole run that must pass and leave the whole economy stored.
int CountCommits() {
  Trial run;
  run.Prepare();
  const Ending e = RunAll({run.Journey("LASSO_FAULT_COUNT=" + run.CountFile())})[0];
  EXPECT_EQ(e.exitCode, 0) << run.Output();
  const Audit audit = AuditStore(run.Store());
  EXPECT_EQ(audit.problems, "");
  auto store = engine::SqliteStore::Open(run.Store());
  EXPECT_EQ(store->GetInt("Level"), kStartLevel + 1);
  EXPECT_EQ(store->GetInt("ShopCoinRVCount"), 2);
  for (const Purchase& p : Purchases()) EXPECT_EQ(store->GetInt(p.ownedKey), 1) << p.ownedKey;
  EXPECT_EQ(store->GetInt("bought-50"), 1) << "the free skin claimed";
  return std::stoi(TempDir::Read(run.CountFile()));
}

TEST(StoreFaults, AKillAfterAnyCommitLeavesTheEconomyWhole) {
  const int points = CountCommits();
  ASSERT_GT(points, 10) << "the journey's changes of the economy";
  std::vector<Trial> runs(points);
  std::vector<std::string> commands;
  for (int n = 1; n <= points; ++n) {
    runs[n - 1].Prepare();
    commands.push_back(runs[n - 1].Journey("LASSO_FAULT_KILL_AT=" + std::to_string(n)));
  }
  const std::vector<Ending> endings = RunAll(commands);
  int coinsLost = 0;
  for (int n = 1; n <= points; ++n) {
    SCOPED_TRACE("killed after commit " + std::to_string(n) + " of " + std::to_string(points));
    const Trial& run = runs[n - 1];
    ASSERT_TRUE(endings[n - 1].killed) << run.Output();
    const Audit audit = AuditStore(run.Store());
    EXPECT_EQ(audit.problems, "");
    coinsLost += std::abs(audit.coinsLost);
  }
  EXPECT_EQ(coinsLost, 0);
  RecordProperty("kill_points", points);
  RecordProperty("coins_lost", coinsLost);
  std::printf("kill points: %d, coins lost: %d\n", points, coinsLost);
}

TEST(StoreFaults, AFullDiskFromAnyCommitOnStopsTheGameWithTheEconomyWhole) {
  const int points = CountCommits();
  std::vector<Trial> runs(points);
  std::vector<std::string> commands;
  for (int n = 1; n <= points; ++n) {
    runs[n - 1].Prepare();
    commands.push_back(runs[n - 1].Journey("LASSO_FAULT_FULL_FROM=" + std::to_string(n)));
  }
  const std::vector<Ending> endings = RunAll(commands);
  for (int n = 1; n <= points; ++n) {
    SCOPED_TRACE("disk full from commit " + std::to_string(n) + " of " + std::to_string(points));
    const Trial& run = runs[n - 1];
    const std::string out = run.Output();
    EXPECT_EQ(endings[n - 1].exitCode, 1) << out;
    EXPECT_EQ(Occurrences(out, kLostMessage), 1) << out;
    EXPECT_NE(out.find("database or disk is full"), std::string::npos) << out;
    EXPECT_EQ(AuditStore(run.Store()).problems, "");
  }
  RecordProperty("full_disk_points", points);
  std::printf("full-disk points: %d\n", points);
}

TEST(StoreFaults, HeadlessStopsWithExit1WhenTheStoreRefusesAnyWriteOnceOpen) {
  // A first launch's commits; the first few make the store's table and log as the store opens, which
  // `prefs reset` does the same way before its one erase.
  Trial count, opening;
  ASSERT_EQ(RunAll({count.Command("--headless --frames 600", "LASSO_FAULT_COUNT=" + count.CountFile()),
                    opening.Command("prefs reset", "LASSO_FAULT_COUNT=" + opening.CountFile())})[0]
                .exitCode,
            0)
      << count.Output();
  const int points = std::stoi(TempDir::Read(count.CountFile()));
  const int first = std::stoi(TempDir::Read(opening.CountFile()));  // the open's commits, plus one
  ASSERT_GT(points, first) << "the game scene writes at its start";
  std::vector<Trial> runs(points - first + 1);
  std::vector<std::string> commands;
  for (int n = first; n <= points; ++n)
    commands.push_back(
        runs[n - first].Command("--headless --frames 600", "LASSO_FAULT_FULL_FROM=" + std::to_string(n)));
  const std::vector<Ending> endings = RunAll(commands);
  for (int n = first; n <= points; ++n) {
    SCOPED_TRACE("disk full from commit " + std::to_string(n) + " of " + std::to_string(points));
    const std::string out = runs[n - first].Output();
    EXPECT_EQ(endings[n - first].exitCode, 1) << out;
    EXPECT_EQ(Occurrences(out, kLostMessage), 1) << out;
    EXPECT_EQ(out.find("headless:"), std::string::npos) << "no summary of a run that was not kept: " << out;
  }
}

TEST(StoreFaults, ADataFolderDeletedMidRunIsNoticedAtTheNextWrite) {
  Trial run;
  run.Prepare();
  const Ending e = RunAll({run.Journey("LASSO_FAULT_REMOVE_AT=5")})[0];
  const std::string out = run.Output();
  EXPECT_EQ(e.exitCode, 1) << out;
  EXPECT_EQ(Occurrences(out, kLostMessage), 1) << out;
  EXPECT_NE(out.find("removed"), std::string::npos) << out;
}

}  // namespace
