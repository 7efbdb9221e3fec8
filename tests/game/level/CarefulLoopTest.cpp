// Loops a player draws on the catalogue's own levels, played through the real scene: a loop drawn
// with room round the gems wins while the rope is still tightening towards them, and every loss
// names its real cause on the lose screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/GameComponents.h"
#include "game/core/LevelLoader.h"
#include "game/level/LumoMaths.h"
#include "game/level/ObjManager.h"
#include "game/rope/DragRope.h"
#include "src/Attempt.h"
#include "src/LevelValidator.h"

namespace {

using engine::Vec2;

lasso::SessionOptions Session() { return {LASSO_TEST_DATA, 0, lasso::Display::None, 540, 960, false}; }

// A level as placed before play, and what a stroke's closed outline (the stroke, then straight back
// to the anchor, as the rope closes it) holds there.
struct Placed {
  Vec2 anchor;
  std::vector<Vec2> gems, trash;
  int countTime = 0;

  int Inside(const std::vector<Vec2>& stroke, const std::vector<Vec2>& of) const {
    std::vector<Vec2> outline = stroke;
    outline.push_back(anchor);
    int n = 0;
    for (Vec2 p : of) n += Lumo::LumoMaths::IsPointInPolygon2D(outline, p);
    return n;
  }
};

// Reads the level; `loop` (if given) gets the careful loop of that margin drawn on it.
Placed Place(int level, float margin = 0, bool clockwise = false, std::vector<Vec2>* loop = nullptr) {
  RegisterGameComponents();
  lasso::Attempt look(Session(), level, {});
  look.Play(0);
  Placed p;
  p.anchor = DragRope::_->start->transform().position();
  p.countTime = LevelLoader::_->CoutdownTime;
  for (auto& t : ObjManager::_->objs)
    if (t) p.gems.push_back(t->transform().position());
  for (auto& t : ObjManager::_->trashes)
    if (t) p.trash.push_back(t->transform.position());
  if (loop) *loop = lasso::CarefulLoop(margin, clockwise);
  return p;
}

lasso::AttemptReport Play(int level, int countTime, const std::vector<Vec2>& stroke) {
  lasso::Attempt attempt(Session(), level, stroke);
  attempt.Play((countTime + 3) * 60, true);
  return attempt.Report();
}

// From `from` straight to the circle's nearest point, then once round it, `step` world units a
// frame (0.06: a careful finger; 0.15: a quick one). The finger lifts there, and the rope closes
// straight back to the anchor.
std::vector<Vec2> Circle(Vec2 from, Vec2 centre, float radius, float step, bool clockwise = false) {
  Vec2 d = from - centre;
  float start = std::atan2(d.y, d.x);
  Vec2 first = centre + Vec2{std::cos(start), std::sin(start)} * radius;
  std::vector<Vec2> out;
  int lead = std::max(1, static_cast<int>(Vec2::Distance(from, first) / step));
  for (int k = 1; k <= lead; ++k) out.push_back(from + (first - from) * (static_cast<float>(k) / lead));
  int round = std::max(8, static_cast<int>(2 * 3.14159265f * radius / step));
  for (int k = 1; k <= round; ++k) {
    float a = start + (clockwise ? -1.0f : 1.0f) * 2 * 3.14159265f * k / round;
    out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return out;
}

// The teaching levels at every margin a careful player leaves, and the later levels at the margins
// where the loop round their gems and anchor still leaves every bin out (wider loops there take
// trash in, and lose for it).
struct MarginCase {
  int level;  // catalogue entry; the screen says "Level" one more
  std::vector<float> margins;
};
const MarginCase kMarginCases[] = {
    {0, {1.0f, 1.5f, 2.0f, 2.5f}}, {1, {1.0f, 1.5f, 2.0f, 2.5f}}, {2, {1.0f, 1.5f, 2.0f, 2.5f}},
    {9, {1.0f, 1.25f, 1.5f}},      {12, {1.0f}},                  {13, {1.0f}},
    {16, {1.0f}},                  {18, {1.0f, 1.25f}},           {42, {1.0f}},
    {47, {1.0f}},                  {51, {1.0f, 1.25f, 1.5f}},
};

TEST(CarefulLoop, ALoopWithRoomRoundTheGemsAndNoTrashWinsBothWaysRound) {
  for (const MarginCase& c : kMarginCases)
    for (float margin : c.margins)
      for (bool clockwise : {false, true}) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1) + ", margin " + std::to_string(margin) +
                     (clockwise ? ", clockwise" : ", counter-clockwise"));
        std::vector<Vec2> loop;
        Placed p = Place(c.level, margin, clockwise, &loop);
        ASSERT_GE(loop.size(), 3u) << "no room for the loop";
        ASSERT_EQ(p.Inside(loop, p.gems), static_cast<int>(p.gems.size())) << "the loop holds every gem";
        ASSERT_EQ(p.Inside(loop, p.trash), 0) << "the loop holds no trash";
        lasso::AttemptReport r = Play(c.level, p.countTime, loop);
        ASSERT_TRUE(r.decided);
        EXPECT_TRUE(r.won) << r.endReason << ": " << r.loseReason;
      }
}

