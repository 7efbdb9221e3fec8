/*
 * Ties one Box2D body to a component and its transform. CreateBody builds the body from the stored
 * settings and pulls in the colliders that belong to it; DestroyBody saves the velocities and
 * hands those colliders on. Settings are stored here as well as in the body, so they outlast it.
 * SyncFromTransform carries a moved transform into Box2D and WriteToTransform carries the
 * simulated pose back; both record the pose exchanged, so neither takes the other's write for a
 * new move. BeginMove and EndMove belong on either side of a physics step.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Must stay above zero: Box2D's SetMassData turns a mass of zero or less into 1 kg.
constexpr float kMinMass = 0.0001f;  // kg
using L = PhysicsLimits;

b2BodyType ToB2Type(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

// Unlike DestroyBody, this neither saves the velocities nor hands the colliders on.
Rigidbody2D::~Rigidbody2D() {
  // OnDisable normally destroyed the body; this covers one deleted without its hooks.
  if (_body && _physics && _physics->CanEdit("destroy a rigid body")) {
    _physics->SetLive(this, false);
    _physics->_b2->DestroyBody(_body);
  }
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  // Calling this again while a body exists changes nothing.
  if (_body || !isActiveAndEnabled() || IsDestroying()) return;
  if (!_physics) _physics = &PhysicsWorld::Of(world());
  if (!_physics->CanEdit("create a rigid body")) return;
  const Vec2 position = transform().position();
  const float rotation = transform().rotation();
  if (!L::Admit(*this, "Rigidbody2D", "position", position, L::kCoordinate, "it is not simulated") ||
      !L::Admit(*this, "Rigidbody2D", "rotation", rotation, L::kAngle, "it is not simulated"))
    return;
  PhysicsWorld::EditScope scope(*_physics);
  b2BodyDef def;
  def.type = ToB2Type(_bodyType);
  // The transform's own degrees are kept for comparison, not values converted back from radians,
  // so rounding cannot look like a move in SyncFromTransform.
  _syncedPosition = position;
  _syncedRotation = rotation;
  def.position = engine::ToB2(_syncedPosition);
  def.angle = _syncedRotation * kDegToRad;
  // A static body must not move, so the stored velocities stay out of its definition.
  if (_bodyType != RigidbodyType2D::Static) {
    def.linearVelocity = engine::ToB2(_velocity);
    def.angularVelocity = _angularVelocity * kDegToRad;
  }
  def.linearDamping = _drag;
  def.angularDamping = _angularDrag;
  def.gravityScale = _gravityScale;
  def.bullet = _collisionDetectionMode == CollisionDetectionMode2D::Continuous;
  _body = _physics->_b2->CreateBody(&def);
  _bodyPosition = _body->GetPosition();
  _bodyAngle = _body->GetAngle();
  ResetInterpolation();
  // The body is complete and live before any collider is rebuilt onto it. Colliders already
  // attached here are skipped, and so are those for which FindRigidbody picks another body.
  _physics->SetLive(this, true);
  // Colliders now carried by this body: its object's and its children's without a nearer body.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->isActiveAndEnabled() && !c->IsDestroying() && c->_rigidbody != this && c->FindRigidbody() == this)
      c->Rebuild();
  // Runs after the rebuilds because the density depends on the total area of the fixtures.
  RefreshMass();
  _physics->RetryPendingJoints();
}

void Rigidbody2D::DestroyBody() {
  if (!_body || !_physics->CanEdit("destroy a rigid body")) return;
  PhysicsWorld::EditScope scope(*_physics);
  // CreateBody starts the next body with these, so disabling and enabling again resumes the
  // motion.
  _velocity = ToVec(_body->GetLinearVelocity());
  _angularVelocity = _body->GetAngularVelocity() * kRadToDeg;
  // Gathered before the body goes, since its fixtures die with it. One collider may own several
  // fixtures, for example the pieces of a split polygon, but is listed once.
  std::vector<Collider2D*> carried;
  for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
    if (Collider2D* c = _physics->FindCollider(static_cast<uint32_t>(f->GetUserData().pointer)))
      if (std::find(carried.begin(), carried.end(), c) == carried.end()) carried.push_back(c);
  // The member is cleared first, so whatever runs during the destruction or in CreateFixtures
  // already sees this component without a body. Dropping the pending move also keeps BeginMove and
  // EndMove from reaching for a null body.
  b2Body* body = _body;
  _body = nullptr;
  _physics->SetLive(this, false);
  _moveTarget.reset();
  _velocityBeforeMove.reset();
  _physics->_b2->DestroyBody(body);  // its colliders forget their fixtures, its joints wait
  // A destroyed body hands its colliders on (to a parent's body or a static one of their own);
  // a disabled one keeps them out of the simulation.
  for (Collider2D* c : carried) c->CreateFixtures();
}

// Call it after every change of fixtures, type or mass. With mass 6 and two boxes of area 1 and 2,
// the density becomes 6 / 3 = 2 and the boxes weigh 2 and 4.
void Rigidbody2D::RefreshMass() {
  if (!_body || _body->GetType() != b2_dynamicBody) return;
  // Clamped here too, because Register binds _mass directly and so bypasses SetMass.
  const float mass = std::max(_mass, kMinMass);
  float area = 0;
  for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetType() == b2Shape::e_edge || f->GetType() == b2Shape::e_chain) continue;
    b2MassData unit;
    // At density 1 the computed mass equals the area of the shape.
    f->GetShape()->ComputeMass(&unit, 1.0f);
    area += unit.mass;
  }
  b2MassData data;
  if (area > 0) {
    // Density carries the mass, so Box2D's own recomputations keep it.
    const float density = mass / area;
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
      if (f->GetType() != b2Shape::e_edge && f->GetType() != b2Shape::e_chain) f->SetDensity(density);
    _body->ResetMassData();
    _body->GetMassData(&data);
    // The sum over the fixtures can miss the wanted mass by a rounding error; only then is it
    // overridden below.
    if (data.mass == mass) return;
    data.I *= mass / data.mass;  // rounding: scale to the exact mass, same distribution
    data.mass = mass;
  } else {
    // No area (no colliders, or only edges): Box2D would leave it massless and still.
    data.mass = mass;
    data.center = {0, 0};
    // Inertia of a solid disc, half the mass times the radius squared, with radius 0.5: a mass of
    // 2 gives 0.25. Without it forces could not turn the body.
    data.I = 0.5f * mass * 0.25f;
  }
  _body->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (_bodyType == type) return;
  _bodyType = type;
  if (!_body || !_physics->CanEdit("change a body type")) return;
  PhysicsWorld::EditScope scope(*_physics);
  _body->SetType(ToB2Type(type));
  // SetType makes Box2D recompute the mass from the fixtures, which would lose the value set by
  // hand for a body without area.
  RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!L::Admit(*this, "Rigidbody2D", "gravityScale", scale, L::kGravityScale)) return;
  _gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  if (!L::Admit(*this, "Rigidbody2D", "mass", mass, L::kMass)) return;
  _mass = std::max(mass, kMinMass);
  RefreshMass();
}

void Rigidbody2D::SetDrag(float drag) {
  if (!L::Admit(*this, "Rigidbody2D", "drag", drag, L::kDamping)) return;
  _drag = drag;
  if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!L::Admit(*this, "Rigidbody2D", "angularDrag", drag, L::kDamping)) return;
  _angularDrag = drag;
  if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  _collisionDetectionMode = mode;
  if (_body) _body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// An empty material is accepted and clears the fallback; if either number is refused, the old
// material stays whole.
void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
  if (material && !(L::Admit(*this, "Rigidbody2D", "friction", material->friction, L::kSurface) &&
                    L::Admit(*this, "Rigidbody2D", "bounciness", material->bounciness, L::kSurface)))
    return;
  _sharedMaterial = material;
  if (!_body) return;
  // The list is finished before any collider is touched, so the walk does not depend on what the
  // colliders do to their fixtures.
  std::vector<Collider2D*> carried;
  for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
    if (Collider2D* c = _physics->FindCollider(static_cast<uint32_t>(f->GetUserData().pointer)))
      if (std::find(carried.begin(), carried.end(), c) == carried.end()) carried.push_back(c);
  for (Collider2D* c : carried) c->SetSharedMaterial(c->sharedMaterial());  // re-resolves the fallback
}

Vec2 Rigidbody2D::velocity() const { return _body ? ToVec(_body->GetLinearVelocity()) : _velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!L::Admit(*this, "Rigidbody2D", "velocity", v, L::kSpeed)) return;
  _velocity = v;
  if (_body) _body->SetLinearVelocity(engine::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return _body ? _body->GetAngularVelocity() * kRadToDeg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!L::Admit(*this, "Rigidbody2D", "angularVelocity", degreesPerSecond, L::kAngularSpeed)) return;
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const { return _body ? ToVec(_body->GetPosition()) : transform().position(); }

float Rigidbody2D::rotation() const { return _body ? _body->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!L::Admit(*this, "Rigidbody2D", "position", p, L::kCoordinate)) return;
  transform().SetPosition(p);
  if (_body && _physics->CanEdit("move a rigid body")) {
    // SetTransform does not wake a sleeping body, hence the next call. The cached poses are then
    // renewed, so that this jump is neither synced again nor drawn as a glide.
    _body->SetTransform(engine::ToB2(p), _body->GetAngle());
    _body->SetAwake(true);
    _bodyPosition = _body->GetPosition();
    _syncedPosition = transform().position();
    ResetInterpolation();
  }
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!L::Admit(*this, "Rigidbody2D", "rotation", degrees, L::kAngle)) return;
  transform().SetRotation(degrees);
  if (_body && _physics->CanEdit("turn a rigid body")) {
    _body->SetTransform(_body->GetPosition(), degrees * kDegToRad);
    _body->SetAwake(true);
    _bodyAngle = _body->GetAngle();
    _syncedRotation = transform().rotation();
    ResetInterpolation();
  }
}

// With a body the target only waits for BeginMove, and a later call before then replaces it.
void Rigidbody2D::MovePosition(Vec2 p) {
  if (!L::Admit(*this, "Rigidbody2D", "position", p, L::kCoordinate)) return;
  if (!_body) {
    transform().SetPosition(p);
    return;
  }
  _moveTarget = p;
}

// Needs a nonzero dt. A target 1 unit away with dt 0.02 gives a velocity of 50 units/s, which
// covers the distance in one step.
void Rigidbody2D::BeginMove(float dt) {
  if (!_moveTarget) return;
  Vec2 target = *_moveTarget;
  _moveTarget.reset();
  Vec2 step = target - ToVec(_body->GetPosition());
  // Box2D moves a body at most b2_maxTranslation per step: a longer move is a jump.
  if (_body->GetType() == b2_staticBody || step.Length() >= b2_maxTranslation) {
    SetPosition(target);
    return;
  }
  _velocityBeforeMove = _body->GetLinearVelocity();
  _body->SetLinearVelocity(engine::ToB2(step / dt));
  _body->SetAwake(true);
}

// Restores the saved velocity outright, so whatever the step itself added to it, by gravity or
// contacts, is dropped.
void Rigidbody2D::EndMove() {
  if (!_velocityBeforeMove) return;
  _body->SetLinearVelocity(*_velocityBeforeMove);
  _velocityBeforeMove.reset();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Tested before the limits, so a force on a body that ignores it logs nothing, even when out of
  // range.
  if (!_body || _body->GetType() != b2_dynamicBody) return;
  if (!L::Admit(*this, "Rigidbody2D", "force", force, L::kForce)) return;
  if (mode == ForceMode2D::Impulse)
    _body->ApplyLinearImpulseToCenter(engine::ToB2(force), true);
  else
    _body->ApplyForceToCenter(engine::ToB2(force), true);
}

bool Rigidbody2D::IsSleeping() const { return _body && !_body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (_body) _body->SetAwake(false);
}

// Needs a body. The comparison is exact, which works because the synced values were read from the
// transform itself.
void Rigidbody2D::SyncFromTransform() {
  Vec2 p = transform().position();
  float r = transform().rotation();
  if (p == _syncedPosition && r == _syncedRotation) return;
  _syncedPosition = p;
  _syncedRotation = r;
  // Said once per move: the body stays where it was, and a moving one puts the transform right.
  if (!L::Admit(*this, "Rigidbody2D", "position", p, L::kCoordinate, "the body stays where it was") ||
      !L::Admit(*this, "Rigidbody2D", "rotation", r, L::kAngle, "the body stays where it was"))
    return;
  _body->SetTransform(engine::ToB2(p), r * kDegToRad);
  _body->SetAwake(true);
  _bodyPosition = _body->GetPosition();
  _bodyAngle = _body->GetAngle();
  ResetInterpolation();
}

// With both ends equal, every blend fraction gives the current pose.
void Rigidbody2D::ResetInterpolation() {
  _stepFrom = _stepTo = _body->GetPosition();
  _stepFromAngle = _stepToAngle = _body->GetAngle();
}

// Checks both copies of the pose: Box2D's against the end of the last step, the transform's
// against the last exchange.
bool Rigidbody2D::MovedSinceStep() const {
  return !(_body->GetPosition() == _stepTo) || _body->GetAngle() != _stepToAngle ||
         transform().position() != _syncedPosition || transform().rotation() != _syncedRotation;
}

// A step from x = 1 to x = 2 seen at fraction 0.25 gives 1.25. If the body no longer stands where
// the step ended, the blend would be stale and the real position is returned.
Vec2 Rigidbody2D::InterpolatedPosition() const {
  if (!_body || !(_body->GetPosition() == _stepTo)) return position();
  const float t = _physics->interpolationFraction();
  return ToVec(_stepFrom + t * (_stepTo - _stepFrom));
}

float Rigidbody2D::InterpolatedRotation() const {
  if (!_body || _body->GetAngle() != _stepToAngle) return rotation();
  const float t = _physics->interpolationFraction();
  // Box2D angles do not wrap at a full turn, so a plain linear blend never spins the long way
  // round.
  return (_stepFromAngle + t * (_stepToAngle - _stepFromAngle)) * kRadToDeg;
}

void Rigidbody2D::WriteToTransform() {
  if (_body->GetType() == b2_staticBody) return;
  b2Vec2 p = _body->GetPosition();
  float a = _body->GetAngle();
  // An unmoved body, such as a sleeping one, leaves the transform alone, so a pose set there by
  // game code is not overwritten.
  if (p == _bodyPosition && a == _bodyAngle) return;
  _bodyPosition = p;
  _bodyAngle = a;
  transform().SetPosition(ToVec(p));
  transform().SetRotation(a * kRadToDeg);
  // What the transform reads back (rounded through its parents) is what counts as "not moved".
  _syncedPosition = transform().position();
  _syncedRotation = transform().rotation();
}

// Fields are bound to the members, not the setters, so a loaded value does not reach an existing
// body by itself.
void Rigidbody2D::Register(ComponentRegistry& registry) {
  registry.Add<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::_bodyType)
      .Field("gravityScale", &Rigidbody2D::_gravityScale, L::kGravityScale)
      .Field("mass", &Rigidbody2D::_mass, L::kMass)
      .Field("drag", &Rigidbody2D::_drag, L::kDamping)
      .Field("angularDrag", &Rigidbody2D::_angularDrag, L::kDamping)
      .Field("collisionDetectionMode", &Rigidbody2D::_collisionDetectionMode)
      .Field("interpolation", &Rigidbody2D::_interpolation)
      .Field("sharedMaterial", &Rigidbody2D::_sharedMaterial);
}

}  // namespace engine
