// Times an attempt and owns the home and end panels. Two routines: the draw countdown, started
// when an attempt starts or is replayed (the level's limit in seconds, shown as MM:SS, blinking and
// ticking for the last ten, ringing at zero, the loss one second later), and the countdown to lose,
// started when the rope goes live (min(points / 40, 5) s, then the final win test decides). Both end
// an attempt only through the bus's guarded GameEnd.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

class UIController : public engine::Component {
 public:
  static engine::Ref<UIController> _;

  engine::Ref<engine::GameObject> StartPanel;     // the home panel
  engine::Ref<engine::Text> endLabel;             // optional
  engine::Ref<engine::GameObject> panelEnd;       // optional
  engine::Ref<engine::GameObject> panelWin;       // optional
  engine::Ref<engine::GameObject> panelLose;      // optional
  engine::Ref<engine::Text> countText;            // optional: time left as MM:SS
  engine::Ref<engine::UIImage> countdownImg;      // optional: fraction of the limit left
  engine::Ref<engine::Component> countdownBlink;  // optional: enabled for the last ten seconds
  engine::AudioClip tickClip;                     // each second from 10 down to 1
  engine::AudioClip ringClip;                     // at 0

  // "MM:SS" as the readout shows `count` seconds: 59 → "00:59", 600 → "10:00", 6000 → "100:00".
  static std::string CountText(int count);

  void StopDrawCountdown();
  void ShowEnd(bool isWin);
  void BackToHome();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void StartCountdown();
  void StartCountdownToLose();
  engine::Routine Coutdown();
  engine::Routine CoutdownToLose();
  void OnGameEnd(bool isWin, float delay);
  void OnGameReplay();
  void OnBackToHome();
  void StopCountdownToLose();

  engine::RoutineHandle _countdown;        // the draw countdown, once started
  engine::RoutineHandle _countdownToLose;  // the countdown to lose, once started
};
