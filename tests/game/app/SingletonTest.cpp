// The single-instance bases: a persistent component found or made on demand and kept across scene
// loads, whose later copies remove their whole object; a plain single instance made once.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "game/app/IService.h"
#include "game/app/Singleton.h"
#include "game/app/SingletonClass.h"
#include "tests/game/app/AppShellFixture.h"

namespace lasso::test {

class ShellKeeper : public Singleton<ShellKeeper> {
 public:
  int awakened = 0;  // OnAwake calls on this copy

 protected:
  void OnAwake() override { ++awakened; }
};

namespace {

using Keeper = ShellKeeper;

class SingletonTest : public AppShellFixture {
 protected:
  SingletonTest() {
    engine::ComponentRegistry::Global().Add<Keeper>("AppTestKeeper");
    data.Write("scenes/Home.json", R"({"name": "Home", "objects": [
      {"name": "KeeperHolder", "components": [{"type": "AppTestKeeper"}], "children": [{"name": "KeeperChild"}]},
      {"name": "Scenery"}]})");
    data.Write("scenes/Empty.json", R"({"name": "Empty", "objects": [{"name": "Nothing"}]})");
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& r : world->roots()) n += r->name == name && !r->IsDestroying();
    return n;
  }
  int Keepers() const {
    int n = 0;
    for (auto& r : world->roots())
      if (!r->IsDestroying()) n += static_cast<int>(r->GetComponentsInChildren<Keeper>(true).size());
    return n;
  }
};

TEST_F(SingletonTest, TheFirstCopyStaysAcrossLoadsAndEveryLaterCopyRemovesItsWholeObject) {
  Start("Home");
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name, "KeeperHolder");
  EXPECT_EQ(first->awakened, 1);
  world->LoadScene("Home");  // the scene brings a second copy
  world->Frame();
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(Keepers(), 1);
  EXPECT_EQ(Count("KeeperHolder"), 1);
  EXPECT_EQ(Count("Scenery"), 1);  // the rest of the scene came in as usual
  EXPECT_EQ(first->awakened, 1);
  world->LoadScene("Empty");
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_NE(first->gameObject()->FindChild("KeeperChild"), nullptr);  // kept whole
}

TEST_F(SingletonTest, AskingWhenNoneExistsMakesAPersistentObjectNamedAfterTheType) {
  Start("Empty");
  EXPECT_FALSE(Keeper::Exists());
  Keeper* made = Keeper::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "lasso.test.ShellKeeper");
  EXPECT_EQ(made->awakened, 1);
  EXPECT_EQ(Keeper::Instance(), made);
  world->LoadScene("Home");  // its copy in the scene gives way
  EXPECT_EQ(Keeper::Instance(), made);
  EXPECT_EQ(Keepers(), 1);
  EXPECT_EQ(Count("KeeperHolder"), 0);
}

TEST_F(SingletonTest, AnInactiveCopyIsNotHandedOutAndGivesWayWhenItWakes) {
  data.Write("scenes/Asleep.json", R"({"name": "Asleep", "objects": [
    {"name": "KeeperHolder", "active": false, "components": [{"type": "AppTestKeeper"}]}]})");
  Start("Asleep");
  Keeper* made = Keeper::Instance();
  EXPECT_NE(made->gameObject()->name, "KeeperHolder");
  engine::GameObject* asleep = nullptr;
  for (auto& r : world->roots())
    if (r->name == "KeeperHolder") asleep = r.get();
  ASSERT_NE(asleep, nullptr);
  asleep->SetActive(true);  // wakes, finds the instance, and removes itself at once (outside a frame)
  EXPECT_EQ(Count("KeeperHolder"), 0);
  EXPECT_EQ(Keeper::Instance(), made);
  EXPECT_EQ(Keepers(), 1);
}

class Counter : public IService, public SingletonClass<Counter> {
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

TEST(SingletonClassTest, ThePlainInstanceIsMadeOnceAndNeverReplaced) {
  Counter& a = Counter::Instance();
  Counter& b = Counter::Instance();
  EXPECT_EQ(&a, &b);
}

}  // namespace
}  // namespace lasso::test
