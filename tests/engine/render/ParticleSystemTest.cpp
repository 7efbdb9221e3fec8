// Particle bursts: how many leave and when, how long they live, how they fall, spread and fade,
// that a seed repeats a show exactly, Stop and Clear, the clocks they run on, and their scene data.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Checks particle bursts against a clock that moves 0.125 s a frame, so ages and burst times are
// known in advance. A test drives a system either through World::Frame, which uses the world's
// clock, or through Simulate, which steps that one system by a chosen time. Play emits nothing by
// itself: the burst leaves on the next step, even one of zero length, and later steps age and move
// it. Many tests therefore take one step before they start to measure. The last test reads the
// same settings from template files and checks the errors for bad ones.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    WorldOptions options;
    // Sums of eighths carry no rounding error here, which lets tests compare ages such as 0.5 and
    // 1.0 with EXPECT_EQ.
    options.clock = std::make_unique<ManualClock>(0.125);  // exact in binary
    world.emplace(std::move(options));
  }
  // A system that does not start by itself, so each test decides when it plays.
  ParticleSystem* Add(Vec2 at = {}, float rotation = 0) {
    GameObject* o = world->CreateGameObject("Particles");
    o->transform.localPosition = at;
    o->transform.localRotation = rotation;
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    // A fixed seed repeats the random draws on each run, so checks on spread and lifetime do not
    // pass one time and fail the next.
    p->seed = 7;
    return p;
  }

  // Optional because a World takes its options when it is built, and the constructor body has to
  // put the clock into them first.
  std::optional<World> world;
};

TEST_F(ParticleSystemTest, ABurstLeavesOnTheFirstStepCappedByMaxParticles) {
  auto* p = Add();
  p->burstCount = 30;
  p->maxParticles = 20;
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);  // nothing before the system has stepped
  world->Frame();
  EXPECT_EQ(p->particleCount(), 20);
  // The step that emits particles does not age them too, so the first frame after Play counts as
  // time zero.
  for (const auto& q : p->particles()) EXPECT_EQ(q.age, 0);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndAOneShotStops) {
  auto* p = Add();
  p->startLifetime = {0.25f, 0.75f};
  p->duration = 0.5f;
  p->burstCount = 50;
  p->maxParticles = 50;
  p->Play();
  world->Frame();
  // Recorded before any particle can die, so the expected number of survivors comes from the
  // lifetimes actually drawn.
  std::vector<float> lifetimes;
  for (const auto& q : p->particles()) lifetimes.push_back(q.lifetime);
  world->Frame();  // 0.125 s: all alive
  EXPECT_EQ(p->particleCount(), 50);
  world->Frames(2);  // 0.375 s: the short-lived are gone
  // A particle whose life is exactly 0.375 s counts as dead at that age, hence the strict
  // comparison.
  long alive = std::count_if(lifetimes.begin(), lifetimes.end(), [](float l) { return l > 0.375f; });
  EXPECT_EQ(p->particleCount(), alive);
  EXPECT_LT(alive, 50);
  // At 0.375 s the 0.5 s duration is still running. By 0.75 s both the duration and the longest
  // life are over, and the system reports that it has stopped.
  EXPECT_TRUE(p->isPlaying());
  world->Frames(3);  // 0.75 s: the last one has lived its longest possible life
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFall) {
  auto* p = Add({1, 2});
  p->burstCount = 1;
  p->startSpeed = {0, 0};
  p->startLifetime = {10, 10};
  p->gravity = {0, -8};
  p->Play();
  // A step of zero length releases the particle without moving it, so the hundred steps of 0.01 s
  // make exactly one second of fall from the start point.
  p->Simulate(0);
  for (int i = 0; i < 100; ++i) p->Simulate(0.01f);
  const auto& q = p->particles().at(0);
  EXPECT_NEAR(q.velocity.y, -8, 1e-3);     // g × 1 s
  // Simple stepping errs by about ½ × 8 × 1 × 0.01 = 0.04, just under the 0.05 allowed. Longer
  // steps would need a wider tolerance.
  EXPECT_NEAR(q.position.y, 2 - 4, 0.05);  // ½ g t², within the step's error
  EXPECT_NEAR(q.position.x, 1, 1e-5);

  auto* slowed = Add();
  slowed->burstCount = 1;
  slowed->startSpeed = {4, 4};
  slowed->startLifetime = {10, 10};
  slowed->drag = 2;
  slowed->Play();
  slowed->Simulate(0);
  for (int i = 0; i < 100; ++i) slowed->Simulate(0.01f);
  // Speed decays exponentially, to 4 × e^-2 ≈ 0.541 after one second. Taking 2% off at each step
  // would give about 0.530 and miss the 0.001 tolerance.
  EXPECT_NEAR(slowed->particles().at(0).velocity.Length(), 4 * std::exp(-2.0f), 1e-3);
}

