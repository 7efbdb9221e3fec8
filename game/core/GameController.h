// The game's top-level actions, bound to buttons in scene data: start, replay, next level, skip a
// level for a rewarded video, quit. Every coin the player earns passes through MoreCoin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ads/IAdsClient.h"

class RewardUnlockPanel;

// What a win stored, for the win screen to show: the screen only animates what is already kept.
struct WinRecord {
  int level = 0;               // the stored "Level" the win was played at (it now holds level + 1)
  int coins = 0;               // paid into "coin" and "TotalEarn"
  int rewardCount = 1;         // wins per free skin, at least 1
  int progress = 0;            // the reward bar's step reached, 1..rewardCount; 0: no locked skin, no bar
  bool skinHandedOut = false;  // the bar filled: the reward panel holds the skin, already unlocked
};

class GameController : public engine::Component {
 public:
  static engine::Ref<GameController> _;

  float DetectEmptyRopeTime = 2;  // seconds after the rope is built that all targets may stay untouched
  int WinCoinReward = 100;        // coins for a win
  int RewardCount = 5;            // wins per cycle of the reward bar

  void StartGame();
  void Replay();
  void ReplayGame();
  void NextLvOnEnd();
  void SkipLevelIngame();
  // Adds to "coin" and "TotalEarn" in one commit.
  void MoreCoin(int amount);
  // A win's whole change of progress in one commit: "Level" advanced, the reward paid and, when
  // the bar fills, the free skin handed out. With no controller in the scene nothing is paid.
  static WinRecord StoreWin(RewardUnlockPanel* reward);
  // RewardCount, read as 1 when the data sets it below 1 (the bar's arithmetic needs a cycle).
  int RewardCycle() const;
  void LogLevelStart();
  void LogLeveEnd(bool isWin);
  void ExitGame();

  // The skip offer's outcome: on Finished the level counts as done and the next one is placed.
  void OnSkipReward(Vantor::Scripts::Business::Context::AdsClient::ShowResult result);

  // a + b in 32 bits, held at the range's ends instead of wrapping.
  static int SaturatingAdd(int a, int b);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  float _levelPlayTime = 0;  // game time at the last StartGame, seconds
};
