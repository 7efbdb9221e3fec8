// The two start-scene loaders on the manual clock. The scripted screen: the bar rests at 0, climbs
// to a plateau between 0.75 and 0.9, reaches 1, and "GamePlay" comes in 4 to 5 s after the screen
// started, with or without a character; a single skin always dresses the character; at time scale 0
// everything stands still. The progress loader: the scene comes in only once the bar has been full
// for 0.5 s, after _timeLoad seconds of filling (at once for 0), and not at all while time stands still.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/Loading.h"
#include "game/app/LoadingManager.h"
#include "tests/game/app/AppShellFixture.h"

namespace lasso::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class LoadingTest : public AppShellFixture {
 protected:
  LoadingTest() {
    data.Write("scenes/Start.json", R"({"name": "Start", "objects": [
      {"id": "bar", "name": "Bar", "components": [{"type": "Slider"}]},
      {"name": "Screen", "components": [{"type": "Loading", "loading": "#bar"}]}]})");
  }
  float Bar() const { return Find<engine::Slider>()->value(); }
  bool InGame() const { return world->sceneName() == "GamePlay"; }
  // Frames until the game scene comes in (at most `limit` seconds); the game time it came at.
  double RunUntilGame(double limit = 10) {
    for (int i = 0; i < limit * 60 && !InGame(); ++i) world->Frame();
    return InGame() ? Now() : -1;
  }
};

TEST_F(LoadingTest, TheScriptedBarClimbsToAPlateauThenFullAndTheGameComesInFourToFiveSecondsIn) {
  for (uint32_t s = 0; s < 12; ++s) {
    SCOPED_TRACE("seed " + std::to_string(s));
    seed = s;
    engine::Application::neverSleep = false;
    engine::Application::targetFrameRate = -1;
    engine::Application::vSyncCount = 0;
    Start("Start");  // the screen started in this frame
    EXPECT_TRUE(engine::Application::neverSleep);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(engine::Application::vSyncCount, 1);
    const double started = Now();
    std::vector<float> bar;
    float last = 0;
    while (!InGame() && Now() < 6) {
      last = Bar();
      bar.push_back(last);
      world->Frame();
    }
    ASSERT_TRUE(InGame());
    const double loadedAfter = Now() - started;
    EXPECT_GE(loadedAfter, 4.0 - 1e-6);
    EXPECT_LE(loadedAfter, 5.0 + 4 * kFrame);  // each wait ends on the first frame past it; a frame to read
    EXPECT_NEAR(last, 1, 1e-3);                // the screen's last frame shows the bar full to the pixel
    // At rest for the first 0.5 s, never going back, and a plateau of at least 0.5 s at 0.75..0.9.
    for (size_t i = 0; i < 29; ++i) EXPECT_EQ(bar[i], 0) << i;
    int plateau = 0, longest = 0;
    for (size_t i = 1; i < bar.size(); ++i) {
      EXPECT_GE(bar[i], bar[i - 1]);
      plateau = bar[i] == bar[i - 1] && bar[i] >= 0.75f && bar[i] <= 0.9f ? plateau + 1 : 0;
      longest = std::max(longest, plateau);
    }
    EXPECT_GE(longest, 25);
  }
}

TEST_F(LoadingTest, ASingleSkinAlwaysDressesTheCharacterWithIt) {
  CopyGameData("skeletons/character.json");
  data.Write("scenes/Dressed.json", R"({"name": "Dressed", "objects": [
    {"id": "bar", "name": "Bar", "components": [{"type": "Slider"}]},
    {"id": "figure", "name": "Figure", "components": [
      {"type": "SkeletonGraphic", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
       "animationName": "idle", "loop": true},
      {"type": "BaseGraphicSpine", "skeletonGraphic": "#figure", "idleAnim": "idle"}]},
    {"name": "Screen", "components": [{"type": "Loading", "loading": "#bar", "charactor": "#figure",
                                        "skins": ["ninja"]}]}]})");
  for (uint32_t s = 0; s < 5; ++s) {
    seed = s;
    Start("Dressed");
    const engine::Skeleton* skeleton = Find<engine::SkeletonGraphic>()->skeleton();
    ASSERT_TRUE(skeleton && skeleton->skin());
    EXPECT_EQ(skeleton->skin()->name, "ninja") << "seed " << s;
  }
}

