// The win screen's timeline in the real scene: the level counter, the screen at 3 s, the reward
// coins and their payment, the label refresh, the free-skin bar and panel, the win buttons; a tap
// that completes it at any moment; the end notice's once-per-attempt guard, a replay during the
// first wait, the x3 video reward and the coin pool running dry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/input/InputSystem.h"
#include "game/ui/EndScreenFixture.h"

namespace {

using lasso::test::AdsClients;
using lasso::test::EndScreenFixture;
using lasso::test::ShowResult;

// Drives the win screen frame by frame in a booted scene and compares what shows, what is stored
// and which calls reach the skin panel. A typical test boots, takes Now() as t0, calls
// ShowEndGameNoti(true) and measures the expected times from t0. The notice itself stores the
// level, the coins and a full bar's skin; the frames that follow only present them, so stored
// values are checked at once and visible ones at their due times. A replay or a step to the next
// level ends the attempt and lets the next notice count.
class WinScreenTest : public EndScreenFixture {
 protected:
  // Runs frames until the pool's coins take off (at most `limit` s more); returns their game time.
  double RunUntilCoinsFly(double limit = 6) {
    // The bound keeps a flight that never starts from hanging the test: the loop then gives up and
    // the late time it returns fails the caller's check.
    const double end = Now() + limit;
    while (ActiveCoins() == 0 && Now() < end) world->Frame();
    return Now();
  }
  ::testing::AssertionResult Within(engine::Vec2 p, engine::Vec2 centre, float half) {
    // Each axis is checked on its own, so the area is a square: with a half of 4, a coin at (+4,
    // -4) from the centre still passes. kTol lets a half of 0 mean "at the centre" in float
    // arithmetic.
    if (std::abs(p.x - centre.x) <= half + kTol && std::abs(p.y - centre.y) <= half + kTol)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is not within " << half << " of ("
                                         << centre.x << ", " << centre.y << ")";
  }
  // The pointers are in pool order and stay owned by the pool. A coin that lands is hidden, not
  // destroyed, so callers may still read its position afterwards.
  std::vector<engine::GameObject*> FlyingCoins() {
    std::vector<engine::GameObject*> out;
    for (auto& coin : ui().coinObjs)
      if (coin->activeInHierarchy()) out.push_back(coin.get());
    return out;
  }
};

TEST_F(WinScreenTest, TheTimelineRunsFromTheNoticeToTheWinButtonsWithAndWithoutTheAnimatedFrame) {
  // The animated frame puts the coins half a second later, and everything after them moves along:
  // the label follows the take-off by 1.5 s and the buttons follow the label by 2 s, so 4.5, 6, 8
  // becomes 4, 5.5, 7.5.
  struct Case {
    bool frameAnim;
    double coins, label, buttons;  // seconds after the notice
  } cases[] = {{true, 4.5, 6, 8}, {false, 4, 5.5, 7.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameAnim ? "with the animated frame" : "without the animated frame");
    Boot(c.frameAnim);
    const double t0 = Now();
    ui().ShowEndGameNoti(true);
    // No frame has run since the notice, so everything checked from here to the first RunUntil has
    // to happen inside the call itself.
    EXPECT_EQ(ui().state(), 1);
    EXPECT_EQ(ui().LastState(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1) << "the win is stored before anything shows";
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "with its coins";
    EXPECT_EQ(engine::Prefs::GetInt("TotalEarn"), 100);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"confetti"});
    EXPECT_FALSE(skipInGame->interactable);
    EXPECT_FALSE(homeInGame->interactable);
    EXPECT_FALSE(replayInGame->interactable);

    // Times are checked half a frame before and half a frame after they fall due. An event that
    // comes one frame early fails the first check, and one that comes a frame late fails the
    // second.
    RunUntil(t0 + 3 - kHalfFrame);
    EXPECT_FALSE(endGameObj->activeSelf());
    EXPECT_FALSE(winNoti->activeSelf());
    RunUntil(t0 + 3 + kHalfFrame);
    EXPECT_TRUE(endGameObj->activeSelf());
    EXPECT_TRUE(winNoti->activeSelf());
    EXPECT_FALSE(loseNoti->activeSelf());
    EXPECT_FALSE(winButtons->activeSelf());
    EXPECT_FALSE(rewardAdsButton->activeSelf());
    EXPECT_FALSE(ui().frameImage->enabled());
    EXPECT_EQ(ui().rewardText->text, "+100 <sprite=0>");
    EXPECT_EQ(endCharacter->currentState(), AnimState::Win);
    ASSERT_NE(endCharacter->skeleton()->state()->GetCurrent(0), nullptr);
    EXPECT_TRUE(endCharacter->skeleton()->state()->GetCurrent(0)->loop);
    // This has to be an ASSERT: the next line reads the last played clip, and an empty list has
    // none.
    ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"confetti", "win"}));
    EXPECT_NEAR(played().back().time, t0 + 3, kHalfFrame);
    if (c.frameAnim) {
      // The frame runs once at half speed for its first half second.
      engine::AnimationState* frame = frameAnim->skeleton()->state();
      ASSERT_NE(frame, nullptr);
      ASSERT_NE(frame->GetCurrent(0), nullptr);
      EXPECT_EQ(frame->GetCurrent(0)->animation().name, "run");
      EXPECT_EQ(frame->timeScale, 0.5f);
      RunUntil(t0 + 3.5 - kHalfFrame);
      EXPECT_EQ(frame->timeScale, 0.5f);
      RunUntil(t0 + 3.5 + kHalfFrame);
      EXPECT_EQ(frame->timeScale, 1.0f);
    }

    RunUntil(t0 + c.coins - kHalfFrame);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_FALSE(rewardAdsButton->activeSelf());
    const double flying = RunUntilCoinsFly();
    // A whole frame of slack is needed here, since the helper steps frame by frame and returns the
    // clock after the frame that launched the coins.
    EXPECT_NEAR(flying, t0 + c.coins, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(rewardAdsButton->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "the flight shows coins already kept, it pays none";
    // In the frame they take off the coins show where they start: scattered ±4 about the label.
    auto coins = FlyingCoins();
    ASSERT_EQ(coins.size(), 5u);
    for (auto* coin : coins) EXPECT_TRUE(Within(coin->transform.position(), RewardPoint(), 4));
    // Different positions show that each coin is scattered by itself; one offset shared by the
    // five would pass the check above.
    EXPECT_NE(coins[0]->transform.position().x, coins[1]->transform.position().x);
    // The label still shows the old count although 100 coins are already stored; it is refreshed
    // only when the flight lands.
    EXPECT_EQ(coinLabel->txt->text, "0");

    RunUntil(t0 + c.label - kHalfFrame);
    EXPECT_EQ(ActiveCoins(), 5);
    EXPECT_EQ(coinLabel->txt->text, "0");
    RunUntil(t0 + c.label + kHalfFrame);
    EXPECT_EQ(ActiveCoins(), 0) << "each coin hides on arrival, 1.5 s after it left";
    for (auto* coin : coins) EXPECT_TRUE(Within(coin->transform.position(), CounterPoint(), 0));
    EXPECT_EQ(coinLabel->txt->text, "100");

    RunUntil(t0 + c.buttons - kHalfFrame);
    EXPECT_FALSE(winButtons->activeSelf());
    RunUntil(t0 + c.buttons + kHalfFrame);
    EXPECT_TRUE(winButtons->activeSelf());
    EXPECT_TRUE(reward->calls.empty()) << "level 0 does not fill the bar";
    // Runs 4 s or more past the last event, so a payment or a sound that repeats late would be
    // caught.
    RunUntil(t0 + 12);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 100);
    EXPECT_EQ(PlayedClips().size(), 2u);
  }
}

