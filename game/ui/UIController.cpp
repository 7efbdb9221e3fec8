/*
 * Runs the two timers that can end an attempt and switches the home and end panels. Bus events
 * drive it: a start or replay launches the draw countdown, and lifting the finger launches the
 * shorter wait that ends with LevelLoader's verdict. The two may run side by side, and the end of
 * the game stops both through their handles. The bus must exist before Start, and LevelLoader and
 * DragRope before the routines that read them.
 */
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/util/NumberText.h"
#include "game/app/SoundController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/rope/DragRope.h"

engine::Ref<UIController> UIController::_;

void UIController::Awake() {
  if (!_) _ = this;
}

void UIController::Start() {
  if (StartPanel) StartPanel->SetActive(true);
  // Behind the home screen the readout shows the limit of the level PLAY will start.
  if (countText && LevelLoader::_) countText->text = CountText(LevelLoader::_->CoutdownTime);
  MsgBus::_->OnGameEnd.Subscribe(this, &UIController::OnGameEnd);
  MsgBus::_->OnGameReplay.Subscribe(this, &UIController::OnGameReplay);
  // A start goes straight to StartCountdown, while a replay goes through OnGameReplay, which first
  // stops the timers of the attempt it replaces.
  MsgBus::_->OnGameStart.Subscribe(this, &UIController::StartCountdown);
  MsgBus::_->OnDrawUp.Subscribe(this, &UIController::StartCountdownToLose);
  MsgBus::_->OnBackToHome.Subscribe(this, &UIController::OnBackToHome);
}

std::string UIController::CountText(int count) {
  // Minutes and seconds are padded separately: 125 s gives 2 and 5, shown as "02:05".
  return std::string(count < 600 ? "0" : "") + std::to_string(count / 60) + ":" + (count % 60 < 10 ? "0" : "") +
         std::to_string(count % 60);
}

void UIController::StartCountdown() {
  if (countdownBlink) {
    countdownBlink->gameObject()->transform.localScale = {1, 1};
    countdownBlink->SetEnabled(false);
  }
  engine::Log::Info("<color=red>Start Countdown</color>");
  _countdown = StartCoroutine(Coutdown());
}

engine::Routine UIController::Coutdown() {
  const engine::WaitForSeconds oneSecond{1};
  int count = LevelLoader::_->CoutdownTime;
  const int initCount = count;
  // Zero gets a pass of its own, so a limit of 30 makes 31 passes: 0 shows after 30 s and the loss
  // comes after 31.
  while (count >= 0) {
    if (count <= 10) {
      if (countdownBlink) countdownBlink->SetEnabled(true);
      if (SoundController::_ && SoundController::_->soundSource)
        SoundController::_->soundSource->PlayOneShot(count <= 0 ? ringClip : tickClip);
    }
    if (countText) countText->text = CountText(count);
    // The cast keeps the division from being a whole-number one: 15 of 60 fills 0.25 of the image.
    // A limit of 0 shows it empty.
    if (countdownImg) countdownImg->fillAmount = initCount > 0 ? static_cast<float>(count) / initCount : 0;
    co_await oneSecond;
    --count;
  }
  MsgBus::_->GameEnd(false, 0, LoseReason::TimeUp);
}

void UIController::StartCountdownToLose() {
  engine::Log::Info("<color=red>Start Lose Countdown</color>");
  _countdownToLose = StartCoroutine(CoutdownToLose());
}

engine::Routine UIController::CoutdownToLose() {
  // The points are counted once, before the wait: 120 give 3 s, 200 or more give the full 5 s, and
  // no line gives none.
  int n = DragRope::_->currentLineRenderer ? DragRope::_->currentLineRenderer->positionCount() : 0;
  float wait = std::min(static_cast<float>(n) / 40.0f, 5.0f);
  engine::Log::Info("START " + std::to_string(n) + "|" + engine::ShortestText(wait));
  co_await engine::WaitForSeconds{wait};
  engine::Log::Info("END");
  // Asked only after the wait, so the verdict reflects what has happened to the level by then.
  bool won = LevelLoader::_->GetFinalWinState();
  MsgBus::_->GameEnd(won, 0, won ? LoseReason::None : LevelLoader::_->GetFinalLoseReason());
}

void UIController::StopCountdownToLose() { _countdownToLose.Stop(); }

void UIController::StopDrawCountdown() {
  if (!_countdown.valid()) return;
  engine::Log::Info("<color=blue>STOP</color>");
  _countdown.Stop();
}

// The draw countdown stops with the decision too: the readout freezes at the deciding second,
// instead of ticking, ringing and showing 00:00 behind the end screen.
void UIController::OnGameEnd(bool, float) {
  StopCountdownToLose();
  StopDrawCountdown();
  if (countdownBlink) countdownBlink->SetEnabled(false);
}

void UIController::OnGameReplay() {
  if (countText) countText->text = "";
  // Stopped before StartCountdown overwrites the handle; otherwise the old routine would tick on
  // with nothing left to stop it by.
  if (_countdown.valid()) {
    engine::Log::Info("<color=green>Stop Countdown</color>");
    _countdown.Stop();
  }
  StopCountdownToLose();
  StartCountdown();
}

void UIController::OnBackToHome() {
  // Both timers stop, so neither can end an attempt behind the home panel.
  StopCountdownToLose();
  _countdown.Stop();
}

void UIController::ShowEnd(bool isWin) {
  if (panelEnd) panelEnd->SetActive(true);
  if (endLabel) endLabel->text = isWin ? "Victory" : "Lose";
  if (isWin && panelWin) panelWin->SetActive(true);
  if (!isWin && panelLose) panelLose->SetActive(true);
}

void UIController::BackToHome() {
  if (StartPanel) StartPanel->SetActive(true);
  MsgBus::_->BackToHome();
}

void UIController::Register(engine::ComponentRegistry& registry) {
  registry.Add<UIController>("UIController")
      .Field("StartPanel", &UIController::StartPanel)
      .Field("endLabel", &UIController::endLabel)
      .Field("panelEnd", &UIController::panelEnd)
      .Field("panelWin", &UIController::panelWin)
      .Field("panelLose", &UIController::panelLose)
      .Field("countText", &UIController::countText)
      .Field("countdownImg", &UIController::countdownImg)
      .Field("countdownBlink", &UIController::countdownBlink)
      .Field("tickClip", &UIController::tickClip)
      .Field("ringClip", &UIController::ringClip)
      .Action("ShowEnd", &UIController::ShowEnd)
      .Action("BackToHome", &UIController::BackToHome)
      .Action("StopDrawCountdown", &UIController::StopDrawCountdown);
}
