// The connectivity gate: a full-screen overlay that blocks the game while the device has no
// network. Once a second of real time it asks engine::Reachability (and at once when the device
// says its network came or went, as a browser does); without a network it shows
// the overlay, takes every tap and stops game time (tweens, game-time waits, physics); with one it
// hides and game time runs at normal speed again. Retry checks at once and shows a spinner for 1 s.
// While it blocks it also takes the keys: the back key asks whether to leave the game (its own
// question, above the overlay), as the back key does everywhere else; the game below hears no key.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/util/Hold.h"

//   { "type": "CheckInternet", "cg": "#gate", "loadingSpiner": "#spinner", "exitPanel": "#gateExit" },
//   the retry button bound to { "target": "#gate", "call": "Retry" }, the question's buttons to
//   "ExitGame" and { "call": "ShowExitPanel", "arg": false }
class CheckInternet : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> cg;            // the overlay's visibility and input
  float CheckingCycle = 1;                        // real seconds between two checks
  engine::Ref<engine::GameObject> loadingSpiner;  // optional: shown for 1 s after a retry
  engine::Ref<engine::GameObject> exitPanel;      // optional: "Leave the game?", on the back key

  // One check: the overlay and the game's time scale follow the answer.
  void CheckForInternet();
  void Retry();
  void StopChecking();
  void ShowExitPanel(bool isShow);
  void ExitGame();

  bool checking() const { return _checkInternetRoutine.running(); }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine CheckLoop();
  engine::Routine HideSpinnerLater();

  engine::RoutineHandle _checkInternetRoutine;
  engine::RoutineHandle _hideSpinner;
  engine::Hold _keys;  // the game's keys, while the overlay blocks
  uint64_t _seenChanges = 0;  // the device's network changes already checked for
};
