// The lose screen's timeline in the real scene: the notice and its sound at once, the screen with
// the skip button and the lose frame at 3 s, the replay button at 6 s; nothing paid or advanced; a
// tap that completes it at any moment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/ui/EndScreenFixture.h"

namespace {

using lasso::test::EndScreenFixture;

// Plays the lose screen on the fixture's game clock, starting from ShowEndGameNoti(false) and
// checking visibility, sounds and stored values as time passes. The first test follows both timed
// steps, and the second removes the replay button from the UI to see that the first step still
// completes without it.
class LoseScreenTest : public EndScreenFixture {};

TEST_F(LoseScreenTest, TheLoseScreenOffersSkipAtThreeSecondsAndReplayThreeSecondsLater) {
  Boot();
  auto sheet = std::make_shared<engine::SpriteSheet>();
  engine::Sprite frame;
  frame.name = "loseFrame";
  sheet->sprites.push_back(frame);
  ui().loseFrame = {sheet, 0};
  // These three start opposite to what the lose screen should leave, so the later checks prove
  // that it set them.
  ui().frameImage->SetEnabled(false);
  ui().progressSlider->gameObject()->SetActive(true);
  skipLevelButton->gameObject()->SetActive(false);

  const double t0 = Now();
  ui().ShowEndGameNoti(false);
  EXPECT_EQ(ui().state(), 2);
  EXPECT_EQ(ui().LastState(), 2);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"cry"});
  EXPECT_FALSE(homeInGame->interactable);

  // Half a frame either side brackets the step: at 60 frames a second this stops on frame 179, and
  // the next call runs frame 180, at 3 s.
  RunUntil(t0 + 3 - kHalfFrame);
  EXPECT_FALSE(endGameObj->activeSelf());
  RunUntil(t0 + 3 + kHalfFrame);
  EXPECT_TRUE(endGameObj->activeSelf());
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"cry", "lose"}));
  EXPECT_TRUE(loseNoti->activeSelf());
  EXPECT_FALSE(winNoti->activeSelf());
  EXPECT_EQ(endCharacter->currentState(), AnimState::Lose);
  EXPECT_FALSE(ui().progressSlider->gameObject()->activeSelf());
  EXPECT_TRUE(ui().frameImage->enabled());
  EXPECT_EQ(ui().frameImage->sprite, ui().loseFrame);
  EXPECT_TRUE(skipLevelButton->gameObject()->activeSelf());
  EXPECT_FALSE(nextOnLoseButton->gameObject()->activeSelf());
  EXPECT_FALSE(replayOnLoseButton->gameObject()->activeSelf());

  RunUntil(t0 + 6 - kHalfFrame);
  EXPECT_FALSE(replayOnLoseButton->gameObject()->activeSelf());
  RunUntil(t0 + 6 + kHalfFrame);
  EXPECT_TRUE(replayOnLoseButton->gameObject()->activeSelf());
  EXPECT_FALSE(nextOnLoseButton->gameObject()->activeSelf());

  RunUntil(t0 + 10);
  EXPECT_EQ(engine::Prefs::GetInt("coin"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 0);
  EXPECT_EQ(ActiveCoins(), 0);
  EXPECT_EQ(PlayedClips().size(), 2u);
}

// Whenever the player taps, the lose screen stands as it would at 6 s: skip and replay offered, the
// next button hidden; the sounds heard once, nothing paid, the counter where it was.
TEST_F(LoseScreenTest, CompletingTheSequenceAtAnyMomentLeavesTheStateOfAPlayerWhoWaited) {
  Boot();
  double t0 = Now();
  ui().ShowEndGameNoti(false);
  RunUntil(t0 + 6 + kHalfFrame);
  const lasso::test::EndScreenState waited = Seen();
  ASSERT_FALSE(waited.playing);
  ASSERT_TRUE(waited.replay);
  ASSERT_TRUE(waited.skip);
  RunUntil(t0 + 10);
  ASSERT_EQ(Seen(), waited);

  for (double tap : {0.0, 0.5, 2.0, 3.0 + kFrame, 4.5, 6.0 - kFrame}) {
    SCOPED_TRACE("a tap at " + std::to_string(tap) + " s");
    Boot();
    t0 = Now();
    ui().ShowEndGameNoti(false);
    RunUntil(t0 + tap);
    ASSERT_TRUE(ui().EndSequencePlaying());
    ui().CompleteEndSequence();
    EXPECT_EQ(Seen(), waited) << "in the frame of the tap";
    RunUntil(t0 + 10);
    EXPECT_EQ(Seen(), waited) << "after the sequence's own times";
  }
}

TEST_F(LoseScreenTest, WithoutAReplayButtonTheLoseScreenEndsAtThreeSeconds) {
  Boot();
  // Only the UI's reference is cleared. The fixture keeps its own to the same button, which was
  // created active, and running to 10 s passes the 6 s step.
  ui().replayOnLoseButton.reset();
  const double t0 = Now();
  ui().ShowEndGameNoti(false);
  RunUntil(t0 + 10);
  EXPECT_TRUE(endGameObj->activeSelf());
  EXPECT_TRUE(loseNoti->activeSelf());
  EXPECT_TRUE(replayOnLoseButton->gameObject()->activeSelf()) << "a button it does not know is left as it is";
}

}  // namespace
