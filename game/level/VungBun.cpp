/*
 * Overwrites the motion of a touching piece's body on every stay call, so speed gained in between
 * does not add up.
 */
#include "game/level/VungBun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

void VungBun::OnTriggerStay2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Piece")) return;
  engine::Rigidbody2D* body = nullptr;
  // The tagged collider may belong to a body further up; the nearest one is taken.
  for (engine::GameObject* o = other->gameObject(); o && !body; o = o->parent())
    body = o->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  body->SetVelocity({0, -speedModifier});
  // A spin of -3 becomes 0 and one of 8 becomes 5.
  body->SetAngularVelocity(std::clamp(body->angularVelocity(), 0.0f, 5.0f));
}

void VungBun::Register(engine::ComponentRegistry& registry) {
  registry.Add<VungBun>("VungBun").Field("speedModifier", &VungBun::speedModifier);
}