// Strokes a player draws, each with the words the lose screen must show.
TEST(CarefulLoop, EveryLossNamesItsRealCause) {
  enum Shape { Careful, NearAnchorSlow, NearAnchorQuick, RoundFirstGem, HoldStill };
  struct Case {
    const char* what;
    int level;
    Shape shape;
    float margin;  // of a careful loop
    const char* reason;
  } cases[] = {
      {"round the three gems and the bin", 3, Careful, 2.0f, "Trash in the loop!"},
      {"round the gems and the bin, which the rope drags onto a gem", 3, Careful, 1.0f, "Trash in the loop!"},
      {"round the gems and a bin on the shelf", 12, Careful, 1.5f, "Trash in the loop!"},
      {"a slow little loop beside the anchor", 0, NearAnchorSlow, 0, "The loop caught nothing!"},
      {"a quick little loop beside the anchor", 12, NearAnchorQuick, 0, "The loop caught nothing!"},
      {"a quick little loop beside the anchor", 1, NearAnchorQuick, 0, "The loop caught nothing!"},
      {"round one gem of two", 1, RoundFirstGem, 0, "A gem got away!"},
      {"round one gem of two, beside a bin", 12, RoundFirstGem, 0, "A gem got away!"},
      {"round every gem, crabs walking in", 21, Careful, 1.0f, "Trash in the loop!"},
      {"round the gems and the bin, a hammer swinging", 31, Careful, 1.0f, "Trash in the loop!"},
      {"round one gem, dragged across the crab's path", 20, RoundFirstGem, 0, "Trash hit a gem!"},
      {"the finger held still until the time runs out", 0, HoldStill, 0, "Time's up!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " on level " + std::to_string(c.level + 1));
    std::vector<Vec2> stroke;
    Placed p = Place(c.level, c.margin, false, &stroke);
    const Vec2 beside = p.anchor + Vec2{0, 1.2f};  // open ground above the anchor on these levels
    switch (c.shape) {
      case Careful: break;
      case NearAnchorSlow: stroke = Circle(p.anchor, beside, 0.45f, 0.03f); break;
      case NearAnchorQuick: stroke = Circle(p.anchor, beside, 0.45f, 0.15f); break;
      case RoundFirstGem: stroke = Circle(p.anchor, p.gems.at(0), 0.6f, 0.06f); break;
      case HoldStill: stroke.assign((p.countTime + 2) * 60, p.anchor + Vec2{0, 0.5f}); break;
    }
    if (c.shape == NearAnchorSlow || c.shape == NearAnchorQuick) {
      ASSERT_EQ(p.Inside(stroke, p.gems), 0);
      ASSERT_EQ(p.Inside(stroke, p.trash), 0);
    }
    lasso::AttemptReport r = Play(c.level, p.countTime, stroke);
    ASSERT_TRUE(r.decided);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.loseReason, c.reason) << r.endReason << " at " << r.decidedAt << " s";
  }
}

}  // namespace
