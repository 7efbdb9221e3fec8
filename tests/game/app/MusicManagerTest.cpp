// The persistent music manager: stored volumes and the mixer, its playback table (music with its
// start delay, effect scales, coin cutting, loop channels), the single-instance rule, and the three
// small components that use it.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/TempDataDir.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/AudioAppFixture.h"
#include "game/app/MusicManager.h"
#include "game/app/PlayMusic.h"
#include "game/app/PlayOnAwake.h"
#include "game/app/PlaySoundOnClick.h"

namespace {

using Src = MusicManager::SourceAudio;

// Each test gets its own world and in-memory store. Manager() builds the sound objects, the test
// steps a frame so the manager can start, and results are read back from the mixer parameters, the
// store and the journal of played sounds. The journal identifies a sound by the name of the
// source's object, which is why Manager() names its sources so plainly.
class MusicManagerTest : public lasso::test::AudioAppFixture {
 protected:
  // A manager with all five sources, routed as the mixer layout suggests.
  MusicManager* Manager(const std::string& name = "MusicManager") {
    engine::GameObject* o = world->CreateGameObject(name);
    auto* m = o->AddComponent<MusicManager>();
    if (!m) return nullptr;  // a second manager: it removed its object at once
    // Sources are children of the manager's object, so they leave with it when it is destroyed and
    // do not count as roots of the world. The null check has to come before this, since o is
    // already gone when a second manager was refused.
    m->musicSource = Source("Music", o);
    m->musicSource->outputGroup = "Music";
    // Loop is set here by the fixture, so the loop flag that the music test finds in the journal
    // does not prove that PlayMusic sets it.
    m->musicSource->loop = true;
    m->effectSource = Source("Effect", o);
    m->effectSource->outputGroup = "Sound";
    m->shotSource = Source("Shot", o);
    m->coinSource = Source("Coin", o);
    m->shotLazeSource = Source("Laze", o);
    return m;
  }
  // Returns a copy in journal order: sounds played afterwards do not appear in it, so a test calls
  // it again after each further play.
  std::vector<engine::PlayedSound> From(const std::string& source) {
    std::vector<engine::PlayedSound> out;
    for (auto& p : played())
      if (p.source == source) out.push_back(p);
    return out;
  }
};

// Records the values a volume event carries.
class VolumeListener : public engine::Component {
 public:
  // One listener can take several events; the shared list then shows the order in which they were
  // raised as well as their values.
  void Heard(float db) { values.push_back(db); }
  std::vector<float> values;
};

TEST_F(MusicManagerTest, AFreshInstallHasEveryVolumeAtZeroDecibels) {
  mixer().SetFloat("MasterVolume", -30);  // the mixer's own state must not survive the manager's start
  Manager();
  world->Frame();
  EXPECT_EQ(MusicManager::MasterVolume(), 0);
  EXPECT_EQ(MusicManager::MusicVolume(), 0);
  EXPECT_EQ(MusicManager::SoundVolume(), 0);
  for (const char* p : {"MasterVolume", "MusicVolume", "SoundVolume"}) EXPECT_EQ(Db(p), 0) << p;
}

TEST_F(MusicManagerTest, StartAppliesTheStoredVolumesThroughTheEventsInOrder) {
  // Three different values, so that a key applied to the wrong parameter or in the wrong order
  // shows up.
  store.SetFloat("MASTER_KEY", -10);
  store.SetFloat("MUSIC_KEY", -20);
  store.SetFloat("SOUND_KEY", -30);
  auto* listener = world->CreateGameObject("Listener")->AddComponent<VolumeListener>();
  // Subscribed before the manager exists, so nothing it raises while starting is missed. The
  // subscription order here matches neither the keys nor the mixer list; only the order of raising
  // decides what the listener records.
  MusicManager::OnChangeMasterVolume.Subscribe(listener, &VolumeListener::Heard);
  MusicManager::OnChangeSoundVolume.Subscribe(listener, &VolumeListener::Heard);
  MusicManager::OnChangeMusicVolume.Subscribe(listener, &VolumeListener::Heard);
  Manager();
  world->Frame();
  EXPECT_EQ(listener->values, (std::vector<float>{-10, -30, -20})) << "master, then effects, then music";
  EXPECT_EQ(Db("MasterVolume"), -10);
  EXPECT_EQ(Db("MusicVolume"), -20);
  EXPECT_EQ(Db("SoundVolume"), -30);
  // The events are static and outlive this test's world, so the listener is taken off by hand
  // before the world goes, with the same object and method pairs it was added with.
  MusicManager::OnChangeMasterVolume.Unsubscribe(listener, &VolumeListener::Heard);
  MusicManager::OnChangeSoundVolume.Unsubscribe(listener, &VolumeListener::Heard);
  MusicManager::OnChangeMusicVolume.Unsubscribe(listener, &VolumeListener::Heard);
}

TEST_F(MusicManagerTest, SettingAVolumeStoresItUnclampedAndReachesTheMixerAndTheSpeaker) {
  MusicManager* m = Manager();
  world->Frame();
  struct Case {
    void (*set)(float);
    const char* key;
    const char* parameter;
  } cases[] = {{MusicManager::SetMasterVolume, "MASTER_KEY", "MasterVolume"},
               {MusicManager::SetMusicVolume, "MUSIC_KEY", "MusicVolume"},
               {MusicManager::SetSoundVolume, "SOUND_KEY", "SoundVolume"}};
  for (auto c : cases) {
    c.set(-100);
    // The fallback of 1 differs from the value set, so a key that was never written cannot pass.
    EXPECT_EQ(store.GetFloat(c.key, 1), -100) << c.key;
    EXPECT_EQ(Db(c.parameter), -100) << c.parameter;
    // Back to full volume, so that one case does not weigh on the next or on the gain worked out
    // below.
    c.set(0);
  }
  // -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5. The effect passes through both the sound and
  // the master volume, and scale 0 counts as full, so the gain is 0.5 * 0.5 * 1 = 0.25.
  MusicManager::SetSoundVolume(-6.0206f);
  MusicManager::SetMasterVolume(-6.0206f);
  m->PlayOneShot({"coin"}, Src::Effect, 0);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_NEAR(played()[0].gain, 0.25f, 1e-4);
  world->Destroy(m->gameObject());
  // The static setter still stores its value without a manager, but nobody carries it to the
  // mixer: the store reads -40 while the mixer keeps -6.0206.
  MusicManager::SetMasterVolume(-40);
  EXPECT_EQ(Db("MasterVolume"), -6.0206f) << "a destroyed manager no longer listens";
  EXPECT_EQ(MusicManager::MasterVolume(), -40);
}

TEST_F(MusicManagerTest, PlayMusicStartsAfterTheDelayAndIgnoresTheMusicAlreadyPlaying) {
  MusicManager* m = Manager();
  world->Frame();
  const double asked = Now();
  m->PlayMusic({"music"});
  // The current music changes in the call itself, half a second before the clip is heard.
  EXPECT_EQ(m->currentMusic().name, "music");
  Wait(0.5);
  auto music = From("Music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NEAR(music[0].time, asked + 0.5, 1e-6);
  EXPECT_TRUE(music[0].loop);
  EXPECT_TRUE(m->IsMusicPlaying());

  store.SetFloat("MUSIC_KEY", -12);  // written behind the manager's back: only a real change applies it
  m->PlayMusic({"music"});
  Wait(1);
  EXPECT_EQ(From("Music").size(), 1u) << "the same clip changes nothing";
  EXPECT_EQ(Db("MusicVolume"), 0);
  EXPECT_TRUE(m->IsMusicPlaying());

  const double other = Now();
  m->PlayMusic({"win"});
  EXPECT_FALSE(m->IsMusicPlaying()) << "the old music stops at once";
  // Read before any frame passes, so PlayMusic itself brings the -12 written above to the mixer.
  EXPECT_EQ(Db("MusicVolume"), -12) << "stored volumes reach the mixer without events";
  Wait(0.5);
  music = From("Music");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1].clip, "win");
  EXPECT_NEAR(music[1].time, other + 0.5, 1e-6);
  m->PlayMusic({});
  EXPECT_EQ(m->currentMusic().name, "win") << "a missing clip does nothing";
}

