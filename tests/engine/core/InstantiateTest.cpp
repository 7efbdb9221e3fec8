// What Instantiate hands back when the copy's own Awake destroys part of it (a second single
// instance removing itself, as the message bus does): the root, unless the root itself went, and
// then null, never a pointer to a freed object. Inside a frame as outside one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

// One lives at a time: a later copy destroys its own object in Awake.
class Single : public Component {
 public:
  static inline Ref<Single> _;

 protected:
  void Awake() override {
    if (_.alive() && _.get() != this) {
      world().Destroy(gameObject());
      return;
    }
    _ = this;
  }
};

// Runs one instantiation from its Update, as game code reacting to a tap does.
class InstantiateInUpdate : public Component {
 public:
  const Template* source = nullptr;
  GameObject* result = nullptr;
  bool done = false;

 protected:
  void Update() override {
    if (done) return;
    done = true;
    result = world().Instantiate(*source);
  }
};

struct CopyCase {
  const char* name;
  const char* json;
  bool singleExists;  // a first Single is live already
  bool inFrame;
  bool handsBackRoot;                   // else null
  std::vector<std::string> rootsAfter;  // names of the scene's roots after the frame
  friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }
};

class InstantiateTest : public ::testing::TestWithParam<CopyCase> {
 protected:
  InstantiateTest() {
    ComponentRegistry::Global().Add<Single>("CoreTestSingle");
    Single::_ = nullptr;
  }
  ~InstantiateTest() override { Single::_ = nullptr; }
};

TEST_P(InstantiateTest, HandsBackTheRootOrNullWhenTheRootDestroyedItself) {
  const CopyCase& c = GetParam();
  World world;
  if (c.singleExists) world.CreateGameObject("Bus")->AddComponent<Single>();
  auto copy = Template::FromJson(nlohmann::json::parse(c.json), "templates/copy.json", nullptr);
  GameObject* result = nullptr;
  if (c.inFrame) {
    auto* runner = world.CreateGameObject("Runner")->AddComponent<InstantiateInUpdate>();
    runner->source = copy.get();
    world.Frame();  // Start
    world.Frame();  // the instantiation; what it destroyed is gone at the frame's end
    ASSERT_TRUE(runner->done);
    result = runner->result;
  } else {
    result = world.Instantiate(*copy);
  }
  std::vector<std::string> roots;
  for (auto& r : world.roots()) roots.push_back(r->name);
  EXPECT_EQ(roots, c.rootsAfter);
  if (!c.handsBackRoot) {
    EXPECT_EQ(result, nullptr);
    return;
  }
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result, world.roots().back().get()) << "the live root, not a freed one";
  EXPECT_EQ(result->name, "Copy");
}

constexpr const char* kSingle = R"({ "name": "Copy", "components": [ { "type": "CoreTestSingle" } ] })";
constexpr const char* kSingleChild =
    R"({ "name": "Copy", "children": [ { "name": "Child", "components": [ { "type": "CoreTestSingle" } ] } ] })";
constexpr const char* kSceneLedBySingle = R"({ "objects": [
    { "name": "Copy", "components": [ { "type": "CoreTestSingle" } ] }, { "name": "Second" } ] })";

INSTANTIATE_TEST_SUITE_P(
    Cases, InstantiateTest,
    ::testing::Values(
        CopyCase{"TheFirstSingleStays", kSingle, false, false, true, {"Copy"}},
        CopyCase{"ASecondSingleRemovesItself", kSingle, true, false, false, {"Bus"}},
        CopyCase{"ASecondSingleRemovesItselfDuringAFrame", kSingle, true, true, false, {"Bus", "Runner"}},
        CopyCase{"TheFirstSingleStaysDuringAFrame", kSingle, false, true, true, {"Runner", "Copy"}},
        CopyCase{"AChildRemovingItselfLeavesTheRoot", kSingleChild, true, false, true, {"Bus", "Copy"}},
        CopyCase{"ASceneWhoseFirstRootWentHandsBackNothing",
                 kSceneLedBySingle,
                 true,
                 false,
                 false,
                 {"Bus", "Second"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
