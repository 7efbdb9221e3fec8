// Turns Box2D's contact begin/end (one per fixture pair) into enter/exit events per collider
// pair, queued with stable collider ids until the physics world delivers them.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

struct ContactEvent {
  enum class Kind : uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;   // either collider is a trigger
  uint32_t a = 0, b = 0;  // collider ids
  // Enter of a solid contact only: a contact point, the normal from a towards b, b's velocity
  // relative to a at that point.
  Vec2 point, normal, relativeVelocity;
};

// An edge collider has one fixture per segment, so each collider pair keeps a count of touching
// fixture contacts: Enter when it leaves 0, Exit when it returns to 0. Never holds Box2D pointers.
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
