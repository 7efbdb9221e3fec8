// Audio sources over the silent back end: what the journal records (volume, mute, pitch, group,
// gain through the mixer), when a source's own clip counts as playing, delayed starts, and the
// warnings about names the recipes or the mixer do not know.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TempDataDir.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

// Drives an AudioSource in a headless world and reads back the journal of the silent back end
// instead of listening. The fixture builds a world over a data directory with one source in it; a
// test sets the source's fields, plays, lets frames pass and then checks the journal, isPlaying or
// the log. Time moves only when a test runs frames, so clip ends and delays fall on predictable
// frames. A test that needs other recipes calls Make again with its own directory.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(LASSO_TEST_DATA); }
  // Can be called again within a test. The old world goes first, and the source pointer is taken
  // anew because the previous one belonged to that world.
  void Make(const std::filesystem::path& dir) {
    world.reset();
    world = std::make_unique<engine::World>(engine::WorldOptions{dir, nullptr, 0});
    source = world->CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
  }
  engine::AudioSystem& audio() { return engine::AudioSystem::Of(*world); }
  std::vector<engine::PlayedSound>& played() { return audio().silent().played; }
  // Runs frames until `seconds` more real time has passed (1/60 s frames).
  void Wait(double seconds) { world->Frames(static_cast<int>(std::lround(seconds * 60))); }

  std::unique_ptr<engine::World> world;
  engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TheJournalRecordsWhatWouldReachTheSpeaker) {
  audio().mixer().SetFloat("MasterVolume", -6.0206f);
  audio().mixer().SetFloat("SoundVolume", -6.0206f);
  source->volume = 0.8f;
  source->pitch = 1.5f;
  // The group is read when a sound is played, so changing it between the two one-shots affects
  // just the second.
  source->outputGroup = "Sound";
  source->PlayOneShot({"coin"}, 0.5f);
  source->outputGroup = "";
  source->PlayOneShot({"coin"});
  ASSERT_EQ(played().size(), 2u);
  const auto& a = played()[0];
  EXPECT_EQ(a.clip, "coin");
  EXPECT_EQ(a.source, "Speaker");
  EXPECT_TRUE(a.oneShot);
  // The volume is source times one-shot scale, 0.8 x 0.5 = 0.4, before the mixer. The gain further
  // down also includes the groups: 0.4 x 0.5 x 0.5 = 0.1.
  EXPECT_FLOAT_EQ(a.volume, 0.4f);
  EXPECT_FLOAT_EQ(a.pitch, 1.5f);
  EXPECT_EQ(a.group, "Sound");
  EXPECT_NEAR(a.gain, 0.1f, 1e-4) << "0.8 x 0.5 x a quarter through Sound and Master";
  EXPECT_FLOAT_EQ(played()[1].gain, 0.8f) << "ungrouped: the mixer does not touch it";
}

// A muted one-shot is dropped at the call, while a muted own clip is journaled with gain 0 and
// keeps its playing state.
TEST_F(AudioSourceTest, MutedOneShotsAreNotPlayedButAMutedOwnClipRunsSilently) {
  source->mute = true;
  source->PlayOneShot({"tick"});
  EXPECT_TRUE(played().empty());
  source->clip = {"music"};
  source->loop = true;
  source->Play();
  ASSERT_EQ(played().size(), 1u);
  EXPECT_TRUE(played()[0].muted);
  EXPECT_EQ(played()[0].gain, 0);
  EXPECT_TRUE(played()[0].loop);
  EXPECT_TRUE(source->isPlaying()) << "unmuting later lets it be heard";
}

