// A full-screen ad as the game behind it lives it: game time stands still from the frame it is up
// to the frame it goes, its own countdown runs on real time, and the back key is the ad's alone:
// it closes the ad where the close button shows (at once for an app-open ad, after the countdown
// for a rewarded one), does nothing before, and never reaches the game.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdOverlay.h"

namespace engine::test {
namespace {

struct BackKeyCase {
  const char* name;
  bool rewarded;
  double pressAt;               // real seconds after the ad is up
  bool closes;                  // the press ends the ad
  std::optional<bool> watched;  // as reported when it closes
  friend void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }
};

class AdOverlayBackKeyTest : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(AdOverlayBackKeyTest, TheBackKeyClosesTheAdWhereItsCloseButtonShowsAndNeverReachesTheGame) {
  const BackKeyCase& c = GetParam();
  std::optional<bool> closed;  // before the World: an ad still up reports its end when the World goes
  World world;                 // 1/60 s a frame
  InputSystem& input = InputSystem::Of(world);
  world.Frames(6);
  AdOverlayOptions options;
  options.rewarded = c.rewarded;
  options.countdown = 5;
  options.onClosed = [&](bool watched) { closed = watched; };
  Ref<AdOverlay> overlay = AdOverlay::Present(world, AdCreative{}, AdLook{}, std::move(options));
  const float stopped = world.clock().time();
  world.Frames(static_cast<int>(c.pressAt * 60 + 0.5));
  ASSERT_TRUE(overlay);
  EXPECT_EQ(world.clock().time(), stopped) << "game time stands still behind the ad";

  input.Scripted().PressKey(Key::Escape);
  world.Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "the game does not hear the back key";
  EXPECT_EQ(closed, c.watched);
  EXPECT_EQ(!overlay, c.closes);
  EXPECT_EQ(world.clock().paused(), !c.closes);
  world.Frames(6);
  if (c.closes)
    EXPECT_GT(world.clock().time(), stopped) << "the game goes on once the ad is gone";
  else
    EXPECT_EQ(world.clock().time(), stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdOverlayBackKeyTest,
    ::testing::Values(BackKeyCase{"RewardedDuringItsCountdownNothingHappens", true, 1, false, std::nullopt},
                      BackKeyCase{"RewardedOnceTheCloseButtonShowsItClosesWatched", true, 5.2, true, true},
                      BackKeyCase{"AppOpenItClosesAtOnceUnwatched", false, 0.5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdOverlayTest, TheCountdownRunsOnRealTimeWhileGameTimeStandsStill) {
  World world;
  AdOverlayOptions options;
  options.rewarded = true;
  options.countdown = 5;
  AdOverlay* overlay = AdOverlay::Present(world, AdCreative{}, AdLook{}, std::move(options));
  world.Frames(300);  // 5 real seconds
  EXPECT_EQ(world.clock().time(), 0.0f);
  EXPECT_TRUE(overlay->canClose()) << "the ad's own countdown did not stop";
  EXPECT_EQ(world.clock().pauseReasons(), std::vector<std::string>{"full-screen ad"});
}

}  // namespace
}  // namespace engine::test
