// Physics components written in scene data: every field by its name, the enums as words, the
// material and limits as objects, references to other bodies, and clear errors for bad values.
#include <gtest/gtest.h>

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Loads physics components from JSON text. The registry is global while the fixture is built anew
// for each test, so registration is repeated within one run and has to tolerate that.
class PhysicsDataTest : public PhysicsFixture {
 protected:
  PhysicsDataTest() { RegisterPhysicsComponents(ComponentRegistry::Global()); }
  static std::shared_ptr<const Template> Parse(const char* text) {
    return Template::FromJson(nlohmann::json::parse(text), "test.json", nullptr);
  }
  // Gives the load error's text, or "loaded" when nothing was thrown, which then fails the
  // caller's search and shows up in its output. Other exceptions, such as a JSON syntax error in
  // the test's own text, are not caught and fail the test.
  static std::string Error(const char* text) {
    try {
      Parse(text);
    } catch (const DataError& e) {
      return e.what();
    }
    return "loaded";
  }
};

// Follows each value from the data through the component to the Box2D object that uses it. No
// frame runs in between, so bodies, fixtures and the joint must exist as soon as Instantiate
// returns.
TEST_F(PhysicsDataTest, ARopeNodeAndItsAnchorLoadFromData) {
  auto data = Parse(R"({ "objects": [
    { "id": "start", "name": "start", "components": [ { "type": "Rigidbody2D", "bodyType": "Static" } ] },
    { "name": "point", "position": [0.25, 0], "components": [
      { "type": "CircleCollider2D", "radius": 0.08, "isTrigger": false, "offset": [0, 0],
        "sharedMaterial": { "friction": 0.2, "bounciness": 0.5 } },
      { "type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 0.5, "gravityScale": 0, "drag": 0.5,
        "angularDrag": 10, "collisionDetectionMode": "Continuous", "sharedMaterial": null },
      { "type": "HingeJoint2D", "connectedBody": "#start", "autoConfigureConnectedAnchor": true,
        "useLimits": true, "limits": { "min": -45, "max": 45 } } ] } ] })");
  world.Instantiate(*data);
  // Roots follow the order of "objects" in the data: index 0 is the start, index 1 the point.
  GameObject* point = world.roots()[1].get();
  auto* rb = point->GetComponent<Rigidbody2D>();
  auto* circle = point->GetComponent<CircleCollider2D>();
  auto* joint = point->GetComponent<HingeJoint2D>();
  EXPECT_EQ(rb->body()->GetMass(), 0.5f);
  EXPECT_EQ(rb->body()->GetGravityScale(), 0.0f);
  EXPECT_EQ(rb->body()->GetLinearDamping(), 0.5f);
  EXPECT_EQ(rb->body()->GetAngularDamping(), 10.0f);
  // "Continuous" becomes Box2D's bullet flag.
  EXPECT_TRUE(rb->body()->IsBullet());
  // The collider's own material counts here; the body's is null.
  EXPECT_EQ(circle->fixtures().at(0)->GetFriction(), 0.2f);
  EXPECT_EQ(circle->fixtures().at(0)->GetRestitution(), 0.5f);
  ASSERT_NE(joint->joint(), nullptr);
  EXPECT_EQ(joint->connectedBody(), world.roots()[0]->GetComponent<Rigidbody2D>());
  // The start is unturned at the origin, so the automatic anchor equals the point's position.
  EXPECT_EQ(joint->connectedAnchor(), Vec2(0.25f, 0));
  EXPECT_TRUE(joint->joint()->IsLimitEnabled());
  // Limits are degrees in the data and radians in Box2D: 45 becomes about 0.785.
  EXPECT_FLOAT_EQ(joint->joint()->GetUpperLimit(), 45 * 3.14159265f / 180);
  EXPECT_EQ(world.roots()[0]->GetComponent<Rigidbody2D>()->body()->GetType(), b2_staticBody);
}

// Each case is parsed but not instantiated, so a bad value has to be found while loading.
TEST_F(PhysicsDataTest, BadValuesAreRefusedNamingTheFieldAndTheChoices) {
  struct Case {
    const char* component;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {R"({ "type": "Rigidbody2D", "bodyType": "Floating" })",
            "field 'bodyType': expected \"Dynamic\", \"Kinematic\" or \"Static\", got \"Floating\""},
           {R"({ "type": "Rigidbody2D", "collisionDetectionMode": 1 })",
            "field 'collisionDetectionMode': expected \"Discrete\" or \"Continuous\", got the number 1"},
           {R"({ "type": "CircleCollider2D", "sharedMaterial": { "grip": 1 } })",
            "field 'sharedMaterial': unknown material field 'grip' (friction, bounciness)"},
           {R"({ "type": "BoxCollider2D", "sharedMaterial": { "friction": -1 } })",
            "field 'sharedMaterial': friction must not be negative"},
           {R"({ "type": "HingeJoint2D", "limits": { "min": 45, "max": -45 } })",
            "field 'limits': limits min is greater than max"},
       }) {
    std::string scene = std::string(R"({ "name": "o", "components": [ )") + c.component + " ] }";
    std::string error = Error(scene.c_str());
    // A substring search, because the full error also says where the component is.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine::test
