// The tutorial's root in the first levels: shown only while the stored level counter is below
// `untilLevel` (3: the first three levels; a later teaching level, such as the first with a bin,
// raises it to reach itself), and hidden as soon as the player lifts the finger after drawing.
// With a `hint` it shows that line of advice on the HUD (TutoHint) for as long as it shows.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class CheckToShowTutorial : public engine::Component {
 public:
  static constexpr int kTutorialLevels = 3;  // levels 0, 1 and 2 of the stored counter

  int untilLevel = kTutorialLevels;  // shown while the stored counter is below this
  std::string hint;                  // one line of advice; empty: none

  void TurnOffTuto();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HideHint();

  bool _showsHint = false;
};