TEST_F(WinScreenTest, TheBarStepsOneLevelOfTheCycleAndAFullBarOpensTheSkinPanel) {
  // The bar values fit a cycle of five levels: stored level 7 is 2 into its cycle, so the bar goes
  // from 2/5 = 0.4 to 3/5 = 0.6. Level 4 goes from 0.8 to 1 and opens the panel. Level 9 would
  // fill the bar too, but with no locked skin left there is neither bar nor panel.
  struct Case {
    int storedLevel;
    int lockedSkins;
    bool barShown;
    float from, to;  // bar values
    const char* percent;
    bool panel;
  } cases[] = {
      {0, 3, true, 0.0f, 0.2f, "20%", false},
      {4, 3, true, 0.8f, 1.0f, "100%", true},
      {7, 1, true, 0.4f, 0.6f, "60%", false},
      {9, 0, false, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.storedLevel));
    Boot(true, c.storedLevel);
    // Must be set before the notice, because the notice decides at once whether a skin is handed
    // out.
    reward->locked = c.lockedSkins;
    const double t0 = Now();
    ui().ShowEndGameNoti(true);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), c.storedLevel + 1);
    // A full bar's skin is handed out (stored) with the win; the panel only shows it at 6 s.
    const std::vector<std::pair<std::string, double>> handOut = {{"HandOutSkin", t0}};
    // The recorded time is compared exactly: it must equal t0, which holds only if the hand-out
    // happens inside the notice, before a frame runs.
    if (c.panel)
      EXPECT_EQ(reward->calls, handOut);
    else
      EXPECT_TRUE(reward->calls.empty());
    while (!endGameObj->activeSelf()) world->Frame();
    EXPECT_EQ(ui().progressSlider->gameObject()->activeSelf(), c.barShown);
    if (c.barShown) {
      EXPECT_FLOAT_EQ(ui().progressSlider->value(), c.from) << "the frame the screen opens shows the start";
      // One second into the fill, the bar only has to lie strictly between its ends, so the test
      // does not depend on the curve it follows.
      RunUntil(t0 + 4);
      EXPECT_GT(ui().progressSlider->value(), c.from);
      EXPECT_LT(ui().progressSlider->value(), c.to);
      RunUntil(t0 + 5 + kHalfFrame);
      EXPECT_FLOAT_EQ(ui().progressSlider->value(), c.to);
      EXPECT_EQ(ui().progressText->text, c.percent);
    }
    RunUntil(t0 + 6 - kHalfFrame);
    // Just before 6 s the hand-out at the notice is still the only call; the panel must not open
    // while the bar has only just filled.
    EXPECT_EQ(reward->calls.size(), c.panel ? 1u : 0u);
    RunUntil(t0 + 6 + kHalfFrame);
    if (c.panel) {
      // An ASSERT, because the lines below index the second and third call.
      ASSERT_EQ(reward->calls.size(), 3u);
      EXPECT_EQ(reward->calls[1].first, "Show(true)");
      EXPECT_EQ(reward->calls[2].first, "PresentSkin");
      EXPECT_NEAR(reward->calls[1].second, t0 + 6, kHalfFrame);
    } else {
      EXPECT_TRUE(reward->calls.empty());
    }
    RunUntil(t0 + 9);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "coins are paid with or without the bar";
    EXPECT_TRUE(winButtons->activeSelf());
  }
}

