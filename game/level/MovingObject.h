// A walker: goes back and forth between two points, facing where it goes. A ghost (trigger) while
// the player draws, solid once the finger lifts; bumped into during its first 0.2 s, it stops for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/characters/BaseAnimSpine.h"

class MovingObject : public engine::Component {
 public:
  engine::Ref<engine::GameObject> startPosition;  // first end point
  engine::Ref<engine::GameObject> endPosition;    // second end point
  float speed = 10;                               // world units per second
  engine::Vec2 targetPos;                         // the point it walks to now
  engine::Ref<BaseAnimSpine> anim;                // optional: runs while it walks, stands once stopped
  engine::Ref<engine::Collider2D> objCollider;    // its own collider

  // Makes the collider solid (the finger lifted).
  void StartCollision();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

 private:
  bool _isTargetEnd = true;   // walking to endPosition
  bool _isCollision = false;  // stopped for good
  float _timer = 0;           // game time before which it stands still
  bool _subscribed = false;
};
