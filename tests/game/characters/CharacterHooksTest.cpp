// Where the game drives its characters: the rope stands the player character at every start, runs
// it (with a sound) when the rope goes live and shows the end on it and its bubble; walkers run
// while they walk and stand once an early bump stops them.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/characters/BaseAnimSpine.h"
#include "game/characters/EmotionBubble.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/level/MovingObject.h"
#include "game/rope/RopeFixture.h"
#include "game/ui/UI_InGame.h"
#include "tests/game/characters/CharacterFixture.h"

namespace lasso::test {
namespace {

using engine::Vec2;

// A world character built in code (the real scene's data has none yet).
class CodeHero : public BaseAnimSpine {
 public:
  // Scene data normally fills this link by id. A hero built in code has to be given its skeleton
  // before a state can play.
  void Use(engine::SkeletonAnimation* skeleton) { skeletonAnimation = skeleton; }
};

// The skeleton gets its data and its animation name before Initialize, so it starts on a looping
// idle. Only the run gets a speed of its own here, and the jump animations stay unnamed because
// these tests never ask for them.
CodeHero* MakeHero(engine::World& world, const char* name) {
  engine::GameObject* o = world.CreateGameObject(name);
  auto* skeleton = o->AddComponent<engine::SkeletonAnimation>();
  skeleton->skeletonData.ptr = HeroData();
  skeleton->animationName = "idle";
  skeleton->Initialize();
  auto* hero = o->AddComponent<CodeHero>();
  hero->Use(skeleton);
  hero->idleAnim = "idle";
  hero->runAnim = "run";
  hero->animSpeedRun = 1.5f;
  hero->winAnim = "win";
  hero->loseAnim = "lose";
  return hero;
}

// Needs an entry on track 0, which MakeHero provides by starting the idle. Name and loop flag are
// joined so one comparison checks both.
std::string Playing(BaseAnimSpine* hero) {
  engine::TrackEntry* entry = hero->GetSkelektonAnim()->state()->GetCurrent(0);
  return entry->animation().name + (entry->loop ? " looping" : " once");
}

class RopeCharacterTest : public RopeFixture {
 protected:
  // Links a character, its bubble and the rope's sound, and lets them start.
  void Wire() {
    // The hero is built anew on each call, so Wire has to follow Boot in tests that start over.
    // Pointers kept from an earlier round must not be used.
    hero = MakeHero(*world, "Hero");
    engine::GameObject* b = world->CreateGameObject("Bubble");
    b->AddComponent<engine::UIImage>();
    bubble = b->AddComponent<EmotionBubble>();
    bubble->emojiText = world->CreateGameObject("Emoji", b)->AddComponent<engine::Text>();
    // One id per list leaves no choice about which emoji is shown, so the expected text is fixed:
    // "<sprite=1>" for a win and "<sprite=2>" for a loss.
    bubble->winEmojiIdList = {1};
    bubble->loseEmojiIdList = {2};
    rope().charactorAnim = hero;
    rope().endBubble = bubble;
    rope().drawupSFX = {"drawup"};
    // The new components get one frame to start before a test sends them game events.
    world->Frame();
  }
  int Whooshes() {
    int n = 0;
    // Counts just the rope's own clip among the sounds recorded in this world, so other sounds of
    // the game do not disturb the number.
    for (auto& s : engine::AudioSystem::Of(*world).silent().played) n += s.clip == "drawup";
    return n;
  }

