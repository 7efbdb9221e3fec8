// The game's top-level actions, bound to buttons in scene data: start, replay, next level, skip a
// level for a rewarded video, quit. Every coin the player earns passes through MoreCoin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ads/IAdsClient.h"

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
  void MoreCoin(int amount);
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
