/*
 * Drives the flow between levels and keeps the coin and progress keys in Prefs. Button actions end
 * in a bus event, after the level loader has placed a new level where one is due. A win goes
 * through StoreWin, which moves the stored level on at once, so NextLvOnEnd only places it, while
 * a skipped level is advanced in OnSkipReward. StartGame sets the time from which LogLeveEnd
 * measures.
 */
#include "game/core/GameController.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "engine/time/GameClock.h"
#include "game/ads/VideoWatched.h"
#include "game/analytics/Analytics.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/ui/UIController.h"

using engine::Prefs;
using Vantor::Scripts::Business::Context::AdsClient::AdsClients;
using Vantor::Scripts::Business::Context::AdsClient::ShowResult;

engine::Ref<GameController> GameController::_;

// The sum is taken in 64 bits, where two ints cannot overflow: 2147483600 + 100 gives 2147483700,
// which is returned as 2147483647.
int GameController::SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void GameController::Awake() {
  if (!_) _ = this;
  // The start-up grant: a large balance and the first fifty skins of each kind owned.
  Prefs::Batch([this] {
    // This adds to the stored balance instead of setting it, and opens its own batch inside this
    // one.
    MoreCoin(99999999);
    for (int i = 0; i < 50; ++i) {
      std::string n = std::to_string(i);
      Prefs::SetInt("unlocked-" + n, 1);
      Prefs::SetInt("bought-" + n, 1);
      Prefs::SetInt("unlocked-toilet" + n, 1);
      Prefs::SetInt("bought-toilet" + n, 1);
    }
  });
}

void GameController::StartGame() {
  MsgBus::_->GameStart();
  UIController::_->StartPanel->SetActive(false);
  _levelPlayTime = engine::Time::time();
  LogLevelStart();
}

void GameController::Replay() {
  if (UIController::_ && UIController::_->panelEnd) UIController::_->panelEnd->SetActive(false);
  ReplayGame();
}

void GameController::ReplayGame() { MsgBus::_->GameReplay(); }

void GameController::NextLvOnEnd() {
  // The new level is placed before the replay event goes out, so listeners restart on it and not
  // on the old one.
  LevelLoader::_->SetupLevel();
  Replay();
}

void GameController::SkipLevelIngame() {
  // The callback may run after this object is gone, so it holds a Ref and tests it instead of
  // using a bare this.
  engine::Ref<GameController> self(this);
  AdsClients::Current().ShowRewardedVideo("SkipLevel", [self](ShowResult result) {
    if (self) self->OnSkipReward(result);
  });
}

void GameController::OnSkipReward(ShowResult result) {
  if (!VideoWatched(result)) return;
  LevelLoader::_->SetNextLevel();
  LevelLoader::_->SetupLevel();
  Replay();
}

// Analytics receives the lifetime total, not the amount: with "coin" at 50 and "TotalEarn" at 200,
// adding 100 stores 150 and 300 and logs 300.
void GameController::MoreCoin(int amount) {
  int total = 0;
  Prefs::Batch([&] {
    Prefs::SetInt("coin", SaturatingAdd(Prefs::GetInt("coin", 0), amount));
    total = SaturatingAdd(Prefs::GetInt("TotalEarn", 0), amount);
    Prefs::SetInt("TotalEarn", total);
  });
  Analytics::LogTotalEarned(std::to_string(total));
}

int GameController::RewardCycle() const {
  if (RewardCount >= 1) return RewardCount;
  engine::Log::Warning("GameController.RewardCount is " + std::to_string(RewardCount) + "; using 1");
  return 1;
}

WinRecord GameController::StoreWin(RewardUnlockPanel* reward) {
  WinRecord won;
  won.coins = _ ? _->WinCoinReward : 100;
  won.rewardCount = _ ? _->RewardCycle() : 5;
  Prefs::Batch([&] {
    // Read before SetNextLevel, which moves the stored "Level" on.
    won.level = Prefs::GetInt("Level", 0);
    if (LevelLoader::_) LevelLoader::_->SetNextLevel();
    if (_) _->MoreCoin(won.coins);
    // Leaves only the lambda: the level and coins set above are still stored, and progress stays
    // 0.
    if (!reward || reward->GetLockedSkinCount() <= 0) return;
    const int cycle = won.rewardCount;
    // With a cycle of 5, level 7 gives step 3 and level 4 gives step 5, which hands out the skin;
    // level -1 also gives 5.
    won.progress = (won.level % cycle + cycle) % cycle + 1;  // a wrapped counter is negative
    if (won.progress == cycle) won.skinHandedOut = reward->HandOutSkin();
  });
  return won;
}

void GameController::LogLevelStart() { Analytics::LogLevelStart(Prefs::GetInt("Level", 0)); }

void GameController::LogLeveEnd(bool isWin) {
  // The level played: a win has already moved the stored counter on when this is called.
  int level = LevelLoader::_ ? LevelLoader::_->placedLevel : Prefs::GetInt("Level", 0);
  float t = engine::Time::time() - _levelPlayTime;
  if (isWin) Analytics::LogLevelWin(level, t);
  else Analytics::LogLevelLose(level, t);
}

void GameController::ExitGame() { engine::Application::Quit(); }

void GameController::Register(engine::ComponentRegistry& registry) {
  registry.Add<GameController>("GameController")
      .Field("DetectEmptyRopeTime", &GameController::DetectEmptyRopeTime)
      .Field("WinCoinReward", &GameController::WinCoinReward)
      .Field("RewardCount", &GameController::RewardCount)
      .Action("StartGame", &GameController::StartGame)
      .Action("Replay", &GameController::Replay)
      .Action("NextLvOnEnd", &GameController::NextLvOnEnd)
      .Action("SkipLevelIngame", &GameController::SkipLevelIngame)
      .Action("ExitGame", &GameController::ExitGame);
}