TEST_F(AudioSourceTest, AnOwnClipPlaysForItsLengthAtItsPitchUnlessItLoopsStopsOrPauses) {
  source->clip = {"coin"};  // 0.37 s
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Wait(0.3);
  EXPECT_TRUE(source->isPlaying());
  // 0.3 s is 18 frames and 0.1 s another 6, so 0.4 s have now passed and the 0.37 s clip is over.
  Wait(0.1);
  EXPECT_FALSE(source->isPlaying()) << "finished";

  source->pitch = 2;
  source->Play();
  // At pitch 2 the clip lasts 0.37 / 2 = 0.185 s, which 12 frames (0.2 s) just exceed.
  Wait(0.2);
  EXPECT_FALSE(source->isPlaying()) << "twice as fast, half as long";

  source->pitch = 1;
  source->loop = true;
  source->Play();
  Wait(2);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  source->loop = false;
  source->Play();
  Wait(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The held second must not count. With 0.2 s played before the pause, 0.17 s remain: 0.1 s after
  // UnPause the clip still runs, and 0.2 s after it has ended.
  Wait(1);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying()) << "resumes where it was held";
  Wait(0.1);
  EXPECT_TRUE(source->isPlaying());
  Wait(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADelayedStartWaitsRealSecondsAndStopCancelsIt) {
  world->clock().timeScale = 0;  // sound keeps real time while the game is paused
  source->clip = {"music"};
  source->PlayDelayed(0.5f);
  // This is 29 frames, one short of the delay; the next wait adds the 30th, on which the clip must
  // start.
  Wait(0.5 - 1.0 / 60);
  EXPECT_TRUE(played().empty());
  Wait(1.0 / 60);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_NEAR(played()[0].realTime, 0.5, 1e-6);

  source->PlayDelayed(0.5f);
  EXPECT_FALSE(source->isPlaying()) << "the delayed start replaced the clip playing";
  Wait(0.25);
  // Stop comes halfway through the delay, and the second that follows runs well past the moment
  // the clip would have started, so a start that was not cancelled would show up as another entry.
  source->Stop();
  Wait(1);
  EXPECT_EQ(played().size(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsItAndNothingPlaysFromAnInactiveOne) {
  source->clip = {"music"};
  source->loop = true;
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Both calls are made while the source is disabled, so the journal still holds just the first
  // Play.
  source->Play();
  source->PlayOneShot({"tick"});
  EXPECT_EQ(played().size(), 1u);

  source->playOnAwake = true;
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts it on activation";
  EXPECT_EQ(played().size(), 2u);
  engine::AudioSource* other = world->CreateGameObject("Other")->AddComponent<engine::AudioSource>();
  other->clip = {"music"};
  other->loop = true;
  other->Play();
  // Two sources are playing here; destroying one must stop its own clip and leave the other's
  // alone.
  world->Destroy(other->gameObject());
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipAndGroupNamesWarnOnceEach) {
  engine::LogCapture log;
  source->outputGroup = "Voices";
  // Three one-shots and the Play below make four requests with the same two bad names, yet each
  // name is logged once.
  for (int i = 0; i < 3; ++i) source->PlayOneShot({"tock"});
  source->clip = {"tock"};
  source->Play();
  EXPECT_EQ(log.Count("audio: no clip 'tock' in audio/clips.json; it plays as silence"), 1);
  EXPECT_EQ(log.Count("audio: no mixer group 'Voices'; the source plays ungrouped"), 1);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(played().size(), 4u) << "still journaled: a request the data got wrong";
  EXPECT_FALSE(source->isPlaying()) << "silence of no length";
}

// Without recipes the length of a clip is unknown, so it runs on until stopped, unlike a name
// missing from an existing recipe file, which counts as having no length.
TEST_F(AudioSourceTest, WithoutARecipeFileNothingWarnsAndAnOwnClipPlaysUntilStopped) {
  engine::test::TempDataDir dir;
  Make(dir.path());
  engine::LogCapture log;
  source->clip = {"anything"};
  source->Play();
  Wait(30);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, ABadRecipeFileIsReportedOnceAndPlaysSilence) {
  engine::test::TempDataDir dir;
  dir.Write("audio/clips.json",
            R"({"clips": [{"name": "x", "voices": [{"wave": "hum", "notes": ["A4 1"]}]}]})");
  Make(dir.path());
  engine::LogCapture log;
  source->PlayOneShot({"x"});
  // The second request shows that the load error is not logged again for each sound.
  source->PlayOneShot({"x"});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("audio/clips.json: clip 'x': voice 1: unknown wave 'hum'"),
            std::string::npos);
}

}  // namespace