TEST_F(LoadingTest, AtTimeScaleZeroTheTimelineStandsStillAndGoesOnWhenTimeRuns) {
  Start("Start");
  Wait(2);
  const float before = Bar();
  EXPECT_GT(before, 0);
  world->clock().timeScale = 0;
  Wait(20);
  EXPECT_EQ(Bar(), before);
  EXPECT_FALSE(InGame());
  world->clock().timeScale = 1;
  EXPECT_GT(RunUntilGame(), 0);
  EXPECT_LE(Now(), 5.0 + 5 * kFrame);  // game time did not pass while it stood still
}

TEST_F(LoadingTest, ThePlainLoadFollowsTheRealProgress) {
  data.Write("scenes/Real.json", R"({"name": "Real", "objects": [
    {"id": "bar", "name": "Bar", "components": [{"type": "Slider"}]},
    {"name": "Screen", "components": [{"type": "Loading", "loading": "#bar", "enabled": false}]}]})");
  Start("Real");
  auto* screen = Find<Loading>();
  world->routines().Start(screen, screen->LoadGamePlaySceneReal());
  EXPECT_EQ(Bar(), 0);
  world->Frame();  // read at this frame's end; the bar takes it up in the next
  EXPECT_FALSE(InGame());
  world->Frame();
  EXPECT_TRUE(InGame());
}

class LoadingManagerTest : public AppShellFixture {
 protected:
  LoadingManagerTest() { data.Write("build.json", R"({"scenes": ["Manager", "GamePlay"]})"); }
  void Manager(float timeLoad) {
    data.Write("scenes/Manager.json", R"({"name": "Manager", "objects": [
      {"id": "bar", "name": "Bar", "components": [{"type": "Slider"}]},
      {"id": "caption", "name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]},
      {"id": "source", "name": "Source", "components": [{"type": "AudioSource"}]},
      {"name": "Loader", "components": [{"type": "LoadingManager", "_timeLoad": )" +
                                         std::to_string(timeLoad) +
                                         R"(, "_slider": "#bar", "_fillText": "#caption", "_sound": "#source",
        "_soundLoading": "tick"}]}]})");
  }
  std::string Caption() const { return Find<engine::Text>()->text; }
};

TEST_F(LoadingManagerTest, TheSceneComesInHalfASecondAfterTheBarFilledOverItsLoadTime) {
  for (float timeLoad : {0.0f, 0.5f, 1.0f, 2.5f}) {
    SCOPED_TRACE("_timeLoad " + std::to_string(timeLoad));
    Manager(timeLoad);
    Start("Manager");
    const double started = Now() - kFrame;  // the bar moved in the first frame already
    if (timeLoad == 0) {
      EXPECT_EQ(Find<LoadingManager>()->fillValue(), 1);  // full on the first frame
      EXPECT_EQ(Caption(), "100%");
    }
    EXPECT_TRUE(Find<engine::AudioSource>()->loop);
    float fullAt = -1;
    while (world->sceneName() != "GamePlay" && Now() < 10) {
      if (fullAt < 0 && Find<LoadingManager>()->fillValue() >= 1) fullAt = static_cast<float>(Now() - started);
      world->Frame();
    }
    ASSERT_EQ(world->sceneName(), "GamePlay");
    EXPECT_NEAR(fullAt, std::max(timeLoad, static_cast<float>(kFrame)), 1.5 * kFrame);
    EXPECT_NEAR(Now() - started, std::max(timeLoad, static_cast<float>(kFrame)) + 0.5, 3 * kFrame);
  }
}

TEST_F(LoadingManagerTest, ACaptionShowsTheWholePercentFilled) {
  Manager(2);
  Start("Manager");
  Wait(1);
  const float filled = Find<LoadingManager>()->fillValue();
  EXPECT_NEAR(filled, 0.5, 0.02);
  EXPECT_EQ(Caption(), std::to_string(static_cast<int>(filled * 100)) + "%");
}

TEST_F(LoadingManagerTest, AtTimeScaleZeroNeitherTheBarNorTheHalfSecondMoves) {
  for (float timeLoad : {0.0f, 1.0f}) {
    Manager(timeLoad);
    Start("Manager");
    const float filled = Find<LoadingManager>()->fillValue();
    world->clock().timeScale = 0;
    Wait(5);
    EXPECT_EQ(Find<LoadingManager>()->fillValue(), filled);
    EXPECT_EQ(world->sceneName(), "Manager") << timeLoad;
    world->clock().timeScale = 1;
    Wait(2);
    EXPECT_EQ(world->sceneName(), "GamePlay") << timeLoad;
  }
}

}  // namespace
}  // namespace lasso::test
