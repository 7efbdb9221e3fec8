// Contact messages: once per collider pair after the step with the other's tag, trigger-stay
// every step, exits on disable or destruction mid-contact, an edge outline rewritten every frame
// without spurious messages, trigger switches, mirrored shapes and the layer collision matrix.
#include <gtest/gtest.h>

#include "tests/engine/core/Probe.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// The tests put recorders on objects and compare their lines, which join the kind of message to
// the other object's tag, such as "Enter:Ground". The order and number of lines therefore show
// what was sent and how often.
class PhysicsContactTest : public PhysicsFixture {
 protected:
  ContactRecorder* Record(GameObject* o) { return o->AddComponent<ContactRecorder>(); }

  GameObject* EdgeGround(std::vector<Vec2> points) {
    GameObject* g = world.CreateGameObject("outline");
    g->tag = "Ground";
    g->AddComponent<EdgeCollider2D>()->SetPoints(std::move(points));
    return g;
  }
  // A trigger box without a Rigidbody2D: it stays where it is put, and the objects that meet it
  // supply the moving body.
  GameObject* Zone(Vec2 at, Vec2 size) {
    GameObject* z = world.CreateGameObject("zone");
    z->tag = "Zone";
    z->transform.localPosition = at;
    auto* box = z->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return z;
  }
  // Box2D keeps one contact for each pair of fixtures, and lists pairs whose bounding boxes merely
  // overlap. Counting those that touch can give more than one for a single pair of colliders.
  static int TouchingFixtureContacts(Rigidbody2D* rb) {
    int n = 0;
    for (b2ContactEdge* e = rb->body()->GetContactList(); e; e = e->next) n += e->contact->IsTouching();
    return n;
  }
};

TEST_F(PhysicsContactTest, EnterComesOncePerColliderPairAfterTheStepWithTheOthersTag) {
  // The segments meet at x = 0, under the middle of the crate, which reaches from -0.5 to 0.5 and
  // so lands on both.
  ContactRecorder* ground = Record(EdgeGround({{-2, 0}, {0, 0}, {2, 0}}));
  GameObject* crate = world.CreateGameObject("crate");
  crate->tag = "Crate";
  crate->transform.localPosition = {0, 1};
  crate->AddComponent<BoxCollider2D>()->SetSize({1, 0.5f});
  auto* rb = crate->AddComponent<Rigidbody2D>();
  ContactRecorder* mine = Record(crate);
  Collision2D seen;
  bool unlocked = false, transformCaughtUp = false;
  mine->onEnter = [&](const Collision2D& c) {
    seen = c;
    // Box2D's world is locked during its step. Finding it unlocked shows that the message was sent
    // afterwards, when handlers may create or destroy bodies.
    unlocked = !physics().box2d().IsLocked();
    transformCaughtUp = crate->transform.position() == rb->position();
    // Box2D aborts on this inside its step.
    Ball({8, 8})->AddComponent<BoxCollider2D>();
  };
  world.Frames(60);
  EXPECT_GE(TouchingFixtureContacts(rb), 2);  // the crate rests across both segments
  EXPECT_EQ(mine->lines, std::vector<std::string>{"Enter:Ground"});
  EXPECT_EQ(ground->lines, std::vector<std::string>{"Enter:Crate"});
  EXPECT_TRUE(unlocked);
  EXPECT_TRUE(transformCaughtUp);
  // In what the crate receives, the "other" fields are its own collider and body, while rigidbody
  // belongs to what it hit. That is null here, as the ground has no Rigidbody2D.
  EXPECT_EQ(seen.otherCollider, crate->GetComponent<BoxCollider2D>());
  EXPECT_EQ(seen.otherRigidbody, rb);
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_NEAR(seen.normal.y, 1.0f, 1e-4f);   // from the ground towards the crate
  EXPECT_GT(seen.relativeVelocity.y, 1.0f);  // the ground comes up at the falling crate
}

TEST_F(PhysicsContactTest, TriggerStayArrivesEveryStepFromEnterToExit) {
  physics().SetGravity({0, 0});
  ContactRecorder* zone = Record(Zone({0, 0}, {2, 2}));
  std::vector<int> staySteps;
  zone->onTriggerStay = [&](Collider2D*) { staySteps.push_back(physics().stepCount()); };
  // At 0.1 per step, 60 frames take the ball from x = -3 to about 3, well past the zone, so both
  // the enter and the exit fall inside the run.
  Ball({-3, 0}, 0.1f)->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});  // 0.1 per step
  world.Frames(60);
  EXPECT_EQ(zone->Count("TriggerEnter:Ball"), 1);
  EXPECT_EQ(zone->Count("TriggerExit:Ball"), 1);
  // About (2 + 2 × 0.1) / 0.1 steps inside, with no step missing.
  ASSERT_GE(staySteps.size(), 20u);
  EXPECT_LE(staySteps.size(), 24u);
  // Step numbers that rise by exactly one rule out both a gap and two messages in one step.
  for (size_t i = 1; i < staySteps.size(); ++i) EXPECT_EQ(staySteps[i], staySteps[i - 1] + 1);
}

