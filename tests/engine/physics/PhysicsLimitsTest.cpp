// Numbers Box2D would abort on (its asserts are on in Debian's build, release or not) never reach it:
// from scene data they are load errors naming file, object and field; handed over at run time they
// are refused with a logged error and the simulation goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Handed to the loader as the name of the data's source; the errors must repeat it.
constexpr const char* kFile = "levels/bad.json";

// Whether a captured line starts with `start` and ends with `end`.
bool Said(const LogCapture& log, const std::string& start, const std::string& end = "") {
  // Both conditions have to hold for the same line. Callers that leave `end` out check just how
  // the line begins.
  for (auto& line : log.Lines())
    if (line.starts_with(start) && line.ends_with(end)) return true;
  return false;
}

// ---- scene data ----

struct BadNumber {
  const char* name;
  std::string header;      // the crate's pose fields
  std::string components;  // the crate's component list
  // Each of these must occur somewhere in the error, in whatever order.
  std::vector<std::string> mentions;
  friend void PrintTo(const BadNumber& c, std::ostream* os) { *os << c.name; }
};

// Runs one bad number per case through loading, instantiating and stepping. The two plain tests
// below reuse the fixture for values that load but can't be simulated as they stand.
class PhysicsDataLimitsTest : public PhysicsFixture, public ::testing::WithParamInterface<BadNumber> {
 protected:
  PhysicsDataLimitsTest() { RegisterPhysicsComponents(ComponentRegistry::Global()); }
};