// A player who taps ends up where a player who waited ends up, whenever the tap comes: at the notice,
// as the screen opens, while the bar fills and the coins fly, just before the buttons. Nothing is paid
// or shown twice when the sequence's own times come round afterwards.
TEST_F(WinScreenTest, CompletingTheSequenceAtAnyMomentLeavesTheStateOfAPlayerWhoWaited) {
  struct Case {
    bool frameAnim;
    int storedLevel;  // 4 fills the bar and opens the free-skin panel
    double end;       // when the sequence ends for a player who waits, s after the notice
  } cases[] = {{true, 4, 8}, {false, 0, 7.5}, {true, 0, 8}, {false, 4, 7.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frameAnim ? "with" : "without") + " the animated frame, stored level " +
                 std::to_string(c.storedLevel));
    Boot(c.frameAnim, c.storedLevel);
    double t0 = Now();
    ui().ShowEndGameNoti(true);
    // This run without a tap gives the reference state that each tapped run below is compared
    // with.
    RunUntil(t0 + c.end + kHalfFrame);
    const lasso::test::EndScreenState waited = Seen();
    // These checks make the reference worth comparing with. If the sequence had not played at all,
    // the waiting and the tapping player could end up equal for the wrong reason.
    ASSERT_FALSE(waited.playing);
    ASSERT_TRUE(waited.winButtons);
    ASSERT_EQ(waited.coin, 100);
    ASSERT_EQ(waited.panelCalls.size(), c.storedLevel == 4 ? 3u : 0u) << "the hand-out, Show and PresentSkin";
    RunUntil(t0 + 12);
    ASSERT_EQ(Seen(), waited) << "nothing happens after the end";

    // The moments fall between different steps. At 0 no frame has run; 3 s plus a frame is just
    // after the screen opens; at 4.7 the coins are in the air in both timelines; at 5.8 they still
    // fly with the animated frame but have landed without it; the last is one frame before the
    // end.
    for (double tap : {0.0, 0.5, 2.0, 3.0 + kFrame, 4.0, 4.7, 5.8, c.end - kFrame}) {
      SCOPED_TRACE("a tap at " + std::to_string(tap) + " s");
      Boot(c.frameAnim, c.storedLevel);
      t0 = Now();
      ui().ShowEndGameNoti(true);
      RunUntil(t0 + tap);
      // The tap has to come while the sequence plays, otherwise completing it would prove nothing.
      ASSERT_TRUE(ui().EndSequencePlaying());
      ui().CompleteEndSequence();
      EXPECT_EQ(Seen(), waited) << "in the frame of the tap";
      // A second completion must change nothing. Running on to 12 s then passes each time at which
      // a step left pending would fire and pay or show something again.
      ui().CompleteEndSequence();
      RunUntil(t0 + 12);
      EXPECT_EQ(Seen(), waited) << "after the sequence's own times";
    }
  }
}

