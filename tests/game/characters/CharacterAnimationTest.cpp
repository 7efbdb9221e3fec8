// The two character controllers over a real skeleton: which animation and speed each state plays,
// the played-once wait and its end actions (also when the animation is cut short), the world
// character's event and completion actions, missing skeletons and bad names in the data.
#include <gmock/gmock.h>

#include "engine/core/DataError.h"
#include "game/characters/BaseAnimSpine.h"
#include "game/characters/BaseGraphicSpine.h"
#include "game/characters/startUIAnim.h"
#include "tests/game/characters/CharacterFixture.h"

namespace lasso::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// UIFigure and WorldFigure both go through Stage, which replaces the world. Each call resets game
// time to 0 and gives a new probe with no calls, and it leaves pointers from the previous figure
// dangling, so tests that need two figures together call Stage directly.
class CharacterAnimationTest : public CharacterFixture {
 protected:
  // Fields in `extra` override the defaults of the controller, such as one speed or one animation
  // name.
  BaseGraphicSpine* UIFigure(nlohmann::json extra = nlohmann::json::object()) {
    Stage({Figure("figure", "SkeletonGraphic", UIController(extra), "skeletonGraphic")});
    return Find<BaseGraphicSpine>("figure");
  }
  BaseAnimSpine* WorldFigure(nlohmann::json extra = nlohmann::json::object()) {
    Stage({Figure("hero", "SkeletonAnimation", WorldController(extra), "skeletonAnimation")});
    return Find<BaseAnimSpine>("hero");
  }
  static engine::TrackEntry* Track0(engine::AnimationState* state) { return state->GetCurrent(0); }
};

// The speed is ignored where `animation` is null, so the zeros in those rows are fillers and not
// expected time scales.
struct StateCase {
  AnimState state;
  const char* animation;  // what the state plays; null: nothing, the idle the skeleton started with stays
  float speed;
};

// Checks track 0 after SetState(c.state, loop) from the skeleton's own looping idle at speed 1.
void ExpectPlays(engine::AnimationState* state, const StateCase& c, bool loop) {
  // A state that plays nothing must leave the starting entry untouched, so its loop flag stays
  // true even when SetState was called with loop false.
  engine::TrackEntry* entry = state->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation().name, c.animation ? c.animation : "idle");
  EXPECT_FLOAT_EQ(entry->timeScale, c.animation ? c.speed : 1);
  EXPECT_EQ(entry->loop, c.animation ? loop : true);
}

TEST_F(CharacterAnimationTest, EachStatePlaysItsOwnAnimationAtItsOwnSpeed) {
  // Speeds differ per state so a crossed wire shows.
  const StateCase ui[] = {{AnimState::None, nullptr, 0},      {AnimState::Idle, "idle", 0.5f},
                          {AnimState::Run, "run", 1.5f},      {AnimState::Jump, nullptr, 0},
                          {AnimState::Win, "win", 2},         {AnimState::Lose, "lose", 2.5f},
                          {AnimState::JumpToilet, "jump", 3}};
  // Each combination gets a fresh figure, so what is on the track comes from this SetState or from
  // the skeleton's start. For Idle the speed tells the two apart: 0.5 when the state played it, 1
  // when the starting idle was left alone.
  for (const StateCase& c : ui) {
    for (bool loop : {true, false}) {
      SCOPED_TRACE(std::string("UI ") + std::string(AnimStateName(c.state)) + (loop ? " looping" : " once"));
      BaseGraphicSpine* figure = UIFigure();
      figure->SetState(c.state, loop);
      EXPECT_EQ(figure->currentState(), c.state) << "recorded even when nothing plays";
      ExpectPlays(figure->skeleton()->state(), c, loop);
    }
  }
  const StateCase spine[] = {{AnimState::None, nullptr, 0},   {AnimState::Idle, "idle", 0.5f},
                             {AnimState::Run, "run", 1.5f},   {AnimState::Jump, "jumplx", 4},
                             {AnimState::Win, "win", 2},      {AnimState::Lose, "lose", 2.5f},
                             {AnimState::JumpToilet, "jump", 3}};
  // The world character differs from the UI one in Jump, which plays "jumplx" at speed 4 here and
  // nothing there. JumpToilet plays "jump" in both.
  for (const StateCase& c : spine) {
    for (bool loop : {true, false}) {
      SCOPED_TRACE(std::string("world ") + std::string(AnimStateName(c.state)) + (loop ? " looping" : " once"));
      BaseAnimSpine* hero = WorldFigure();
      hero->SetState(c.state, loop);
      EXPECT_EQ(hero->currentState(), c.state);
      ExpectPlays(hero->GetSkelektonAnim()->state(), c, loop);
    }
  }
}

