/*
 * Turns plain calls into raised events so that components need not know each other. Start, replay
 * and end also keep the state of the attempt, the end flag and the loss reason, while the other
 * calls only pass their arguments on. Awake keeps a single bus across scenes.
 */
#include "game/core/MsgBus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

engine::Ref<MsgBus> MsgBus::_;

void MsgBus::Awake() {
  if (_.alive() && _.get() != this) {
    // One bus lives for the whole run; a copy brought in by a later scene removes itself.
    world().Destroy(gameObject());
    // Leaves before the assignment below, so the static reference stays on the first bus and its
    // subscribers.
    return;
  }
  _ = this;
  world().DontDestroyOnLoad(gameObject());
}

void MsgBus::GameStart() {
  // Reset before raising, so an end reported by a start handler gets through and is not wiped
  // afterwards.
  _isEnd = false;
  _loseReason = LoseReason::None;
  OnGameStart.Raise();
}

void MsgBus::GameReplay() {
  _isEnd = false;
  _loseReason = LoseReason::None;
  OnGameReplay.Raise();
}

void MsgBus::GameEnd(bool isWin, float delay) { GameEnd(isWin, delay, LoseReason::None); }

void MsgBus::GameEnd(bool isWin, float delay, LoseReason why) {
  if (_isEnd) return;
  // Flag and reason are set before the event, so handlers can read the reason and a GameEnd raised
  // from inside one is ignored. After a TimeUp loss, a late win returns above and TimeUp stays.
  _isEnd = true;
  _loseReason = isWin ? LoseReason::None : why;
  OnGameEnd.Raise(isWin, delay);
}

void MsgBus::DrawUp() {
  engine::Log::Info("<color=yellow>Draw UP</color>");
  OnDrawUp.Raise();
}

void MsgBus::UpdateCharactorSkin(std::string skin) { OnUpdateCharactorSkin.Raise(skin); }
void MsgBus::ShowToast(std::string msg, std::string color) { OnShowToast.Raise(msg, color); }
void MsgBus::UpdateCoinText() { OnUpdateCoinText.Raise(); }
void MsgBus::BackToHome() { OnBackToHome.Raise(); }
void MsgBus::UpdateCurrentLevelLabel() { OnUpdateCurrentLevelLabel.Raise(); }
void MsgBus::UpdateLastLevelLabel() { OnUpdateLastLevelLabel.Raise(); }

void MsgBus::Register(engine::ComponentRegistry& registry) {
  registry.Add<MsgBus>("MsgBus")
      .Action("GameStart", &MsgBus::GameStart)
      .Action("GameReplay", &MsgBus::GameReplay)
      .Action("BackToHome", &MsgBus::BackToHome)
      .Action("UpdateCoinText", &MsgBus::UpdateCoinText);
}
