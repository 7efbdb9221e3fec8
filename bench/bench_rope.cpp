// The live rope's cost: one whole game frame (input, physics, the rope's per-frame step with its
// outline and line, rendering to nothing) against stepping a bare Box2D world that holds the same
// bodies and joints, measured in the same run; and one tightening tick.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/rope/DragRope.h"
#include "src/GameSession.h"
#include "engine/services/Reachability.h"

namespace {

// The game scene's connectivity gate would stop game time on a machine without a network: the
// benchmarks play with it up, as the tools do.
[[maybe_unused]] const bool kNetworkUp = (engine::Reachability::Force(true), true);

// A rope of about `chain` entries drawn once around a round obstacle big enough to hold the loop
// open, as targets do in a level (a rope enclosing nothing collapses into a ball no level shows).
// The loop is larger than the screen for long ropes; physics does not mind.
struct LiveRope {
  explicit LiveRope(int chain, lasso::Display display = lasso::Display::None) : prefs(store) {
    RegisterGameComponents();
    store.SetInt("Level", 1);  // a level without obstacles of its own
    session = std::make_unique<lasso::GameSession>(
        lasso::SessionOptions{LASSO_DEFAULT_DATA, 0, display, 1080, 1920, false});
    session->PressStart();
    DragRope& rope = *DragRope::_;
    rope.maxPointCount = chain;
    const float length = chain * rope.jointDistance;  // world units of rope the ink allows
    const float loop = length / 6.2832f;              // radius of a loop of that length
    const engine::Vec2 anchor = rope.start->transform().position();
    const engine::Vec2 centre{anchor.x, anchor.y + loop};
    engine::GameObject* hub = session->world().CreateGameObject("Hub");
    hub->layer = engine::Layers::NameToLayer("Obj");
    hub->transform.SetPosition(centre);
    hub->AddComponent<engine::CircleCollider2D>()->SetRadius(loop * 0.8f);
    std::vector<engine::Vec2> stroke;
    for (float a = 0.05f; a < 6.2f; a += 0.4f / loop)
      stroke.push_back({centre.x + loop * std::sin(a), centre.y - loop * std::cos(a)});
    session->ScriptStroke(stroke);
    session->world().Frames(static_cast<int>(stroke.size()) + 3);
    session->world().Frames(60);  // live, tightened onto the obstacle
  }
  engine::MemoryStore store;
  engine::ScopedPrefs prefs;
  std::unique_ptr<lasso::GameSession> session;
};

std::unique_ptr<b2Shape> CloneShape(const b2Shape& shape) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: return std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
    case b2Shape::e_edge: return std::make_unique<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
    case b2Shape::e_polygon: return std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
    case b2Shape::e_chain: return std::make_unique<b2ChainShape>(static_cast<const b2ChainShape&>(shape));
    default: return nullptr;
  }
}

// The same bodies, fixtures and joints in a world of their own, with no game around them.
std::unique_ptr<b2World> CloneWorld(b2World& source, std::map<const b2Body*, b2Body*>& bodies) {
  auto copy = std::make_unique<b2World>(source.GetGravity());
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* c = copy->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      auto shape = CloneShape(*f->GetShape());
      if (!shape) continue;
      b2FixtureDef fd;
      fd.shape = shape.get();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      c->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    if (def.type == b2_dynamicBody) c->SetMassData(&mass);
    bodies[b] = c;
  }
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_revoluteJoint) continue;
    auto* r = static_cast<b2RevoluteJoint*>(j);
    b2RevoluteJointDef def;
    def.bodyA = bodies[r->GetBodyA()];
    def.bodyB = bodies[r->GetBodyB()];
    def.localAnchorA = r->GetLocalAnchorA();
    def.localAnchorB = r->GetLocalAnchorB();
    def.referenceAngle = r->GetReferenceAngle();
    def.enableLimit = r->IsLimitEnabled();
    def.lowerAngle = r->GetLowerLimit();
    def.upperAngle = r->GetUpperLimit();
    def.collideConnected = r->GetCollideConnected();
    copy->CreateJoint(&def);
  }
  return copy;
}

void BM_GameFrame(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)));
  auto& world = rope.session->world();
  for (auto _ : state) world.Frame();
  state.counters["chain"] = static_cast<double>(DragRope::_->listTransform.size());
  state.counters["joints"] = static_cast<double>(DragRope::_->points.size());
}

// The same frame drawn: the world, the HUD and the characters rendered by SDL's software renderer
// into a 1080x1920 picture (a phone's GPU draws far faster; this is the upper bound on this machine).
void BM_GameFrameDrawnOffscreen(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)), lasso::Display::Picture);
  auto& world = rope.session->world();
  for (auto _ : state) world.Frame();
  state.counters["chain"] = static_cast<double>(DragRope::_->listTransform.size());
}

// A game frame runs 0.83 steps on average (60 frames against 50 steps a second); a bare step is one.
// The bare rope gets the same physical load as the live one: every tenth step (0.2 s) the same
// neighbour impulses, capped at 3, so it stays awake and keeps pressing on the obstacle as the
// game's rope does. Only the game's own work is left out.
void BM_BareBox2DStep(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)));
  std::map<const b2Body*, b2Body*> bodies;
  auto bare = CloneWorld(engine::PhysicsWorld::Of(rope.session->world()).box2d(), bodies);
  std::vector<b2Body*> chain;
  for (auto& p : DragRope::_->points) chain.push_back(bodies[p.body->body()]);
  const float force = DragRope::_->jointForce;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 10 == 0) {
      for (size_t i = 1; i + 1 < chain.size(); ++i) {
        b2Vec2 c = chain[i]->GetPosition();
        for (b2Body* n : {chain[i - 1], chain[i + 1]}) {
          b2Vec2 f = force * (n->GetPosition() - c);
          if (f.Length() > 3) f *= 3 / f.Length();
          chain[i]->ApplyLinearImpulseToCenter(f, true);
        }
      }
    }
    bare->Step(0.02f, 8, 3);
  }
  state.counters["bodies"] = bare->GetBodyCount();
  state.counters["joints"] = bare->GetJointCount();
}

void BM_TighteningTick(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)));
  for (auto _ : state) DragRope::_->Tighten();
  state.counters["joints"] = static_cast<double>(DragRope::_->points.size());
}

BENCHMARK(BM_GameFrame)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameDrawnOffscreen)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TighteningTick)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
