// Pauses held on the game clock (the window in the background, a full-screen ad, a modal panel):
// everything paced by game time stands still while one is held (game time, physics steps, routines,
// tweens) and goes on where it stopped; real time, real-time waits and real-time tweens run on; and
// the pause composes with the time scale the connectivity gate writes at every check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

constexpr double kFrame = 0.02;  // real seconds: one physics step a frame

World MakeWorld() {
  WorldOptions options;
  options.clock = std::make_unique<ManualClock>(kFrame);
  return World(std::move(options));
}

Routine SetAfter(bool* done, float seconds, bool realTime) {
  if (realTime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  *done = true;
}

// What the connectivity gate does at every check, here every frame: writes the time scale.
struct PauseCase {
  const char* name;
  int pausesTaken;     // held from the start of the second
  int pausesLetGo;     // of those, let go again before it
  float gateScale;     // written by the "gate" at every frame of the second
  double gameSeconds;  // how much game time the real second brings
  friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class PauseCompositionTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseCompositionTest, GameTimeRunsOnlyWithNoPauseHeldAndTheGatesScaleAboveZero) {
  const PauseCase& c = GetParam();
  World world = MakeWorld();
  std::vector<Hold> pauses;
  for (int i = 0; i < c.pausesTaken; ++i) pauses.push_back(world.clock().Pause("pause " + std::to_string(i)));
  for (int i = 0; i < c.pausesLetGo; ++i) pauses[i].Release();
  Probe* gate = AddProbe(world.CreateGameObject("Gate"));
  gate->onUpdate = [&](Probe&) { world.clock().timeScale = c.gateScale; };
  world.clock().timeScale = c.gateScale;

  world.Frames(50);  // one real second

  EXPECT_NEAR(world.clock().timeAsDouble(), c.gameSeconds, 1e-9);
  EXPECT_NEAR(world.clock().realtimeSinceStartup(), 1.0, 1e-9) << "real time runs on";
  EXPECT_FLOAT_EQ(world.clock().timeScale, c.gateScale)
      << "a pause leaves the gate's scale as it was written";
  EXPECT_EQ(world.clock().paused(), c.pausesTaken > c.pausesLetGo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseCompositionTest,
    ::testing::Values(PauseCase{"NoPauseNetworkUp", 0, 0, 1, 1.0},
                      PauseCase{"PausedWhileTheGatePutsTheScaleBackToOneAtEveryCheck", 1, 0, 1, 0},
                      PauseCase{"PausedAndOffline", 1, 0, 0, 0}, PauseCase{"TwoPausesOneLetGo", 2, 1, 1, 0},
                      PauseCase{"PauseLetGoWhileOfflineTheGateStillStopsTime", 1, 1, 0, 0},
                      PauseCase{"PauseLetGoNetworkUp", 1, 1, 1, 1.0},
                      PauseCase{"PauseLetGoAtHalfSpeed", 1, 1, 0.5f, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GamePauseTest, EverythingPacedByGameTimeStandsStillAndGoesOnWhereItStopped) {
  ProbeJournal journal;
  World world = MakeWorld();
  GameObject* ball = world.CreateGameObject("Ball");
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* body = ball->AddComponent<Rigidbody2D>();  // falls under gravity
  Probe* probe = AddProbe(world.CreateGameObject("Paced"));
  int fixedUpdates = 0;
  probe->onFixedUpdate = [&](Probe&) { ++fixedUpdates; };
  bool gameWait = false, realWait = false;
  probe->StartCoroutine(SetAfter(&gameWait, 0.5f, false));
  probe->StartCoroutine(SetAfter(&realWait, 0.5f, true));
  float gameValue = 0, realValue = 0;
  Tweens& tweens = Tweens::Of(world);
  tweens.To([&] { return gameValue; }, [&](float v) { gameValue = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return realValue; }, [&](float v) { realValue = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);

  world.Frames(10);  // 0.2 s of both
  const Vec2 where = body->position(), speed = body->velocity();
  const int steps = fixedUpdates, updates = journal.Count("Paced.Update");
  const float value = gameValue;
  ASSERT_LT(where.y, 0.0f) << "the ball has started to fall";
  ASSERT_GT(steps, 0);

  Hold pause = world.clock().Pause("full-screen ad");
  world.Frames(50);  // a real second paused

  EXPECT_NEAR(world.clock().timeAsDouble(), 0.2, 1e-6) << "game time stands still";
  EXPECT_EQ(body->position(), where) << "physics stands still";
  EXPECT_EQ(body->velocity(), speed);
  EXPECT_EQ(fixedUpdates, steps) << "no fixed step";
  EXPECT_FALSE(gameWait) << "a game-time wait waits";
  EXPECT_EQ(gameValue, value) << "a game-time tween stands";
  EXPECT_TRUE(realWait) << "a real-time wait ends";
  EXPECT_EQ(realValue, 1.0f) << "a real-time tween runs to its end";
  EXPECT_EQ(journal.Count("Paced.Update"), updates + 50)
      << "frames still run: the game can draw and take taps";
  EXPECT_EQ(world.clock().pauseReasons(), std::vector<std::string>{"full-screen ad"});

  pause.Release();
  world.Frames(14);
  EXPECT_FALSE(gameWait) << "0.48 s of game time in all";
  world.Frame();  // 0.5 s of game time in all

  EXPECT_NEAR(world.clock().timeAsDouble(), 0.5, 1e-6);
  EXPECT_NEAR(gameValue, 0.5f, 1e-4f) << "the tween goes on from where it stood";
  EXPECT_GT(fixedUpdates, steps);
  EXPECT_LT(body->position().y, where.y) << "the ball falls on";
  world.Frame();
  EXPECT_TRUE(gameWait) << "the wait ends half a second of game time after it began";
}

}  // namespace
}  // namespace engine::test
