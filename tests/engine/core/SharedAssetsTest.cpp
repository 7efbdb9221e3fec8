// Worlds on the same data folder share what it loaded: the next World reuses a parsed template
// (the same object, not parsed again) while its file is unchanged, and parses it anew once it
// changed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/core/TempDataDir.h"

namespace {

TEST(SharedAssets, TheNextWorldReusesWhatIsUnchangedAndRereadsWhatChanged) {
  engine::test::TempDataDir dir;
  dir.Write("scenes/Main.json", R"({"objects": [{"name": "A"}]})");
  std::shared_ptr<const engine::Template> first;
  {
    engine::World world(engine::WorldOptions{dir.path(), nullptr, 0});
    first = world.assets().LoadTemplate("scenes/Main.json");
  }
  {
    engine::World world(engine::WorldOptions{dir.path(), nullptr, 0});
    EXPECT_EQ(world.assets().LoadTemplate("scenes/Main.json"), first) << "parsed again";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the file clock's tick
  dir.Write("scenes/Main.json", R"({"objects": [{"name": "Bb"}]})");
  engine::World world(engine::WorldOptions{dir.path(), nullptr, 0});
  auto again = world.assets().LoadTemplate("scenes/Main.json");
  EXPECT_NE(again, first);
  ASSERT_EQ(again->roots().size(), 1u);
  EXPECT_EQ(again->roots()[0].name, "Bb");
}

}  // namespace
