// Base of the 2D colliders: the shape an object has for physics, contacts and queries, on the
// Box2D body of its Rigidbody2D or, without one, on a static body of its own.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A collider lives on the Rigidbody2D of its object or of the nearest parent that has one; without
// any it gets a static body of its own that follows its transform. Its fixtures exist while it is
// active and enabled (and its rigid body, if any, is simulated); disabling it ends its contacts.
// Values and shapes Box2D cannot take (PhysicsLimits) are refused, saying so in the log.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // A trigger reports overlaps (OnTrigger…2D) but pushes nothing. Changing it restarts contacts.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return _sharedMaterial; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
  // Shift of the shape in the object's local space.
  Vec2 offset() const { return _offset; }
  void SetOffset(Vec2 offset);

  // The rigid body it moves with: on its object or the nearest parent; null when static.
  Rigidbody2D* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  // Whether `worldPoint` lies inside (edges contain no points).
  bool OverlapPoint(Vec2 worldPoint) const;

  const std::vector<b2Fixture*>& fixtures() const { return _fixtures; }
  uint32_t physicsId() const { return _id; }

 protected:
  // Collider-local points (offset included) → the frame of the body the fixtures live on. Built
  // from the transforms when the fixtures are made: a collider on a child keeps its pose relative
  // to the body from then on.
  struct ShapeFrame {
    Vec2 origin;
    Vec2 axisX{1, 0}, axisY{0, 1};  // scale and rotation
    Vec2 Map(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    float MapLength(float r) const { return r * std::max(axisX.Length(), axisY.Length()); }
  };
  // The Box2D shapes of this collider in `frame`. Unusable data makes none (say why in the log).
  virtual void MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) = 0;
  virtual const char* typeName() const = 0;  // for messages: "CircleCollider2D"

  // Re-makes the fixtures after the shape data changed.
  void Rebuild();
  void Warn(const std::string& message) const;  // once per distinct message and collider
  PhysicsWorld* physics() const { return _physics; }
  b2Body* fixtureBody() const { return _body; }
  ShapeFrame CurrentFrame() const;
  b2Fixture* AddFixture(const b2Shape& shape);
  void RemoveLastFixture();
  void UpdateMass();  // after fixtures were added or removed

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void AddColliderFields(ComponentTypeBuilder<T>& type) {
    type.Field("isTrigger", &Collider2D::_isTrigger)
        .Field("sharedMaterial", &Collider2D::_sharedMaterial)
        .Field("offset", &Collider2D::_offset, PhysicsLimits::kCoordinate);
  }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void CreateFixtures();
  void DestroyFixtures();
  void ForgetFixtures();  // Box2D destroyed them with their body
  Rigidbody2D* FindRigidbody() const;
  PhysicsMaterial2D Material() const;
  b2Filter Filter() const;
  void Refilter();  // after a change of its layer or of the collision matrix
  // Follows the transform (own static body), the layer and the scale; true when the scale changed.
  bool SyncFromTransform();
  // After a change of scale: re-makes the fixtures unless the shapes come out the same (a
  // symmetric shape mirrored by a negative scale, as a walker turning round does).
  void Rescale();
  bool SameShapes(const std::vector<std::unique_ptr<b2Shape>>& shapes) const;

  bool _isTrigger = false;
  std::optional<PhysicsMaterial2D> _sharedMaterial;
  Vec2 _offset;

  PhysicsWorld* _physics = nullptr;
  uint32_t _id = 0;
  b2Body* _body = nullptr;     // the body the fixtures live on
  b2Body* _ownBody = nullptr;  // owned static body, when no rigid body carries the collider
  Rigidbody2D* _rigidbody = nullptr;
  std::vector<b2Fixture*> _fixtures;
  int _liveSlot = -1;
  int _appliedLayer = 0;
  Vec2 _appliedScale{1, 1};
  Vec2 _syncedPosition;
  float _syncedRotation = 0;
  mutable std::vector<std::string> _warned;
};

}  // namespace engine
