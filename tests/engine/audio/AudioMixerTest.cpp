// The mixer's decibel maths, its group tree and its exposed parameters.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

namespace {

// Compares mixer results with gains worked out by hand, starting from a fresh mixer in the group
// tests so that no volume carries over. A volume goes in through an exposed parameter name in
// decibels and comes out through GainOf as the linear product of a group and its ancestors. Here
// -80 dB must give exactly 0, which the tolerance of 1e-7 at zero tells apart from the 1e-4 the
// formula alone would give.
TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-79.9f, 1.0116e-4f},
               {-80, 0}, {-120, 0},        {6.0206f, 2}};
  for (auto c : cases)
    EXPECT_NEAR(engine::AudioMixer::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db;
}

TEST(AudioMixer, GroupsMultiplyUpToMasterAndOnlyExposedNamesSet) {
  engine::AudioMixer mixer;
  for (const char* group : {"Master", "Music", "Sound"}) EXPECT_FLOAT_EQ(mixer.GainOf(group), 1) << group;
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -6.0206f));
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20));
  // -6.0206 dB is a gain of 0.5 and -20 dB is 0.1, so Music under Master comes to 0.5 x 0.1 =
  // 0.05.
  EXPECT_NEAR(mixer.GainOf("Music"), 0.05f, 1e-5);
  EXPECT_NEAR(mixer.GainOf("Sound"), 0.1f, 1e-5);
  EXPECT_NEAR(mixer.GainOf("Master"), 0.1f, 1e-5);
  EXPECT_TRUE(mixer.SetFloat("SoundVolume", -80));
  EXPECT_EQ(mixer.GainOf("Sound"), 0);
  EXPECT_FLOAT_EQ(mixer.GainOf("NoSuchGroup"), 1) << "an unknown group is not attenuated";

  float db = 1;
  EXPECT_TRUE(mixer.GetFloat("MasterVolume", db));
  EXPECT_FLOAT_EQ(db, -20);
  EXPECT_FALSE(mixer.SetFloat("Master", -3)) << "a group name is not a parameter";
  EXPECT_FALSE(mixer.GetFloat("VoiceVolume", db));
  EXPECT_FLOAT_EQ(db, -20) << "untouched on failure";
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", 12)) << "no clamping";
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
  EXPECT_FLOAT_EQ(db, 12);
}

TEST(AudioMixer, LayoutsRefuseDuplicatesAndUnknownParents) {
  engine::AudioMixer mixer;
  EXPECT_FALSE(mixer.AddGroup("Music", "Master"));
  EXPECT_FALSE(mixer.AddGroup("Voice", "Nowhere"));
  EXPECT_TRUE(mixer.AddGroup("Voice", "Sound"));
  // Refused because SoundVolume is already exposed, so the line that sets it below still drives
  // Sound.
  EXPECT_FALSE(mixer.Expose("SoundVolume", "Voice"));
  EXPECT_FALSE(mixer.Expose("VoiceVolume", "Nowhere"));
  EXPECT_TRUE(mixer.Expose("VoiceVolume", "Voice"));
  mixer.SetFloat("VoiceVolume", -6.0206f);
  mixer.SetFloat("SoundVolume", -6.0206f);
  // Voice keeps 0.5 of its own and Sound passes on another 0.5, with Master at 1: 0.25 over three
  // levels.
  EXPECT_NEAR(mixer.GainOf("Voice"), 0.25f, 1e-4);
}

}  // namespace