// A level whose "Crate" (a dynamic body over a static floor it may hinge to) carries the bad value.
std::string Level(const BadNumber& c) {
  // The parts are pasted in as raw JSON. `header` must hold at least one complete field without a
  // trailing comma, because a comma is written on both sides of it. The floor's id lets a crate's
  // hinge name it as "#floor".
  return std::string(R"({ "name": "Level", "children": [
    { "id": "floor", "name": "Floor", "components": [ { "type": "Rigidbody2D", "bodyType": "Static" },
                                                       { "type": "BoxCollider2D", "size": [10, 1] } ] },
    { "name": "Crate", )") +
         c.header + R"(, "components": [ )" + c.components + " ] } ] }";
}

// Expects a DataError that gives the source, the object's path from the root and the field.
// Instantiating and stepping are inside the try block so that a value slipping past the loader
// shows up here, as the unchanged text "loaded" or as an abort.
TEST_P(PhysicsDataLimitsTest, IsALoadErrorNamingFileObjectAndField) {
  const BadNumber& c = GetParam();
  std::string message = "loaded";
  try {
    auto level = Template::FromJson(nlohmann::json::parse(Level(c)), kFile, nullptr);
    world.Instantiate(*level);
    world.Frames(50);  // what used to abort did so here at the latest
  } catch (const DataError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find(std::string(kFile) + ": object 'Level/Crate'"), std::string::npos) << message;
  for (const std::string& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
  // A refused level must leave nothing behind, not even the floor, whose data is fine.
  EXPECT_TRUE(world.roots().empty());
}

const std::string kAbove = R"("position": [0, 2])";
// This and kBall end in a comma, so another component has to follow them in the list.
const std::string kBody = R"({ "type": "Rigidbody2D" }, )";
const std::string kBall = R"({ "type": "Rigidbody2D" }, { "type": "CircleCollider2D" }, )";

// Two sorts of bad number appear here. 1e39 is more than a float can hold (about 3.4e38) and is
// reported as "out of range" whatever the field; 1e38 and 1e30 fit a float and are caught by the
// field's own bounds. Point numbers in the messages count from 0, so the second corner is "point
// 1".
INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsDataLimitsTest,
    ::testing::Values(
        // The object's own pose: numbers past a float's range would reach Box2D as infinities.
        BadNumber{"PositionBeyondAFloat",
                  R"("position": [1e39, 0])",
                  kBall + R"({ "type": "BoxCollider2D" })",
                  {"field 'position'", "out of range"}},
        BadNumber{"RotationBeyondAFloat",
                  R"("rotation": -1e39)",
                  R"({ "type": "Rigidbody2D" })",
                  {"field 'rotation'", "out of range"}},
        BadNumber{"ScaleBeyondAFloat",
                  R"("scale": [1, -1e39])",
                  R"({ "type": "CircleCollider2D" })",
                  {"field 'scale'", "out of range"}},
        BadNumber{
            "GravityScale",
            kAbove,
            R"({ "type": "Rigidbody2D", "gravityScale": 1e38 })",
            {"component 'Rigidbody2D', field 'gravityScale'", "must lie within -10000..10000, got 1e+38"}},
        BadNumber{"NegativeDrag",
                  kAbove,
                  R"({ "type": "Rigidbody2D", "drag": -1 })",
                  {"component 'Rigidbody2D', field 'drag'", "must not be negative, got -1"}},
        BadNumber{"NegativeAngularDrag",
                  kAbove,
                  R"({ "type": "Rigidbody2D", "angularDrag": -0.5 })",
                  {"field 'angularDrag'", "must not be negative, got -0.5"}},
        BadNumber{"HugeMass",
                  kAbove,
                  R"({ "type": "Rigidbody2D", "mass": 1e30 })",
                  {"field 'mass'", "must lie within 0..1000000 kg, got 1e+30"}},
        BadNumber{"NegativeMass",
                  kAbove,
                  R"({ "type": "Rigidbody2D", "mass": -2 })",
                  {"field 'mass'", "must not be negative"}},
        BadNumber{
            "HugeRadius",
            kAbove,
            (kBody + R"({ "type": "CircleCollider2D", "radius": 1e30 })"),
            {"component 'CircleCollider2D', field 'radius'", "must lie within -100000..100000 world units"}},
        BadNumber{"FarOffset",
                  kAbove,
                  (kBody + R"({ "type": "CircleCollider2D", "offset": [0, 1e30] })"),
                  {"field 'offset'", "y must lie within -100000..100000 world units, got 1e+30"}},
        BadNumber{"HugeBox",
                  kAbove,
                  (kBody + R"({ "type": "BoxCollider2D", "size": [1e30, 1] })"),
                  {"component 'BoxCollider2D', field 'size'", "x must lie within"}},
        BadNumber{"FarPolygonCorner",
                  kAbove,
                  (kBody + R"({ "type": "PolygonCollider2D", "points": [[0, 0], [1e30, 0], [0, 1]] })"),
                  {"component 'PolygonCollider2D', field 'points'", "point 1: x must lie within"}},
        BadNumber{"FarEdgePoint",
                  kAbove,
                  (kBody + R"({ "type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [2, -1e30]] })"),
                  {"component 'EdgeCollider2D', field 'points'", "point 2: y must lie within"}},
        BadNumber{"EdgePointBeyondAFloat",
                  kAbove,
                  (kBody + R"({ "type": "EdgeCollider2D", "points": [[0, 0], [1e39, 0]] })"),
                  {"field 'points'", "item 1", "out of range"}},
        BadNumber{"HugeFriction",
                  kAbove,
                  (kBody + R"({ "type": "CircleCollider2D", "sharedMaterial": { "friction": 1e38 } })"),
                  {"field 'sharedMaterial'", "friction must lie within 0..1000"}},
        BadNumber{"NegativeBounciness",
                  kAbove,
                  R"({ "type": "Rigidbody2D", "sharedMaterial": { "bounciness": -1 } })",
                  {"component 'Rigidbody2D', field 'sharedMaterial'", "bounciness must not be negative"}},
        BadNumber{"FarAnchor",
                  kAbove,
                  (kBall + R"({ "type": "HingeJoint2D", "connectedBody": "#floor", "anchor": [1e30, 0] })"),
                  {"component 'HingeJoint2D', field 'anchor'", "x must lie within"}},
        BadNumber{"FarConnectedAnchor",
                  kAbove,
                  (kBall + R"({ "type": "HingeJoint2D", "connectedBody": "#floor",
                                "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, -1e30] })"),
                  {"field 'connectedAnchor'", "y must lie within"}},
        BadNumber{"HugeLimit",
                  kAbove,
                  (kBall +
                   R"({ "type": "HingeJoint2D", "useLimits": true, "limits": { "min": -1e30, "max": 0 } })"),
                  {"field 'limits'", "min must lie within -1000000..1000000 degrees"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pose outside the world from data (finite, so the loader takes it) leaves the body out of the
// simulation instead of handing it to Box2D; the bound itself still simulates.
TEST_F(PhysicsDataLimitsTest, ABodyPlacedOutsideTheWorldIsNotSimulated) {
  struct Case {
    const char* header;
    bool simulated;
  };
  // The bound is inclusive: 100000 simulates and -100001, one unit past it, does not. 1e30 fits a
  // float, so it passes the loader and is stopped later, when the body would be made. A rotation
  // can keep the body out just as a position can.
  for (const Case& c : std::vector<Case>{{R"("position": [100000, 0])", true},
                                         {R"("position": [0, -100001])", false},
                                         {R"("position": [1e30, 0])", false},
                                         {R"("rotation": 1e30)", false}}) {
    // A fresh capture per case, so that a line logged for an earlier crate can't satisfy a later
    // one.
    LogCapture log;
    // BadNumber merely carries the JSON for Level here; its name and mentions are not used.
    BadNumber crate{"", c.header, kBall + R"({ "type": "BoxCollider2D", "size": [0.2, 0.2] })", {}};
    GameObject* level =
        world.Instantiate(*Template::FromJson(nlohmann::json::parse(Level(crate)), kFile, nullptr));
    GameObject* box = level->FindChild("Crate");
    world.Frames(5);
    // Without a simulated body the component is still there, but its body() is null.
    EXPECT_EQ(box->GetComponent<Rigidbody2D>()->body() != nullptr, c.simulated) << c.header;
    // The circle is valid in itself, yet with its body left out it must have no fixtures either.
    EXPECT_EQ(box->GetComponent<CircleCollider2D>()->fixtures().empty(), !c.simulated) << c.header;
    EXPECT_EQ(Said(log, "Rigidbody2D on 'Crate': ", "; it is not simulated"), !c.simulated) << c.header;
    // Takes away this case's floor and crate before the next case puts its own in the same place.
    world.Destroy(level);
  }
}

// Outlines Box2D's polygon asserts on (fewer than 3 corners, no area, more than 8 corners) reach it
// only as pieces it takes: from data as from code, a bad outline makes no shape and says why.
TEST_F(PhysicsDataLimitsTest, OutlinesBox2DWouldAssertOnAreSplitOrLeftWithoutAShape) {
  struct Case {
    const char* points;
    size_t pieces;     // fixtures made
    const char* said;  // the warning, when none is made
  };
  // Three points in a line count as two corners, because the middle one adds none. In the fourth
  // case the corners 0.000001 apart merge in pairs, which leaves two. The crossing outline has
  // edges (0, 0)-(1, 1) and (1, 0)-(0, 1), which meet at (0.5, 0.5). The last has 12 corners: one
  // cut gives both halves its two ends, 14 in all, so two pieces such as 8 and 6 stay within
  // Box2D's 8.
  for (const Case& c : std::vector<Case>{
           {"[[0, 0], [1, 0]]", 0, "the outline has fewer than 3 distinct corners"},
           {"[[0, 0], [1, 0], [2, 0]]", 0, "the outline has fewer than 3 distinct corners"},
           {"[[0, 0], [1, 1], [1, 0], [0, 1]]", 0, "the outline crosses itself"},
           {"[[0, 0], [1, 0], [1, 0.000001], [0, 0.000001]]", 0,
            "the outline has fewer than 3 distinct corners"},
           {"[[1, 0], [0.866, 0.5], [0.5, 0.866], [0, 1], [-0.5, 0.866], [-0.866, 0.5], [-1, 0], [-0.866, "
            "-0.5], "
            "[-0.5, -0.866], [0, -1], [0.5, -0.866], [0.866, -0.5]]",
            2, ""},
       }) {
    LogCapture log;
    BadNumber crate{"", kAbove, kBody + R"({ "type": "PolygonCollider2D", "points": )" + c.points + " }", {}};
    GameObject* level =
        world.Instantiate(*Template::FromJson(nlohmann::json::parse(Level(crate)), kFile, nullptr));
    // Stepping matters for the outlines without a shape too: their bodies have to simulate with no
    // fixture.
    world.Frames(20);
    auto* polygon = level->FindChild("Crate")->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(polygon->fixtures().size(), c.pieces) << c.points;
    // The outline that is split has no message to look for.
    if (*c.said) {
      EXPECT_TRUE(log.Contains(std::string("PolygonCollider2D on 'Crate': ") + c.said + "; it has no shape"))
          << c.points << ": " << ::testing::PrintToString(log.Lines());
    }
    world.Destroy(level);
  }
}

// ---- run time ----

// A ball dropped on the ground, a pendulum hinged to the world, a dynamic plank and a static
// outline: every kind of physics object a run-time value can reach.
class PhysicsRunTimeLimitsTest : public PhysicsFixture {
 protected:
  // The objects stand four units apart along x (-4, 0, 4, 8), so what one case does to its object
  // doesn't disturb the others. The ball and the pendulum then serve as witnesses in each case
  // that the world still works.
  PhysicsRunTimeLimitsTest() {
    Ground(0);
    ball = Ball({0, 2});
    rb = ball->GetComponent<Rigidbody2D>();
    circle = ball->GetComponent<CircleCollider2D>();
    GameObject* p = world.CreateGameObject("pendulum");
    p->transform.localPosition = {4, 3};
    p->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    p->AddComponent<Rigidbody2D>();
    hinge = p->AddComponent<HingeJoint2D>();
    // No connected body is set, so the hinge pins the pendulum to the world at (4, 3) + (0, 1) =
    // (4, 4), with its own centre one unit below.
    hinge->SetAnchor({0, 1});
    GameObject* plankObject = world.CreateGameObject("plank");
    plankObject->transform.localPosition = {-4, 3};
    plank = plankObject->AddComponent<PolygonCollider2D>();
    plankObject->AddComponent<Rigidbody2D>();
    GameObject* outlineObject = world.CreateGameObject("outline");
    outlineObject->transform.localPosition = {8, 1};
    // It has no Rigidbody2D, so the outline stays where it is.
    outline = outlineObject->AddComponent<EdgeCollider2D>();
    outline->SetPoints({{-1, 0}, {0, 0}, {1, 0}});
    // One step first, so that bodies, fixtures and the joint are in use before a case hands over
    // its bad value.
    world.Frame();
  }

 public:  // for the table's cases
  // The fixture's physics() is protected, and the table's lambdas are not members, so they need
  // this public way in.
  PhysicsWorld& physicsWorld() { return physics(); }
  GameObject* ball;
  Rigidbody2D* rb;
  CircleCollider2D* circle;
  HingeJoint2D* hinge;
  PolygonCollider2D* plank;
  EdgeCollider2D* outline;
};

// One bad value and its expected effects. `hand` gets the whole fixture and picks the object it
// spoils.
struct RunTimeCase {
  const char* name;
  std::function<void(PhysicsRunTimeLimitsTest&)> hand;  // hands the bad value over
  std::string said;                                     // the start of the logged line
  bool ballLands = true;                                // the ball still comes to rest on the ground
};

// Adds the parameter to the scene above, which the plain test at the end uses without one.
class PhysicsRunTimeCases : public PhysicsRunTimeLimitsTest,
                            public ::testing::WithParamInterface<RunTimeCase> {};
void PrintTo(const RunTimeCase& c, std::ostream* os) { *os << c.name; }

// Hands the value over, steps on, then checks three things: the error was logged, no position was
// spoiled, and the ball and pendulum behave as if nothing had happened. A refused value must
// therefore leave the earlier one in force, not a default or zero.
TEST_P(PhysicsRunTimeCases, IsRefusedWithALoggedErrorAndTheWorldGoesOn) {
  const RunTimeCase& c = GetParam();
  // The capture starts after the scene is built, so just what follows the bad value is searched.
  LogCapture log;
  c.hand(*this);
  world.Frames(150);  // 3 s: what used to abort did so within a step or two
  // Checked after the frames, not straight after the call: writing a transform's field logs
  // nothing by itself, and its bad value is noticed when a later step reads it.
  EXPECT_TRUE(Said(log, c.said)) << "lines: " << ::testing::PrintToString(log.Lines());
  // Both bodies must still be simulated. A NaN that got into the solver would show in their
  // positions.
  for (Rigidbody2D* body : {rb, hinge->attachedRigidbody()}) {
    ASSERT_NE(body->body(), nullptr);
    EXPECT_TRUE(std::isfinite(body->position().x) && std::isfinite(body->position().y));
  }
  // The ball can't land in the case that takes its shape away.
  if (c.ballLands) {
    EXPECT_NEAR(rb->position().y, 0.505f, 0.01f);  // radius 0.5 on the ground's top, Box2D's skin
    EXPECT_NEAR(rb->position().x, 0.0f, 0.01f);
  }
  ASSERT_NE(hinge->joint(), nullptr);
  // The pin is at (4, 4) and the arm is one unit long, so the distance holds at whatever angle the
  // pendulum has swung to.
  EXPECT_NEAR(Vec2::Distance(hinge->attachedRigidbody()->position(), {4, 4}), 1.0f, 0.01f) << "still hanging";
}

using T = PhysicsRunTimeLimitsTest;
// The common end of several messages; the table puts the component, object and field in front of
// it.
const std::string kRange = "must lie within -100000..100000 world units, got 1e+30";

// The message's ending tells what happens to the value. A setter's value is "refused"; a bad
// transform leaves the body where it was; a collider whose geometry doesn't fit "has no shape",
// while an edge outline loses just the far points.
INSTANTIATE_TEST_SUITE_P(
    Values, PhysicsRunTimeCases,
    ::testing::Values(
        RunTimeCase{"TeleportFarAway",
                    [](T& t) {
                      // 1e30 is finite, so it is the range that stops it; the NaN and infinity
                      // cases are stopped for not being finite. Refused, the ball keeps its place
                      // and lands at x = 0.
                      t.rb->SetPosition({1e30f, 0});
                    },
                    "Rigidbody2D on 'ball': position x " + kRange + "; refused"},
        RunTimeCase{"TeleportToNaN",
                    [](T& t) {
                      t.rb->SetPosition({kNaN, 0});
                    },
                    "Rigidbody2D on 'ball': position x must be a finite number, got nan; refused"},
        RunTimeCase{"TurnToInfinity", [](T& t) { t.rb->SetRotation(kInf); },
                    "Rigidbody2D on 'ball': rotation must be a finite number, got inf; refused"},
        RunTimeCase{"MoveToNaN",
                    [](T& t) {
                      t.rb->MovePosition({0, kNaN});
                    },
                    "Rigidbody2D on 'ball': position y must be a finite number"},
        RunTimeCase{"InfiniteVelocity",
                    [](T& t) {
                      t.rb->SetVelocity({0, -kInf});
                    },
                    "Rigidbody2D on 'ball': velocity y must be a finite number, got -inf; refused"},
        RunTimeCase{"NaNSpin", [](T& t) { t.rb->SetAngularVelocity(kNaN); },
                    "Rigidbody2D on 'ball': angularVelocity must be a finite number"},
        RunTimeCase{"NegativeDrag", [](T& t) { t.rb->SetDrag(-1); },
                    "Rigidbody2D on 'ball': drag must not be negative, got -1; refused"},
        RunTimeCase{"NaNAngularDrag", [](T& t) { t.rb->SetAngularDrag(kNaN); },
                    "Rigidbody2D on 'ball': angularDrag must be a finite number"},
        RunTimeCase{"HugeGravityScale", [](T& t) { t.rb->SetGravityScale(1e38f); },
                    "Rigidbody2D on 'ball': gravityScale must lie within -10000..10000, got 1e+38; refused"},
        RunTimeCase{"NaNMass", [](T& t) { t.rb->SetMass(kNaN); },
                    "Rigidbody2D on 'ball': mass must be a finite number"},
        RunTimeCase{"HugeImpulse",
                    [](T& t) {
                      // The impulse fits a float, but it is far past the bound of 1e9 that the
                      // message gives.
                      t.rb->AddForce({1e38f, 0}, ForceMode2D::Impulse);
                    },
                    "Rigidbody2D on 'ball': force x must lie within -1000000000..1000000000 N, got 1e+38"},
        RunTimeCase{"BodyMaterialNaN",
                    [](T& t) {
                      // The friction of 0.4 is in range, so the message has to name the second
                      // number, the bounciness.
                      t.rb->SetSharedMaterial(PhysicsMaterial2D{0.4f, kNaN});
                    },
                    "Rigidbody2D on 'ball': bounciness must be a finite number"},
        RunTimeCase{"TransformMovedFarAway",
                    [](T& t) {
                      // A plain field is written, so there is no setter to refuse it. The body
                      // ignores the transform and the ball still lands at x = 0.
                      t.ball->transform.localPosition = {1e30f, 0};
                    },
                    "Rigidbody2D on 'ball': position x " + kRange + "; the body stays where it was"},
        RunTimeCase{
            "TransformTurnedToNaN", [](T& t) { t.ball->transform.localRotation = kNaN; },
            "Rigidbody2D on 'ball': rotation must be a finite number, got nan; the body stays where it was"},
        RunTimeCase{"HugeRadius", [](T& t) { t.circle->SetRadius(1e30f); },
                    "CircleCollider2D on 'ball': radius " + kRange + "; refused"},
        RunTimeCase{"NaNOffset",
                    [](T& t) {
                      t.circle->SetOffset({kNaN, 0});
                    },
                    "CircleCollider2D on 'ball': offset x must be a finite number"},
        RunTimeCase{"HugeFriction",
                    [](T& t) {
                      t.circle->SetSharedMaterial(PhysicsMaterial2D{1e38f, 0});
                    },
                    "CircleCollider2D on 'ball': friction must lie within 0..1000, got 1e+38"},
        RunTimeCase{
            "ScaledBeyondTheWorld",
            [](T& t) {
              // The default radius 0.5 times the scale 1e6 is 5e5, past the bound of 1e5, although
              // the scale itself was accepted. Without a shape the ball falls through the ground,
              // hence the `false`; its body stays simulated and its position finite.
              t.ball->transform.localScale = {1e6f, 1e6f};
            },
            "CircleCollider2D on 'ball': in its body's frame, its radius must lie within -100000..100000 "
            "world units, got 5e+05; it has no shape",
            false},
        RunTimeCase{
            "PlankCornerFarAway",
            [](T& t) {
              // One far corner costs the plank its whole shape, unlike the edge outline below,
              // which just drops the point.
              t.plank->SetPoints({{0, 0}, {1e30f, 0}, {0, 1}});
            },
            "PolygonCollider2D on 'plank': a point lies farther than 100000 world units from its body; "
            "it has no shape"},
        RunTimeCase{
            "OutlinePointFarAway",
            [](T& t) {
              // The far point is in the middle, and the points on either side of it are in range.
              t.outline->SetPoints({{-1, 0}, {1e30f, 0}, {1, 0}});
            },
            "EdgeCollider2D on 'outline': points farther than 100000 world units from its body are left out"},
        RunTimeCase{"HingeAnchorNaN",
                    [](T& t) {
                      // The old anchor (0, 1) stays in use, which is why the pendulum must still
                      // hang one unit from (4, 4).
                      t.hinge->SetAnchor({kNaN, 0});
                    },
                    "HingeJoint2D on 'pendulum': anchor x must be a finite number"},
        RunTimeCase{"HingeConnectedAnchorFar",
                    [](T& t) {
                      t.hinge->SetConnectedAnchor({0, 1e30f});
                    },
                    "HingeJoint2D on 'pendulum': connectedAnchor y " + kRange},
        RunTimeCase{"HingeLimitsNaN",
                    [](T& t) {
                      // The maximum of 10 is valid, so the message has to point at the minimum.
                      t.hinge->SetLimits({kNaN, 10});
                    },
                    "HingeJoint2D on 'pendulum': limits min must be a finite number"},
        RunTimeCase{"GravityNaN",
                    [](T& t) {
                      // Gravity belongs to the world, so the message names no object. The landing
                      // ball shows that the former gravity still acts.
                      t.physicsWorld().SetGravity({0, kNaN});
                    },
                    "Physics: gravity y must be a finite number, got nan; refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shapes whose numbers are each in range, but whose mass Box2D cannot work out: its inertia about
// the shape's centre must stay positive after it adds and takes off the part for the distance
// from the body's origin, and float rounding eats a tiny shape far from that origin.
TEST_F(PhysicsRunTimeLimitsTest, ShapesBox2DCannotGiveMassAreRefusedAndTheRestKeepTheBodysMass) {
  struct Case {
    const char* name;
    float radius;
    Vec2 offset;       // of the collider
    Vec2 childAt;      // the collider on a child of the body, this far from it; (0, 0): on the body
    const char* said;  // "" when the shape is fine
  };
  // A circle's inertia about its centre is m·r²/2, and the part for the distance is m·d². OnAChild
  // compares 0.031 with 2500, about 1 in 80,000, which a float's 24 bits can still tell apart.
  // SpeckFarOff compares 5e-7 with 1e6, about 1 in 2e12, so the small part is lost in the sum and
  // taking d² off again leaves nothing reliable. NoArea fails without any distance: its squared
  // radius of 1e-44 is below a float's normal range.
  for (const Case& c : std::vector<Case>{
           {"RopeNode", 0.08f, {0, 0}, {0, 0}, ""},
           {"OffCentre", 0.1f, {10, 0}, {0, 0}, ""},
           {"OnAChild", 0.25f, {0, 0}, {50, 0}, ""},
           {"SpeckFarOff",
            0.001f,
            {1000, 0},
            {0, 0},
            "its shape is too small for its distance (1000 world units)"},
           {"SpeckOnAFarChild",
            0.01f,
            {0, 0},
            {0, 5000},
            "its shape is too small for its distance (5000 world units)"},
           {"NoArea", 1e-22f, {0, 0}, {0, 0}, "its shape has almost no area"},
       }) {
    LogCapture log;
    GameObject* body = world.CreateGameObject("speck");
    // Past the ground's right end at x = 10, so the body falls freely and meets nothing.
    body->transform.localPosition = {20, 5};
    GameObject* holder = body;
    if (c.childAt != Vec2{}) {
      // The child has the same name as the body, so one expected message fits both arrangements.
      // It gets no Rigidbody2D of its own; its collider belongs to the parent's body.
      holder = world.CreateGameObject("speck", body);
      holder->transform.localPosition = c.childAt;
    }
    auto* shape = holder->AddComponent<CircleCollider2D>();
    shape->SetRadius(c.radius);
    shape->SetOffset(c.offset);
    // Added after the collider, so the body has to pick up shapes that already exist, on itself
    // and on its child.
    auto* speck = body->AddComponent<Rigidbody2D>();
    speck->SetMass(2);
    world.Frames(10);
    // A case that expects a message expects no fixtures, and the reverse.
    EXPECT_EQ(shape->fixtures().empty(), *c.said != 0) << c.name;
    ASSERT_NE(speck->body(), nullptr) << c.name;
    // The set mass must hold even when no fixture is left to derive one from.
    EXPECT_EQ(speck->body()->GetMass(), 2.0f) << c.name << ": with or without the shape";
    if (*c.said) {
      EXPECT_TRUE(Said(log, std::string("CircleCollider2D on 'speck': ") + c.said, "; it has no shape"))
          << c.name << ": " << ::testing::PrintToString(log.Lines());
    }
    world.Destroy(body);
  }
}

}  // namespace
}  // namespace engine::test
