// A rigid body: makes its object move under physics, carrying the colliders of its object and of
// children without a nearer body. Angles are degrees, angular velocity degrees/s.
#pragma once

#include <box2d/box2d.h>

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/physics/CollisionDetectionMode2D.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RigidbodyInterpolation2D.h"
#include "engine/physics/RigidbodyType2D.h"

namespace engine {

class PhysicsWorld;

// The Box2D body exists while the component is active and enabled; a disabled body takes its
// colliders and joints out of the simulation. Mass is exact whatever colliders it carries. Values
// Box2D cannot take (PhysicsLimits) are refused with a logged error: a setter keeps the old value,
// a body whose transform lies outside the world is not simulated, or stays where it was.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float mass() const { return _mass; }
  void SetMass(float mass);  // kg, at least 0.0001
  // Linear and angular damping (1/s): each step multiplies the velocity by 1 / (1 + dt * drag).
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  CollisionDetectionMode2D collisionDetectionMode() const { return _collisionDetectionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  // Whether its transform (with its children) shows the pose between steps while frames are drawn;
  // game code always sees the step's pose. Bodies drawn some other way (a line) need not.
  RigidbodyInterpolation2D interpolation() const { return _interpolation; }
  void SetInterpolation(RigidbodyInterpolation2D mode) { _interpolation = mode; }
  // Used by attached colliders that have no material of their own.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return _sharedMaterial; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees/s, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose (its transform's while it has no Box2D body). Setting it teleports.
  Vec2 position() const;
  void SetPosition(Vec2 position);
  float rotation() const;  // degrees
  void SetRotation(float degrees);
  // Reaches `position` during the next step (moving, so it pushes what is in the way), keeping
  // the velocity it had. A static body, or a move of 2 units or more (Box2D's limit per step),
  // jumps there.
  void MovePosition(Vec2 position);
  // Where the body is seen between steps this frame: its pose before the last step blended with the
  // pose after it by the frame's place between steps (PhysicsWorld::interpolationFraction), for
  // whatever draws it (its transform during Render, when interpolated; a line through bodies). A
  // body teleported since that step is where it now is; a transform set by game code counts from
  // the next step on (the drawn transform itself shows it at once).
  Vec2 InterpolatedPosition() const;
  float InterpolatedRotation() const;  // degrees

  // Force: acts during the next step. Impulse: velocity changes at once by impulse / mass. Both
  // wake the body; kinematic and static bodies ignore them.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  b2Body* body() const { return _body; }  // null while not simulated

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider2D;
  friend class HingeJoint2D;
  friend class PhysicsWorld;

  void CreateBody();
  void DestroyBody();
  // Keeps the mass exact after any change of fixtures: density = mass / area, then a last
  // correction of rounding; a body without area gets its mass as a disc of 1 unit diameter.
  void RefreshMass();
  void SyncFromTransform();
  void WriteToTransform();
  void BeginMove(float dt);
  void EndMove();
  // Forgets the motion of the last step: drawn where the body now is until the next step.
  void ResetInterpolation();
  bool MovedSinceStep() const;  // by game code, since the last step wrote its pose

  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _gravityScale = 1;
  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  CollisionDetectionMode2D _collisionDetectionMode = CollisionDetectionMode2D::Discrete;
  RigidbodyInterpolation2D _interpolation = RigidbodyInterpolation2D::Interpolate;
  std::optional<PhysicsMaterial2D> _sharedMaterial;
  Vec2 _velocity;              // kept while there is no Box2D body
  float _angularVelocity = 0;  // degrees/s, likewise

  PhysicsWorld* _physics = nullptr;
  b2Body* _body = nullptr;
  int _liveSlot = -1;
  // The transform pose last exchanged with the body, to tell when game code moved the transform.
  Vec2 _syncedPosition;
  float _syncedRotation = 0;
  b2Vec2 _bodyPosition{0, 0};
  float _bodyAngle = 0;
  // The Box2D pose before and after the last step, for drawing between steps.
  b2Vec2 _stepFrom{0, 0}, _stepTo{0, 0};
  float _stepFromAngle = 0, _stepToAngle = 0;  // radians
  std::optional<Vec2> _moveTarget;
  std::optional<b2Vec2> _velocityBeforeMove;
};

}  // namespace engine
