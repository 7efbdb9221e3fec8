/*
 * Steps a Box2D world and carries its results to the game: poses go into transforms, contacts
 * become component messages, and queries return colliders. Colliders and joints get ids from one
 * counter, and fixtures and joints carry those ids as user data, so a callback or queued event
 * that names a destroyed object finds nothing instead of a dangling pointer. A fixed step runs in
 * strict order: pending joints, transforms to bodies, the Box2D step, bodies to transforms, then
 * messages. The flags for stepping and delivering, with the edit depth, decide when queued exits
 * may go out. Drawn poses are put back before any sync, so that blended positions never reach
 * Box2D.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Box2D deletes the fixtures and joints of a body it destroys; the wrappers forget them here.
class PhysicsWorld::Goodbyes : public b2DestructionListener {
 public:
  explicit Goodbyes(PhysicsWorld& physics) : _physics(physics) {}
  void SayGoodbye(b2Joint* joint) override { _physics.JointLost(joint); }
  void SayGoodbye(b2Fixture* fixture) override { _physics.FixtureLost(fixture); }

 private:
  PhysicsWorld& _physics;
};

namespace {

// A layer outside the table counts as layer 0, which keeps the shifts and the mask lookups that
// use it in range.
int LayerOf(const Collider2D& c) {
  int layer = c.gameObject()->layer;
  return layer >= 0 && layer < Layers::kCount ? layer : 0;
}

bool IsEdge(const b2Fixture* f) {
  return f->GetType() == b2Shape::e_edge || f->GetType() == b2Shape::e_chain;
}

}  // namespace

PhysicsWorld::EditScope::~EditScope() {
  // With nested scopes only the outermost one delivers. While a delivery is under way its loop
  // picks up the new events itself, and during a step FixedStep delivers once Box2D has returned.
  if (--_p._editDepth == 0 && !_p._delivering && !_p._stepping) _p.DeliverEvents();
}

PhysicsWorld::PhysicsWorld(World& world)
    : _world(world),
      _b2(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _goodbyes(std::make_unique<Goodbyes>(*this)) {
  _b2->SetContactListener(&_contacts);
  _b2->SetDestructionListener(_goodbyes.get());
  // All bits set means that each layer collides with all layers until IgnoreLayerCollision clears
  // a pair.
  std::fill(std::begin(_masks), std::end(_masks), uint16_t(0xffff));
  b2BodyDef ground;
  _ground = _b2->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
  // Every object of the World is gone by now; Box2D frees what is left without callbacks.
  _b2->SetDestructionListener(nullptr);
  _b2->SetContactListener(nullptr);
  // Members are destroyed in reverse order of declaration, so without this reset both listeners
  // would be gone before the Box2D world is.
  _b2.reset();
}

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.System<PhysicsWorld>(); }

bool PhysicsWorld::CanEdit(const char* what) const {
  if (!_b2->IsLocked()) return true;
  Log::Error(std::string("Physics: cannot ") + what + " while the physics world steps; refused");
  return false;
}

Vec2 PhysicsWorld::gravity() const { return ToVec(_b2->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
  if (std::string why = PhysicsLimits::Problem(g, PhysicsLimits::kGravity); !why.empty()) {
    Log::Error("Physics: gravity " + why + "; refused");
    return;
  }
  _b2->SetGravity(ToB2(g));
}

// Both rows are changed together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of
// _masks[3] and bit 3 of _masks[5]. Fixtures hold their own copy of the filter, hence the
// refiltering of live colliders on either layer.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    Log::Error("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               "): layers are 0.." + std::to_string(Layers::kCount - 1));
    return;
  }
  if (ignore) {
    _masks[a] = static_cast<uint16_t>(_masks[a] & ~(1u << b));
    _masks[b] = static_cast<uint16_t>(_masks[b] & ~(1u << a));
  } else {
    _masks[a] = static_cast<uint16_t>(_masks[a] | (1u << b));
    _masks[b] = static_cast<uint16_t>(_masks[b] | (1u << a));
  }
  // Box2D re-checks the refiltered pairs in the next step (ending contacts that may no longer be).
  for (Collider2D* c : _liveColliders)
    if (LayerOf(*c) == a || LayerOf(*c) == b) c->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // An invalid layer reads as not ignored. Looking at one row is enough, since the two are written
  // together.
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return (_masks[a] & (1u << b)) == 0;
}

uint16_t PhysicsWorld::CollisionMask(int layer) const {
  return layer >= 0 && layer < Layers::kCount ? _masks[layer] : _masks[0];
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  // Ids start at 1, so 0 means none given yet. A collider that is added again keeps its id, and
  // later ones get higher ids, which OverlapPointNow uses to prefer the first made.
  if (c->_id == 0) c->_id = NewId();
  _colliders[c->_id] = c;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) { _colliders.erase(c->_id); }

Collider2D* PhysicsWorld::FindCollider(uint32_t id) const {
  auto it = _colliders.find(id);
  return it == _colliders.end() ? nullptr : it->second;
}

void PhysicsWorld::AddJoint(HingeJoint2D* j) {
  if (j->_id == 0) j->_id = NewId();
  _joints[j->_id] = j;
}

void PhysicsWorld::RemoveJoint(HingeJoint2D* j) { _joints.erase(j->_id); }

HingeJoint2D* PhysicsWorld::FindJoint(uint32_t id) const {
  auto it = _joints.find(id);
  return it == _joints.end() ? nullptr : it->second;
}

// Adds or removes in constant time because each item remembers its index, with -1 for not listed.
// Removal moves the last item into the gap: taking A out of [A, B, C] leaves [C, B] with C at slot
// 0. The order of a live list therefore means nothing, and a loop over one must not add or remove
// items.
template <class T>
void PhysicsWorld::SetSlot(std::vector<T*>& list, T* item, bool live) {
  if (live == (item->_liveSlot >= 0)) return;
  if (live) {
    item->_liveSlot = static_cast<int>(list.size());
    list.push_back(item);
    return;
  }
  int slot = item->_liveSlot;
  list[slot] = list.back();
  list[slot]->_liveSlot = slot;
  list.pop_back();
  // Must come last: when the item is itself the last in the list, the lines above have just
  // written its old slot back into it.
  item->_liveSlot = -1;
}

void PhysicsWorld::SetLive(Collider2D* c, bool live) { SetSlot(_liveColliders, c, live); }

void PhysicsWorld::SetLive(Rigidbody2D* rb, bool live) { SetSlot(_liveBodies, rb, live); }

void PhysicsWorld::SetPending(HingeJoint2D* j, bool pending) {
  if (j->_pending == pending) return;
  j->_pending = pending;
  if (pending)
    _pendingJoints.push_back(j);
  else
    std::erase(_pendingJoints, j);
}

void PhysicsWorld::RetryPendingJoints() {
  if (_pendingJoints.empty()) return;
  // Build can take a joint off the pending list, so the loop runs over copied ids. Each joint is
  // looked up again and must still be pending, as an earlier Build may have changed that.
  std::vector<uint32_t> ids;
  for (HingeJoint2D* j : _pendingJoints) ids.push_back(j->_id);
  for (uint32_t id : ids)
    if (HingeJoint2D* j = FindJoint(id); j && j->_pending) j->Build();
}

void PhysicsWorld::JointLost(b2Joint* joint) {
  // The pointer comparison keeps a wrapper that already holds another Box2D joint from dropping it
  // when an old one goes.
  if (HingeJoint2D* j = FindJoint(static_cast<uint32_t>(joint->GetUserData().pointer));
      j && j->_joint == joint)
    j->Lost();
}

void PhysicsWorld::FixtureLost(b2Fixture* fixture) {
  Collider2D* c = FindCollider(static_cast<uint32_t>(fixture->GetUserData().pointer));
  if (c && c->_body == fixture->GetBody()) c->ForgetFixtures();  // all of them go with the body
}

void PhysicsWorld::SyncTransforms() {
  if (_stepping) return;
  // Has to come first: a blended pose still in a transform would look like a move by game code and
  // be copied to the body.
  RestoreDrawnPoses();
  for (Rigidbody2D* rb : _liveBodies) rb->SyncFromTransform();
  // Rescaling remakes shapes and may change the live list, so the ids are collected first and
  // acted on after the loop.
  std::vector<uint32_t> rescaled;
  for (Collider2D* c : _liveColliders)
    if (c->SyncFromTransform()) rescaled.push_back(c->_id);
  for (uint32_t id : rescaled)
    if (Collider2D* c = FindCollider(id)) c->Rescale();
}

void PhysicsWorld::FixedStep(float dt) {
  RetryPendingJoints();
  SyncTransforms();
  for (Rigidbody2D* rb : _liveBodies) {
    rb->BeginMove(dt);
    // Read after the sync, so a pose that game code set since the last step is where the blend
    // starts and the jump itself is not smoothed.
    rb->_stepFrom = rb->_body->GetPosition();
    rb->_stepFromAngle = rb->_body->GetAngle();
  }
  // While this is set, SyncTransforms returns at once and a closing EditScope delivers nothing.
  _stepping = true;
  _b2->Step(dt, kVelocityIterations, kPositionIterations);
  _stepping = false;
  ++_steps;
  for (Rigidbody2D* rb : _liveBodies) {
    rb->EndMove();
    rb->WriteToTransform();
    rb->_stepTo = rb->_body->GetPosition();
    rb->_stepToAngle = rb->_body->GetAngle();
  }
  DeliverEvents();
  DeliverStays();
  DeliverEvents();  // exits caused by the stay messages
}

void PhysicsWorld::BeforeRender() {
  RestoreDrawnPoses();
  struct Drawn {
    Rigidbody2D* body;
    int depth;
    Vec2 position;
    float rotation;
  };
  std::vector<Drawn> drawn;
  for (Rigidbody2D* rb : _liveBodies) {
    if (rb->_interpolation != RigidbodyInterpolation2D::Interpolate || rb->_body->GetType() == b2_staticBody)
      continue;
    if (rb->_stepFrom == rb->_stepTo && rb->_stepFromAngle == rb->_stepToAngle) continue;  // still
    if (rb->MovedSinceStep()) continue;  // drawn where game code put it
    int depth = 0;
    for (GameObject* o = rb->gameObject()->parent(); o; o = o->parent()) ++depth;
    // The blended poses are all worked out before the first transform is changed below, so none is
    // computed from a parent that already shows its drawn pose.
    drawn.push_back({rb, depth, rb->InterpolatedPosition(), rb->InterpolatedRotation()});
  }
  // A body's drawn pose moves the bodies below it: place parents first, children relative to them.
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
  for (const Drawn& d : drawn) {
    Transform& t = d.body->transform();
    // The local pose is kept, not the world one, so putting it back does not depend on where the
    // parent is at that moment. The Ref lets a body destroyed in the meantime be skipped.
    _drawn.push_back({Ref<Rigidbody2D>(d.body), t.localPosition, t.localRotation});
    t.SetPosition(d.position);
    t.SetRotation(d.rotation);
  }
}

void PhysicsWorld::RestoreDrawnPoses() {
  // Children first, so each gets back exactly the local pose it had.
  for (auto it = _drawn.rbegin(); it != _drawn.rend(); ++it)
    if (Rigidbody2D* rb = it->body.get()) {
      rb->transform().localPosition = it->localPosition;
      rb->transform().localRotation = it->localRotation;
    }
  _drawn.clear();
}

void PhysicsWorld::DeliverEvents() {
  // A nested call can leave at once, since the outer loop reads the queue's size afresh on each
  // turn and reaches whatever was added.
  if (_delivering) return;
  _delivering = true;
  // Runs on every way out, an exception included, so the queue is emptied and later deliveries are
  // not blocked.
  struct Reset {
    PhysicsWorld& p;
    ~Reset() {
      p._contacts.events().clear();
      p._delivering = false;
    }
  } reset{*this};
  // Messages may disable or destroy colliders, which queues more events: they are delivered in turn.
  for (size_t i = 0; i < _contacts.events().size(); ++i) {
    // Copied because a message may queue more events, and the growing vector could move the
    // element.
    ContactEvent e = _contacts.events()[i];
    Send(e, true, false);
    Send(e, false, false);
  }
}

void PhysicsWorld::DeliverStays() {
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  _contacts.TouchingTriggerPairs(pairs);
  if (pairs.empty()) return;
  // Exits caused by stay messages are held in the queue meanwhile; FixedStep sends them with its
  // second DeliverEvents.
  _delivering = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_delivering};
  for (auto [a, b] : pairs) {
    ContactEvent e;
    e.trigger = true;
    e.a = a;
    e.b = b;
    // The pair list was taken before any message ran, so each side checks again that the pair
    // still touches.
    if (_contacts.IsTouching(a, b)) Send(e, true, true);
    if (_contacts.IsTouching(a, b)) Send(e, false, true);
  }
}

void PhysicsWorld::Send(const ContactEvent& e, bool toA, bool stay) {
  const uint32_t selfId = toA ? e.a : e.b, otherId = toA ? e.b : e.a;
  Collider2D* self = FindCollider(selfId);
  Collider2D* other = FindCollider(otherId);
  if (!self || !other) return;
  Rigidbody2D* selfBody = self->attachedRigidbody();
  // Refs taken in advance, since a receiver may add or destroy components while the loop runs.
  std::vector<Ref<Component>> receivers;
  for (auto& c : self->gameObject()->components()) receivers.emplace_back(c.get());
  if (selfBody && selfBody->gameObject() != self->gameObject())
    for (auto& c : selfBody->gameObject()->components()) receivers.emplace_back(c.get());

  Collision2D collision;
  collision.collider = other;
  collision.otherCollider = self;
  collision.gameObject = other->gameObject();
  collision.point = e.point;
  // On both sides the result points from the other collider toward the receiving one.
  collision.normal = toA ? -e.normal : e.normal;  // Box2D's normal points from a to b
  collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;

  const bool enter = e.kind == ContactEvent::Kind::Enter;
  for (auto& ref : receivers) {
    Component* c = ref.get();
    if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    // An earlier receiver may have destroyed either collider, or a body.
    if (FindCollider(selfId) != self || FindCollider(otherId) != other) return;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = self->attachedRigidbody();
    if (stay) {
      CallGuarded(_world, "OnTriggerStay2D", c, [&] { c->OnTriggerStay2D(other); });
    } else if (e.trigger) {
      if (enter)
        CallGuarded(_world, "OnTriggerEnter2D", c, [&] { c->OnTriggerEnter2D(other); });
      else
        CallGuarded(_world, "OnTriggerExit2D", c, [&] { c->OnTriggerExit2D(other); });
    } else {
      if (enter)
        CallGuarded(_world, "OnCollisionEnter2D", c, [&] { c->OnCollisionEnter2D(collision); });
      else
        CallGuarded(_world, "OnCollisionExit2D", c, [&] { c->OnCollisionExit2D(collision); });
    }
  }
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  // Written as a negation so that NaN is turned away along with zero and negative distances;
  // infinity passes and is cut further down.
  if (!(distance > 0) || !IsFinite(origin) || !IsFinite(direction)) return hit;
  SyncTransforms();
  const float length = direction.Length();
  const bool aimed = length > 1e-6f;
  const Vec2 dir = aimed ? direction / length : Vec2{};
  // A ray that starts inside a collider hits it where it starts.
  if (Collider2D* inside = OverlapPointNow(origin, layerMask)) {
    hit.collider = inside;
    hit.point = origin;
    hit.normal = -dir;
    return hit;
  }
  if (!aimed) return hit;
  const float cast = std::min(distance, kMaxRayDistance);
  const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * cast);
  // Float rounding can swallow a short ray: from x = 1000 a cast of 0.000001 ends at 1000 again,
  // because neighbouring floats there lie about 0.00006 apart.
  if ((p2 - p1).LengthSquared() <= 0.0f) return hit;  // Box2D aborts on a ray of no length

  struct Closest : b2RayCastCallback {
    PhysicsWorld* physics;
    int mask;
    Collider2D* collider = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
      Collider2D* c = physics->FindCollider(static_cast<uint32_t>(f->GetUserData().pointer));
      if (!c || !physics->Accepts(*c, *f, mask)) return -1;  // ignore it, go on
      collider = c;
      point = p;
      normal = n;
      fraction = t;
      return t;  // only closer hits from now on
    }
  } closest;
  closest.physics = this;
  closest.mask = layerMask;
  _b2->RayCast(&closest, p1, p2);
  if (!closest.collider) return hit;
  hit.collider = closest.collider;
  hit.point = ToVec(closest.point);
  hit.normal = ToVec(closest.normal);
  hit.fraction = closest.fraction;
  // The fraction is relative to the cut ray, not the requested distance: an unbounded ray that
  // hits at fraction 0.0001 gives 0.0001 * 100000 = 10 world units.
  hit.distance = closest.fraction * cast;
  return hit;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
  if (!IsFinite(point)) return nullptr;
  SyncTransforms();
  return OverlapPointNow(point, layerMask);
}

bool PhysicsWorld::Accepts(const Collider2D& c, const b2Fixture& f, int layerMask) const {
  // With the default query mask, layer 2 gives 4 & ~4 = 0 and is refused.
  if ((layerMask & (1 << LayerOf(c))) == 0) return false;
  return queriesHitTriggers || !f.IsSensor();
}

// Does not sync, so callers must have done so, or bodies are tested at old poses. The box only
// selects candidates whose bounds reach the point; TestPoint then checks the real shape.
Collider2D* PhysicsWorld::OverlapPointNow(Vec2 point, int layerMask) {
  struct Containing : b2QueryCallback {
    PhysicsWorld* physics;
    int mask;
    b2Vec2 p;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (IsEdge(f)) return true;  // edges contain no points
      Collider2D* c = physics->FindCollider(static_cast<uint32_t>(f->GetUserData().pointer));
      // The lowest id wins whatever order Box2D reports in, so overlapping colliders give a stable
      // answer.
      if (c && physics->Accepts(*c, *f, mask) && f->TestPoint(p) && (!best || c->_id < best->_id)) best = c;
      return true;
    }
  } query;
  query.physics = this;
  query.mask = layerMask;
  query.p = ToB2(point);
  b2AABB box;
  box.lowerBound = box.upperBound = query.p;
  _b2->QueryAABB(&query, box);
  return query.best;
}

}  // namespace engine
