// What a target remembers of its contacts (rope, wrapping objects, trash), the release of its
// level-data drag half a second after the rope first touched it, and its fade-out after trash hit it
// (its sparkle, if it has one, going out first).
// The contacts are real physics contacts with a tagged body in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/level/AttemptFixture.h"

namespace {

using lasso::test::AttemptFixture;

using TargetTest = AttemptFixture;

constexpr double kHalfFrame = 1.0 / 120;

const char* Name(ObjState s) {
  switch (s) {
    case ObjState::Init: return "Init";
    case ObjState::Wrap: return "Wrap";
    case ObjState::RopeTouch: return "RopeTouch";
    case ObjState::TrashTouch: return "TrashTouch";
  }
  return "?";
}

TEST_F(TargetTest, ContactsMoveTheStateAsTheirTagsSay) {
  struct Case {
    std::vector<std::string> tags;  // contacts in order
    ObjState state;
    bool touchedByRope;
  } cases[] = {
      {{"Rope"}, ObjState::RopeTouch, true},
      {{"Obj"}, ObjState::Wrap, false},
      {{"Trash"}, ObjState::TrashTouch, false},
      {{"Rope", "Obj"}, ObjState::Wrap, true},
      {{"Obj", "Rope"}, ObjState::Wrap, true},          // the rope promotes only Init
      {{"Trash", "Rope"}, ObjState::TrashTouch, true},  // …so trash stays
      {{"Trash", "Obj"}, ObjState::Wrap, false},        // an "Obj" contact wins over trash
      {{"Rope", "Trash"}, ObjState::TrashTouch, true},
      {{"Obj", "Trash"}, ObjState::TrashTouch, false},
      {{"Rope", "Rope"}, ObjState::RopeTouch, true},
      // Tags compare exactly; anything else changes nothing (the other gem included).
      {{"rope", "obj", "trash", "Target", "Untagged"}, ObjState::Init, false},
  };
  for (const Case& c : cases) {
    std::string sequence;
    for (auto& tag : c.tags) sequence += tag + " ";
    SCOPED_TRACE(sequence);
    StartAttempt();
    testObj& gem = Target(0);
    for (auto& tag : c.tags) ASSERT_GE(Touch(gem, tag), 0) << "no contact with " << tag;
    EXPECT_STREQ(Name(gem.State), Name(c.state));
    EXPECT_EQ(gem.isTouchRope(), c.touchedByRope);
    EXPECT_EQ(Target(1).State, ObjState::Init) << "the other gem is untouched";
  }
}

TEST_F(TargetTest, TheRopeReleasesTheLevelDragHalfASecondAfterItsFirstTouch) {
  StartAttempt();
  testObj& gem = Target(0);
  ASSERT_TRUE(gem.rb);
  ASSERT_EQ(gem.rb->drag(), 50) << "the level data holds the gem with drag";
  const double touched = Touch(gem, "Rope");
  ASSERT_GE(touched, 0);

  RunUntil(touched + 0.5 - kHalfFrame);
  EXPECT_EQ(gem.rb->drag(), 50);
  EXPECT_EQ(gem.rb->angularDrag(), 50);
  RunUntil(touched + 0.5 + kHalfFrame);
  EXPECT_EQ(gem.rb->drag(), 0);
  EXPECT_EQ(gem.rb->angularDrag(), 0);
}

TEST_F(TargetTest, ASecondRopeContactReleasesNothingMore) {
  StartAttempt();
  testObj& gem = Target(0);
  RunUntil(Touch(gem, "Rope") + 0.6);
  ASSERT_EQ(gem.rb->drag(), 0);
  // Held again by hand: only a second release would let go of it.
  gem.rb->SetDrag(50);
  gem.rb->SetAngularDrag(50);
  const double again = Touch(gem, "Rope");
  ASSERT_GE(again, 0);
  RunUntil(again + 1.0);
  EXPECT_EQ(gem.rb->drag(), 50);
  EXPECT_EQ(gem.rb->angularDrag(), 50);
}

// One gem whose picture is a child object, and one with no picture at all.
constexpr const char* kPictureLevel = R"({
  "name": "Pictures", "components": [{"type": "ObjManager"}],
  "children": [
    {"name": "Gem", "position": [-0.6, 1.2], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "drag": 50}, {"type": "CircleCollider2D", "radius": 0.22},
      {"type": "testObj"}],
     "children": [{"name": "Picture", "components": [{"type": "ShapeRenderer", "color": "#ff8000",
                   "shapes": [{"type": "circle", "radius": 0.22}]}]}]},
    {"name": "Bare", "position": [0.6, 1.2], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "drag": 50}, {"type": "CircleCollider2D", "radius": 0.22},
      {"type": "testObj"}]}]})";

