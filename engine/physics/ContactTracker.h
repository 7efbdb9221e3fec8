// Listens to Box2D's contact begin/end and turns them into enter/exit events per collider pair.
// Box2D reports one contact per fixture pair (an edge collider has one fixture per segment), so
// each pair keeps a count: Enter when the count leaves 0, Exit when it returns to 0. Events hold
// stable collider ids, never Box2D pointers, and wait in a queue until the physics world delivers them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Vec2.h"

namespace engine {

struct ContactEvent {
  enum class Kind : uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;  // either collider is a trigger
  uint32_t a = 0, b = 0; // collider ids
  // Enter of a solid contact only: a contact point, the normal from a towards b, b's velocity
  // relative to a at that point.
  Vec2 point, normal, relativeVelocity;
};

class ContactTracker : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  std::vector<ContactEvent>& events() { return _events; }
  // The trigger pairs touching now, in id order.
  void TouchingTriggerPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const;
  bool IsTouching(uint32_t a, uint32_t b) const { return _pairs.count(Key(a, b)) > 0; }
  size_t touchingPairCount() const { return _pairs.size(); }

 private:
  struct Pair {
    int fixtureContacts = 0;
    bool trigger = false;
  };
  static uint64_t Key(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
  }
  std::map<uint64_t, Pair> _pairs;  // ordered, so trigger stays arrive in a repeatable order
  std::vector<ContactEvent> _events;
};

}  // namespace engine
