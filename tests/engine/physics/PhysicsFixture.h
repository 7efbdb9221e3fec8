// A World stepping exactly one 0.02 s physics step per frame, with builders for the bodies the
// physics tests use and a component that records the physics messages its object receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {

// Writes "Enter:<other tag>", "Exit:…", "TriggerEnter:…", "TriggerStay:…", "TriggerExit:…".
class ContactRecorder : public Component {
 public:
  std::vector<std::string> lines;
  std::function<void(const Collision2D&)> onEnter;
  std::function<void(Collider2D*)> onTriggerStay;

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

 protected:
  void OnCollisionEnter2D(const Collision2D& c) override {
    lines.push_back("Enter:" + c.tag());
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override { lines.push_back("Exit:" + c.tag()); }
  void OnTriggerEnter2D(Collider2D* other) override { lines.push_back("TriggerEnter:" + other->tag()); }
  void OnTriggerStay2D(Collider2D* other) override {
    lines.push_back("TriggerStay:" + other->tag());
    if (onTriggerStay) onTriggerStay(other);
  }
  void OnTriggerExit2D(Collider2D* other) override { lines.push_back("TriggerExit:" + other->tag()); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  static WorldOptions OneStepPerFrame() {
    WorldOptions o;
    o.clock = std::make_unique<ManualClock>(0.02);
    return o;
  }

  PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

  // A static box whose top edge lies at `top`, 20 units wide.
  GameObject* Ground(float top = 0, std::string tag = "Ground") {
    GameObject* g = world.CreateGameObject("ground");
    g->tag = std::move(tag);
    g->transform.localPosition = {0, top - 0.5f};
    g->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    return g;
  }

  // A dynamic ball.
  GameObject* Ball(Vec2 at, float radius = 0.5f, std::string tag = "Ball") {
    GameObject* b = world.CreateGameObject("ball");
    b->tag = std::move(tag);
    b->transform.localPosition = at;
    b->AddComponent<CircleCollider2D>()->SetRadius(radius);
    b->AddComponent<Rigidbody2D>();
    return b;
  }

  World world{OneStepPerFrame()};
};

}  // namespace engine::test
