// The loading screen of the start scene: fixes the device settings for the run, dresses the
// character in a random skin, fills the bar on a scripted timeline of 4 to 5 s of game time and
// then loads "GamePlay". The bar is paced by the script, not by the load.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Slider.h"
#include "game/characters/BaseGraphicSpine.h"

//   { "type": "Loading", "loading": "#bar", "charactor": "#figure", "skins": ["boy", "girl"] }
class Loading : public engine::Component {
 public:
  engine::Ref<engine::Slider> loading;       // the progress bar, 0..1
  engine::Ref<BaseGraphicSpine> charactor;   // optional
  std::vector<std::string> skins;            // one is picked at random for charactor

  // Never sleep, 60 frames per second, vertical sync on every refresh; in force for the whole run.
  void SetGameConfig();
  // Waits 0.5..1 s; the bar to a random 0.75..0.9 over 2 s while waiting 2.5..3 s; the bar to 1 over
  // 1 s while waiting 1 s; then "GamePlay" loads. Every wait is in game time.
  engine::Routine LoadGamePlaySceneFake();
  // The bar follows the real load's progress instead (not started by the screen itself).
  engine::Routine LoadGamePlaySceneReal();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override { SetGameConfig(); }
  void Start() override;

 private:
  void SetBar(float value);
  float Bar() const;
};
