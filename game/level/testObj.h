// A target: a gem the loop must gather. It remembers what touched it (rope, wrapping objects,
// trash), lets go of its level-data drag once the rope has touched it, and fades out when trash
// hits it; its sparkle goes out first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/level/ObjState.h"

class testObj : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rb;
  ObjState State = ObjState::Init;

  bool isTouchRope() const { return _isTouchRope; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Routine DragRelease();
  engine::Routine FadeOut();

  bool _isTouchRope = false;
  engine::RoutineHandle _killRoutine;
  engine::Ref<engine::ShapeRenderer> _spriteRen;  // the target's picture
  engine::Ref<engine::ParticleSystem> _blink;     // its sparkle, if it has one
};
