#include "game/ui/UI_InGame.h"

#include "game/core/MsgBus.h"

engine::Ref<UI_InGame> UI_InGame::_;

void UI_InGame::Awake() {
  if (!_) _ = this;
}

void UI_InGame::Start() {
  MsgBus::_->OnGameStart.Subscribe(this, &UI_InGame::OnGameStart);
  MsgBus::_->OnGameReplay.Subscribe(this, &UI_InGame::OnGameReplay);
}

void UI_InGame::ShowEndGameNoti(bool isWin) {
  Toggle(false);
  if (_state != 0) return;
  _state = _lastState = isWin ? 1 : 2;
}

void UI_InGame::Toggle(bool isInteractable) {
  if (replayInGameButton) replayInGameButton->interactable = isInteractable;
  if (homeInGameButton) homeInGameButton->interactable = isInteractable;
  if (skipLvInGameButtonMain) skipLvInGameButtonMain->interactable = isInteractable;
}

void UI_InGame::HideEndScreen() {
  if (endGameObj) endGameObj->SetActive(false);
  if (skipLevelButton) skipLevelButton->interactable = true;
}

void UI_InGame::OnGameStart() {
  _state = 0;
  _lastState = 0;
  Toggle(true);
  HideEndScreen();
}

void UI_InGame::OnGameReplay() {
  _state = 0;
  Toggle(true);
  StopAllCoroutines();
  HideEndScreen();
}

void UI_InGame::Register(engine::ComponentRegistry& registry) {
  registry.Add<UI_InGame>("UI_InGame")
      .Field("endGameObj", &UI_InGame::endGameObj)
      .Field("skipLevelButton", &UI_InGame::skipLevelButton)
      .Field("skipLvInGameButtonMain", &UI_InGame::skipLvInGameButtonMain)
      .Field("homeInGameButton", &UI_InGame::homeInGameButton)
      .Field("replayInGameButton", &UI_InGame::replayInGameButton)
      .Action("ResetLastState", &UI_InGame::ResetLastState);
}