// A gem with a picture and two particle effects below it: the first is its sparkle.
constexpr const char* kSparklingLevel = R"({
  "name": "Sparkling", "components": [{"type": "ObjManager"}],
  "children": [
    {"name": "Gem", "position": [-0.6, 1.2], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "drag": 50}, {"type": "CircleCollider2D", "radius": 0.22},
      {"type": "testObj"}, {"type": "ShapeRenderer", "shapes": [{"type": "circle", "radius": 0.22}]}],
     "children": [
       {"name": "Sparkle", "components": [{"type": "ParticleSystem", "looping": true, "burstCount": 1}]},
       {"name": "Glow", "components": [{"type": "ParticleSystem", "looping": true, "burstCount": 1}]}]}]})";

TEST_F(TargetTest, TrashFadesThePictureOutInTenStepsAndHidesItAtTwoSeconds) {
  struct Case {
    const char* what;
    const char* level;
    std::function<engine::GameObject*(testObj&)> picture;  // the object that carries it
    const char* sparkle;  // the child that sparkles; null: the gem has no sparkle and still fades
  } cases[] = {
      {"picture on the gem", lasso::test::kTwoGems, [](testObj& gem) { return gem.gameObject(); }, nullptr},
      {"picture on a child", kPictureLevel,
       [](testObj& gem) { return gem.gameObject()->FindChild("Picture"); }, nullptr},
      {"picture and sparkle", kSparklingLevel, [](testObj& gem) { return gem.gameObject(); }, "Sparkle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAttempt(c.level);
    testObj& gem = Target(0);
    engine::GameObject* holder = c.picture(gem);
    ASSERT_NE(holder, nullptr);
    auto* picture = holder->GetComponent<engine::ShapeRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->color.a, 1);
    engine::GameObject* sparkle = c.sparkle ? gem.gameObject()->FindChild(c.sparkle) : nullptr;
    if (c.sparkle) {
      ASSERT_NE(sparkle, nullptr);
      ASSERT_TRUE(sparkle->GetComponent<engine::ParticleSystem>()->isPlaying());
    }
    const engine::Color tint = picture->color;
    const double hit = Touch(gem, "Trash");
    ASSERT_GE(hit, 0);
    EXPECT_NEAR(picture->color.a, 0.9f, 1e-6) << "the first step comes at once";
    if (sparkle) {
      EXPECT_FALSE(sparkle->activeSelf()) << "the sparkle goes out at once";
      EXPECT_TRUE(gem.gameObject()->FindChild("Glow")->activeSelf())
          << "only the first effect is the sparkle";
    }

    for (int step = 1; step < 10; ++step) {
      RunUntil(hit + 0.2 * step - kHalfFrame);
      EXPECT_NEAR(picture->color.a, 1 - 0.1f * step, 1e-5) << "just before step " << step;
      RunUntil(hit + 0.2 * step + kHalfFrame);
      EXPECT_NEAR(picture->color.a, 0.9f - 0.1f * step, 1e-5) << "step " << step;
    }
    EXPECT_NEAR(picture->color.a, 0, 1e-5) << "1.8 s after the hit";
    EXPECT_EQ(picture->color.r, tint.r);
    EXPECT_EQ(picture->color.g, tint.g);
    EXPECT_EQ(picture->color.b, tint.b);

    RunUntil(hit + 2.0 - kHalfFrame);
    EXPECT_TRUE(holder->activeSelf());
    RunUntil(hit + 2.0 + kHalfFrame);
    EXPECT_FALSE(holder->activeSelf()) << "hidden 2.0 s after the hit";
    EXPECT_EQ(gem.gameObject()->activeSelf(), holder != gem.gameObject()) << "only the picture goes";
    EXPECT_EQ(gem.State, ObjState::TrashTouch);
  }
}

TEST_F(TargetTest, AGemWithoutAPictureStaysAsItIsWhenTrashHitsIt) {
  StartAttempt(kPictureLevel);
  testObj& bare = Target(1);
  ASSERT_EQ(bare.gameObject()->name, "Bare");
  ASSERT_GE(Touch(bare, "Trash"), 0);
  EXPECT_EQ(bare.State, ObjState::TrashTouch);
  RunUntil(Now() + 2.5);
  EXPECT_TRUE(bare.gameObject()->activeSelf());
}

}  // namespace