TEST_F(CharacterAnimationTest, AHalfSpeedWinLoopsAtHalfSpeed) {
  BaseAnimSpine* hero = WorldFigure({{"animSpeedWin", 0.5}});
  hero->SetState(AnimState::Win, true);
  world->Frames(20);  // 2.5 s at half speed: 1.25 s of a 1 s loop
  engine::TrackEntry* entry = Track0(hero->GetSkelektonAnim()->state());
  EXPECT_EQ(entry->animation().name, "win");
  // Track time keeps growing past the animation's length and does not wrap to 0.25 at the loop,
  // which is why the finished loops are counted separately.
  EXPECT_DOUBLE_EQ(entry->trackTime, 1.25);
  EXPECT_EQ(entry->completedLoops(), 1);
}

struct WaitCase {
  AnimState state;
  const char* plays;
  std::vector<std::string> fired;  // by the time the one-shot is long over
};

// Unlike SetState, the wait puts a one-shot "idle" on the track for None and Jump too, replacing
// the looping one from the start. None, Idle and Jump have no end action, so nothing is expected
// from them.
TEST_F(CharacterAnimationTest, SetStateAndWaitPlaysOnceAtSpeedOneThenFiresThatStatesEndActions) {
  const WaitCase cases[] = {{AnimState::None, "idle", {}},       {AnimState::Idle, "idle", {}},
                            {AnimState::Run, "run", {"run@1"}},  {AnimState::Jump, "idle", {}},
                            {AnimState::Win, "win", {"win@1"}},  {AnimState::Lose, "lose", {"lose@1"}},
                            {AnimState::JumpToilet, "jump", {"jump@0.5"}}};
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(AnimStateName(c.state));
    BaseGraphicSpine* figure = UIFigure();
    figure->SetStateAndWait(c.state);
    EXPECT_EQ(figure->currentState(), c.state);
    engine::TrackEntry* entry = Track0(figure->skeleton()->state());
    EXPECT_EQ(entry->animation().name, c.plays);
    EXPECT_FALSE(entry->loop);
    EXPECT_EQ(entry->timeScale, 1) << "the state's own speed is not applied";
    // Sixteen frames of 0.125 s make 2 s, twice the longest animation. The recorded times confirm
    // the speed as well: at its own speed of 1.5 the 1 s run would have ended before "run@1".
    world->Frames(16);
    EXPECT_EQ(probe->calls, c.fired);
  }
}

TEST_F(CharacterAnimationTest, ScalingTheWholeSkeletonMovesTheRunsEnd) {
  // The end screen's frame: half speed for the first half second, then normal speed.
  BaseGraphicSpine* figure = UIFigure();
  figure->SetStateAndWait(AnimState::Run);
  // ScaleSpeed slows the skeleton as a whole, on top of the entry's own speed, so the wait must
  // follow the animation's progress and not a fixed delay in game time.
  figure->ScaleSpeed(0.5f);
  world->Frames(4);  // 0.5 s: a quarter second of the run
  EXPECT_DOUBLE_EQ(Track0(figure->skeleton()->state())->trackTime, 0.25);
  figure->ScaleSpeed(1);
  world->Frames(5);  // 1.125 s: 0.875 s of the run
  EXPECT_THAT(probe->calls, IsEmpty());
  // This frame adds the last 0.125 s, bringing the run from 0.875 to 1 s at game time 1.25.
  // Without the slow start it would have ended at 1.0.
  world->Frame();
  EXPECT_THAT(probe->calls, ElementsAre("run@1.25"));
  world->Frames(8);
  EXPECT_THAT(probe->calls, ElementsAre("run@1.25")) << "a one-shot ends once";
}

