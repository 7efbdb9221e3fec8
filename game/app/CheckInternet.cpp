#include "game/app/CheckInternet.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "platform/Reachability.h"

namespace {
// A cycle of 0 or less would check every frame without ever waiting: the shortest is one frame's worth.
constexpr float kShortestCycle = 1.0f / 60;  // real seconds
}  // namespace

void CheckInternet::Start() {
  if (loadingSpiner) loadingSpiner->SetActive(false);
  ShowExitPanel(false);
  _seenChanges = engine::Reachability::DeviceChanges();
  _checkInternetRoutine = StartCoroutine(CheckLoop());
}

void CheckInternet::Update() {
  if (const uint64_t changes = engine::Reachability::DeviceChanges(); changes != _seenChanges) {
    _seenChanges = changes;
    if (checking()) CheckForInternet();  // the phone went offline or came back: no waiting for the cycle
  }
  if (!_keys.held() || !engine::InputSystem::Of(world()).GetKeyDown(engine::Key::Escape, _keys)) return;
  ShowExitPanel(!(exitPanel && exitPanel->activeSelf()));
}

engine::Routine CheckInternet::CheckLoop() {
  for (;;) {
    CheckForInternet();
    // The field is read again on each pass, so a changed cycle counts from the next wait. A cycle
    // of 0 waits 1/60 s.
    co_await engine::WaitForSecondsRealtime{std::max(CheckingCycle, kShortestCycle)};
  }
}

void CheckInternet::CheckForInternet() {
  const bool reachable = engine::Reachability::IsReachable();
  if (cg) {
    cg->alpha = reachable ? 0.0f : 1.0f;
    cg->blocksRaycasts = !reachable;
    cg->interactable = !reachable;
  }
  world().clock().timeScale = reachable ? 1.0f : 0.0f;
  if (reachable) {
    _keys.Release();
    ShowExitPanel(false);  // the question was about the blocked game; it goes with the overlay
  } else if (!_keys.held()) {
    _keys = engine::InputSystem::Of(world()).CaptureKeys("connectivity gate");
  }
}

void CheckInternet::ShowExitPanel(bool isShow) {
  if (exitPanel) exitPanel->SetActive(isShow);
}

void CheckInternet::ExitGame() { engine::Application::Quit(); }

void CheckInternet::Retry() {
  if (loadingSpiner) {
    loadingSpiner->SetActive(true);
    _hideSpinner.Stop();  // a second retry keeps the spinner its full second
    _hideSpinner = StartCoroutine(HideSpinnerLater());
  }
  CheckForInternet();
}

engine::Routine CheckInternet::HideSpinnerLater() {
  co_await engine::WaitForSecondsRealtime{1};
  if (loadingSpiner) loadingSpiner->SetActive(false);
}

// Ends only the loop. The overlay and time scale stay as the last check left them, so stopping
// while offline does not restart game time.
void CheckInternet::StopChecking() { _checkInternetRoutine.Stop(); }

void CheckInternet::Register(engine::ComponentRegistry& registry) {
  registry.Add<CheckInternet>("CheckInternet")
      .Field("cg", &CheckInternet::cg)
      .Field("CheckingCycle", &CheckInternet::CheckingCycle)
      .Field("loadingSpiner", &CheckInternet::loadingSpiner)
      .Field("exitPanel", &CheckInternet::exitPanel)
      .Action("CheckForInternet", &CheckInternet::CheckForInternet)
      .Action("Retry", &CheckInternet::Retry)
      .Action("StopChecking", &CheckInternet::StopChecking)
      .Action("ShowExitPanel", &CheckInternet::ShowExitPanel)
      .Action("ExitGame", &CheckInternet::ExitGame);
}
