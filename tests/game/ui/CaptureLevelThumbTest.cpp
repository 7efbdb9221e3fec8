// The thumbnail tool on its own scene: the first pair and background at start, D / A / R stepping
// with wrap-around, only the first released key of a frame acting, and Space saving the screen as
// Thumb/N.png in the working folder (N = pair + 1).
#include "game/ui/CaptureLevelThumb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "game/GameComponents.h"

namespace lasso::test {
namespace {

namespace fs = std::filesystem;

class CaptureLevelThumbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    folder = fs::temp_directory_path() / ("lasso-thumbs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    previous = fs::current_path();
    fs::current_path(folder);  // the tool writes Thumb/ where it runs
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    engine::RenderSystem::Of(*world).SetBackend(std::make_unique<engine::OffscreenBackend>(108, 192));
    world->LoadScene("Thumbs");
    world->Frame();
    tool = world->FindObjectOfType<CaptureLevelThumb>();
    ASSERT_NE(tool, nullptr);
  }
  void TearDown() override {
    world.reset();
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  // Held for a frame, released in the next: the tool acts on the release.
  void Press(engine::Key key) {
    engine::InputSystem::Of(*world).Scripted().PressKey(key);
    world->Frames(2);
  }
  size_t pairs() const { return tool->up.size(); }

  fs::path folder, previous;
  std::unique_ptr<engine::World> world;
  CaptureLevelThumb* tool = nullptr;
};

TEST_F(CaptureLevelThumbTest, StartsOnTheFirstPairAndBackgroundAndSpaceSavesThumbOne) {
  EXPECT_EQ(tool->count, 0);
  EXPECT_EQ(tool->bgCount, 0);
  EXPECT_EQ(tool->upImg->sprite, tool->up[0]);
  EXPECT_EQ(tool->downImg->sprite, tool->down[0]);
  EXPECT_EQ(tool->bgImg->sprite, tool->bg[0]);
  Press(engine::Key::Space);
  ASSERT_TRUE(fs::exists(folder / "Thumb" / "1.png"));
  engine::Image picture = engine::LoadPng(folder / "Thumb" / "1.png");
  EXPECT_EQ(picture.width, 108);
  EXPECT_EQ(picture.height, 192);
}

TEST_F(CaptureLevelThumbTest, DAndAStepThePairWithWrapAroundAndTheFileFollowsIt) {
  ASSERT_GE(pairs(), 2u);
  Press(engine::Key::A);  // from the first pair back to the last
  EXPECT_EQ(tool->count, static_cast<int>(pairs()) - 1);
  EXPECT_EQ(tool->upImg->sprite, tool->up.back());
  EXPECT_EQ(tool->downImg->sprite, tool->down[pairs() - 1]);
  Press(engine::Key::D);  // and on again to the first
  EXPECT_EQ(tool->count, 0);
  Press(engine::Key::D);
  EXPECT_EQ(tool->count, 1);
  EXPECT_EQ(tool->downImg->sprite, tool->down[1]);
  Press(engine::Key::Space);
  EXPECT_TRUE(fs::exists(folder / "Thumb" / "2.png"));
  EXPECT_FALSE(fs::exists(folder / "Thumb" / "1.png"));
}

TEST_F(CaptureLevelThumbTest, RCyclesTheBackgroundAloneAndKeepsTheFileNumber) {
  const size_t backgrounds = tool->bg.size();
  ASSERT_GE(backgrounds, 2u);
  for (size_t i = 1; i <= backgrounds; ++i) {
    Press(engine::Key::R);
    EXPECT_EQ(tool->bgCount, static_cast<int>(i % backgrounds));
    EXPECT_EQ(tool->bgImg->sprite, tool->bg[i % backgrounds]);
    EXPECT_EQ(tool->count, 0);
  }
  Press(engine::Key::Space);
  EXPECT_TRUE(fs::exists(folder / "Thumb" / "1.png"));
}

TEST_F(CaptureLevelThumbTest, OnlyTheFirstKeyReleasedInAFrameActs) {
  auto& input = engine::InputSystem::Of(*world).Scripted();
  input.HoldKeys({engine::Key::A, engine::Key::R, engine::Key::Space});  // released together next frame
  world->Frames(2);
  EXPECT_EQ(tool->count, static_cast<int>(pairs()) - 1);  // A acted
  EXPECT_EQ(tool->bgCount, 0);                            // R did not
  EXPECT_FALSE(fs::exists(folder / "Thumb"));             // nor Space
}

}  // namespace
}  // namespace lasso::test
