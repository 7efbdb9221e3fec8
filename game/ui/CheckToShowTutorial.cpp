// Shows the tutorial in the first levels and hides it when the rope goes live.
#include "game/ui/CheckToShowTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"
#include "game/ui/TutoHint.h"

void CheckToShowTutorial::Start() {
  const bool show = engine::Prefs::GetInt("Level", 0) < untilLevel;
  gameObject()->SetActive(show);
  if (show && !hint.empty() && TutoHint::_) {
    TutoHint::_->Show(hint);
    _showsHint = true;
  }
  MsgBus::_->OnDrawUp.Subscribe(this, &CheckToShowTutorial::TurnOffTuto);
}

void CheckToShowTutorial::TurnOffTuto() {
  gameObject()->SetActive(false);
  HideHint();
}

void CheckToShowTutorial::HideHint() {
  if (_showsHint && TutoHint::_) TutoHint::_->Hide();
  _showsHint = false;
}

void CheckToShowTutorial::OnDestroy() {
  // The tutorial goes with its level (a replay, the next level), long before the bus does; its
  // advice goes with it.
  HideHint();
  if (MsgBus::_) MsgBus::_->OnDrawUp.Unsubscribe(this, &CheckToShowTutorial::TurnOffTuto);
}

void CheckToShowTutorial::Register(engine::ComponentRegistry& registry) {
  registry.Add<CheckToShowTutorial>("CheckToShowTutorial")
      .Field("untilLevel", &CheckToShowTutorial::untilLevel)
      .Field("hint", &CheckToShowTutorial::hint)
      .Action("TurnOffTuto", &CheckToShowTutorial::TurnOffTuto);
}
