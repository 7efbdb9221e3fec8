/*
 * Plays the game flow on a live GamePlay scene and checks it from outside, through the stored
 * preferences, the scene's objects and the journal of analytics events. StartScene builds the
 * world and runs a first frame, so values a launch should read are stored before it and the
 * controllers are used after it. The store belongs to the fixture and not to the world, which lets
 * a test drop the world and start another as a second launch. Tests clear the journal just before
 * the step they measure, so that an exact comparison also proves nothing was reported twice.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/ads/IAdsClient.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneFixture.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"

namespace {

using engine::Prefs;
using namespace Vantor::Scripts::Business::Context::AdsClient;

using GameControllerTest = lasso::test::GameSceneFixture;

TEST_F(GameControllerTest, EachLaunchGrantsCoinsAndTheFirstFiftySkinsOfEachKind) {
  StartScene();
  EXPECT_EQ(Prefs::GetInt("coin"), 99999999);
  EXPECT_EQ(Prefs::GetInt("TotalEarn"), 99999999);
  int owned = 0;
  for (int i = 0; i < 50; ++i)
    for (const char* key : {"unlocked-", "bought-", "unlocked-toilet", "bought-toilet"})
      owned += Prefs::GetInt(key + std::to_string(i)) == 1;
  // 50 indices times 4 keys gives 200. Index 50 is the first one past the grant and must not exist
  // at all, not even as 0.
  EXPECT_EQ(owned, 200);
  EXPECT_FALSE(Prefs::HasKey("unlocked-50"));
  EXPECT_EQ(Events("property total_earn"), std::vector<std::string>{"property total_earn=99999999"});

  // Spending lowers the balance but not the lifetime total, so the two differ after the next
  // grant: 199999498 coins against 199999998 earned.
  Prefs::SetInt("coin", Prefs::GetInt("coin") - 500);  // spent in the shop
  world.reset();
  StartScene();  // second launch
  EXPECT_EQ(Prefs::GetInt("coin"), 2 * 99999999 - 500);
  EXPECT_EQ(Prefs::GetInt("TotalEarn"), 2 * 99999999);
}

// A sum outside the int range stops at the nearer end instead of wrapping: 2147000000 + 99999999
// would be 2246999999, so it gives INT_MAX. The last case mixes both ends, whose true sum of -1
// fits and must come out unclamped.
TEST(MoreCoin, AdditionsHoldAtTheEndsOfThe32BitRange) {
  struct Case {
    int start, amount, expected;
  } cases[] = {
      {5, 100, 105},
      {5, -3, 2},
      {2147000000, 99999999, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {-2147000000, -99999999, INT_MIN},
      {INT_MIN, -1, INT_MIN},
      {INT_MAX, INT_MIN, -1},
  };
  for (auto c : cases) EXPECT_EQ(GameController::SaturatingAdd(c.start, c.amount), c.expected) << c.start << " + " << c.amount;
}

// Twenty-one grants make 2099999979, which still fits in an int; the twenty-second would reach
// 2199999978. So 22 is the smallest number of launches that meets the limit.
TEST_F(GameControllerTest, TwentyTwoLaunchesLeaveTheBalanceReadableAtTheMaximum) {
  for (int launch = 0; launch < 22; ++launch) {
    world.reset();
    StartScene();
  }
  EXPECT_EQ(Prefs::GetInt("coin"), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("TotalEarn"), INT_MAX);
  EXPECT_EQ(Events("property total_earn").back(), "property total_earn=2147483647");
}

TEST_F(GameControllerTest, StartGameRaisesTheStartHidesTheHomePanelAndReportsTheLevelOnce) {
  StartScene();
  analytics.services.Clear();
  MsgBus::_->GameEnd(false, 0);  // a previous attempt's end closed the guard
  GameController::_->StartGame();
  EXPECT_FALSE(MsgBus::_->isEnd());
  EXPECT_FALSE(UIController::_->StartPanel->activeSelf());
  EXPECT_TRUE(LevelLoader::_->levelObj);
  EXPECT_EQ(Events("event level_start"), std::vector<std::string>{"event level_start [level:long=0]"});
}

// An analytics consumer counts attempts by their starts and wins by the level won: every way into
// an attempt reports its level once, and a win reports the level played, not the one it unlocked.
TEST_F(GameControllerTest, EachAttemptReportsOneStartAndItsEndTheLevelPlayed) {
  Prefs::SetInt("Level", 2);
  StartScene();
  GameController::_->StartGame();
  struct Case {
    const char* how;
    std::function<void()> start;
    int level;
  } cases[] = {
      {"replay", [] { GameController::_->Replay(); }, 2},
      {"next level", [] { Prefs::SetInt("Level", 3), GameController::_->NextLvOnEnd(); }, 3},
      {"skip", [] { GameController::_->OnSkipReward(ShowResult::Finished); }, 4},
  };
  // The cases share one scene and one store, so their order matters: replay stays on 2, the
  // next-level case stores 3 itself, and the skip moves 3 to 4. The win below is therefore on
  // level 4 and leaves 5 stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    analytics.services.Clear();
    c.start();
    EXPECT_EQ(Events("event level_start"),
              std::vector<std::string>{"event level_start [level:long=" + std::to_string(c.level) + "]"});
  }
  analytics.services.Clear();
  MsgBus::_->GameEnd(true, 0);  // the win screen moves the stored counter on at once
  EXPECT_EQ(Prefs::GetInt("Level"), 5);
  auto win = Events("event level_win");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_TRUE(win[0].starts_with("event level_win [level:long=4,")) << win[0];
}

TEST_F(GameControllerTest, LevelEndReportsTheTimeSinceTheLastStartFromHome) {
  StartScene();
  GameController::_->StartGame();  // at 1/60 s
  world->Frames(60);
  GameController::_->Replay();  // a replay does not restart the clock
  world->Frames(30);
  analytics.services.Clear();
  GameController::_->LogLeveEnd(false);
  auto lose = Events("event level_lose");
  ASSERT_EQ(lose.size(), 1u);
  // 60 + 30 frames of 1/60 s make 1.5 s. A clock restarted by the replay would give 0.5.
  EXPECT_EQ(lose[0], "event level_lose [level:long=0, time:double=1.5]");
}

// Answers every rewarded request with a chosen result.
class FixedAdsClient : public NoAdsClient {
 public:
  explicit FixedAdsClient(ShowResult r) : result(r) {}
  void ShowRewardedVideo(const std::string& placement, std::function<void(ShowResult)> onRewarded) override {
    placements.push_back(placement);
    // The answer comes before the request returns, so a test can check the outcome straight after
    // SkipLevelIngame without running frames.
    onRewarded(result);
  }
  ShowResult result;
  std::vector<std::string> placements;
};

TEST_F(GameControllerTest, AWatchedSkipVideoAdvancesTheLevelAndReplays) {
  Prefs::SetInt("Level", 7);
  StartScene();
  GameController::_->StartGame();
  UI_InGame::_->endGameObj->SetActive(true);  // the lose screen the skip was pressed on
  analytics.services.Clear();
  FixedAdsClient ads(ShowResult::Finished);
  AdsClients::Use(&ads);
  GameController::_->SkipLevelIngame();
  // The client is a local of this test and is installed by address, so it is taken out again
  // before it goes out of scope.
  AdsClients::Use(nullptr);
  EXPECT_EQ(ads.placements, std::vector<std::string>{"SkipLevel"});
  EXPECT_EQ(Prefs::GetInt("Level"), 8);
  EXPECT_FALSE(UI_InGame::_->endGameObj->activeSelf());
  EXPECT_EQ(Events("event level_start"), std::vector<std::string>{"event level_start [level:long=8]"});
  // A single child means the replay replaced the level that StartGame had placed instead of adding
  // a second one beside it.
  EXPECT_EQ(LevelLoader::_->gameObject()->children().size(), 1u);
}

TEST_F(GameControllerTest, AFailedOrSkippedSkipVideoChangesNothing) {
  StartScene();
  struct Case {
    ShowResult result;
    const char* line;
  } cases[] = {{ShowResult::Failed, "Ads failed"}, {ShowResult::Skipped, "Ads skipped"}};
  for (auto c : cases) {
    // A capture for each case keeps the lines apart, so the comparison below also shows that
    // nothing else was logged.
    engine::LogCapture log;
    FixedAdsClient ads(c.result);
    AdsClients::Use(&ads);
    GameController::_->SkipLevelIngame();
    AdsClients::Use(nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(Prefs::GetInt("Level"), 0);
  }
  engine::LogCapture log;
  GameController::_->SkipLevelIngame();  // no ads client installed: nothing to show
  EXPECT_TRUE(log.Contains("Ads failed"));
}

}  // namespace
