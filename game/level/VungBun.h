// Mud: bodies tagged "Piece" inside its trigger sink straight down at a slow, fixed speed and cannot
// spin backwards or fast.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

enum class WaterType : int { VungBun = 0, Water = 1 };

class VungBun : public engine::Component {
 public:
  float speedModifier = 0.5f;  // sinking speed, world units per second

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnTriggerStay2D(engine::Collider2D* other) override;
};