TEST_F(WinScreenTest, ATapOnTheScreenCompletesTheSequenceAndTheTapAreaGoesWithIt) {
  Boot();
  ASSERT_TRUE(ui().endSequenceTap) << "the scene covers the screen while a sequence plays";
  engine::GameObject* area = ui().endSequenceTap->gameObject();
  EXPECT_FALSE(area->activeSelf());
  const double t0 = Now();
  ui().ShowEndGameNoti(true);
  EXPECT_TRUE(area->activeInHierarchy());
  RunUntil(t0 + 1);
  // The scripted tap spans two frames, finger down and then finger up, and the sequence completes
  // on the release.
  engine::InputSystem::Of(*world).Scripted().Tap({100, 800});  // screen pixels, far from any button
  world->Frame();
  EXPECT_TRUE(ui().EndSequencePlaying()) << "the finger is down: not a tap yet";
  world->Frame();
  EXPECT_FALSE(ui().EndSequencePlaying());
  EXPECT_FALSE(area->activeSelf());
  EXPECT_TRUE(winButtons->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 100);

  // A player who waits sees the area go when the buttons come.
  GameController::_->NextLvOnEnd();
  // The second win is measured from its own notice. Its 100 coins come on top of the first win's,
  // hence the 200 at the end.
  const double t1 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t1 + 7.5 - kHalfFrame);
  EXPECT_TRUE(area->activeSelf());
  RunUntil(t1 + 7.5 + kHalfFrame);
  EXPECT_FALSE(area->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 200);
}

TEST_F(WinScreenTest, AReplayEndsTheSequenceSoALaterTapCompletesNothing) {
  Boot();
  const double t0 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t0 + 1);
  GameController::_->Replay();
  EXPECT_FALSE(ui().EndSequencePlaying());
  EXPECT_FALSE(ui().endSequenceTap->gameObject()->activeSelf());
  // With the sequence ended by the replay this call has nothing to complete; it must not open the
  // screen or pay.
  ui().CompleteEndSequence();
  EXPECT_FALSE(endGameObj->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "stored when the win was decided, and only then";
}

// 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: the first goes down to 12
// and the second up to 38. Rounding halves up would give 13% for the first.
TEST_F(WinScreenTest, PercentTextRoundsHalvesToTheEvenPercent) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0%"}, {0.2f, "20%"}, {1, "100%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.333f, "33%"}};
  for (auto c : cases) EXPECT_EQ(UI_InGame::PercentText(c.value), c.text) << c.value;
}

