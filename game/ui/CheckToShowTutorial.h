// The tutorial's root in the first levels: shown only while the stored level counter is below 3,
// and hidden as soon as the player lifts the finger after drawing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class CheckToShowTutorial : public engine::Component {
 public:
  static constexpr int kTutorialLevels = 3;  // levels 0, 1 and 2 of the stored counter

  void TurnOffTuto();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;
};
