// The two countdowns of an attempt in the real scene: the draw countdown (readout, fill, blink, ticks
// and ring on the silent audio journal, the time-out loss) and the countdown to lose after the rope
// goes live, with what stops each of them; plus the readout format and the simple end panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/app/SoundController.h"
#include "game/level/AttemptFixture.h"
#include "game/ui/UIController.h"

namespace {

using lasso::test::AttemptFixture;

constexpr double kHalfFrame = 1.0 / 120;
constexpr double kTimeTol = 1e-6;  // game seconds

// Stands in for the countdown's blink animation: only its enabled switch matters here.
class Blink : public engine::Component {};

class CountdownTest : public AttemptFixture {
 protected:
  // The scene's UIController has no readout, fill, blink or clips, and the scene no sound
  // controller: these tests give it all of them.
  void Dress() {
    UIController& ui = *UIController::_;
    engine::GameObject* hud = world->CreateGameObject("Countdown");
    ui.countText = readout = hud->AddComponent<engine::Text>();
    ui.countdownImg = fill = hud->AddComponent<engine::UIImage>();
    blink = world->CreateGameObject("CountdownBlink")->AddComponent<Blink>();
    ui.countdownBlink = blink;
    ui.tickClip = {"tick"};
    ui.ringClip = {"ring"};
    // The countdown plays on the scene's shared effects source; aim it at one of this test's own.
    engine::GameObject* sound = world->CreateGameObject("Sound");
    SoundController* controller = SoundController::_ ? SoundController::_.get() : sound->AddComponent<SoundController>();
    controller->soundSource = sound->AddComponent<engine::AudioSource>();
  }

  // A catalogue with these time limits, in order.
  void UseLimits(const std::vector<int>& limits) {
    auto data = std::make_shared<LevelData>();
    for (int limit : limits) {
      LevelInfo info;
      info.templatePath = "levels/level01.json";  // swapped for the two-gem level once placed
      info.countTime = limit;
      data->data.push_back(info);
    }
    data->BindAssets(world->assets());
    LevelLoader::_->data = {data, "hand-built"};
    engine::Prefs::SetInt("Level", 0);
  }

  // A dressed scene with the attempt started on the first of `limits` (none: the authored catalogue),
  // played on the two-gem level; returns the game time of the start.
  double Begin(const std::vector<int>& limits = {}) {
    LoadScene();
    Dress();
    if (!limits.empty()) UseLimits(limits);
    journal().clear();
    GameController::_->StartGame();
    const double start = Now();
    PlaceLevel(lasso::test::kTwoGems);
    return start;
  }

  std::vector<engine::PlayedSound>& journal() { return engine::AudioSystem::Of(*world).silent().played; }
  // The countdown's own sounds: the end screens play theirs on the same source.
  std::vector<engine::PlayedSound> played() {
    std::vector<engine::PlayedSound> out;
    for (auto& p : journal())
      if (p.clip == "tick" || p.clip == "ring") out.push_back(p);
    return out;
  }

  engine::Ref<engine::Text> readout;
  engine::Ref<engine::UIImage> fill;
  engine::Ref<Blink> blink;
};

TEST(CountText, MinutesAndSecondsWithLeadingZeros) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {
      {59, "00:59"}, {75, "01:15"}, {600, "10:00"}, {6000, "100:00"}, {0, "00:00"},
      {9, "00:09"},  {60, "01:00"}, {599, "09:59"}, {3599, "59:59"},
  };
  for (auto c : cases) EXPECT_EQ(UIController::CountText(c.count), c.text) << c.count;
}