TEST_F(WinScreenTest, ARewardCountBelowOneCountsAsOneLevelPerSkin) {
  Boot(false, 3);
  // In a cycle of five, stored level 3 would take the bar only to 0.8. With the count taken as 1
  // each level is a whole cycle, so the same win fills it.
  GameController::_->RewardCount = 0;
  const double t0 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t0 + 5.5 + kHalfFrame);
  EXPECT_TRUE(log.Contains("GameController.RewardCount is 0; using 1"));
  EXPECT_FLOAT_EQ(ui().progressSlider->value(), 1);
  EXPECT_EQ(reward->calls.size(), 3u) << "every win fills the bar: hand-out, panel, its skin shown";
}

TEST_F(WinScreenTest, OnlyTheFirstEndNoticeOfAnAttemptPlaysAndPays) {
  Boot();
  const double t0 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t0 + 1);
  // Unlocked by hand, so that the lock seen after the second notice can only come from that
  // notice.
  skipInGame->interactable = true;
  ui().ShowEndGameNoti(true);
  EXPECT_FALSE(skipInGame->interactable) << "a later notice still locks the in-game buttons";
  // A lose notice after the win must not turn the result: the state stays 1 and the lose panel
  // stays hidden to the end.
  ui().ShowEndGameNoti(false);
  EXPECT_EQ(ui().state(), 1);
  RunUntil(t0 + 12);
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 100);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"confetti", "win"}));
  EXPECT_FALSE(loseNoti->activeSelf());

  // The next attempt has its own end screen.
  GameController::_->NextLvOnEnd();
  EXPECT_EQ(ui().state(), 0);
  EXPECT_FALSE(endGameObj->activeSelf());
  EXPECT_TRUE(skipInGame->interactable);
  // Moving to the next level has reset the state to 0, so this notice counts again and adds its
  // own level and coins.
  const double t1 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t1 + 12);
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 200);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
}

TEST_F(WinScreenTest, AReplayDuringTheFirstWaitShowsNoWinScreenButTheWinIsStored) {
  Boot();
  const double t0 = Now();
  ui().ShowEndGameNoti(true);
  RunUntil(t0 + 1);
  GameController::_->Replay();
  EXPECT_EQ(ui().state(), 0);
  EXPECT_EQ(ui().LastState(), 1) << "kept across a replay";
  EXPECT_TRUE(skipInGame->interactable);
  EXPECT_TRUE(homeInGame->interactable);
  EXPECT_TRUE(replayInGame->interactable);
  // Runs well past 3 s and the coins' take-off, so a wait that survived the replay would show
  // itself here.
  RunUntil(t0 + 10);
  EXPECT_FALSE(endGameObj->activeSelf());
  EXPECT_FALSE(winNoti->activeSelf());
  EXPECT_EQ(ActiveCoins(), 0);
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "leaving the screen early loses nothing";
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"confetti"});

  GameController::_->StartGame();
  EXPECT_EQ(ui().LastState(), 0) << "a start clears it";
}

