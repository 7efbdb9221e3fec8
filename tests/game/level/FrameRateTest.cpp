// The same stroke, drawn in the same game time, decides a catalogue level the same way at 30, 60,
// 120 and 144 frames a second, and on a machine too slow for its physics (4): same verdict, same
// rule, and the same decision time (from the press) within one frame of the slower rate (two there).
// The physics keeps its 0.02 s step at every rate; a rule's moment falls between frames and is seen
// in the first frame at or after it, so at 30 fps a decision may show up to 1/30 s (under two
// steps) apart from the one at 60 fps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time/GameClock.h"
#include "game/GameComponents.h"
#include "src/Attempt.h"

namespace {

using engine::Vec2;

// A finger along straight legs at `perFrame` world units every 1/60 s.
std::vector<Vec2> Finger(const std::vector<Vec2>& legs, float perFrame) {
  std::vector<Vec2> out;
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    int n = std::max(1, static_cast<int>(Vec2::Distance(legs[i], legs[i + 1]) / perFrame));
    for (int k = 0; k < n; ++k) out.push_back(legs[i] + (legs[i + 1] - legs[i]) * (static_cast<float>(k) / n));
  }
  out.push_back(legs.back());
  return out;
}

lasso::AttemptReport Play(int level, const std::vector<Vec2>& stroke, int fps) {
  lasso::SessionOptions session{LASSO_TEST_DATA, 0, lasso::Display::None, 540, 960, false};
  session.fps = fps;
  lasso::Attempt attempt(session, level, stroke);
  attempt.Play(30 * 60, true);
  return attempt.Report();
}

TEST(FrameRate, VerdictAndDecisionTimeDoNotDependOnIt) {
  RegisterGameComponents();
  struct Case {
    const char* what;
    int level;  // catalogue index
    std::vector<Vec2> stroke;
  } cases[] = {
      // One gem at (0, 0.8): a slow loop round it, more than 200 points (the countdown's 5 s cap).
      {"level 1, a slow loop round the gem", 0,
       Finger({{-0.2f, -3.2f}, {-1.0f, -1.0f}, {-1.0f, 1.8f}, {1.0f, 1.8f}, {1.0f, -1.0f}, {0.2f, -3.1f}}, 0.06f)},
      // Two gems, two bins up at the sides.
      {"level 10, round both gems", 9,
       Finger({{-0.2f, -3.2f}, {-1.3f, -1.0f}, {-1.3f, 1.0f}, {-0.2f, 2.1f}, {0.9f, 2.1f}, {0.9f, -1.0f},
               {0.2f, -3.1f}},
              0.06f)},
      // A walking hazard, and a bin between the two gems that a wide loop takes in.
      {"level 46, a loop that takes a bin in", 45,
       Finger({{-0.2f, -3.2f}, {-1.6f, -1.0f}, {-1.6f, 2.2f}, {1.6f, 2.2f}, {1.6f, -1.0f}, {0.2f, -3.1f}}, 0.06f)},
      // A quick finger: few points, so the countdown to lose is shorter than its cap.
      {"level 50, a quick loop between the bins", 49,
       Finger({{-0.2f, -3.2f}, {-0.7f, -1.0f}, {-0.7f, 1.2f}, {0.7f, 1.2f}, {0.7f, -1.0f}, {0.2f, -3.1f}}, 0.15f)},
      // A small slow circle low on the left, far from the gem.
      {"level 1, a loop round nothing", 0, [] {
         std::vector<Vec2> circle;
         for (int i = 0; i <= 110; ++i) {
           float a = i / 110.0f * 6.0f;
           circle.push_back({-1.6f + 0.7f * std::sin(a), -2.6f + 0.7f * std::cos(a)});
         }
         return circle;
       }()},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const lasso::AttemptReport at60 = Play(c.level, c.stroke, 60);
    ASSERT_TRUE(at60.decided);
    // 4 fps: a machine too slow for its physics; a frame then lives 0.16 s of game time (8 steps).
    for (int fps : {4, 30, 120, 144}) {
      SCOPED_TRACE(std::to_string(fps) + " fps");
      const lasso::AttemptReport r = Play(c.level, c.stroke, fps);
      ASSERT_TRUE(r.decided);
      EXPECT_EQ(r.won, at60.won);
      EXPECT_EQ(r.endReason, at60.endReason);
      EXPECT_EQ(r.loseReason, at60.loseReason);
      // Timed from the finger's press: at 30 fps the first frame it can go down in comes later.
      // On the slow machine the finger's lift, the loop's closing and the verdict each wait for a
      // frame of 0.16 s: up to two of them apart.
      const double frame = std::min(1.0 / std::min(fps, 60), engine::GameClock::kMaximumGameDelta);  // game s
      const double frames = fps < 10 ? 2 : 1;
      EXPECT_NEAR(r.decidedAt - r.strokeAt, at60.decidedAt - at60.strokeAt, frames * frame + 1e-3);
    }
  }
}

}  // namespace