TEST_F(CountdownTest, TheDrawCountdownShowsEachSecondTicksFromTenRingsAtZeroAndLosesASecondLater) {
  for (int limit : {12, 3, 0}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    LoadScene();
    Dress();
    UseLimits({limit});
    blink->gameObject()->transform.localScale = {0.5f, 0.5f};
    journal().clear();
    GameController::_->StartGame();
    const double start = Now();
    EXPECT_EQ(blink->gameObject()->transform.localScale.x, 1);
    EXPECT_EQ(blink->gameObject()->transform.localScale.y, 1);

    std::vector<std::string> expectedSounds;
    for (int k = 0; k <= limit; ++k) {
      const int count = limit - k;
      RunUntil(start + k + kHalfFrame);
      SCOPED_TRACE("count " + std::to_string(count));
      EXPECT_EQ(readout->text, UIController::CountText(count));
      EXPECT_FLOAT_EQ(fill->fillAmount, limit ? static_cast<float>(count) / limit : 0);
      EXPECT_EQ(blink->enabled(), count <= 10);
      if (count > 10) {
        EXPECT_TRUE(played().empty());
        continue;
      }
      expectedSounds.push_back(count ? "tick" : "ring");
      ASSERT_EQ(played().size(), expectedSounds.size());
      EXPECT_EQ(played().back().clip, expectedSounds.back());
      EXPECT_NEAR(played().back().time, start + k, kTimeTol);
      EXPECT_EQ(played().back().source, "Sound");
    }
    RunUntil(start + limit + 1 - kHalfFrame);
    EXPECT_TRUE(ends->ends.empty());
    RunUntil(start + limit + 1 + kHalfFrame);
    ASSERT_EQ(ends->ends.size(), 1u);
    EXPECT_FALSE(ends->ends[0].isWin);
    EXPECT_NEAR(ends->ends[0].time, start + limit + 1, kTimeTol);
    EXPECT_EQ(readout->text, "00:00");
    EXPECT_EQ(played().size(), expectedSounds.size());
  }
}

TEST_F(CountdownTest, ANegativeLimitLosesAtOnceAndLeavesTheReadout) {
  const double start = Begin({-1});
  ASSERT_EQ(ends->ends.size(), 1u);
  EXPECT_FALSE(ends->ends[0].isWin);
  EXPECT_EQ(ends->ends[0].time, start);
  EXPECT_EQ(readout->text, "");
  EXPECT_TRUE(played().empty());
}

