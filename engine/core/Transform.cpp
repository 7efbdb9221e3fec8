/*
 * Converts points, rotations and scales between an object's own space and the world by walking up
 * the parent chain on every call. Nothing is cached, so a changed local field or parent shows in
 * the next query, at a cost that grows with depth. The world setters store only local values,
 * computed against the parent's current pose.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = _owner.parent();
  return p ? &p->transform : nullptr;
}

int Transform::childCount() const { return static_cast<int>(_owner.children().size()); }

// at() throws std::out_of_range for a bad index, negative ones included.
Transform& Transform::GetChild(int index) const { return _owner.children().at(index)->transform; }

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p{local.x * localScale.x, local.y * localScale.y};
  // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), local (1, 0)
  // becomes (2, 0), (0, 2), then (5, 2).
  p = p.Rotated(localRotation) + localPosition;
  Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Transform* up = parent();
  Vec2 p = up ? up->InverseTransformPoint(world) : world;
  // Undoes the steps in reverse order, after the ancestors' own have been undone.
  p = (p - localPosition).Rotated(-localRotation);
  // An axis scaled to zero has no inverse, so it yields 0 instead of dividing by zero.
  return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

Vec2 Transform::position() const {
  Transform* up = parent();
  // localPosition is already in the parent's space, so this object's own rotation and scale play
  // no part.
  return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec2 world) {
  Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  Transform* up = parent();
  // Angles add up without wrapping: 350 under a parent at 20 gives 370.
  return localRotation + (up ? up->rotation() : 0);
}

void Transform::SetRotation(float worldDegrees) {
  Transform* up = parent();
  localRotation = worldDegrees - (up ? up->rotation() : 0);
}

Vec2 Transform::lossyScale() const {
  Transform* up = parent();
  Vec2 s = up ? up->lossyScale() : Vec2{1, 1};
  // Multiplies per axis and ignores rotation between levels, so it is inexact under a rotated,
  // unevenly scaled chain.
  return {s.x * localScale.x, s.y * localScale.y};
}

}  // namespace engine
