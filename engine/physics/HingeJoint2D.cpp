/*
 * Keeps one Box2D revolute joint in line with the hinge's settings. Build makes the joint once
 * both bodies are simulated, and until then leaves the hinge on the PhysicsWorld's pending list,
 * which is retried before a step. The definition in _def outlives the joint, so Rebuild can
 * recreate it with the same bodies and reference angle. Setters store their value first, then
 * change the live joint or rebuild it; before Awake has set _physics they only store.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
  if (!_physics) return;
  if (_joint && _physics->CanEdit("destroy a hinge")) _physics->_b2->DestroyJoint(_joint);
  _joint = nullptr;
  // The world keeps plain pointers to pending and registered hinges, so both entries must go
  // before this object does.
  _physics->SetPending(this, false);
  _physics->RemoveJoint(this);
}

void HingeJoint2D::Awake() {
  _physics = &PhysicsWorld::Of(world());
  _physics->AddJoint(this);
  // Scene data fills the field directly, without SetConnectedBody, so the flag has to catch up
  // here.
  if (_connectedBody) _hasConnectedBody = true;  // set by scene data
}

void HingeJoint2D::OnEnable() {
  // Enabling again measures the reference angle afresh, so the pose at that moment becomes joint
  // angle 0.
  _configurePending = true;
  Build();
}

void HingeJoint2D::OnDisable() {
  DestroyJoint();
  _physics->SetPending(this, false);
}

// A body already being destroyed counts as absent, so no joint is built on it.
Rigidbody2D* HingeJoint2D::attachedRigidbody() const {
  auto* rb = gameObject()->GetComponent<Rigidbody2D>();
  return rb && !rb->IsDestroying() ? rb : nullptr;
}

// One warning per hinge until SetConnectedBody clears the flag; Build is retried while pending and
// would otherwise repeat it.
void HingeJoint2D::Warn(const char* message) {
  if (_warned) return;
  _warned = true;
  Log::Warning(std::string("HingeJoint2D on '") + gameObject()->name + "': " + message);
}

void HingeJoint2D::Build() {
  if (!_physics || _joint || !isActiveAndEnabled() || IsDestroying()) return;
  if (!_physics->CanEdit("create a hinge")) return;
  Rigidbody2D* own = attachedRigidbody();
  Rigidbody2D* connected = _connectedBody.get();
  if (!own) {
    Warn("there is no Rigidbody2D on its object; the hinge does nothing until one is added");
    _physics->SetPending(this, true);
    return;
  }
  // A destroyed body reads as null, just like one never given. The flag tells them apart; without
  // it the hinge would pin its object to the world instead.
  if (_hasConnectedBody && (!connected || connected->IsDestroying())) {
    Warn("its connected body was destroyed; the hinge does nothing");
    _physics->SetPending(this, false);
    return;
  }
  // Box2D asserts that a joint's two bodies differ.
  if (connected == own) {
    Warn("it is connected to its own body; the hinge does nothing");
    _physics->SetPending(this, false);
    return;
  }
  if (!own->body() || (connected && !connected->body())) {
    _physics->SetPending(this, true);  // made when both bodies are simulated
    return;
  }
  // Poses from the transforms as they are now, also when they moved since the last step.
  own->SyncFromTransform();
  if (connected) connected->SyncFromTransform();
  // The ground body sits unrotated at the origin, so its local points are world points.
  b2Body* bodyA = connected ? connected->body() : _physics->ground();
  b2Body* bodyB = own->body();
  if (_configurePending) {
    // With an anchor of (0, 1), the own body at (3, 2) and the connected body at (1, 2), both
    // unrotated, the world point is (3, 3) and the connected anchor becomes (2, 1).
    if (_autoConfigureConnectedAnchor)
      _connectedAnchor = ToVec(bodyA->GetLocalPoint(bodyB->GetWorldPoint(ToB2(_anchor))));
    // Measured even when the connected anchor is set by hand. With the own body at 30 degrees and
    // the connected one at 10 it is 20, so the joint angle starts at 0.
    _def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    _configurePending = false;
  }
  _def.bodyA = bodyA;
  _def.bodyB = bodyB;
  _def.localAnchorA = BuiltConnectedAnchor(bodyA, bodyB);
  _def.localAnchorB = ToB2(_anchor);
  _def.enableLimit = _useLimits;
  _def.lowerAngle = std::min(_limits.min, _limits.max) * kDegToRad;
  _def.upperAngle = std::max(_limits.min, _limits.max) * kDegToRad;
  _def.collideConnected = false;
  if (_id == 0) _physics->AddJoint(this);
  // The id, not a pointer, lets PhysicsWorld::JointLost find the hinge, or find nothing once it is
  // gone.
  _def.userData.pointer = _id;
  _joint = static_cast<b2RevoluteJoint*>(_physics->_b2->CreateJoint(&_def));
  _physics->SetPending(this, false);
}

// Box2D calls the destruction listener only for joints that go with a body, so after a direct
// destroy the pointer is cleared by hand.
void HingeJoint2D::DestroyJoint() {
  if (!_joint || !_physics->CanEdit("destroy a hinge")) return;
  _physics->_b2->DestroyJoint(_joint);
  _joint = nullptr;
}

void HingeJoint2D::Rebuild() {
  if (!_joint) {
    Build();
    return;
  }
  if (!_physics->CanEdit("rebuild a hinge")) return;
  // Same bodies, same referenceAngle: only the stored anchors differ.
  _physics->_b2->DestroyJoint(_joint);
  _def.localAnchorA = BuiltConnectedAnchor(_def.bodyA, _def.bodyB);
  _def.localAnchorB = ToB2(_anchor);
  _joint = static_cast<b2RevoluteJoint*>(_physics->_b2->CreateJoint(&_def));
}

// With a target of (5, 0), the own anchor now at (1, 0) and a pull of 0.5, the gap is 4 long and
// the result is (1.5, 0).
b2Vec2 HingeJoint2D::BuiltConnectedAnchor(b2Body* bodyA, b2Body* bodyB) const {
  const b2Vec2 target = ToB2(_connectedAnchor);
  if (!(_maxAnchorPull > 0)) return target;
  // Where the own anchor lies now, in the connected body's frame: the joint's error is the gap.
  const b2Vec2 now = bodyA->GetLocalPoint(bodyB->GetWorldPoint(ToB2(_anchor)));
  const b2Vec2 gap = target - now;
  const float length = gap.Length();
  // Also takes a gap of length zero, which the division below could not.
  if (length <= _maxAnchorPull) return target;
  return now + (_maxAnchorPull / length) * gap;
}

void HingeJoint2D::SetMaxAnchorPull(float distance) {
  if (!PhysicsLimits::Admit(*this, "HingeJoint2D", "maxAnchorPull", distance, PhysicsLimits::kCoordinate)) return;
  _maxAnchorPull = std::max(0.0f, distance);  // from the next build on
}

// _configurePending stays as it is, so the joint made later keeps the old reference angle.
void HingeJoint2D::Lost() {
  _joint = nullptr;
  if (isActiveAndEnabled() && !IsDestroying()) _physics->SetPending(this, true);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  _connectedBody = body;
  _hasConnectedBody = body != nullptr;
  _warned = false;
  if (!_physics) return;
  DestroyJoint();
  _configurePending = true;
  Build();
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
  if (!PhysicsLimits::Admit(*this, "HingeJoint2D", "anchor", anchor, PhysicsLimits::kCoordinate)) return;
  _anchor = anchor;
  if (!_physics) return;
  // Must come before Rebuild: the connected anchor is moved to where the new anchor lies now, so
  // the new joint has no gap to close.
  if (_autoConfigureConnectedAnchor && _joint) {
    _connectedAnchor = ToVec(_def.bodyA->GetLocalPoint(_def.bodyB->GetWorldPoint(ToB2(_anchor))));
  }
  Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor) {
  if (!PhysicsLimits::Admit(*this, "HingeJoint2D", "connectedAnchor", anchor, PhysicsLimits::kCoordinate))
    return;
  _autoConfigureConnectedAnchor = false;
  _connectedAnchor = anchor;
  if (_physics) Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  if (_autoConfigureConnectedAnchor == on) return;
  _autoConfigureConnectedAnchor = on;
  if (on && _joint) SetAnchor(_anchor);  // the connected anchor follows the anchor again
}

void HingeJoint2D::SetUseLimits(bool on) {
  _useLimits = on;
  // The definition follows the live joint here and in SetLimits; a later Rebuild would otherwise
  // bring back the old values.
  _def.enableLimit = on;
  if (_joint) _joint->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  // Box2D asserts lower <= upper, which no comparison with a NaN passes.
  if (!PhysicsLimits::Admit(*this, "HingeJoint2D", "limits min", limits.min, PhysicsLimits::kAngle) ||
      !PhysicsLimits::Admit(*this, "HingeJoint2D", "limits max", limits.max, PhysicsLimits::kAngle))
    return;
  _limits = limits;
  // A reversed pair such as 45 and -45 is stored as given but reaches Box2D as -45 to 45.
  _def.lowerAngle = std::min(limits.min, limits.max) * kDegToRad;
  _def.upperAngle = std::max(limits.min, limits.max) * kDegToRad;
  if (_joint) _joint->SetLimits(_def.lowerAngle, _def.upperAngle);
}

float HingeJoint2D::referenceAngle() const { return _def.referenceAngle * kRadToDeg; }

float HingeJoint2D::jointAngle() const { return _joint ? _joint->GetJointAngle() * kRadToDeg : 0.0f; }

void HingeJoint2D::Register(ComponentRegistry& registry) {
  registry.Add<HingeJoint2D>("HingeJoint2D")
      .Field("connectedBody", &HingeJoint2D::_connectedBody)
      .Field("anchor", &HingeJoint2D::_anchor, PhysicsLimits::kCoordinate)
      .Field("connectedAnchor", &HingeJoint2D::_connectedAnchor, PhysicsLimits::kCoordinate)
      .Field("autoConfigureConnectedAnchor", &HingeJoint2D::_autoConfigureConnectedAnchor)
      .Field("useLimits", &HingeJoint2D::_useLimits)
      .Field("limits", &HingeJoint2D::_limits);
}

}  // namespace engine
