// The SDL2_mixer back end on SDL's "dummy" audio driver (no sound card needed): channels follow their
// sources' volume, mute and mixer group, own clips restart and stop, and a missing device falls back
// to silence with one log line, ALSA's own complaints kept off stderr.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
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

// Sets an environment variable (SDL_AUDIODRIVER, say) for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, because the pointer from getenv may no longer be valid
  // once the variable changes. An empty optional means the variable was unset, which is different
  // from being set to an empty string, so the destructor can remove it again. The value is handed
  // to setenv, which copies it, so a temporary's c_str() will do.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  // Kept as a bare pointer, so the name has to outlive this object; the tests pass string
  // literals.
  const char* _name;
  std::optional<std::string> _old;
};

// What the process writes to stderr (the file descriptor itself, as libraries write) while it lives.
class StderrCapture {
 public:
  // Duplicates descriptor 2 to remember where stderr went, then points 2 at the temporary file.
  // Flushing first sends text already buffered to the old target instead of into the capture.
  StderrCapture() {
    std::fflush(stderr);
    _saved = dup(2);
    dup2(fileno(_file), 2);
  }
  ~StderrCapture() { Restore(); }
  // Ends the capture before reading, so whatever is written to stderr after this call goes to the
  // real one again. The rewind is needed because the writes left the file position at the end.
  std::string Text() {
    Restore();
    std::rewind(_file);
    std::string text;
    // An int, not a char, so that EOF stays distinct from a byte of 255.
    for (int c; (c = std::fgetc(_file)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  // Runs at most once: _saved becomes -1 afterwards, so the destructor does nothing if Text() was
  // already called. The flush must come before dup2, or buffered text would miss the capture file.
  void Restore() {
    if (_saved < 0) return;
    std::fflush(stderr);
    dup2(_saved, 2);
    close(_saved);
    _saved = -1;
  }
  // Declared before _file, which is initialised from it.
  std::unique_ptr<FILE, int (*)(FILE*)> _fileOwner{std::tmpfile(), std::fclose};
  FILE* _file = _fileOwner.get();
  int _saved = -1;
};

// Opens the mixer on the dummy driver for each test. A failed open skips the test and leaves
// device and source null.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    if (!engine::OpenMixerAudio(*world, world->assets()))
      GTEST_SKIP() << "SDL's dummy audio driver is not available";
    // The cast gives null if the active back end is some other type, which the first test checks
    // for.
    device = dynamic_cast<engine::MixerAudio*>(&engine::AudioSystem::Of(*world).backend());
    source = world->CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
  }
  void TearDown() override { world.reset(); }  // closes the device before the driver setting goes

  // A member rather than a local of SetUp: it is set before SetUp opens the device and stays set
  // until after TearDown.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<engine::World> world;
  engine::MixerAudio* device = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(MixerAudioTest, OpeningSynthesisesEveryClipAndLeavesTheJournalAlone) {
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->chunkCount(), 12);
  source->PlayOneShot({"tick"});
  // The silent back end's played list stays empty while a device is open; without one, the same
  // call is recorded there, as a later test checks.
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
  // Half of SDL_mixer's full volume of 128.
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 64);

  source->mute = true;
  world->Frame();
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 0);
  EXPECT_TRUE(source->isPlaying());
  source->mute = false;
  source->outputGroup = "Music";
  // -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5, so the source's 64 becomes 32. The source is
  // now in the "Music" group, and the master level still applies to it.
  engine::AudioSystem::Of(*world).mixer().SetFloat("MasterVolume", -6.0206f);
  world->Frame();
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 32);
  // -80 dB is a factor of 0.0001, which takes 32 down to 0 as a whole number.
  engine::AudioSystem::Of(*world).mixer().SetFloat("MusicVolume", -80);
  world->Frame();
  EXPECT_EQ(engine::MixerAudio::ChannelVolume(channel), 0);

  source->Play();
  EXPECT_GE(device->ChannelOf(*source), 0) << "a replay takes a channel again";
  int own = 0;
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
  // With -1, SDL_mixer counts the playing channels: one for the looping music and three for the
  // overlapping rings.
  EXPECT_EQ(Mix_Playing(-1), 4);
  source->pitch = 1.05f;
  source->PlayOneShot({"ring"});
  // The ring at normal pitch added no chunk to the 12 made on opening; pitch 1.05 needs one of its
  // own.
  EXPECT_EQ(device->chunkCount(), 13) << "one more chunk for the new pitch";
  world->Destroy(source->gameObject());
  world->Frame();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(MixerAudioOpen, WithoutADeviceOneLineAndSilence) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::World world(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
  // Starts after the world is built, so the single line expected below comes from opening the
  // audio.
  engine::LogCapture log;
  EXPECT_FALSE(engine::OpenMixerAudio(world, world.assets()));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("audio: no audio device (")) << log.Lines()[0];
  EXPECT_FALSE(engine::AudioSystem::Of(world).hasDevice());
  auto* source = world.CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
  source->PlayOneShot({"tick"});
  EXPECT_EQ(engine::AudioSystem::Of(world).silent().played.size(), 1u);
}

TEST(MixerAudioOpen, ASoundlessMachineGetsOneLineAndNoneOfAlsasOwn) {
  // An ALSA set-up with no devices at all, so its "default" device is unknown whatever this machine
  // has: ALSA's complaints are then those of a machine without a sound card.
  engine::test::TempDataDir dir;
  // An empty configuration defines no devices.
  dir.Write("asound.conf", "");
  ScopedEnv config("ALSA_CONFIG_PATH", (dir.path() / "asound.conf").c_str());
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  engine::World world(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
  engine::LogCapture log;
  StderrCapture err;
  EXPECT_FALSE(engine::OpenMixerAudio(world, world.assets()));
  // Read before the checks, so the capture holds just what opening the audio printed. The log's
  // own line goes to stderr too, with "warning: " in front, and must be all there is.
  const std::string printed = err.Text();
  ASSERT_EQ(log.Lines().size(), 1u);
  if (log.Lines()[0].find("not available") != std::string::npos) GTEST_SKIP() << "SDL has no ALSA driver here";
  EXPECT_TRUE(log.Lines()[0].ends_with("; playing silently")) << log.Lines()[0];
  EXPECT_EQ(printed, "warning: " + log.Lines()[0] + "\n") << "one line, not ALSA's own besides";
}

// Unlike a missing device, which gives silence and a false result, bad data throws. The first
// world has no recipe file at all; the second has a clip whose list of voices is empty.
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