TEST_F(WinScreenTest, TheX3VideoPaysTwiceMoreOnlyWhenFinished) {
  struct Case {
    const char* name;
    bool realNoAds;  // the client the game has before its SDK is up
    ShowResult result;
    const char* line;
  } cases[] = {
      {"finished", false, ShowResult::Finished, nullptr},
      {"skipped", false, ShowResult::Skipped, "Ads skipped"},
      {"failed", false, ShowResult::Failed, "Ads failed"},
      {"no ads client", true, ShowResult::Failed, "Ads failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    if (c.realNoAds) AdsClients::Use(nullptr);
    // Leaves only this case's request in the list that is compared below.
    ads.placements.clear();
    const double t0 = Now();
    ui().ShowEndGameNoti(true);
    RunUntil(t0 + 8);
    ASSERT_TRUE(rewardAdsButton->activeSelf());
    ASSERT_EQ(coinLabel->txt->text, "100");
    // Cleared so that the count of the message covers this press alone.
    log.Clear();

    ui().X3RewardAds();
    const double t1 = Now();
    if (!c.realNoAds) {
      EXPECT_EQ(ads.placements, std::vector<std::string>{"X3RewardWin"});
      EXPECT_EQ(engine::Prefs::GetInt("coin"), 100) << "nothing before the video ends";
      ads.Answer(c.result);
    }
    if (c.result != ShowResult::Finished) {
      EXPECT_EQ(log.Count(c.line), 1);
      // Three seconds is longer than the 1 s that the reward flight takes, so a flight started by
      // mistake would have shown its effect.
      RunUntil(t1 + 3);
      EXPECT_EQ(engine::Prefs::GetInt("coin"), 100);
      EXPECT_TRUE(rewardAdsButton->activeSelf()) << "the offer stays";
      EXPECT_TRUE(nextOnLoseButton->interactable);
      EXPECT_EQ(ActiveCoins(), 0);
      EXPECT_EQ(coinLabel->txt->text, "100");
      EXPECT_EQ(ui().rewardText->text, "+100 <sprite=0>");
      // The client is global to the process: without this line the cases and tests that follow
      // could run without an ads client.
      AdsClients::Use(&ads);
      continue;
    }
    // The win has already paid 100 and the finished video adds 2 x 100, which makes 300, three
    // times the reward in all.
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 300);
    EXPECT_EQ(engine::Prefs::GetInt("TotalEarn"), 300);
    EXPECT_EQ(ui().rewardText->text, "+300 <sprite=0>") << "the label says what the level paid in all";
    EXPECT_FALSE(rewardAdsButton->activeSelf());
    // The button stays locked while the coins fly and opens again when they land, 1 s after the
    // video's answer.
    EXPECT_FALSE(nextOnLoseButton->interactable);
    auto coins = FlyingCoins();
    ASSERT_EQ(coins.size(), 5u);
    for (auto* coin : coins) EXPECT_TRUE(Within(coin->transform.position(), RewardPoint(), 3));
    RunUntil(t1 + 1 - kHalfFrame);
    EXPECT_FALSE(nextOnLoseButton->interactable);
    EXPECT_EQ(coinLabel->txt->text, "100");
    RunUntil(t1 + 1 + kHalfFrame);
    EXPECT_TRUE(nextOnLoseButton->interactable);
    EXPECT_EQ(coinLabel->txt->text, "300");
    EXPECT_EQ(ActiveCoins(), 0);
  }
}

TEST_F(WinScreenTest, ThePoolHoldsFiftyCoinsAndAFlightWithoutFreeCoinsSkipsThem) {
  Boot();
  ASSERT_EQ(ui().coinObjs.size(), 50u);
  for (auto& coin : ui().coinObjs) {
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), nullptr);
    EXPECT_EQ(coin->transform.position().x, 0);
    EXPECT_EQ(coin->transform.position().y, 0);
  }
  // The pool gives out the first inactive coin in order, which the index checks below rely on.
  EXPECT_EQ(ui().GetPooledCoin(), ui().coinObjs[0].get());

  engine::Transform& src = ui().rewardText->transform();
  engine::Transform& dst = ui().coinObjDestionation->transform;
  // The flights start in the same frame, so no coin comes back in between: 9 x 5 = 45 are taken
  // and index 45 is the next free one. The tenth flight empties the pool.
  for (int flight = 1; flight <= 9; ++flight) ui().CoinFlying(src, dst, 5);
  EXPECT_EQ(ActiveCoins(), 45);
  EXPECT_EQ(ui().GetPooledCoin(), ui().coinObjs[45].get());
  ui().CoinFlying(src, dst, 5);
  EXPECT_EQ(ActiveCoins(), 50);
  EXPECT_EQ(ui().GetPooledCoin(), nullptr);
  ui().CoinFlying(src, dst, 5);  // nothing left to fly
  EXPECT_EQ(ActiveCoins(), 50);

  const double t0 = Now();
  // A value that no payment produces: if the label shows 7, it was read from storage when a flight
  // ended and not carried along from the start.
  engine::Prefs::SetInt("coin", 7);
  RunUntil(t0 + 5 + kHalfFrame);
  EXPECT_EQ(ActiveCoins(), 0);
  EXPECT_EQ(coinLabel->txt->text, "7") << "even the empty flight refreshes the label";
  // Landed coins are free again without any further step, so the search starts at index 0 once
  // more.
  EXPECT_EQ(ui().GetPooledCoin(), ui().coinObjs[0].get());
}

}  // namespace
