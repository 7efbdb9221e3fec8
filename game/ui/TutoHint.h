// The tutorial's one line of advice, a HUD label over the play area ("Leave the bin outside the
// loop!"). A level's tutorial shows it with its own words while the tutorial shows, and hides it
// with the tutorial.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

//   { "type": "TutoHint", "label": "#hintText" }   on an active object; the label's own object starts
//   hidden and is shown and hidden here (a component on a hidden object would never register)
class TutoHint : public engine::Component {
 public:
  static engine::Ref<TutoHint> _;

  engine::Ref<engine::Text> label;

  void Show(const std::string& words);
  void Hide();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
};