  CodeHero* hero = nullptr;
  EmotionBubble* bubble = nullptr;
};

TEST_F(RopeCharacterTest, StandsAtTheStartRunsWhenTheRopeGoesLiveAndShowsTheEnd) {
  struct Case {
    bool isWin;
    AnimState end;
    const char* plays;
    const char* emoji;
  } cases[] = {{true, AnimState::Win, "win looping", "<sprite=1>"},
               {false, AnimState::Lose, "lose looping", "<sprite=2>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plays);
    Boot();
    Wire();
    // The hero is put into Win first, so finding it idle after the start is a real change and not
    // its initial state left over.
    hero->SetState(AnimState::Win, false);
    MsgBus::_->GameStart();
    LevelLoader::_->CleanLevelLoader();
    EXPECT_EQ(hero->currentState(), AnimState::Idle);
    EXPECT_EQ(Playing(hero), "idle looping");

    DrawLoop();
    // The checks below make sense only once the rope has left its drawing phase, so the test stops
    // here if the loop did not complete.
    ASSERT_FALSE(rope().isDraw) << "the rope is live";
    EXPECT_EQ(hero->currentState(), AnimState::Run);
    EXPECT_EQ(Playing(hero), "run looping");
    // The 1.5 comes from MakeHero and shows that the rope goes through the character's state, with
    // its speed, and does not just start the animation by name.
    EXPECT_FLOAT_EQ(hero->GetSkelektonAnim()->state()->GetCurrent(0)->timeScale, 1.5f);
    EXPECT_EQ(Whooshes(), 1);

    MsgBus::_->GameEnd(c.isWin, 0);
    EXPECT_EQ(hero->currentState(), c.end);
    EXPECT_EQ(Playing(hero), c.plays);
    EXPECT_TRUE(bubble->emojiText->enabled());
    EXPECT_EQ(bubble->emojiText->text, c.emoji);
    EXPECT_TRUE(log.Contains("<color=red>Show BUBBLE</color>"));

    MsgBus::_->GameReplay();
    EXPECT_EQ(hero->currentState(), AnimState::Idle);
    EXPECT_FALSE(bubble->emojiText->enabled()) << "hidden before the next attempt";
    EXPECT_FALSE(bubble->bubbleImg->enabled());
    // Going back to the start makes no sound of its own; the single one is still from the rope
    // going live.
    EXPECT_EQ(Whooshes(), 1);
  }
}

TEST_F(RopeCharacterTest, AnAttemptDecidedWhileDrawingNeitherRunsNorSounds) {
  Wire();
  // These three points are drawn without letting go, so the attempt ends while the player is still
  // drawing.
  HoldAt({1.1f, -3.4f});
  HoldAt({1.1f, -2.4f});
  HoldAt({-1.0f, -2.4f});
  MsgBus::_->GameEnd(false, 0);
  EXPECT_EQ(hero->currentState(), AnimState::Lose);
  // Letting go still builds the rope, but the attempt is already lost, so the hand-over must not
  // replace Lose with Run or play the sound.
  Release();
  world->Frame();
  ASSERT_NE(rope().endJoint(), nullptr) << "the rope is still built";
  EXPECT_EQ(hero->currentState(), AnimState::Lose);
  EXPECT_EQ(Whooshes(), 0);
}

TEST_F(RopeCharacterTest, UnlinkedCharacterPartsAreSkipped) {
  struct Case {
    const char* what;
    bool character, bubble;  // still linked to the rope
  } cases[] = {{"no character", false, true}, {"no bubble", true, false}, {"neither", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot();
    Wire();
    // The links are cut only after Wire, so the hero and the bubble still exist in the world and
    // can show that nothing reached them.
    if (!c.character) rope().charactorAnim = nullptr;
    if (!c.bubble) rope().endBubble = nullptr;
    // An unlinked hero must keep this state through the whole attempt; it is compared again after
    // each step.
    const AnimState untouched = hero->currentState();
    // Cleared so that the "level_win" count further down covers this attempt alone.
    analytics.services.Clear();

    // The attempt runs through every step: start, rope live, end on the end screen, replay.
    MsgBus::_->GameStart();
    LevelLoader::_->CleanLevelLoader();
    EXPECT_EQ(hero->currentState(), c.character ? AnimState::Idle : untouched);
    DrawLoop();
    ASSERT_FALSE(rope().isDraw) << "the rope is live";
    EXPECT_EQ(hero->currentState(), c.character ? AnimState::Run : untouched);
    EXPECT_EQ(Whooshes(), 1) << "the hand-over goes on past a missing character";

    MsgBus::_->GameEnd(true, 0);
    EXPECT_TRUE(rope().isEnd);
    EXPECT_EQ(UI_InGame::_->state(), 1) << "the win screen is on its way";
    EXPECT_EQ(Events("event level_win").size(), 1u);
    EXPECT_EQ(hero->currentState(), c.character ? AnimState::Win : untouched);
    // An unlinked bubble must stay hidden, while the win itself, its screen and its event go ahead
    // as usual.
    EXPECT_EQ(bubble->emojiText->enabled(), c.bubble);
    EXPECT_EQ(bubble->emojiText->text, c.bubble ? "<sprite=1>" : "");
    EXPECT_EQ(log.Count("<color=red>Show BUBBLE</color>"), c.bubble ? 1 : 0);

    MsgBus::_->GameReplay();
    EXPECT_TRUE(rope().isDraw);
    EXPECT_TRUE(rope().listTransform.empty());
    EXPECT_TRUE(rope().currentLine->children().empty()) << "the old rope is gone";
    EXPECT_EQ(hero->currentState(), c.character ? AnimState::Idle : untouched);
  }
}

class WalkerCharacterTest : public ::testing::Test {
 protected:
  // The bus is created ahead of the walkers, and the test's loop has to create it again because it
  // destroys all objects between cases.
  void SetUp() override { world.CreateGameObject("Bus")->AddComponent<MsgBus>(); }

  // A walker from (0, 0) to (1, 0) with its character on its own object.
  MovingObject* Walker(CodeHero* anim) {
    // The walker and its character are separate objects joined only by `anim`, so the character
    // can be switched off while the walker keeps moving.
    engine::GameObject* o = world.CreateGameObject("Walker");
    o->AddComponent<engine::BoxCollider2D>();
    auto* m = o->AddComponent<MovingObject>();
    m->startPosition = world.CreateGameObject("A");
    m->endPosition = world.CreateGameObject("B");
    m->endPosition->transform.SetPosition({1, 0});
    m->speed = 1;
    m->anim = anim;
    return m;
  }
  // A ball resting on the walker, touching it once the walker turns solid.
  void BallOn(MovingObject* m) {
    engine::GameObject* ball = world.CreateGameObject("Ball");
    ball->transform.SetPosition(m->transform().position());
    // Without gravity the ball stays where it is put, on the walker, and does not fall away before
    // the contact.
    ball->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
  }

  engine::World world;  // 1/60 s frames
};

TEST_F(WalkerCharacterTest, ItsCharacterRunsFromTheStartAndStandsOnlyAfterAnEarlyBump) {
  struct Case {
    const char* name;
    bool animActive;
    int bumpAfterFrames;  // -1: never bumped
    AnimState state;
    bool walking;
  } cases[] = {
      {"left alone", true, -1, AnimState::Run, true},
      {"bumped in its first fifth of a second", true, 1, AnimState::Idle, false},
      {"bumped later", true, 30, AnimState::Run, true},
      {"with its character switched off", false, -1, AnimState::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one world, so the old objects go first, including the bus made in SetUp.
    // That is why the next line makes a new one.
    for (auto& root : world.roots()) world.Destroy(root.get());
    world.CreateGameObject("Bus")->AddComponent<MsgBus>();
    CodeHero* hero = MakeHero(world, "Character");
    // Switched off before the first frame, so the walker finds an inactive character when it
    // starts, and its state stays None.
    hero->gameObject()->SetActive(c.animActive);
    MovingObject* m = Walker(hero);
    world.Frame();
    EXPECT_EQ(hero->currentState(), c.animActive ? AnimState::Run : AnimState::None);
    if (c.bumpAfterFrames >= 0) {
      // The frame above already counts as the first. A value of 1 therefore bumps at once, about
      // 0.017 s in, while 30 runs 29 more frames and bumps at 0.5 s, past the fifth of a second
      // that counts as early.
      world.Frames(c.bumpAfterFrames - 1);
      // The ball is added after this call and takes the walker's present position, so the two
      // touch wherever the walker has got to.
      m->StartCollision();
      BallOn(m);
    }
    world.Frames(40);
    EXPECT_EQ(hero->currentState(), c.state);
    // The comparison with the start is exact: a walker stopped by the early bump must stand
    // precisely at (0, 0), and the others must have left it.
    EXPECT_EQ(m->transform().position() != Vec2(0, 0), c.walking);
  }
}

}  // namespace
}  // namespace lasso::test
