// Whole attempts on small fixture levels, played as a player would: a scripted stroke through the
// real scene, physics and rules, then the verdict and the rule that gave it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/GameComponents.h"
#include "src/Attempt.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// Gems and trash as the catalogue's levels write them, at fixed places.
std::string Gem(Vec2 at) {
  return R"({"name": "Gem", "tag": "Target", "layer": "Target", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 50, "angularDrag": 50},
      {"type": "CircleCollider2D", "radius": 0.22}, {"type": "testObj"}]})";
}
std::string Trash(Vec2 at) {
  return R"({"name": "Trash", "tag": "Trash", "layer": "Trash", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 20, "angularDrag": 20},
      {"type": "BoxCollider2D", "size": [0.45, 0.55]}]})";
}
std::string Level(const std::vector<Vec2>& gems, const std::vector<Vec2>& trash) {
  std::string children;
  for (Vec2 g : gems) children += Gem(g) + ",";
  std::string bin;
  for (Vec2 t : trash) bin += (bin.empty() ? "" : ",") + Trash(t);
  return R"({"name": "Fixture", "components": [{"type": "ObjManager", "trashContainer": "#trash"}],
    "children": [)" + children + R"({"id": "trash", "name": "TrashContainer", "children": [)" + bin + "]}]}";
}

// A slow finger along straight legs: 0.06 world units a frame, like a careful player.
std::vector<Vec2> Slow(const std::vector<Vec2>& legs) {
  std::vector<Vec2> out;
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    int n = std::max(1, static_cast<int>(Vec2::Distance(legs[i], legs[i + 1]) / 0.06f));
    for (int k = 0; k < n; ++k) out.push_back(legs[i] + (legs[i + 1] - legs[i]) * (static_cast<float>(k) / n));
  }
  out.push_back(legs.back());
  return out;
}

class AttemptEndToEnd : public ::testing::Test {
 protected:
  // The real scene in a data folder of its own whose catalogue holds only the fixture levels.
  void SetUp() override {
    RegisterGameComponents();
    char tmpl[] = "/tmp/lasso-e2e-XXXXXX";
    data = mkdtemp(tmpl);
    fs::path real = LASSO_TEST_DATA;
    // Everything the scene draws and plays (scenes, sprites, skeletons, sounds), but not the levels.
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.is_directory() && entry.path().filename() != "levels")
        fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
    fs::create_directories(data / "levels");
  }
  void TearDown() override { fs::remove_all(data); }

  // Catalogue entries: (level json, time limit).
  void Catalogue(const std::vector<std::pair<std::string, int>>& levels) {
    std::string entries;
    for (size_t i = 0; i < levels.size(); ++i) {
      std::string file = "levels/fixture" + std::to_string(i) + ".json";
      std::ofstream(data / file) << levels[i].first;
      entries += (i ? "," : "") + std::string(R"({"template": ")") + file + R"(", "countTime": )" +
                 std::to_string(levels[i].second) + "}";
    }
    std::ofstream(data / "levels/catalogue.json") << R"({"data": [)" << entries << "]}";
  }

  lasso::AttemptReport Play(int level, const std::vector<Vec2>& stroke, int after = 600) {
    lasso::Attempt attempt({data, 0, lasso::Display::None, 540, 960, false}, level, stroke);
    attempt.Play(after, true);
    return attempt.Report();
  }

  fs::path data;
};

// Two gems side by side with a bin well above them; the anchor sits at (0, -3.4).
const std::vector<Vec2> kGems = {{-0.6f, 1.2f}, {0.6f, 1.2f}};
const std::vector<Vec2> kAroundBoth = {{-0.2f, -3.2f}, {-1.3f, -1.0f}, {-1.3f, 2.0f}, {1.3f, 2.0f}, {1.3f, -1.0f},
                                       {0.2f, -3.1f}};

TEST_F(AttemptEndToEnd, ALoopAroundBothGemsWinsAtTheFinalCheck) {
  Catalogue({{Level(kGems, {{0, 3.4f}}), 30}});
  auto r = Play(0, Slow(kAroundBoth));
  ASSERT_TRUE(r.decided);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.endReason, "final check");
}

TEST_F(AttemptEndToEnd, EachRuleThatLosesTheAttempt) {
  Catalogue({
      {Level(kGems, {{0, 3.4f}}), 30},                  // 0: only one gem gets enclosed
      {Level(kGems, {{0, 3.4f}}), 30},                  // 1: the loop encloses nothing at all
      {Level({{0, 1.6f}}, {{0, 0.9f}}), 30},            // 2: a bin between the gem and the anchor
      {Level(kGems, {{0, 3.4f}}), 1},                   // 3: one second to draw
  });
  struct Case {
    int level;
    std::vector<Vec2> stroke;
    const char* reason;
  } cases[] = {
      {0, Slow({{-0.2f, -3.2f}, {-1.3f, -1.0f}, {-1.3f, 2.0f}, {-0.1f, 2.0f}, {-0.1f, -1.0f}, {0.0f, -3.1f}}),
       "final check"},
      // A small slow circle low on the left, far from everything: more than 80 points, so the countdown
      // to lose waits past the 2 s that the empty-rope rule allows.
      {1, [] {
         std::vector<Vec2> circle;
         for (int i = 0; i <= 110; ++i) {
           float a = i / 110.0f * 6.0f;
           circle.push_back({-1.6f + 0.7f * std::sin(a), -2.6f + 0.7f * std::cos(a)});
         }
         return circle;
       }(),
       "empty rope"},
      {2, Slow({{-0.2f, -3.2f}, {-1.0f, -1.0f}, {-1.0f, 2.3f}, {1.0f, 2.3f}, {1.0f, -1.0f}, {0.2f, -3.1f}}),
       "trash contact"},
      {3, Slow(kAroundBoth), "time out"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reason);
    auto r = Play(c.level, c.stroke);
    ASSERT_TRUE(r.decided);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.endReason, c.reason);
    if (std::string(c.reason) == "time out") {
      EXPECT_NEAR(r.decidedAt, 1 + 1 + 1.0 / 60, 0.05) << "limit N loses at N + 1 s";
    }
  }
}

}  // namespace
