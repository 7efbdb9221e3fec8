// Synthesis of clip recipes without a device: lengths, peaks, silence in rests and after each
// note's release, determinism, resampling for pitch, and every clip of the game's own recipe file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Assets.h"

namespace {

// Renders recipes to plain sample vectors and measures them, so no audio device is involved.
// OneVoice builds a small recipe, ClipSynth::Render turns it into samples at this rate, and Peak
// and At look at chosen stretches of the result by time. The envelope and the resampler are also
// tested directly on numbers. The last test runs the game's own recipe file through the same path
// and holds it to limits on loudness and length.
constexpr int kRate = 44100;

// Largest absolute sample in the half-open range from..to, with the end cut to the vector's size.
// An empty range gives 0, which looks like silence, so check the size before relying on a silent
// stretch.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

size_t At(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

// The default envelope has no attack, decay or release and full sustain, so the wave comes out at
// the note's own volume. Note fields are frequency, sweep target (0 for none), length in seconds
// and volume.
engine::ClipRecipe OneVoice(engine::Wave wave, std::vector<engine::Note> notes,
                            engine::Envelope env = {0, 0, 1, 0}) {
  engine::Voice v;
  v.wave = wave;
  v.envelope = env;
  v.notes = std::move(notes);
  engine::ClipRecipe r;
  r.name = "test";
  r.voices = {v};
  return r;
}

TEST(ClipSynth, EveryWaveFillsItsLengthAtFullLevelWithoutEnvelope) {
  for (auto wave : {engine::Wave::Sine, engine::Wave::Square, engine::Wave::Triangle, engine::Wave::Saw,
                    engine::Wave::Noise}) {
    SCOPED_TRACE(static_cast<int>(wave));
    auto samples = engine::ClipSynth::Render(OneVoice(wave, {{440, 0, 0.25f, 1}}), kRate);
    EXPECT_EQ(samples.size(), At(0.25));
    EXPECT_GT(Peak(samples), 0.9f);
    EXPECT_LE(Peak(samples), 1.0f);
  }
}

TEST(ClipSynth, RestsAndReleasesAreSilentAndStartOffsetsDelayAVoice) {
  engine::Envelope env{0.01f, 0.02f, 0.5f, 0.05f};
  // Timeline with the 0.1 s start: first note 0.1 to 0.3 s, rest 0.3 to 0.4 s, second note 0.4 to
  // 0.6 s. The release lies inside the note's length, so it does not lengthen the clip.
  auto recipe = OneVoice(engine::Wave::Square, {{880, 0, 0.2f, 1}, {0, 0, 0.1f, 1}, {660, 0, 0.2f, 1}}, env);
  recipe.voices[0].start = 0.1f;
  auto s = engine::ClipSynth::Render(recipe, kRate);
  ASSERT_EQ(s.size(), At(0.6));
  EXPECT_EQ(Peak(s, 0, At(0.1)), 0) << "before the voice starts";
  EXPECT_EQ(Peak(s, At(0.3), At(0.4)), 0) << "the rest";
  // Attack and decay end at 0.1 + 0.01 + 0.02 = 0.13 s and the release begins at 0.25 s, so this
  // window sees sustain alone.
  EXPECT_NEAR(Peak(s, At(0.15), At(0.2)), 0.5f, 1e-3) << "sustain level";
  // The release falls from 0.5 over 2205 samples, so 20 samples before its end the level is about
  // 0.0045.
  EXPECT_LT(Peak(s, At(0.3) - 20, At(0.3)), 0.01f) << "the release ends at silence";
  EXPECT_LT(Peak(s, At(0.1), At(0.1) + 20), 0.05f) << "the attack starts at silence";
}

// For a note of 1 s the release starts at 0.8 s. At 0.9 s it is half done, which leaves half of
// the 0.5 sustain: 0.25. Times before the note give 0.
TEST(ClipSynth, EnvelopeStages) {
  const engine::Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  struct Case {
    float t, level;
  } cases[] = {{0, 0},       {0.05f, 0.5f}, {0.1f, 1}, {0.15f, 0.75f},
               {0.5f, 0.5f}, {0.9f, 0.25f}, {1.0f, 0}, {-0.1f, 0}};
  for (auto c : cases) EXPECT_NEAR(engine::ClipSynth::EnvelopeAt(env, c.t, 1.0f), c.level, 1e-5) << c.t;
}

TEST(ClipSynth, ASweepCrossesZeroMoreOftenAtItsEnd) {
  auto s = engine::ClipSynth::Render(OneVoice(engine::Wave::Sine, {{200, 800, 1.0f, 1}}), kRate);
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    // Counts sign changes between neighbours. Zero counts as positive, so a sample of exactly 0
    // does not add an extra crossing.
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  // About 2 crossings a period: 200 Hz over the first 0.1 s gives ~43, the last 0.1 s near 800 Hz ~150.
  EXPECT_NEAR(crossings(0, At(0.1)), 43, 6);
  EXPECT_NEAR(crossings(At(0.9), At(1.0)), 150, 15);
}

TEST(ClipSynth, SameRecipeSameSamplesAndTheMixIsClipped) {
  // Noise still needs a frequency other than 0, since 0 marks a rest.
  auto noisy = OneVoice(engine::Wave::Noise, {{1, 0, 0.1f, 1}});
  noisy.voices.push_back(noisy.voices[0]);
  noisy.voices[1].seed = 99;
  noisy.voices.push_back(OneVoice(engine::Wave::Square, {{100, 0, 0.1f, 1}}).voices[0]);
  auto a = engine::ClipSynth::Render(noisy, kRate);
  // Exact equality on a second render: the noise must come from the seed alone, with no state left
  // over from the first.
  EXPECT_EQ(a, engine::ClipSynth::Render(noisy, kRate));
  EXPECT_EQ(Peak(a), 1.0f) << "three full voices clip at 1";
  noisy.voices[1].seed = 98;
  EXPECT_NE(a, engine::ClipSynth::Render(noisy, kRate)) << "the seed picks the noise";
}

TEST(ClipSynth, ResamplingChangesLengthByThePitch) {
  std::vector<float> ramp(1001);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000;
  struct Case {
    float pitch;
    size_t size;
  } cases[] = {{1, 1001}, {2, 501}, {0.5f, 2001}, {1.05f, 953}};
  for (auto c : cases) {
    auto out = engine::ClipSynth::Resample(ramp, c.pitch);
    EXPECT_EQ(out.size(), c.size) << c.pitch;
    EXPECT_FLOAT_EQ(out.front(), 0) << c.pitch;
    EXPECT_NEAR(out[out.size() / 2], std::min(1.0f, out.size() / 2 * c.pitch / 1000), 1e-5) << c.pitch;
  }
}

TEST(GameClips, EveryClipTheGameNamesRendersAudiblyWithoutClipping) {
  engine::Assets assets(LASSO_TEST_DATA);
  auto library = assets.Load<engine::ClipLibrary>(engine::ClipLibrary::kDefaultFile);
  for (const char* name : {"tick", "ring", "confetti", "cry", "win", "lose", "button", "coin", "drawup",
                           "happy", "sad", "music"}) {
    SCOPED_TRACE(name);
    const engine::ClipRecipe* recipe = library->Find(name);
    ASSERT_NE(recipe, nullptr);
    auto s = engine::ClipSynth::Render(*recipe, kRate);
    EXPECT_GT(Peak(s), 0.1f);
    EXPECT_LT(Peak(s), 0.99f) << "the mix should stay below clipping";
    EXPECT_LT(std::fabs(s.back()), 0.02f) << "ends at silence, so it neither clicks nor breaks a loop";
  }
  const float music = library->Find("music")->Duration();
  // The range bounds the length of the looped music: long enough not to repeat at once, short
  // enough to keep the rendered samples small.
  EXPECT_GE(music, 8);
  EXPECT_LE(music, 16);
  EXPECT_LT(library->Find("tick")->Duration(), 0.1f) << "a tick each second must not overlap the next";
}

}  // namespace
