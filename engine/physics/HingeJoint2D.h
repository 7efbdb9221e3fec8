// A hinge: pins this object's Rigidbody2D to a connected body (or to a fixed world point) so the
// two turn about one point, optionally within angle limits. The rope's nodes are chained with it.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/physics/JointAngleLimits2D.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The own body is pinned at `anchor` (its local space) to the connected body at `connectedAnchor`
// (that body's local space; world space when there is no connected body). In Box2D the connected
// body is bodyA and this object's body bodyB, so jointAngle = own rotation − connected rotation −
// referenceAngle, and the limits bound that angle (degrees). With autoConfigureConnectedAnchor on,
// making the joint for a (new) connected body sets connectedAnchor to where `anchor` is now, in the
// connected body's frame: the joint starts relaxed. Box2D anchors are fixed, so SetConnectedAnchor
// rebuilds the joint from its stored definition (same referenceAngle). Anchors and limits Box2D
// cannot take (PhysicsLimits) are refused with a logged error.
class HingeJoint2D : public Component {
 public:
  ~HingeJoint2D() override;

  Rigidbody2D* connectedBody() const { return _connectedBody.get(); }
  void SetConnectedBody(Rigidbody2D* body);  // remakes the joint (and configures it, when on)
  Vec2 anchor() const { return _anchor; }
  void SetAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return _connectedAnchor; }
  // An explicit connected anchor ends automatic configuration.
  void SetConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return _limits; }
  void SetLimits(JointAngleLimits2D limits);  // a reversed range is put in order
  // How far (world units) one build of the joint may pull its bodies toward `connectedAnchor`; 0:
  // no limit. A hinge is rigid: a rest offset set far from where the bodies are drives them
  // together within a step, whatever lies between (Box2D projects joint errors past contacts).
  // With a limit, each build places the Box2D anchor at most this far from where the own body's
  // anchor lies now, on the way to `connectedAnchor`; the next change of an anchor goes on from
  // there. `connectedAnchor` itself always reads as set. Takes effect from the next build.
  float maxAnchorPull() const { return _maxAnchorPull; }
  void SetMaxAnchorPull(float distance);

  float referenceAngle() const;  // degrees: own rotation − connected rotation when configured
  float jointAngle() const;      // degrees; 0 without a Box2D joint
  Rigidbody2D* attachedRigidbody() const;
  b2RevoluteJoint* joint() const { return _joint; }  // null while not simulated

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // Makes the Box2D joint when both bodies are simulated; otherwise waits for them.
  void Build();
  void DestroyJoint();
  void Rebuild();  // from the stored definition
  void Lost();     // Box2D destroyed the joint with one of its bodies
  void Warn(const char* message);

  Ref<Rigidbody2D> _connectedBody;
  bool _hasConnectedBody = false;  // a connected body was given (and may since have been destroyed)
  Vec2 _anchor;
  Vec2 _connectedAnchor;
  bool _autoConfigureConnectedAnchor = true;
  bool _useLimits = false;
  JointAngleLimits2D _limits;
  float _maxAnchorPull = 0;

  // The connected anchor the Box2D joint is built with: `_connectedAnchor`, or on the way there.
  b2Vec2 BuiltConnectedAnchor(b2Body* bodyA, b2Body* bodyB) const;

  PhysicsWorld* _physics = nullptr;
  uint32_t _id = 0;
  b2RevoluteJoint* _joint = nullptr;
  b2RevoluteJointDef _def;
  bool _configurePending = true;  // next build captures referenceAngle (and the auto anchor)
  bool _pending = false;
  bool _warned = false;
};

}  // namespace engine
