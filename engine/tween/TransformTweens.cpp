// Transform tweens as value tweens over a transform's position, scale or rotation, linked to its object.

#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The one route by which these functions create tweens, so target and link are set the same way
// for each of them.
template <class Getter, class Setter>
Tween Make(Transform& transform, Getter getter, Setter setter, TweenValueOf<Getter> end, float duration) {
  // The tween runs in the World that owns the object, which need not be the current one that
  // DOTween uses.
  GameObject* object = &transform.gameObject();
  return Tweens::Of(object->world())
      .To(std::move(getter), std::move(setter), end, duration)
      .SetTarget(object)
      .SetLink(object);  // the getter and setter hold the transform: never used once it is gone
}

}  // namespace

// The lambdas copy the pointer and read or write through it at each update, so they depend on the
// transform staying alive, not on this call.
Tween DOMove(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->position(); }, [t](Vec2 p) { t->SetPosition(p); }, end, duration);
}

// The setter reads y afresh at each update and writes it back. Movement on y by other code, or by
// a DOMoveY running at the same time, is therefore kept; a y captured at the start would undo it.
Tween DOMoveX(Transform& transform, float endX, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->position().x; },
      [t](float x) {
        t->SetPosition({x, t->position().y});
      },
      endX, duration);
}

// The mirror of DOMoveX: x is read again for each write, so the two can run together.
Tween DOMoveY(Transform& transform, float endY, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->position().y; },
      [t](float y) {
        t->SetPosition({t->position().x, y});
      },
      endY, duration);
}

// Reads and writes the localPosition field directly, where DOMove goes through position() and
// SetPosition().
Tween DOLocalMove(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->localPosition; }, [t](Vec2 p) { t->localPosition = p; }, end, duration);
}

// Only the x field is written, so unlike DOMoveX it has no other axis to read back.
Tween DOLocalMoveX(Transform& transform, float endX, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->localPosition.x; }, [t](float x) { t->localPosition.x = x; }, endX,
      duration);
}

Tween DOLocalMoveY(Transform& transform, float endY, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->localPosition.y; }, [t](float y) { t->localPosition.y = y; }, endY,
      duration);
}

// Both axes come from the getter and are written together, so this and another scale tween on the
// same transform would overwrite each other.
Tween DOScale(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->localScale; }, [t](Vec2 s) { t->localScale = s; }, end, duration);
}

// One number for both axes, while the start is still read per axis: a scale of (1, 2) tweened to 3
// ends at (3, 3), so its proportions change.
Tween DOScale(Transform& transform, float end, float duration) {
  return DOScale(transform, Vec2{end, end}, duration);
}

Tween DORotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->rotation(); }, [t](float r) { t->SetRotation(r); }, endDegrees, duration);
}

// The lambdas pass the stored number on without wrapping it, so an end of 720 is written as 720.
Tween DOLocalRotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return Make(
      transform, [t] { return t->localRotation; }, [t](float r) { t->localRotation = r; }, endDegrees,
      duration);
}

}  // namespace engine