TEST_F(ParticleSystemTest, ASeedRepeatsTheSameParticles) {
  // Each call makes a separate system, so equal results come from the seed and not from shared
  // state. The wide ranges make a difference in the draws show up.
  auto setUp = [&](int seed) {
    auto* p = Add();
    p->seed = seed;
    p->burstCount = 10;
    p->startSpeed = {1, 5};
    p->startSize = {0.1f, 0.3f};
    p->startRotation = {0, 360};
    p->coneAngle = 90;
    p->colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    p->Play();
    p->Simulate(0.1f);
    return p;
  };
  auto same = [](const ParticleSystem& a, const ParticleSystem& b) {
    if (a.particleCount() != b.particleCount()) return false;
    for (int i = 0; i < a.particleCount(); ++i) {
      const auto &x = a.particles()[i], &y = b.particles()[i];
      // Exact equality is meant: one seed has to give the same draws in the same order, particle
      // by particle.
      if (!(x.velocity == y.velocity && x.size == y.size && x.rotation == y.rotation && x.color == y.color))
        return false;
    }
    return true;
  };
  ParticleSystem* a = setUp(42);
  ParticleSystem* b = setUp(42);
  ParticleSystem* other = setUp(43);
  EXPECT_TRUE(same(*a, *b));
  EXPECT_FALSE(same(*a, *other));
  // Playing again replays the same show.
  std::vector<ParticleSystem::Particle> first = a->particles();
  // Clearing keeps the old burst out of the count, while `first` is a copy and survives it. For
  // the velocities to match, Play has to start the random sequence again from the seed.
  a->Clear();
  a->Play();
  a->Simulate(0.1f);
  ASSERT_EQ(a->particleCount(), static_cast<int>(first.size()));
  EXPECT_EQ(a->particles()[3].velocity, first[3].velocity);
}

TEST_F(ParticleSystemTest, ParticlesLeaveInsideTheConeAndTheBoxTurnedWithTheObject) {
  // Turned 90°: "up" in the object's space is world −x; the box's long side runs along world y.
  auto* p = Add({5, 0}, 90);
  p->burstCount = 200;
  p->maxParticles = 200;
  p->direction = {0, 1};
  p->coneAngle = 20;
  p->startSpeed = {1, 1};
  p->emitterShape = ParticleSystem::EmitterShape::Box;
  // After the 90° turn the box reaches 2 either way along world y and 0.25 either way along x,
  // around (5, 0).
  p->shapeSize = {4, 0.5f};
  p->Play();
  // Zero time keeps the particles at their birthplaces; motion could carry them past the box
  // limits checked below.
  p->Simulate(0);
  ASSERT_EQ(p->particleCount(), 200);
  float widest = 0;
  for (const auto& q : p->particles()) {
    // Negating x makes world -x, the turned axis, read as angle 0. A velocity of (-1, 0) gives 0°
    // and (-1, 1) gives 45°.
    float off = std::fabs(std::atan2(q.velocity.y, -q.velocity.x)) * 180 / 3.14159265f;
    widest = std::max(widest, off);
    EXPECT_LE(std::fabs(q.position.x - 5), 0.25f + 1e-4f);
    EXPECT_LE(std::fabs(q.position.y), 2 + 1e-4f);
  }
  // The cone angle is measured from the axis to either side, so 20 allows a fan 40° wide.
  EXPECT_LE(widest, 20 + 1e-3f);
  EXPECT_GT(widest, 15);  // the cone is used, not just its axis
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesWhatLives) {
  auto* p = Add();
  p->looping = true;
  p->duration = 0.25f;
  p->burstCount = 5;
  p->maxParticles = 100;
  p->startLifetime = {10, 10};
  p->Play();
  // The five frames fall at 0, 0.125, 0.25, 0.375 and 0.5 s, and looping starts a new burst of 5
  // at each multiple of the 0.25 s duration.
  world->Frames(5);  // bursts at 0, 0.25 and 0.5 s
  EXPECT_EQ(p->particleCount(), 15);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  world->Frames(4);
  EXPECT_EQ(p->particleCount(), 15);       // no more bursts; the living live on
  // Index 0 still holds the oldest particle, because none has died and later bursts are placed
  // behind it.
  EXPECT_EQ(p->particles()[0].age, 1.0f);  // the first burst, 1 s old
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
  Mesh mesh;
  p->BuildMesh(mesh, 100);
  EXPECT_TRUE(mesh.vertices.empty());
}