TEST_F(CharacterAnimationTest, TheWaitEndsQuietlyWhenItsAnimationLeavesTheTrack) {
  struct Case {
    const char* name;
    // Each function removes or overrides the awaited run in a different way. None of them may let
    // the run's end action fire.
    std::function<void(BaseGraphicSpine&)> interrupt;  // half-way through the run
    std::vector<std::string> fired;
  } cases[] = {
      {"another state replaces it", [](BaseGraphicSpine& f) { f.SetState(AnimState::Win, true); }, {}},
      {"a second wait replaces it", [](BaseGraphicSpine& f) { f.SetStateAndWait(AnimState::Lose); }, {"lose@1.5"}},
      {"the track is cleared", [](BaseGraphicSpine& f) { f.skeleton()->state()->ClearTrack(0); }, {}},
      // The entry is freed without a notice of its own.
      {"the skeleton is rebuilt", [](BaseGraphicSpine& f) { f.skeleton()->Initialize(); }, {}},
      // The action follows the state current at the end, and the UI character has no Jump.
      {"the state changes to one without an end action",
       [](BaseGraphicSpine& f) { f.SetState(AnimState::Jump, false); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseGraphicSpine* figure = UIFigure();
    // One frame runs before counting, so routines started by the stage itself belong to the
    // baseline.
    world->Frame();
    int before = world->routines().count();
    figure->SetStateAndWait(AnimState::Run);
    // A pending wait costs exactly one routine, which is what the final count relies on.
    EXPECT_EQ(world->routines().count(), before + 1);
    world->Frames(3);
    c.interrupt(*figure);
    // Three seconds outlast the rest of the run and the whole of a replacing "lose", so a late or
    // doubled end action would have shown up.
    world->Frames(24);
    EXPECT_EQ(probe->calls, c.fired);
    EXPECT_EQ(world->routines().count(), before) << "no wait is left behind";
  }
}

TEST_F(CharacterAnimationTest, AnInactiveFigureIgnoresSetStateAndWait) {
  BaseGraphicSpine* figure = UIFigure();
  figure->gameObject()->SetActive(false);
  figure->SetStateAndWait(AnimState::Run);
  EXPECT_EQ(figure->currentState(), AnimState::None) << "not even the state is recorded";
  figure->gameObject()->SetActive(true);
  // Two more seconds after switching the figure back on show that the request was dropped and not
  // kept for later.
  world->Frames(16);
  EXPECT_EQ(Track0(figure->skeleton()->state())->animation().name, "idle");
  EXPECT_THAT(probe->calls, IsEmpty());
}

TEST_F(CharacterAnimationTest, EventActionsFireForEveryEntryNamedLikeTheEventInListOrder) {
  nlohmann::json list = nlohmann::json::array();
  auto entry = [](const char* name, nlohmann::json action, const char* state) {
    return nlohmann::json{{"animEvent", name}, {"action", action}, {"state", state}};
  };
  list.push_back(entry("step", Hit("a"), "Run"));
  list.push_back(entry("kick", Hit("k"), "Idle"));  // the state is not consulted
  nlohmann::json two = Hit("b");
  // Hit returns an array of one action, so element 0 is taken to get one flat list of two actions.
  // Pushing the whole array would nest a list inside the list.
  two.push_back(Hit("c")[0]);
  list.push_back(entry("step", two, "Run"));
  // The run has events "step" and "Step" but none spelled "STEP", so this entry must stay silent.
  list.push_back(entry("STEP", Hit("x"), "Run"));  // names match exactly
  // Speed 1 replaces the default 1.5, so the event times inside the run can be added directly to
  // the game time.
  BaseAnimSpine* hero = WorldFigure({{"listAnimEventAction", list}, {"animSpeedRun", 1}});
  ASSERT_EQ(hero->listAnimEventAction.size(), 4u);
  EXPECT_EQ(hero->listAnimEventAction[0].state, AnimState::Run);
  world->Frame();  // starts: hooks the skeleton's notices
  hero->SetState(AnimState::Run, false);
  world->Frames(8);  // step at 0.25 s into the run, "Step" at 0.5, kick at 0.75
  // The run begins at 0.125 s, so "step" at 0.25 lands on 0.375 and "kick" at 0.75 on 0.875. Both
  // "step" entries fire in list order, and the second fires its two actions in their own order.
  // The event "Step" at 0.5 has no matching entry.
  EXPECT_THAT(probe->calls, ElementsAre("a@0.375", "b@0.375", "c@0.375", "k@0.875"));
}

// The world controller acts on completions reported by the skeleton, so a plain SetState is
// enough, and a looping JumpToilet fires again on each round. The UI character gets its end
// actions through SetStateAndWait.
TEST_F(CharacterAnimationTest, AWorldCharacterFiresItsJumpEndOnEveryCompletionOfJumpToiletOnly) {
  struct Case {
    AnimState state;
    bool loop;
    int fired;
  } cases[] = {{AnimState::JumpToilet, true, 3}, {AnimState::JumpToilet, false, 1}, {AnimState::Jump, true, 0},
               {AnimState::Run, true, 0},        {AnimState::Win, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AnimStateName(c.state));
    BaseAnimSpine* hero = WorldFigure({{"animSpeedJump", 1}, {"animSpeedJumpLx", 1}, {"animSpeedRun", 1},
                                       {"animSpeedWin", 1}});
    world->Frame();
    hero->SetState(c.state, c.loop);
    world->Frames(12);  // 1.5 s: three loops of a jump, one and a half of the others
    // A 0.5 s jump completes three times in 1.5 s. The looping Jump row completes just as often
    // with "jumplx" but fires nothing, so the state decides and not the completion alone. Counting
    // calls is enough, since onJumpEnd is the sole action bound on this controller.
    EXPECT_EQ(static_cast<int>(probe->calls.size()), c.fired);
  }
}

TEST_F(CharacterAnimationTest, OtherListenersOfTheSkeletonKeepHearingIt) {
  Stage({Figure("hero", "SkeletonAnimation", WorldController(), "skeletonAnimation")});
  BaseAnimSpine* hero = Find<BaseAnimSpine>("hero");
  int completions = 0;
  // The listener is set before the first frame, when the controller hooks the skeleton's notices.
  // Hooking must keep a listener that is already there, or the count would stay at 0.
  hero->GetSkelektonAnim()->state()->onComplete = [&](engine::TrackEntry&) { ++completions; };
  world->Frame();
  hero->SetState(AnimState::JumpToilet, false);
  // At its speed of 3 the 0.5 s jump is over in about 0.17 s, well within these four frames.
  world->Frames(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(probe->calls.size(), 1u);
  // The controller goes, the skeleton stays: its notices no longer reach the controller.
  engine::AnimationState* state = hero->GetSkelektonAnim()->state();
  // This destroys the controller component and leaves its object and skeleton alive. The state
  // pointer was fetched beforehand because `hero` may not be used after this line.
  world->Destroy(hero);
  state->SetAnimation(0, "jump", false);
  // The jump is now started directly on the track at speed 1, so four frames are exactly its 0.5
  // s. The outside listener counts it, while the probe stays at one call.
  world->Frames(4);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(CharacterAnimationTest, WithoutASkeletonEveryOperationIsANoOp) {
  // Both controllers are built without a skeleton component and without the field that would point
  // at one.
  Stage({{{"name", "figure"}, {"components", {UIController()}}},
         {{"name", "hero"}, {"components", {WorldController()}}}});
  BaseGraphicSpine* figure = Find<BaseGraphicSpine>("figure");
  BaseAnimSpine* hero = Find<BaseAnimSpine>("hero");
  world->Frame();
  figure->SetState(AnimState::Win, true);
  figure->SetStateAndWait(AnimState::Run);
  figure->ScaleSpeed(0.5f);
  figure->SetSkinSkeletonGraphic("girl");
  figure->SetStateLoop("run");
  hero->SetState(AnimState::JumpToilet, true);
  hero->SetSkinSkeleton("girl");
  hero->SetStateLoop("run");
  hero->SetSortingLayerView(7);
  world->Frames(16);
  // With no skeleton the requested state is not recorded either, unlike a state that merely has no
  // animation, which is.
  EXPECT_EQ(figure->currentState(), AnimState::None);
  EXPECT_EQ(hero->currentState(), AnimState::None);
  EXPECT_THAT(probe->calls, IsEmpty());
}

TEST_F(CharacterAnimationTest, SkinsLoopsAndSortingReachTheSkeleton) {
  Stage({Figure("figure", "SkeletonGraphic", UIController(), "skeletonGraphic"),
         Figure("hero", "SkeletonAnimation", WorldController(), "skeletonAnimation"),
         {{"name", "buttons"}, {"components", {{{"type", "startUIAnim"}, {"charactorAnim", "#figure"}}}}}});
  auto* figure = Find<BaseGraphicSpine>("figure");
  auto* hero = Find<BaseAnimSpine>("hero");
  hero->SetSkinSkeleton("girl");
  EXPECT_TRUE(log.Contains("Set skin:<color=#e00b84>girl</color>"));
  // A skin shows through the attachment it puts in the "body" slot: "bow" for girl, "cap" for boy,
  // and "plain" when no skin is set.
  EXPECT_EQ(hero->GetSkelektonAnim()->skeleton()->FindSlot("body")->attachment, "bow");
  figure->SetSkinSkeletonGraphic("boy");
  EXPECT_EQ(figure->skeleton()->skeleton()->FindSlot("body")->attachment, "cap");
  EXPECT_EQ(log.Count("Set skin:<color=#e00b84>boy</color>"), 0) << "the UI character logs nothing";

  hero->SetSortingLayerView(7);
  EXPECT_EQ(hero->GetSkelektonAnim()->sortingOrder, 7);

  hero->SetState(AnimState::Win, false);
  // The loop is chosen by animation name, so it runs at speed 1 and not at the 2.5 that the Lose
  // state would apply.
  hero->SetStateLoop("lose");
  engine::TrackEntry* entry = Track0(hero->GetSkelektonAnim()->state());
  EXPECT_EQ(entry->animation().name, "lose");
  EXPECT_TRUE(entry->loop);
  EXPECT_EQ(entry->timeScale, 1);
  EXPECT_EQ(hero->currentState(), AnimState::Win) << "a loop by name is not a state";

  auto* buttons = Find<startUIAnim>("buttons");
  // startUIAnim reaches the figure through the "#figure" link in its scene data: StartAnim sets a
  // looping Run on it and EndAnim puts it back to Idle.
  buttons->StartAnim();
  EXPECT_EQ(figure->currentState(), AnimState::Run);
  EXPECT_TRUE(Track0(figure->skeleton()->state())->loop);
  buttons->EndAnim();
  EXPECT_EQ(figure->currentState(), AnimState::Idle);
  EXPECT_EQ(Track0(figure->skeleton()->state())->animation().name, "idle");
}

TEST_F(CharacterAnimationTest, NamesTheSkeletonLacksAreWarnedAboutAndChangeNothing) {
  BaseAnimSpine* hero = WorldFigure({{"winAnim", "dance"}, {"runAnim", ""}});
  // A valid skin comes first, so the failed "pirate" below has something to preserve. Without it
  // the later check could not tell "unchanged" from "never set".
  hero->SetSkinSkeleton("girl");
  hero->SetState(AnimState::Win, true);
  hero->SetState(AnimState::Run, true);
  hero->SetStateLoop("moonwalk");
  hero->SetSkinSkeleton("pirate");
  world->Frames(2);
  EXPECT_EQ(Track0(hero->GetSkelektonAnim()->state())->animation().name, "idle");
  EXPECT_EQ(hero->GetSkelektonAnim()->skeleton()->skin()->name, "girl");
  int warnings = 0;
  // Lines are picked by the object's name in front, so the "Set skin:" message logged for "girl"
  // is not counted. Each match adds 1.
  for (const std::string& line : log.Lines()) warnings += line.starts_with("hero: ");
  EXPECT_EQ(warnings, 4);
  EXPECT_TRUE(log.Contains("hero: the skeleton has no animation 'dance'"));
}

TEST_F(CharacterAnimationTest, SceneDataCanBindAWaitedStateByName) {
  // The world hero's jump end starts the UI figure's one-shot win, whose end reaches the probe.
  auto wait = [](const char* state) {
    // The state is passed as its name and converted to an AnimState when the scene data is bound.
    return nlohmann::json::array({{{"target", "#figure"}, {"call", "SetStateAndWait"}, {"arg", state}}});
  };
  Stage({Figure("figure", "SkeletonGraphic", UIController(), "skeletonGraphic"),
         Figure("hero", "SkeletonAnimation", WorldController({{"onJumpEnd", wait("Win")}, {"animSpeedJump", 1}}),
                "skeletonAnimation")});
  world->Frame();
  Find<BaseAnimSpine>("hero")->SetState(AnimState::JumpToilet, false);
  // There is no slack here. With the frame above, thirteen frames make 1.625 s. The jump starts at
  // 0.125 and ends at 0.625, and the 1 s win it starts ends on the very last frame.
  world->Frames(12);  // the jump ends at 0.625 s, the win a second later
  EXPECT_EQ(Find<BaseGraphicSpine>("figure")->currentState(), AnimState::Win);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"win@1.625"});
  // An unknown state name is refused while the stage is being built, not when the jump ends: no
  // frame runs here and the error is thrown all the same.
  EXPECT_THROW(Stage({Figure("figure", "SkeletonGraphic", UIController(), "skeletonGraphic"),
                      Figure("hero", "SkeletonAnimation", WorldController({{"onJumpEnd", wait("Running")}}),
                             "skeletonAnimation")}),
               engine::DataError);
}

TEST_F(CharacterAnimationTest, BadCharacterDataIsRefusedNamingTheField) {
  // Each row breaks one rule of the data and names the part of the message that must point to it,
  // from the kind of the item and its keys to the target of an action.
  struct Case {
    nlohmann::json extra;
    const char* message;
  } cases[] = {
      {{{"listAnimEventAction", {5}}}, "listAnimEventAction': item 0: expected { \"animEvent\""},
      {{{"listAnimEventAction", {{{"animEvent", "step"}, {"actions", nlohmann::json::array()}}}}},
       "unknown key 'actions' (animEvent, action, state)"},
      {{{"listAnimEventAction", {{{"animEvent", "step"}, {"state", "Running"}}}}},
       "state: expected one of None, Idle, Run, Jump, Win, Lose, JumpToilet, got \"Running\""},
      {{{"listAnimEventAction", {{{"animEvent", 3}}}}}, "animEvent: expected a string"},
      {{{"listAnimEventAction", {{{"state", 7}}}}}, "state: expected one of"},
      {{{"onJumpEnd", {{{"target", "#nobody"}, {"call", "Hit"}}}}}, "onJumpEnd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      WorldFigure(c.extra);
      // Reaching this line means the bad data was accepted, which must fail the test even though
      // nothing was thrown.
      ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      EXPECT_THAT(e.what(), HasSubstr("templates/stage.json"));
    }
  }
  // States may also be written by number.
  BaseAnimSpine* hero = WorldFigure({{"listAnimEventAction", {{{"animEvent", "step"}, {"state", 6}}}}});
  // States count from 0 in the order the error message above lists them, None first, so 6 is
  // JumpToilet.
  EXPECT_EQ(hero->listAnimEventAction.at(0).state, AnimState::JumpToilet);
}

}  // namespace
}  // namespace lasso::test