TEST_F(PhysicsContactTest, ASleepingBodyInATriggerKeepsStaying) {
  physics().SetGravity({0, 0});
  ContactRecorder* zone = Record(Zone({0, 0}, {2, 2}));
  auto* rb = Ball({0, 0}, 0.1f)->GetComponent<Rigidbody2D>();
  world.Frame();
  // The first frame brought the enter; clearing the lines after this leaves only stays sent while
  // the body sleeps. Ten frames must give ten, although Box2D does not simulate a sleeping body.
  rb->Sleep();
  zone->lines.clear();
  world.Frames(10);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(zone->Count("TriggerStay:Ball"), 10);
}

TEST_F(PhysicsContactTest, DestroyingAnObjectMidContactSendsOneExitAndNothingAfter) {
  ContactRecorder* ground = Record(Ground(0));
  GameObject* ball = Ball({0, 1});
  world.Frames(60);
  ASSERT_EQ(ground->lines, std::vector<std::string>{"Enter:Ball"});
  // The destruction is asked for from inside an update, as game code would do it, rather than
  // between frames.
  AddProbe(world.CreateGameObject("game"), [&](Probe& p) {
    p.onUpdate = [&](Probe& self) {
      world.Destroy(ball);  // at the end of this frame
      // Clears the callback so that later frames do not pass the destroyed ball to Destroy again.
      self.onUpdate = {};
    };
  });
  world.Frames(30);
  EXPECT_EQ(ground->lines, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(physics().box2d().GetBodyCount(), 2);  // the ground's and the hinge anchor
  // A pair left in the list would still refer to the destroyed collider.
  EXPECT_EQ(physics().touchingPairCount(), 0u);
}

TEST_F(PhysicsContactTest, DisablingAColliderEndsItsContactsAtOnce) {
  ContactRecorder* ground = Record(Ground(0));
  GameObject* ball = Ball({0, 1});
  ContactRecorder* mine = Record(ball);
  world.Frames(60);
  auto* circle = ball->GetComponent<CircleCollider2D>();
  // The exits are checked with no frame in between, so they have to be sent from within this call,
  // to both sides.
  circle->SetEnabled(false);
  EXPECT_EQ(ground->lines, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(mine->lines, (std::vector<std::string>{"Enter:Ground", "Exit:Ground"}));
  EXPECT_TRUE(circle->fixtures().empty());
  world.Frames(30);
  EXPECT_LT(ball->transform.position().y, -1.0f);  // nothing holds it up
  circle->SetEnabled(true);
  EXPECT_EQ(circle->fixtures().size(), 1u);
  // Switching on builds the fixture at once but sends nothing by itself, and the ball has fallen
  // clear of the ground by now.
  EXPECT_EQ(ground->lines.size(), 2u);
}

TEST_F(PhysicsContactTest, AnEdgeOutlineRewrittenEveryFrameKeepsItsContacts) {
  GameObject* outline = EdgeGround({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}});
  auto* edge = outline->GetComponent<EdgeCollider2D>();
  ContactRecorder* ground = Record(outline);
  GameObject* ball = Ball({0.5f, 0.5f}, 0.25f);
  world.Frames(60);
  ASSERT_EQ(ground->lines, std::vector<std::string>{"Enter:Ball"});
  // Kept to compare by address: a fixture that was destroyed and rebuilt would lose its contacts
  // and cause an exit and a new enter.
  b2Fixture* first = edge->fixtures()[0];
  // The same number of points, moved a little every frame, as the rope's outline is.
  for (int frame = 0; frame < 60; ++frame) {
    float y = frame % 2 ? 0.002f : -0.002f;
    edge->SetPoints({{-2, y}, {-1, y}, {0, y}, {1, y}, {2, y}});
    world.Frame();
  }
  EXPECT_EQ(edge->fixtures()[0], first);  // updated in place
  // One more point, then one fewer than at first: the kept segments keep their contacts.
  edge->SetPoints({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}});
  world.Frames(5);
  EXPECT_EQ(edge->edgeCount(), 5);
  // Four points make three segments. The ball at x = 0.5 stood on the third segment from the left
  // and now stands on the second, so the fixture under it may change while the pair of colliders
  // does not. No exit may come from that.
  edge->SetPoints({{-2, 0}, {0, 0}, {1, 0}, {2, 0}});
  world.Frames(5);
  EXPECT_EQ(edge->edgeCount(), 3);
  EXPECT_EQ(ground->lines, std::vector<std::string>{"Enter:Ball"});
  EXPECT_NEAR(ball->transform.position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsContactTest, EdgeUpdatesReachAContactThatWasAsleep) {
  GameObject* outline = EdgeGround({{-2, 0}, {2, 0}});
  GameObject* ball = Ball({0, 0.3f}, 0.25f);
  // Long enough for the ball to settle and for Box2D to put it to sleep, which the assertion below
  // confirms before the edge moves.
  world.Frames(100);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  ASSERT_TRUE(rb->IsSleeping());
  // A sleeping body is not moved by the solver, so the update has to wake it. It then comes to
  // rest at the edge's height plus its radius, 0.2 + 0.25 = 0.45.
  outline->GetComponent<EdgeCollider2D>()->SetPoints({{-2, 0.2f}, {2, 0.2f}});
  world.Frames(30);
  EXPECT_NEAR(ball->transform.position().y, 0.45f, 0.02f);  // pushed up by the raised edge
}

TEST_F(PhysicsContactTest, SwitchingATriggerToSolidRestartsTheContactAsACollision) {
  physics().SetGravity({0, 0});
  GameObject* zone = Zone({0, 0}, {2, 2});
  ContactRecorder* rec = Record(zone);
  Ball({0, 0}, 0.1f);
  world.Frame();
  ASSERT_EQ(rec->lines.front(), "TriggerEnter:Ball");
  rec->lines.clear();
  // The exit for the old kind of contact is sent within this call; the enter for the new kind
  // waits for the next step.
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  EXPECT_EQ(rec->lines, std::vector<std::string>{"TriggerExit:Ball"});
  world.Frame();
  EXPECT_EQ(rec->lines, (std::vector<std::string>{"TriggerExit:Ball", "Enter:Ball"}));
}

TEST_F(PhysicsContactTest, AWalkerTurningRoundKeepsItsContacts) {
  physics().SetGravity({0, 0});
  GameObject* walker = Zone({0, 0}, {2, 2});
  ContactRecorder* rec = Record(walker);
  Ball({0.5f, 0}, 0.1f);
  world.Frame();
  for (int turn = 0; turn < 5; ++turn) {
    // A negative scale mirrors the box, which is centred on its object and so covers the same area
    // as before. Rebuilding the fixture for it would show up as an exit and a second enter.
    walker->transform.localScale.x = -walker->transform.localScale.x;  // faces the other way
    world.Frame();
  }
  EXPECT_EQ(rec->Count("TriggerEnter:Ball"), 1);
  EXPECT_EQ(rec->Count("TriggerExit:Ball"), 0);
  // One stay for the first frame, the one that also brought the enter, and one for each of the
  // five turns.
  EXPECT_EQ(rec->Count("TriggerStay:Ball"), 6);
}

TEST_F(PhysicsContactTest, IgnoredLayerPairsPassThroughAndStopTouching) {
  GameObject* ground = Ground(0);
  ground->layer = 8;
  ContactRecorder* rec = Record(ground);
  GameObject* resting = Ball({-3, 1});
  resting->layer = 9;
  world.Frames(60);
  ASSERT_EQ(rec->lines, std::vector<std::string>{"Enter:Ball"});

  // Set as (9, 8) and read back as (8, 9): the order of the layers does not matter. The resting
  // ball is already touching, so it has to get an exit, while the falling one must never enter.
  physics().IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(8, 9));
  GameObject* falling = Ball({3, 1});
  falling->layer = 9;  // a layer change is picked up before the next step
  world.Frames(60);
  EXPECT_EQ(rec->lines, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_LT(resting->transform.position().y, -2.0f);
  EXPECT_LT(falling->transform.position().y, -2.0f);

  // Passing false turns collisions between the two layers on again, and a new ball on layer 9
  // comes to rest instead of falling through.
  physics().IgnoreLayerCollision(8, 9, false);
  GameObject* again = Ball({0, 1});
  again->layer = 9;
  world.Frames(60);
  EXPECT_NEAR(again->transform.position().y, 0.505f, 0.003f);
}

TEST_F(PhysicsContactTest, MessagesReachTheBodysObjectForAChildCollider) {
  Ground(0);
  GameObject* cart = world.CreateGameObject("cart");
  cart->transform.localPosition = {0, 1};
  cart->AddComponent<Rigidbody2D>();
  ContactRecorder* onBody = Record(cart);
  // The wheel has a collider but no body of its own, so its shape belongs to the cart's body. Both
  // objects get the message, each of them once.
  GameObject* wheel = world.CreateGameObject("wheel", cart);
  wheel->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  ContactRecorder* onWheel = Record(wheel);
  world.Frames(60);
  EXPECT_EQ(onBody->lines, std::vector<std::string>{"Enter:Ground"});
  EXPECT_EQ(onWheel->lines, std::vector<std::string>{"Enter:Ground"});
}

}  // namespace
}  // namespace engine::test
