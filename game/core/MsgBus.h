// The event bus: the moments of an attempt (start, replay, end, rope built) and of the shell
// (coins, skin, home) as ten events any component may subscribe to or raise. Its one rule of its
// own is the end guard: between two starts only the first GameEnd gets through.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/LoseReason.h"

class MsgBus : public engine::Component {
 public:
  static engine::Ref<MsgBus> _;

  engine::Event<> OnGameStart;
  engine::Event<> OnGameReplay;
  engine::Event<bool, float> OnGameEnd;  // isWin, delay (every raiser passes 0)
  engine::Event<> OnDrawUp;
  engine::Event<std::string> OnUpdateCharactorSkin;           // skin name
  engine::Event<std::string, std::string> OnShowToast;        // msg, color
  engine::Event<> OnUpdateCoinText;
  engine::Event<> OnBackToHome;
  engine::Event<> OnUpdateCurrentLevelLabel;
  engine::Event<> OnUpdateLastLevelLabel;

  void GameStart();
  void GameReplay();
  void GameEnd(bool isWin, float delay);
  // The same, with why a loss came about; the reason is kept only when this end gets through the
  // guard, so it always belongs to the end the handlers heard.
  void GameEnd(bool isWin, float delay, LoseReason why);
  void DrawUp();
  void UpdateCharactorSkin(std::string skin);
  void ShowToast(std::string msg, std::string color);
  void UpdateCoinText();
  void BackToHome();
  void UpdateCurrentLevelLabel();
  void UpdateLastLevelLabel();

  // Opens the end guard, as a start or replay does (for raisers that run the start handlers themselves).
  void OpenEndGuard() {
    _isEnd = false;
    _loseReason = LoseReason::None;
  }
  bool isEnd() const { return _isEnd; }
  // Why the last attempt ended as lost; None for a win, while undecided, or when its rule gave none.
  LoseReason loseReason() const { return _loseReason; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  bool _isEnd = false;
  LoseReason _loseReason = LoseReason::None;
};