TEST_F(MusicManagerTest, StopPauseAndQueryMusic) {
  MusicManager* m = Manager();
  // With no delay the music starts inside PlayMusic, so the state can be queried without stepping
  // frames.
  m->delayTime = 0;
  world->Frame();
  m->PlayMusic({"music"});
  EXPECT_TRUE(m->IsMusicPlaying());
  m->PauseMusic();
  EXPECT_FALSE(m->IsMusicPlaying());
  m->UnPauseMusic();
  EXPECT_TRUE(m->IsMusicPlaying());
  m->StopMusic();
  EXPECT_FALSE(m->IsMusicPlaying());
  // StopMusic also clears the current music, so the same clip asked for next is not taken for the
  // one already current.
  EXPECT_FALSE(m->currentMusic());
  m->PlayMusic({"music"});
  EXPECT_TRUE(m->IsMusicPlaying()) << "after a stop the same clip starts again";
}

TEST_F(MusicManagerTest, EffectOneShotsUseTheScaleAndZeroMeansFull) {
  MusicManager* m = Manager();
  world->Frame();
  struct Case {
    float scale, volume;
  } cases[] = {{0, 1}, {0.3f, 0.3f}, {1, 1}, {2, 2}};
  for (auto c : cases) {
    // played() hands out the live journal, so clearing it makes entry 0 the sound of this round.
    played().clear();
    m->PlayOneShot({"coin"}, Src::Effect, c.scale);
    ASSERT_EQ(played().size(), 1u) << c.scale;
    EXPECT_EQ(played()[0].source, "Effect");
    EXPECT_TRUE(played()[0].oneShot);
    EXPECT_FLOAT_EQ(played()[0].volume, c.volume) << c.scale;
  }
  played().clear();
  m->PlayOneShot({"coin"}, Src::Music, 0.3f);
  m->PlayOneShot({"coin"}, Src::Shot, 0.3f);
  m->PlayOneShot({}, Src::Effect, 1);
  m->PlayOneShot({"coin"}, static_cast<Src>(9), 1);
  // Four calls leave two entries: the empty clip and the undefined source value 9 play nothing.
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].source, "Music");
  EXPECT_EQ(played()[1].source, "Shot");
  for (auto& p : played()) EXPECT_EQ(p.volume, 1) << "only effects take the scale";
}

