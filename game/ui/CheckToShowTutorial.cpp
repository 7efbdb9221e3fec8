// Shows the tutorial in the first levels and hides it when the rope goes live.
#include "game/ui/CheckToShowTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"

void CheckToShowTutorial::Start() {
  gameObject()->SetActive(engine::Prefs::GetInt("Level", 0) < kTutorialLevels);
  MsgBus::_->OnDrawUp.Subscribe(this, &CheckToShowTutorial::TurnOffTuto);
}

void CheckToShowTutorial::TurnOffTuto() { gameObject()->SetActive(false); }

void CheckToShowTutorial::OnDestroy() {
  // The tutorial goes with its level, long before the bus does.
  if (MsgBus::_) MsgBus::_->OnDrawUp.Unsubscribe(this, &CheckToShowTutorial::TurnOffTuto);
}

void CheckToShowTutorial::Register(engine::ComponentRegistry& registry) {
  registry.Add<CheckToShowTutorial>("CheckToShowTutorial")
      .Action("TurnOffTuto", &CheckToShowTutorial::TurnOffTuto);
}
