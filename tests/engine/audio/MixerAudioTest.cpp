// The SDL2_mixer back end on SDL's "dummy" audio driver (no sound card needed): channels follow their
// sources' volume, mute and mixer group, own clips restart and stop, and a missing device falls back
// to silence with one log line.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/TempDataDir.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    // The value is copied because the setenv below may invalidate the pointer getenv returned. An
    // empty optional means the variable was not set, which differs from set to an empty string.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  // A variable that was unset before is removed again, so later tests see the environment as it
  // was.
  ~ScopedAudioDriver() {
    if (_old) {
      setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> _old;
};

// Opens the real back end on a world with the game's recipes and keeps a pointer to it, so tests
// can ask which channel a source holds. If the device cannot be opened the test is skipped, and
// device and source stay null.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    if (!engine::OpenMixerAudio(*world, world->assets()))
      GTEST_SKIP() << "SDL's dummy audio driver is not available";
    // The cast gives null if the world's back end is of another type; the first test checks for
    // that.
    device = dynamic_cast<engine::MixerAudio*>(&engine::AudioSystem::Of(*world).backend());
    source = world->CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
  }
  void TearDown() override { world.reset(); }  // closes the device before the driver setting goes

  // As a member it is constructed before SetUp runs, so the variable is in place when the device
  // opens.
  ScopedAudioDriver driver{"dummy"};
  std::unique_ptr<engine::World> world;
  engine::MixerAudio* device = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(MixerAudioTest, OpeningSynthesisesEveryClipAndLeavesTheJournalAlone) {
  ASSERT_NE(device, nullptr);
  // One chunk per clip is made at opening, before anything is played.
  EXPECT_EQ(device->chunkCount(), 12);
  source->PlayOneShot({"tick"});
  EXPECT_TRUE(engine::AudioSystem::Of(*world).silent().played.empty());
}

TEST_F(MixerAudioTest, AnOwnClipTakesOneChannelThatFollowsVolumeMuteAndGroup) {
  source->clip = {"music"};
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  const int channel = device->ChannelOf(*source);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(source->isPlaying());
  // SDL_mixer volumes run from 0 to 128, so a gain of 0.5 becomes 64.
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 64);

  source->mute = true;
  // Changes to a playing source or to the mixer reach its channel when a frame runs, so each
  // change here is followed by one before the volume is read.
  world->Frame();
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 0);
  EXPECT_TRUE(source->isPlaying());
  source->mute = false;
  source->outputGroup = "Music";
  engine::AudioSystem::Of(*world).mixer().SetFloat("MasterVolume", -6.0206f);
  world->Frame();
  // 0.5 from the source times 0.5 from Master, through the Music group, gives 0.25 x 128 = 32.
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 32);
  engine::AudioSystem::Of(*world).mixer().SetFloat("MusicVolume", -80);
  world->Frame();
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 0);

  source->Play();
  EXPECT_GE(device->ChannelOf(*source), 0) << "a replay takes a channel again";
  int own = 0;
  // Adds 1 for the channel that belongs to the source. The total must be 1, so the replay did not
  // leave the old channel assigned as well.
  for (int c = 0; c < engine::MixerAudio::kChannels; ++c) own += device->ChannelOf(*source) == c;
  EXPECT_EQ(own, 1);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device->ChannelOf(*source), -1);
}

TEST_F(MixerAudioTest, OneShotsOverlapAndDieWithTheirSource) {
  source->clip = {"music"};
  source->loop = true;
  source->Play();
  for (int i = 0; i < 3; ++i) source->PlayOneShot({"ring"}, 0.5f);
  // With -1 SDL_mixer counts the playing channels: the looping own clip and three overlapping
  // one-shots.
  EXPECT_EQ(Mix_Playing(-1), 4);
  source->pitch = 1.05f;
  source->PlayOneShot({"ring"});
  // Pitch is applied by resampling into a separate chunk, so the first use of 1.05 for "ring" adds
  // one to the twelve made at opening.
  EXPECT_EQ(device->chunkCount(), 13) << "one more chunk for the new pitch";
  world->Destroy(source->gameObject());
  world->Frame();
  // The looping clip would not end by itself, so reaching 0 shows that destroying the source
  // halted its channels.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(MixerAudioOpen, WithoutADeviceOneLineAndSilence) {
  // Declared before the world, so the setting lasts until the world is gone.
  ScopedAudioDriver driver("no-such-driver");
  engine::World world(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
  engine::LogCapture log;
  EXPECT_FALSE(engine::OpenMixerAudio(world, world.assets()));
  ASSERT_EQ(log.Lines().size(), 1u);
  // The text inside the parentheses is left unchecked, as the reason may vary between systems.
  EXPECT_TRUE(log.Lines()[0].starts_with("audio: no audio device (")) << log.Lines()[0];
  EXPECT_FALSE(engine::AudioSystem::Of(world).hasDevice());
  auto* source = world.CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
  source->PlayOneShot({"tick"});
  // The silent back end stays in use after the failed opening, so the request lands in its
  // journal.
  EXPECT_EQ(engine::AudioSystem::Of(world).silent().played.size(), 1u);
}

// A missing device gives false and a log line, but bad data throws. No driver is set here, so the
// throw must come whichever audio driver the machine offers.
TEST(MixerAudioOpen, AMissingOrBadRecipeFileIsADataError) {
  engine::test::TempDataDir dir;
  {
    engine::World world(engine::WorldOptions{dir.path(), nullptr, 0});
    EXPECT_THROW(engine::OpenMixerAudio(world, world.assets()), engine::DataError);
  }
  dir.Write("audio/clips.json", R"({"clips": [{"name": "x", "voices": []}]})");
  engine::World world(engine::WorldOptions{dir.path(), nullptr, 0});
  try {
    engine::OpenMixerAudio(world, world.assets());
    ADD_FAILURE() << "accepted";
  } catch (const engine::DataError& e) {
    EXPECT_STREQ(e.what(), "audio/clips.json: clip 'x': 'voices' should be a list of at least one voice");
  }
}

}  // namespace
