// A level's own ink: while the level is placed, the rope may grow at most `maxPointCount` nodes
// instead of the scene's allowance, for levels that ask for a short, well-planned loop. When the
// level goes (and no later level took the ink over) the scene's allowance comes back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

//   { "type": "LevelInk", "maxPointCount": 70 }   anywhere in a level template
class LevelInk : public engine::Component {
 public:
  int maxPointCount = 300;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The level that holds the ink now, and the scene's allowance from before any level took it. A
  // replay places the new level before the old one is destroyed, so the old one gives the ink back
  // only while it still holds it.
  static LevelInk* _holder;
  static int _sceneAllowance;
};
