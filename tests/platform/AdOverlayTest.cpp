// A full-screen ad as the game behind it lives it: game time stands still from the frame it is up
// to the frame it goes, its own countdown runs on real time, and the back key is the ad's alone:
// it closes the ad where the close button shows (at once for an app-open ad, after the countdown
// for a rewarded one), does nothing before, and never reaches the game. An app-open ad ends by
// itself when its count reaches 0; the creative's call to action closes the ad where the close
// button would, then follows the creative's link into the game where the game can follow it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "platform/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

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

GameObject* Under(GameObject& o, const std::string& name) {
  for (auto& child : o.children()) {
    if (child->name == name) return child.get();
    if (GameObject* found = Under(*child, name)) return found;
  }
  return nullptr;
}

// A piece of the ad on screen.
GameObject* Named(World& world, const std::string& name) {
  for (auto& root : world.roots())
    if (root->name == "AdOverlay" && !root->IsDestroying())
      if (GameObject* found = Under(*root, name)) return found;
  return nullptr;
}

TEST(AdOverlayTest, AnAppOpenAdEndsByItselfWhenItsCountReachesZero) {
  std::optional<bool> closed;
  World world;
  AdOverlayOptions options;
  options.countdown = 5;
  options.onClosed = [&](bool watched) { closed = watched; };
  Ref<AdOverlay> overlay = AdOverlay::Present(world, AdCreative{}, AdLook{}, std::move(options));
  world.Frames(294);  // 4.9 real seconds
  ASSERT_TRUE(overlay);
  EXPECT_EQ(Named(world, "AdCountdown")->GetComponent<Text>()->text, "Ends in <b>1</b> s");
  EXPECT_FALSE(closed);
  world.Frames(7);
  EXPECT_FALSE(overlay) << "gone when its count reached 0, with no tap";
  EXPECT_EQ(closed, true);
  EXPECT_FALSE(world.clock().paused());
}

struct CallToActionCase {
  const char* name;
  bool rewarded;
  double pressAt;               // real seconds after the ad is up
  const char* link;             // the creative's
  bool gameCanFollow;           // what the game's link handler answers
  const char* caption;          // on the button
  bool closes;                  // the press ends the ad
  std::optional<bool> watched;  // as reported when it closes
  bool followed;                // the link was followed, after the ad had gone
  friend void PrintTo(const CallToActionCase& c, std::ostream* os) { *os << c.name; }
};

class AdOverlayCallToActionTest : public ::testing::TestWithParam<CallToActionCase> {};

TEST_P(AdOverlayCallToActionTest, TheCallToActionClosesTheAdWhereTheCloseButtonWouldAndKeepsItsWord) {
  const CallToActionCase& c = GetParam();
  std::optional<bool> closed;
  bool overlayGoneWhenFollowed = false;
  int followed = 0, clicked = 0;
  World world;
  const int handler =
      Application::AddLinkHandler({[&](const std::string& link) { return c.gameCanFollow && link == "shop"; },
                                   [&](const std::string&) {
                                     ++followed;
                                     overlayGoneWhenFollowed = closed.has_value();
                                   }});
  AdCreative creative;
  creative.cta = "GET THEM";
  creative.link = c.link;
  AdOverlayOptions options;
  options.rewarded = c.rewarded;
  options.countdown = 5;
  options.onClicked = [&] { ++clicked; };
  options.onClosed = [&](bool watched) { closed = watched; };
  Ref<AdOverlay> overlay = AdOverlay::Present(world, creative, AdLook{}, std::move(options));
  EXPECT_EQ(Named(world, "AdInstallCaption")->GetComponent<Text>()->text,
            std::string("<b>") + c.caption + "</b>");
  world.Frames(static_cast<int>(c.pressAt * 60 + 0.5));
  ASSERT_TRUE(overlay);
  Named(world, "AdInstallButton")->GetComponent<Button>()->Click();
  world.Frame();
  Application::RemoveLinkHandler(handler);
  EXPECT_EQ(!overlay, c.closes);
  EXPECT_EQ(closed, c.watched);
  EXPECT_EQ(clicked, c.closes ? 1 : 0) << "the ad's click is reported when the press does something";
  EXPECT_EQ(followed, c.followed ? 1 : 0);
  if (c.followed) {
    EXPECT_TRUE(overlayGoneWhenFollowed) << "the screen opens once the ad is off it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdOverlayCallToActionTest,
    ::testing::Values(CallToActionCase{"AppOpenWithoutALinkItClosesAtOnce", false, 0.5, "", false, "GET THEM",
                                       true, false, false},
                      CallToActionCase{"RewardedDuringItsCountdownItWaits", true, 1, "", false, "GET THEM",
                                       false, std::nullopt, false},
                      CallToActionCase{"RewardedOnceEarnedItClosesWatched", true, 5.2, "", false, "GET THEM",
                                       true, true, false},
                      CallToActionCase{"ALinkTheGameCanFollowIsFollowedOnceTheAdIsGone", false, 0.5, "shop",
                                       true, "GET THEM", true, false, true},
                      CallToActionCase{"ALinkTheGameCannotFollowIsNotPromised", false, 0.5, "shop", false,
                                       "PLAY NOW", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