TEST_F(ParticleSystemTest, ParticlesFadeAndShrinkTowardsTheEndOfTheirLives) {
  auto* p = Add();
  p->burstCount = 1;
  p->startLifetime = {1, 1};
  p->startSize = {2, 2};
  p->fadeOut = 0.5f;
  p->endSize = 0.5f;
  p->color = {1, 1, 1, 0.8f};
  Shape square;
  square.type = ShapeType::Polygon;
  // The square has side 1, so the drawn edge from vertex 0 to vertex 1 is as long as the
  // particle's current size.
  square.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  p->shapes = {square};
  p->Play();
  p->Simulate(0);
  // Results go out through references because ASSERT_EQ may only be used in a function that
  // returns void.
  auto drawn = [&](float& alpha, float& width) {
    Mesh mesh;
    p->BuildMesh(mesh, 100);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    alpha = mesh.vertices[0].color.a;
    width = Vec2::Distance(mesh.vertices[0].position, mesh.vertices[1].position);
  };
  float alpha = 0, width = 0;
  drawn(alpha, width);
  EXPECT_NEAR(alpha, 0.8f, 1e-4);
  EXPECT_NEAR(width, 2, 1e-4);
  // Halfway through life the size is halfway from 2 to 2 × 0.5, so 1.5. Fading covers only the
  // last half, so alpha is still 0.8.
  p->Simulate(0.5f);  // fading starts now
  drawn(alpha, width);
  EXPECT_NEAR(alpha, 0.8f, 1e-4);
  EXPECT_NEAR(width, 1.5f, 1e-4);
  // At three quarters of life fading is half done, 0.8 × 0.5 = 0.4, and the size has gone three
  // quarters of the way from 2 to 1, giving 1.25.
  p->Simulate(0.25f);
  drawn(alpha, width);
  EXPECT_NEAR(alpha, 0.4f, 1e-4);
  EXPECT_NEAR(width, 1.25f, 1e-4);
}

TEST_F(ParticleSystemTest, RunsOnGameTimeUnlessToldToUseRealTime) {
  auto* game = Add();
  auto* real = Add();
  real->unscaledTime = true;
  for (auto* p : {game, real}) {
    p->burstCount = 1;
    p->startLifetime = {10, 10};
    p->Play();
  }
  // Both bursts must leave before game time is frozen; the four frames after that add 4 × 0.125 =
  // 0.5 s of real time only.
  world->Frame();
  world->clock().timeScale = 0;
  world->Frames(4);
  EXPECT_EQ(game->particles()[0].age, 0);
  EXPECT_EQ(real->particles()[0].age, 0.5f);
}

TEST_F(ParticleSystemTest, PlaysWhenEnabledAndClearsWhenDisabled) {
  GameObject* o = world->CreateGameObject("Confetti");
  // The component is added while its object is inactive, so the later SetActive(true) is what has
  // to start it.
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();  // playOnAwake by default
  EXPECT_FALSE(p->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  world->Frame();
  EXPECT_EQ(p->particleCount(), 30);
  // No frame runs after this, so the particles must be gone as soon as the object is switched off.
  o->SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystemDataTest, FieldsLoadFromSceneDataAndBadValuesAreNamed) {
  // Templates name components by type, so the types must be registered before one is instantiated.
  RegisterRenderComponents(ComponentRegistry::Global());
  TempDataDir dir;
  // Each call rewrites the same file and reads it in a new world, so a case does not see what an
  // earlier one loaded.
  auto load = [&](const std::string& fields) {
    dir.Write("templates/fx.json",
              R"({ "name": "Fx", "components": [ { "type": "ParticleSystem", )" + fields + " } ] }");
    WorldOptions options;
    options.dataDir = dir.path();
    World world(std::move(options));
    GameObject* o = world.Instantiate(*world.assets().LoadTemplate("templates/fx.json"));
    auto* p = o->GetComponent<ParticleSystem>();
    // The values are copied out because the world, and the component with it, is destroyed when
    // the lambda returns.
    return std::make_tuple(p->startLifetime, p->startSize, p->emitterShape, p->colors.size(),
                           p->sortingOrder);
  };
  auto [lifetime, size, shape, colours, order] = load(
      R"("startLifetime": [1, 2], "startSize": 0.5, "emitterShape": "Box", "colors": ["#ff0000", "#00ff00"],
              "sortingOrder": 250, "shapes": [ { "type": "circle", "radius": 0.5 } ])");
  EXPECT_EQ(lifetime, (ParticleSystem::Range{1, 2}));
  // A single number in the data becomes a range with both ends equal.
  EXPECT_EQ(size, (ParticleSystem::Range{0.5f, 0.5f}));
  EXPECT_EQ(shape, ParticleSystem::EmitterShape::Box);
  EXPECT_EQ(colours, 2u);
  EXPECT_EQ(order, 250);

  struct Case {
    std::string fields, message;
  };
  const Case bad[] = {
      {R"("startSpeed": [3, 1])", "min <= max"},
      {R"("startSpeed": [1, 2, 3])", "expected a number or [min, max]"},
      {R"("emitterShape": "Sphere")", "expected \"Point\" or \"Box\""},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.fields);
    try {
      load(c.fields);
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // The reason alone is not enough: the error must also name the template file it came from.
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      EXPECT_THAT(e.what(), HasSubstr("templates/fx.json"));
    }
  }
}

}  // namespace
}  // namespace engine::test
