/*
 * Folds Box2D's contacts per fixture pair into a single Enter and Exit per collider pair. Both
 * callbacks work on one counted entry under an order-independent key, and queue events rather than
 * calling out.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/Box2DConvert.h"

namespace engine {

void ContactTracker::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  auto a = static_cast<uint32_t>(fa->GetUserData().pointer);
  auto b = static_cast<uint32_t>(fb->GetUserData().pointer);
  // Id 0 is never entered in the map, so EndContact finds no pair for it and stays silent.
  if (a == 0 || b == 0 || a == b) return;
  Pair& pair = _pairs[Key(a, b)];
  if (pair.fixtureContacts++ > 0) return;
  ContactEvent e;
  e.kind = ContactEvent::Kind::Enter;
  e.trigger = pair.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = a;
  e.b = b;
  // Only solid contacts get a point. The events keep the contact's own a/b order, since normal and
  // velocity depend on it.
  if (!e.trigger && contact->GetManifold()->pointCount > 0) {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    e.point = ToVec(m.points[0]);
    e.normal = ToVec(m.normal);
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]);
    e.relativeVelocity = ToVec(vb - va);
  }
  _events.push_back(e);
}

void ContactTracker::EndContact(b2Contact* contact) {
  auto a = static_cast<uint32_t>(contact->GetFixtureA()->GetUserData().pointer);
  auto b = static_cast<uint32_t>(contact->GetFixtureB()->GetUserData().pointer);
  auto it = _pairs.find(Key(a, b));
  // With two segments touching, the first end leaves 1 and returns; the second reaches 0 and
  // queues Exit.
  if (it == _pairs.end() || --it->second.fixtureContacts > 0) return;
  ContactEvent e;
  e.kind = ContactEvent::Kind::Exit;
  e.trigger = it->second.trigger;
  e.a = a;
  e.b = b;
  _pairs.erase(it);
  _events.push_back(e);
}

void ContactTracker::TouchingTriggerPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
  out.clear();
  for (auto& [key, pair] : _pairs)
    if (pair.trigger) out.emplace_back(uint32_t(key >> 32), uint32_t(key & 0xffffffffu));
}

}  // namespace engine
