// Position, rotation and scale of a game object relative to its parent (local) and to the world.
// The parent/child tree itself is owned by GameObject; Transform reads it through its owner.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  Vec2 localPosition;            // world units, in the parent's space
  float localRotation = 0;       // degrees, counter-clockwise
  Vec2 localScale{1, 1};

  GameObject& gameObject() const { return _owner; }
  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;

  Vec2 position() const;                 // world position
  void SetPosition(Vec2 world);
  float rotation() const;                // world rotation, degrees
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;         // this object's space → world
  Vec2 InverseTransformPoint(Vec2 world) const;  // world → this object's space

 private:
  GameObject& _owner;
};

}  // namespace engine