TEST_F(MusicManagerTest, ASecondCoinSoundCutsTheFirst) {
  MusicManager* m = Manager();
  world->Frame();
  m->PlayOneShot({"coin"}, Src::Coin, 0);  // 0.37 s
  Wait(0.2);
  m->PlayOneShot({"coin"}, Src::Coin, 0);
  // The second coin starts at 0.2 s and ends at 0.2 + 0.37 = 0.57 s. At 0.5 s the first would be
  // over, so a source still playing means the second; at 0.6 s it must be silent.
  auto coins = From("Coin");
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_FALSE(coins[1].oneShot) << "the source's own clip, restarted";
  Wait(0.3);
  EXPECT_TRUE(m->coinSource->isPlaying())
      << "0.5 s after the first: only the second, from its start, still sounds";
  Wait(0.1);
  EXPECT_FALSE(m->coinSource->isPlaying());
}

TEST_F(MusicManagerTest, SingleAndLoopPlaysPickTheirSourceAndUnknownTypesDoNothing) {
  MusicManager* m = Manager();
  world->Frame();
  m->PlaySingle({"ring"}, Src::Effect);
  m->PlaySingle({"ring"}, static_cast<Src>(4));
  m->PlaySingleOnShotSource({"tick"});
  EXPECT_EQ(m->effectSource->clip.name, "ring");
  EXPECT_EQ(m->shotSource->clip.name, "tick");
  EXPECT_EQ(played().size(), 2u);

  played().clear();
  // Channel 0 is the shot source and channel 1 the laze source. Any other number, such as 2 here,
  // must leave both loop flags alone.
  m->PlayLoopOnShotSource({"drawup"}, 2);
  m->StopLoopOnShotSource(2);
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(m->shotSource->loop);
  EXPECT_FALSE(m->shotLazeSource->loop);

  m->PlayLoopOnShotSource({"drawup"}, 0);
  m->PlayLoopOnShotSource({"confetti"}, 1);
  Wait(2);
  EXPECT_TRUE(m->shotSource->isPlaying());
  EXPECT_TRUE(m->shotLazeSource->isPlaying());
  // Stopping one channel also clears its loop flag, so a later single play there would not repeat,
  // and the other channel goes on.
  m->StopLoopOnShotSource(1);
  EXPECT_FALSE(m->shotLazeSource->isPlaying());
  EXPECT_FALSE(m->shotLazeSource->loop);
  EXPECT_TRUE(m->shotSource->isPlaying());
}

TEST_F(MusicManagerTest, RandomPicksStayInTheirRanges) {
  MusicManager* m = Manager();
  m->delayTime = 0;
  world->Frame();
  const std::vector<engine::AudioClip> clips = {{"happy"}, {"sad"}, {"cry"}};
  // If the three clips are equally likely, the chance that 50 picks miss one of them is about 3 *
  // (2/3)^50, or 5 in a billion, so expecting all three is dependable.
  for (int i = 0; i < 50; ++i) {
    m->RandomizeSfx(clips);
    EXPECT_GE(m->effectSource->pitch, 0.95f);
    EXPECT_LE(m->effectSource->pitch, 1.05f);
  }
  std::set<std::string> seen;
  for (auto& p : played()) seen.insert(p.clip);
  EXPECT_EQ(seen.size(), 3u);
  m->RandomizeSfx({});
  m->RandomizeMusic({});
  EXPECT_EQ(played().size(), 50u) << "an empty list plays nothing";
  // A list of one makes the pick certain, and the zero delay lets it be checked at once.
  m->RandomizeMusic({{"music"}});
  EXPECT_EQ(m->currentMusic().name, "music");
  EXPECT_TRUE(m->IsMusicPlaying());
}

