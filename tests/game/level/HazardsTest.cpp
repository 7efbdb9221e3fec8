// Walkers and mud as a level designer places them.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/MsgBus.h"
#include "game/level/Hammer.h"
#include "game/level/MovingObject.h"
#include "game/level/VungBun.h"

namespace {

using engine::Vec2;

// Builds level hazards in a bare world and steps it frame by frame, checking where they stand
// after an exact number of 1/60 s frames. Each test gets a fresh world with its own message bus,
// which has to exist before a test announces the end of drawing through it. Hazards are configured
// through public fields between being added and the first frame, because that frame starts them.
class HazardsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.CreateGameObject("Bus")->AddComponent<MsgBus>(); }

  engine::GameObject* Point(const char* name, Vec2 at) {
    auto* p = world.CreateGameObject(name);
    p->transform.SetPosition(at);
    return p;
  }
  // The walker's own position is never set here: starting moves it to A, which is why the speed 0
  // walker is later found at (0.5, 2). The ends are separate objects, so both must be assigned
  // before the first frame.
  MovingObject* Walker(Vec2 from, Vec2 to, float speed) {
    auto* o = world.CreateGameObject("Walker");
    o->AddComponent<engine::BoxCollider2D>();
    auto* m = o->AddComponent<MovingObject>();
    m->startPosition = Point("A", from);
    m->endPosition = Point("B", to);
    m->speed = speed;
    return m;
  }

  engine::World world;  // 1/60 s frames
};

TEST_F(HazardsTest, AWalkerWaitsAFifthOfASecondThenWalksAtItsSpeedAndTurnsAtTheEnd) {
  MovingObject* m = Walker({0, 0}, {1, 0}, 3);
  world.Frame();  // starts: stands at A
  EXPECT_EQ(m->transform().position(), Vec2(0, 0));
  EXPECT_TRUE(m->objCollider->isTrigger()) << "a ghost while the player draws";
  // The starting frame counts towards the wait: 1 + 11 = 12 frames, or 0.2 s.
  world.Frames(11);  // 0.2 s: still waiting
  EXPECT_EQ(m->transform().position(), Vec2(0, 0));
  world.Frames(10);  // ten frames of 3 / 60
  EXPECT_NEAR(m->transform().position().x, 0.5f, 1e-4f);
  world.Frames(10);  // reaches B and faces back
  EXPECT_EQ(m->transform().position(), Vec2(1, 0));
  EXPECT_EQ(m->transform().localScale.x, -1);
  EXPECT_EQ(m->targetPos, Vec2(0, 0));
  MsgBus::_->DrawUp();
  EXPECT_FALSE(m->objCollider->isTrigger()) << "solid once the finger lifts";
}

TEST_F(HazardsTest, EdgeWalkers) {
  MovingObject* still = Walker({0.5f, 2}, {2, 2}, 0);
  MovingObject* pacing = Walker({-2, 2}, {-2, 2}, 5);
  // 14 frames get past the 12-frame wait, so the pacing walker is already turning when its facing
  // is sampled.
  world.Frames(14);
  float facing = pacing->transform().localScale.x;
  world.Frame();
  EXPECT_EQ(pacing->transform().localScale.x, -facing) << "coinciding ends: it turns every frame";
  world.Frames(30);
  EXPECT_EQ(still->transform().position(), Vec2(0.5f, 2)) << "speed 0 never leaves the start";
}

TEST_F(HazardsTest, MudSinksPiecesStraightDownAndLetsOthersThrough) {
  // Without gravity, the piece's final fall speed of 0.5 can come only from the mud.
  engine::PhysicsWorld::Of(world).SetGravity({0, 0});
  auto* mud = world.CreateGameObject("Mud");
  auto* area = mud->AddComponent<engine::BoxCollider2D>();
  area->SetSize({4, 4});
  area->SetIsTrigger(true);
  mud->AddComponent<VungBun>();
  auto body = [&](const char* tag, Vec2 at) {
    auto* o = world.CreateGameObject(tag);
    o->tag = tag;
    o->transform.SetPosition(at);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(-30);
    return rb;
  };
  auto* piece = body("Piece", {-1, 0});
  auto* other = body("Untagged", {-1, 1});
  // In 0.5 s the untagged body drifts from x = -1 to 0, still inside the mud's ±2, so its
  // unchanged speed is not due to having left.
  world.Frames(30);
  EXPECT_NEAR(piece->velocity().x, 0, 1e-4f);
  EXPECT_NEAR(piece->velocity().y, -0.5f, 1e-4f);
  EXPECT_GE(piece->angularVelocity(), 0);
  EXPECT_LE(piece->angularVelocity(), 5);
  EXPECT_NEAR(other->velocity().x, 2, 1e-3f) << "only pieces sink";
}

TEST_F(HazardsTest, AHammerSwingsItsLengthAndComesBackInASecondWhateverBackDurationSays) {
  auto* root = world.CreateGameObject("Hammer");
  auto* head = world.CreateGameObject("Head", root);
  auto* hammer = root->AddComponent<Hammer>();
  hammer->Length = 3;
  hammer->direction = Hammer::Direction::Right;
  hammer->hammerHead = head;
  hammer->Duration = 1;
  hammer->BackDuration = 7;
  hammer->DelayDuration = 2;
  hammer->ease = engine::Ease::Linear;
  world.Frame();  // the timeline starts
  world.Frames(60);  // 1 s out
  EXPECT_NEAR(head->transform.position().x, 3, 1e-3f);
  // If the 7 s were used, the head would still be near 3 - 3/7 = 2.57.
  world.Frames(60);  // 1 s back
  EXPECT_NEAR(head->transform.position().x, 0, 1e-3f);
  world.Frames(120 + 30);  // the pause, then half way out again
  // The tolerance allows about one frame of travel, 3 / 60 = 0.05.
  EXPECT_NEAR(head->transform.position().x, 1.5f, 0.06f);
  world.Destroy(root);  // the level goes; its timeline must not touch the freed head
  world.Frames(60);
}

}  // namespace
