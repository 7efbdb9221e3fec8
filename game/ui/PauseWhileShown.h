// Stops game time while its panel is shown: the exit confirmation ("Leave the game?") must not let
// the attempt run out behind it. However the panel goes (its own button, the back key's pop, a
// scene change), the pause goes with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/util/Hold.h"

//   { "type": "PauseWhileShown" }   on the panel's own object
class PauseWhileShown : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Hold _pause;  // on the World's clock while the panel is active
};
