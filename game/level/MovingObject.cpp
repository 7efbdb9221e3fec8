/*
 * Walks its object between two points, one step per frame, and on arrival swaps the target and
 * mirrors the object. Start places it, picks the first target and turns the collider into a
 * trigger; the OnDrawUp message later makes it solid. Once _isCollision is set, Update does
 * nothing more.
 */
#include "game/level/MovingObject.h"

#include "engine/time/GameClock.h"
#include "game/core/MsgBus.h"

namespace {
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
  engine::Vec2 d = to - from;
  float length = d.Length();
  // The last step returns `to` itself, so the exact comparison in Update holds: with 0.15 left and
  // a step of 0.2 it lands on the point.
  if (length <= maxStep || length == 0) return to;
  return from + d * (maxStep / length);
}
}  // namespace

void MovingObject::Start() {
  _timer = engine::Time::time() + 0.2f;
  if (startPosition) transform().SetPosition(startPosition->transform.position());
  if (endPosition) targetPos = endPosition->transform.position();
  _isTargetEnd = true;
  if (anim && anim->gameObject()->activeInHierarchy()) anim->SetState(AnimState::Run, true);
  objCollider = gameObject()->GetComponent<engine::Collider2D>();
  if (objCollider) objCollider->SetIsTrigger(true);
  if (MsgBus::_) {
    MsgBus::_->OnDrawUp.Subscribe(this, &MovingObject::StartCollision);
    _subscribed = true;
  }
}

void MovingObject::Update() {
  if (_isCollision || engine::Time::time() < _timer) return;
  engine::Vec2 next = MoveTowards(transform().position(), targetPos, speed * engine::Time::deltaTime());
  transform().SetPosition(next);
  if (next == targetPos) {
    engine::GameObject* other = _isTargetEnd ? startPosition.get() : endPosition.get();
    if (other) targetPos = other->transform.position();
    _isTargetEnd = !_isTargetEnd;
    transform().localScale.x = -transform().localScale.x;  // face the way back
  }
}

void MovingObject::OnCollisionEnter2D(const engine::Collision2D&) {
  // Only a bump before _timer runs out counts; later ones leave the walk going.
  if (_isCollision || engine::Time::time() >= _timer) return;
  _isCollision = true;
  if (anim) anim->SetState(AnimState::Idle, true);
}

void MovingObject::StartCollision() {
  if (objCollider) objCollider->SetIsTrigger(false);
}

void MovingObject::OnDestroy() {
  // Start may have run without a bus, and the bus may be gone by now, so both are checked.
  if (_subscribed && MsgBus::_) MsgBus::_->OnDrawUp.Unsubscribe(this, &MovingObject::StartCollision);
}

void MovingObject::Register(engine::ComponentRegistry& registry) {
  registry.Add<MovingObject>("MovingObject")
      .Field("startPosition", &MovingObject::startPosition)
      .Field("endPosition", &MovingObject::endPosition)
      .Field("speed", &MovingObject::speed)
      .Field("anim", &MovingObject::anim);
}
