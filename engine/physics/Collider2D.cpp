/*
 * Keeps a collider's Box2D fixtures in step with its component, transform and layer. Awake
 * registers it with the PhysicsWorld, and enabling and disabling create and destroy the fixtures.
 * They sit on the body of the nearest Rigidbody2D at or above the object or, without one, on a
 * static body the collider owns. Subclasses supply only the shapes, through MakeShapes. Changes to
 * geometry go through Rebuild, while material and layer are updated in place. `_body` is set
 * exactly while fixtures exist, and `_ownBody` only when that body is the collider's own.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  // The hooks have normally released everything; this covers a collider deleted without them.
  if (_physics) {
    if (!_fixtures.empty() || _ownBody) {
      if (_ownBody) {
        // Destroying the body takes its fixtures with it, so they are removed one by one only from
        // a rigid body's body, which lives on.
        if (_physics->CanEdit("destroy a collider's body")) _physics->_b2->DestroyBody(_ownBody);
      } else if (_body && _physics->CanEdit("destroy a collider's fixtures")) {
        for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
      }
      _physics->SetLive(this, false);
    }
    _physics->RemoveCollider(this);
  }
}

void Collider2D::Awake() {
  // Until this is set, setters such as SetOffset only store their value: Rebuild returns at once
  // without a physics world.
  _physics = &PhysicsWorld::Of(world());
  _physics->AddCollider(this);
}

void Collider2D::OnEnable() { CreateFixtures(); }

void Collider2D::OnDisable() { DestroyFixtures(); }

void Collider2D::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  Rebuild();  // contacts restart, so they are reported with their new kind
}

void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
  // Both values must pass before either is stored. An empty material skips the checks and returns
  // the collider to its fallback surface.
  if (material &&
      !(PhysicsLimits::Admit(*this, typeName(), "friction", material->friction, PhysicsLimits::kSurface) &&
        PhysicsLimits::Admit(*this, typeName(), "bounciness", material->bounciness, PhysicsLimits::kSurface)))
    return;
  _sharedMaterial = material;
  PhysicsMaterial2D m = Material();
  for (b2Fixture* f : _fixtures) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // Contacts mix their surfaces when they start; bring the running ones up to date.
  if (_body)
    for (b2ContactEdge* e = _body->GetContactList(); e; e = e->next) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
}

void Collider2D::SetOffset(Vec2 offset) {
  if (_offset == offset ||
      !PhysicsLimits::Admit(*this, typeName(), "offset", offset, PhysicsLimits::kCoordinate))
    return;
  _offset = offset;
  Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (_rigidbody) return _rigidbody;
  // A body without a rigid body is the collider's own static one, so the answer is null. Only a
  // collider with no fixtures has to search the hierarchy.
  return _body ? nullptr : FindRigidbody();
}

const std::string& Collider2D::tag() const { return gameObject()->tag; }

bool Collider2D::CompareTag(std::string_view t) const { return gameObject()->tag == t; }

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // Brings moved transforms into Box2D first, so the test sees current positions. A collider
  // without fixtures contains no point.
  if (_physics) _physics->SyncTransforms();
  b2Vec2 p = ToB2(worldPoint);
  return std::any_of(_fixtures.begin(), _fixtures.end(), [&](b2Fixture* f) { return f->TestPoint(p); });
}

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The object itself comes first, then its ancestors, so the nearest rigid body wins. One being
  // destroyed is passed over, and a collider rebuilt during its teardown does not attach to it
  // again.
  for (GameObject* o = gameObject(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->IsDestroying()) return rb;
  return nullptr;
}

PhysicsMaterial2D Collider2D::Material() const {
  // The collider's own material wins, then its rigid body's, then the default values.
  if (_sharedMaterial) return *_sharedMaterial;
  Rigidbody2D* rb = attachedRigidbody();
  if (rb && rb->sharedMaterial()) return *rb->sharedMaterial();
  return PhysicsMaterial2D{};
}

b2Filter Collider2D::Filter() const {
  int layer = gameObject()->layer;
  // An out-of-range layer filters as layer 0; the object's own value is not changed. Layer 3 gives
  // the category bit 1 << 3 = 8.
  if (layer < 0 || layer >= Layers::kCount) layer = 0;
  b2Filter f;
  f.categoryBits = static_cast<uint16_t>(1u << layer);
  f.maskBits = _physics->CollisionMask(layer);
  f.groupIndex = 0;
  return f;
}

void Collider2D::Refilter() {
  // The raw layer is stored, not the one Filter falls back to; otherwise an out-of-range layer
  // would look changed at every sync.
  _appliedLayer = gameObject()->layer;
  b2Filter f = Filter();
  for (b2Fixture* fx : _fixtures) fx->SetFilterData(f);
}

void Collider2D::Warn(const std::string& message) const {
  // Each distinct message is logged once per collider, so repeated rebuilds do not flood the log.
  if (std::find(_warned.begin(), _warned.end(), message) != _warned.end()) return;
  _warned.push_back(message);
  Log::Warning(message);
}

// Describes how the object's local units map into its body's frame, as an origin and two axis
// vectors. It reads `_rigidbody`, which must therefore be set first.
Collider2D::ShapeFrame Collider2D::CurrentFrame() const {
  ShapeFrame frame;
  const Transform& t = transform();
  if (!_rigidbody || &_rigidbody->transform() == &t) {
    // Its own body, or its object's: the body's frame is the object's, without scale.
    Vec2 s = t.lossyScale();
    frame.origin = {0, 0};
    frame.axisX = {s.x, 0};
    frame.axisY = {0, s.y};
    return frame;
  }
  // On a parent's body: the child's local axes as seen from the body's frame.
  const Transform& bt = _rigidbody->transform();
  Vec2 bodyPos = bt.position();
  float bodyRot = bt.rotation();
  // Undoes the body's position and rotation but not its scale, as a Box2D body has none. For a
  // body at (2, 0) turned by 90 degrees, world point (2, 1) becomes (1, 0).
  auto toBody = [&](Vec2 world) { return (world - bodyPos).Rotated(-bodyRot); };
  Vec2 o = t.TransformPoint({0, 0});
  frame.origin = toBody(o);
  // Mapping the unit points and subtracting the origin captures rotation, scale and any shear from
  // the parents in one step.
  frame.axisX = toBody(t.TransformPoint({1, 0})) - frame.origin;
  frame.axisY = toBody(t.TransformPoint({0, 1})) - frame.origin;
  return frame;
}

void Collider2D::CreateFixtures() {
  // An existing body means the fixtures are already there, so a repeated call does nothing.
  if (!_physics || !isActiveAndEnabled() || IsDestroying() || _body) return;
  if (!_physics->CanEdit("create a collider")) return;
  PhysicsWorld::EditScope scope(*_physics);
  Rigidbody2D* rb = FindRigidbody();
  if (rb && !rb->body()) return;  // its body is not simulated: neither is the collider
  // This must come before MakeShapes and AddFixture, since the frame and the fallback material
  // both depend on it. It is cleared again if no shape results.
  _rigidbody = rb;
  std::vector<std::unique_ptr<b2Shape>> shapes;
  MakeShapes(CurrentFrame(), shapes);
  // Box2D asserts on the mass data of what a rigid body carries (of any type: it may turn dynamic).
  std::string why;
  // The loop is skipped without a rigid body and stops at the first problem. One bad shape drops
  // them all, so a collider is never partly built.
  for (size_t i = 0; rb && i < shapes.size() && why.empty(); ++i)
    why = PhysicsLimits::MassProblem(*shapes[i]);
  if (!why.empty()) {
    Warn(std::string(typeName()) + " on '" + gameObject()->name + "': its shape " + why +
         "; it has no shape");
    shapes.clear();
  }
  if (shapes.empty()) {
    _rigidbody = nullptr;
    return;
  }
  if (rb) {
    _body = rb->body();
  } else {
    const char* notMade = "it has no shape";
    // A static body is placed at the object's world position and rotation, so those must be in
    // range as well. On refusal `_body` is still null and the collider simply has no fixtures.
    if (!PhysicsLimits::Admit(*this, typeName(), "position", transform().position(),
                              PhysicsLimits::kCoordinate, notMade) ||
        !PhysicsLimits::Admit(*this, typeName(), "rotation", transform().rotation(), PhysicsLimits::kAngle,
                              notMade))
      return;
    b2BodyDef def;
    def.type = b2_staticBody;
    // Remembering the placement keeps the next SyncFromTransform from moving the body it was just
    // created with.
    _syncedPosition = transform().position();
    _syncedRotation = transform().rotation();
    def.position = ToB2(_syncedPosition);
    def.angle = _syncedRotation * kDegToRad;
    _ownBody = _body = _physics->_b2->CreateBody(&def);
  }
  // Box2D copies a shape into its fixture, so the local shapes may be freed when this function
  // returns.
  for (auto& s : shapes) AddFixture(*s);
  _appliedLayer = gameObject()->layer;
  _appliedScale = transform().lossyScale();
  _physics->SetLive(this, true);
  // Comes last because the rigid body's mass has to take in the new fixtures.
  UpdateMass();
}

b2Fixture* Collider2D::AddFixture(const b2Shape& shape) {
  PhysicsMaterial2D m = Material();
  b2FixtureDef def;
  def.shape = &shape;
  // The real density comes from the rigid body's mass (Rigidbody2D::RefreshMass).
  def.density = shape.GetType() == b2Shape::e_edge || shape.GetType() == b2Shape::e_chain ? 0.0f : 1.0f;
  def.friction = m.friction;
  def.restitution = m.bounciness;
  def.isSensor = _isTrigger;
  def.filter = Filter();
  def.userData.pointer = _id;
  b2Fixture* f = _body->CreateFixture(&def);
  _fixtures.push_back(f);
  return f;
}

void Collider2D::RemoveLastFixture() {
  b2Fixture* f = _fixtures.back();
  // Dropped from the list first, because DestroyFixture can report ending contacts and their
  // handlers must not find a dying fixture here.
  _fixtures.pop_back();
  _body->DestroyFixture(f);
}

void Collider2D::UpdateMass() {
  if (_rigidbody) _rigidbody->RefreshMass();
}

void Collider2D::DestroyFixtures() {
  // Without a body there is nothing to undo, so disabling a collider that never got a shape is
  // harmless.
  if (!_physics || !_body) return;
  if (!_physics->CanEdit("destroy a collider")) return;
  PhysicsWorld::EditScope scope(*_physics);
  // Box2D reports the end of every touching contact either way. A body of its own goes at once:
  // fixture by fixture, each one would walk all of the body's contacts.
  Rigidbody2D* rb = _rigidbody;
  // The member is cleared before DestroyBody runs, so no callback during the destruction sees a
  // pointer to a dying body.
  if (b2Body* own = std::exchange(_ownBody, nullptr)) {
    _physics->_b2->DestroyBody(own);  // the goodbyes forget the fixtures
  } else {
    while (!_fixtures.empty()) RemoveLastFixture();
  }
  _fixtures.clear();
  _body = nullptr;
  _rigidbody = nullptr;
  _physics->SetLive(this, false);
  // Uses the copy taken earlier, as `_rigidbody` is null by now, and runs after the fixtures are
  // gone so that they no longer count.
  if (rb) rb->RefreshMass();
}

// Clears the bookkeeping without any Box2D call, for fixtures that are already going away with
// their body. Destroying them here would free them twice.
void Collider2D::ForgetFixtures() {
  _fixtures.clear();
  _body = nullptr;
  _rigidbody = nullptr;
  _physics->SetLive(this, false);
}

// Destroys and recreates the fixtures inside one edit scope. On a disabled collider both halves do
// nothing, and the stored values take effect when it is next enabled.
void Collider2D::Rebuild() {
  if (!_physics) return;
  PhysicsWorld::EditScope scope(*_physics);
  DestroyFixtures();
  CreateFixtures();
}

// Carries a moved transform and a changed layer into Box2D. A changed scale is only reported
// through the result, since it needs new shapes, which Rescale makes. A collider on a rigid body
// is not moved here.
bool Collider2D::SyncFromTransform() {
  const Transform& t = transform();
  if (_ownBody) {
    Vec2 p = t.position();
    float r = t.rotation();
    if (p != _syncedPosition || r != _syncedRotation) {
      // Recorded before the range checks, so a refused position is not tried again until the
      // transform changes once more.
      _syncedPosition = p;
      _syncedRotation = r;
      const char* kept = "the collider stays where it was";  // said once per move
      if (PhysicsLimits::Admit(*this, typeName(), "position", p, PhysicsLimits::kCoordinate, kept) &&
          PhysicsLimits::Admit(*this, typeName(), "rotation", r, PhysicsLimits::kAngle, kept))
        _ownBody->SetTransform(ToB2(p), r * kDegToRad);
    }
  }
  if (gameObject()->layer != _appliedLayer) Refilter();
  return t.lossyScale() != _appliedScale;
}

void Collider2D::Rescale() {
  // Recorded even when there is no body, so that the same change is not reported at every sync.
  _appliedScale = transform().lossyScale();
  if (!_body) return;
  std::vector<std::unique_ptr<b2Shape>> shapes;
  MakeShapes(CurrentFrame(), shapes);
  // A rebuild restarts contacts, so it is skipped when the shapes come out equal. A box with no
  // offset whose x scale goes from 1 to -1 has the same corners as before.
  if (!SameShapes(shapes)) Rebuild();
}

// Compares new shapes with the running fixtures pair by pair, in creation order. Coordinates must
// match exactly, and any doubt counts as different, which costs only a rebuild.
bool Collider2D::SameShapes(const std::vector<std::unique_ptr<b2Shape>>& shapes) const {
  if (shapes.size() != _fixtures.size()) return false;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const b2Shape& a = *shapes[i];
    const b2Shape& b = *_fixtures[i]->GetShape();
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    switch (a.GetType()) {
      case b2Shape::e_circle:
        if (static_cast<const b2CircleShape&>(a).m_p != static_cast<const b2CircleShape&>(b).m_p)
          return false;
        break;
      case b2Shape::e_polygon: {
        auto& pa = static_cast<const b2PolygonShape&>(a);
        auto& pb = static_cast<const b2PolygonShape&>(b);
        if (pa.m_count != pb.m_count) return false;
        // Vertices are looked up in any order, because mirroring can make the hull start at
        // another corner.
        for (int k = 0; k < pa.m_count; ++k)
          if (std::find(pb.m_vertices, pb.m_vertices + pb.m_count, pa.m_vertices[k]) ==
              pb.m_vertices + pb.m_count)
            return false;
        break;
      }
      case b2Shape::e_edge: {
        auto& ea = static_cast<const b2EdgeShape&>(a);
        auto& eb = static_cast<const b2EdgeShape&>(b);
        // An edge covers the same points whichever end comes first.
        bool same = ea.m_vertex1 == eb.m_vertex1 && ea.m_vertex2 == eb.m_vertex2;
        bool reversed = ea.m_vertex1 == eb.m_vertex2 && ea.m_vertex2 == eb.m_vertex1;
        if (!same && !reversed) return false;
        break;
      }
      // Other shape types are not compared, so they are always rebuilt.
      default: return false;
    }
  }
  return true;
}

}  // namespace engine
