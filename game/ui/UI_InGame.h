// The in-game screen controller. So far: the end-of-attempt guard (one end screen per attempt,
// remembered across a replay) and the in-game buttons it locks; the win and lose sequences that
// play behind that guard come with the end screens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class UI_InGame : public engine::Component {
 public:
  static engine::Ref<UI_InGame> _;

  engine::Ref<engine::GameObject> endGameObj;         // root of the end screen
  engine::Ref<engine::Button> skipLevelButton;        // skip on the lose screen
  engine::Ref<engine::Button> skipLvInGameButtonMain;  // optional
  engine::Ref<engine::Button> homeInGameButton;        // optional
  engine::Ref<engine::Button> replayInGameButton;      // optional

  // The end of an attempt: locks the in-game buttons every time; only the first call of an attempt
  // records the result (1 win, 2 loss).
  void ShowEndGameNoti(bool isWin);
  void Toggle(bool isInteractable);
  int LastState() const { return _lastState; }
  void ResetLastState() { _lastState = 0; }
  int state() const { return _state; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnGameStart();
  void OnGameReplay();
  void HideEndScreen();

  int _state = 0;      // end shown in this attempt: 0 none, 1 win, 2 lose
  int _lastState = 0;  // the same, kept across a replay
};