TEST_F(MusicManagerTest, TheFirstManagerIsTheOneAndSurvivesLoads) {
  engine::test::TempDataDir dir;
  dir.Write("scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
  // Dropped first because the assignment below would otherwise build the new world while the old
  // one is still alive.
  world.reset();
  world = std::make_unique<engine::World>(engine::WorldOptions{dir.path(), nullptr, 0});
  EXPECT_EQ(MusicManager::Instance(), nullptr) << "never creates one";
  MusicManager* first = Manager();
  EXPECT_EQ(MusicManager::Instance(), first);
  EXPECT_EQ(Manager("Second"), nullptr);
  EXPECT_EQ(world->roots().size(), 1u) << "the second removed its whole object";
  EXPECT_EQ(MusicManager::Instance(), first);
  world->LoadScene("Next");
  EXPECT_EQ(MusicManager::Instance(), first) << "kept across the load";
  // The two roots are the kept manager and the loaded scene's "Other".
  EXPECT_EQ(world->roots().size(), 2u);
  world->Destroy(first->gameObject());
  EXPECT_EQ(MusicManager::Instance(), nullptr);
}

TEST_F(MusicManagerTest, AManagerMadeInactiveBecomesTheInstanceOnceActive) {
  MusicManager* first = Manager();
  // Destroying the first manager frees the place; while it lived, a later one would have removed
  // itself.
  world->Destroy(first->gameObject());
  engine::GameObject* holder = world->CreateGameObject("Holder");
  holder->SetActive(false);
  holder->AddComponent<MusicManager>();  // inactive: not awake, so not the instance yet
  EXPECT_EQ(MusicManager::Instance(), nullptr) << "an inactive manager is not found";
  holder->SetActive(true);
  EXPECT_EQ(MusicManager::Instance(), holder->GetComponent<MusicManager>());
}

// The three small components, each with and without a manager in the scene.
TEST_F(MusicManagerTest, SmallComponentsPlayThroughTheManagerWhenThereIsOne) {
  // Captures from the beginning, so the empty log expected at the end also covers the components
  // that ran without a manager.
  engine::LogCapture log;
  auto* lone = world->CreateGameObject("Lone");
  lone->AddComponent<PlayMusic>()->musicClip = {"music"};
  lone->AddComponent<PlayOnAwake>()->audioClip = {"happy"};
  world->Frame();
  EXPECT_TRUE(played().empty()) << "without a manager nothing plays";

  MusicManager* m = Manager();
  world->Frame();
  // A new object, because the lone one has already had its start. PlayMusic acts in the next
  // frame, which leaves time to set its clip after adding it.
  auto* scene = world->CreateGameObject("SceneMusic");
  scene->AddComponent<PlayMusic>()->musicClip = {"music"};
  world->Frame();
  EXPECT_EQ(m->currentMusic().name, "music");

  auto* bubble = world->CreateGameObject("Bubble");
  bubble->AddComponent<PlayOnAwake>()->audioClip = {"happy"};  // created active: no clip yet
  bubble->SetActive(false);
  bubble->SetActive(true);
  bubble->SetActive(false);
  bubble->SetActive(true);
  EXPECT_EQ(From("Effect").size(), 2u) << "once per activation";

  auto* buttonObject = world->CreateGameObject("Button");
  // The button goes on before PlaySoundOnClick, whose Awake runs as soon as it is added. The sound
  // may be set later, since it is read at the click.
  auto* button = buttonObject->AddComponent<engine::Button>();
  buttonObject->AddComponent<PlaySoundOnClick>()->sound = {"button"};
  button->Click();
  auto* toggleObject = world->CreateGameObject("Toggle");
  auto* toggle = toggleObject->AddComponent<engine::Toggle>();
  toggleObject->AddComponent<PlaySoundOnClick>()->sound = {"button"};
  toggle->Click();  // on
  toggle->Click();  // off: silent
  auto* quiet = world->CreateGameObject("QuietToggle");
  auto* quietToggle = quiet->AddComponent<engine::Toggle>();
  quiet->AddComponent<PlaySoundOnClick>();  // Awake runs here, with isEnableSoundToggle still true
  quiet->GetComponent<PlaySoundOnClick>()->sound = {"button"};
  quietToggle->Click();
  auto effects = From("Effect");
  // Two from the bubble, one from the button, one from the first toggle going on and one from the
  // second toggle: 5. The loop below starts at 2 to skip the bubble's.
  ASSERT_EQ(effects.size(), 5u);
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(effects[i].clip, "button");
    EXPECT_EQ(effects[i].volume, 1) << "full scale";
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