TEST_F(CountdownTest, TheCountdownToLoseWaitsForTheLineLengthThenAsksForTheVerdict) {
  struct Case {
    int points;
    double wait;  // seconds
    const char* line;
    bool enclosed;  // the rope's outline holds both gems and not the trash
  } cases[] = {
      {0, 0, "START 0|0", false},
      {80, 2, "START 80|2", true},
      {100, 2.5, "START 100|2.5", false},
      {1000, 5, "START 1000|5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Begin();
    GameController::_->DetectEmptyRopeTime = 100;  // keeps the empty-rope rule out of the way
    DragRope::_->listPoint.clear();
    if (c.enclosed) DragRope::_->listPoint = {{0, 0}, {2, 0}, {2, 2}, {-2, 2}, {-2, 0}, {0, 0}};
    const double live = Now();
    DrawUp(c.points);
    EXPECT_EQ(log.Count("<color=red>Start Lose Countdown</color>"), 1);
    EXPECT_EQ(log.Count(c.line), 1);

    RunUntil(live + c.wait - kHalfFrame);
    EXPECT_EQ(log.Count("END"), 0);
    EXPECT_TRUE(ends->ends.empty());
    world->Frame();
    EXPECT_EQ(log.Count("END"), 1);
    ASSERT_EQ(ends->ends.size(), 1u);
    EXPECT_EQ(ends->ends[0].isWin, c.enclosed);
    EXPECT_NEAR(ends->ends[0].time, live + std::max(c.wait, kFrame), kTimeTol)
        << "no points: the verdict comes in the next frame";
  }
}

TEST_F(CountdownTest, AReplayStopsBothCountdownsAndStartsAFreshOneFromTheNewLimit) {
  const double start = Begin({5, 20});
  const double live = start + 1;
  RunUntil(live);
  DrawUp(1000);  // its verdict would come at start + 6
  RunUntil(start + 2);
  ASSERT_EQ(readout->text, "00:03");
  log.Clear();
  journal().clear();

  LevelLoader::_->SetNextLevel();
  GameController::_->Replay();
  const double replay = Now();
  EXPECT_EQ(log.Count("<color=green>Stop Countdown</color>"), 1);
  EXPECT_EQ(log.Count("<color=red>Start Countdown</color>"), 1);
  EXPECT_EQ(readout->text, "00:20");
  EXPECT_FALSE(blink->enabled());

  RunUntil(replay + 21 - kHalfFrame);
  EXPECT_TRUE(ends->ends.empty()) << "neither the old time-out nor the old verdict arrives";
  EXPECT_EQ(log.Count("END"), 0);
  // Only the new countdown sounds: ticks from its tenth second left on, one per second.
  ASSERT_EQ(played().size(), 11u);
  for (size_t i = 0; i < played().size(); ++i) EXPECT_NEAR(played()[i].time, replay + 10 + i, kTimeTol) << i;
  RunUntil(replay + 21 + kHalfFrame);
  ASSERT_EQ(ends->ends.size(), 1u);
  EXPECT_NEAR(ends->ends[0].time, replay + 21, kTimeTol);
}

TEST_F(CountdownTest, AReplayClearsTheReadoutBeforeTheNewCountdownWritesIt) {
  // A negative limit writes nothing, which leaves the clearing in sight.
  Begin({5, -1});
  RunUntil(Now() + 2);
  ASSERT_EQ(readout->text, "00:03");
  LevelLoader::_->SetNextLevel();
  GameController::_->Replay();
  EXPECT_EQ(readout->text, "");
  ASSERT_EQ(ends->ends.size(), 1u);
  EXPECT_FALSE(ends->ends[0].isWin);
}

TEST_F(CountdownTest, AnEndDecidedElsewhereStopsBothCountdownsAndFreezesTheReadout) {
  // Decided in the last ten seconds, while the readout blinks and ticks.
  const double start = Begin({12});
  GameController::_->DetectEmptyRopeTime = 100;
  DrawUp(1000);
  RunUntil(start + 5 + kHalfFrame);
  ASSERT_EQ(readout->text, "00:07");
  ASSERT_TRUE(blink->enabled());
  const size_t sounds = played().size();
  MsgBus::_->GameEnd(true, 0);
  RunUntil(start + 20);
  EXPECT_EQ(log.Count("END"), 0) << "the verdict is not asked";
  ASSERT_EQ(ends->ends.size(), 1u);
  EXPECT_TRUE(ends->ends[0].isWin);
  EXPECT_EQ(readout->text, "00:07") << "the readout stays at the deciding second";
  EXPECT_EQ(played().size(), sounds) << "no tick or ring over the end screen";
  EXPECT_FALSE(blink->enabled());
}

TEST_F(CountdownTest, GoingHomeShowsTheStartPanelAndStopsBothCountdowns) {
  const double start = Begin({12});
  GameController::_->DetectEmptyRopeTime = 100;
  ASSERT_FALSE(UIController::_->StartPanel->activeSelf());
  DrawUp(1000);
  RunUntil(start + 1);
  UIController::_->BackToHome();
  EXPECT_TRUE(UIController::_->StartPanel->activeSelf());
  EXPECT_TRUE(ObjManager::_->isEnd) << "the way home reaches the other listeners";
  EXPECT_TRUE(DragRope::_->isEnd);

  RunUntil(start + 15);
  EXPECT_EQ(readout->text, "00:11") << "the readout keeps its last text";
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(log.Count("END"), 0);
  EXPECT_TRUE(ends->ends.empty());
}

TEST_F(CountdownTest, StoppingTheDrawCountdownLogsOnlyWhenOneWasStarted) {
  LoadScene();
  Dress();
  log.Clear();
  UIController::_->StopDrawCountdown();
  EXPECT_TRUE(log.Lines().empty());

  const double start = Begin({3});
  RunUntil(start + 1);
  UIController::_->StopDrawCountdown();
  EXPECT_EQ(log.Count("<color=blue>STOP</color>"), 1);
  RunUntil(start + 6);
  EXPECT_EQ(readout->text, "00:02");
  EXPECT_EQ(played().size(), 2u) << "ticks at 3 and 2 only";
  EXPECT_TRUE(ends->ends.empty());
}

TEST_F(CountdownTest, TheEndPanelShowsTheTitleAndTheContentOfTheResult) {
  for (bool isWin : {true, false}) {
    SCOPED_TRACE(isWin);
    LoadScene();
    UIController& ui = *UIController::_;
    // The scene's end screens belong to UI_InGame; this panel is given its parts here.
    ui.panelEnd = world->CreateGameObject("PanelEnd");
    ui.endLabel = ui.panelEnd->AddComponent<engine::Text>();
    ui.panelWin = world->CreateGameObject("PanelWin", ui.panelEnd.get());
    ui.panelLose = world->CreateGameObject("PanelLose", ui.panelEnd.get());
    for (auto* panel : {ui.panelEnd.get(), ui.panelWin.get(), ui.panelLose.get()}) panel->SetActive(false);
    ui.ShowEnd(isWin);
    EXPECT_TRUE(ui.panelEnd->activeSelf());
    EXPECT_EQ(ui.endLabel->text, isWin ? "Victory" : "Lose");
    EXPECT_EQ(ui.panelWin->activeSelf(), isWin);
    EXPECT_EQ(ui.panelLose->activeSelf(), !isWin);
  }
}

}  // namespace
