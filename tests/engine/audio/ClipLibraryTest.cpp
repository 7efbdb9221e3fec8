// Reading clip recipes: the note and pitch notations, and the load-time errors that name the file,
// the clip and what is wrong.
#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/DataError.h"

namespace {

using nlohmann::json;

// Feeds recipe JSON written in the tests through the same Parse call, with a fixed file name that
// the error messages must repeat. Good input is checked through the parsed notes, durations and
// lookups, and bad input through the text of the DataError it throws. Pitch names are tested on
// their own through PitchOf, which reports failure by its return value instead of throwing. The
// inputs are well-formed JSON, so what fails is the recipe and not the JSON syntax.
std::shared_ptr<const engine::ClipLibrary> ParseText(const std::string& text) {
  return engine::ClipLibrary::Parse(json::parse(text), "audio/clips.json");
}

// Expected values follow equal temperament around A4 = 440 Hz: C4 is nine semitones lower, 440 x
// 2^(-9/12) = 261.626. A sharp and the flat of the next note up give the same pitch, letter case
// does not matter, and a bare number is taken as hertz.
TEST(ClipLibrary, PitchNames) {
  struct Case {
    const char* text;
    float hz;
  } cases[] = {{"A4", 440},       {"A5", 880}, {"C4", 261.626f}, {"C#4", 277.183f}, {"Db4", 277.183f},
               {"Bb3", 233.082f}, {"a4", 440}, {"1500", 1500},   {"E6", 1318.51f}};
  for (auto c : cases) {
    float hz = 0;
    ASSERT_TRUE(engine::ClipLibrary::PitchOf(c.text, hz)) << c.text;
    EXPECT_NEAR(hz, c.hz, 0.01f) << c.text;
  }
  // A name needs a letter from A to G and an octave of one digit, with nothing left over, so "A4x"
  // fails although it begins well and "4A" is not read as the number 4.
  for (const char* bad : {"H4", "A", "A#", "C10", "4A", "A4x", ""}) {
    float hz = 0;
    EXPECT_FALSE(engine::ClipLibrary::PitchOf(bad, hz)) << bad;
  }
}

TEST(ClipLibrary, NoteStringsObjectsBeatsRepeatsAndSweeps) {
  // Clip "a" gives a bpm, so the numbers in its note strings are beats; clip "b" has none, so its
  // numbers are seconds.
  auto lib = ParseText(R"({"clips": [
      {"name": "a", "bpm": 120, "voices": [{"wave": "square", "repeat": 2,
         "notes": ["C5 1", "- 0.5", "A4>A5 0.5", {"note": "A4", "to": 880, "beats": 1, "vol": 0.5}]}]},
      {"name": "b", "voices": [{"wave": "noise", "start": 0.25, "notes": ["x 0.1", {"freq": 440, "len": 0.2}]}]}]})");
  const engine::ClipRecipe* a = lib->Find("a");
  ASSERT_NE(a, nullptr);
  // Repeats are written out in the parsed list: four notes played twice make eight entries.
  ASSERT_EQ(a->voices[0].notes.size(), 8u);
  EXPECT_FLOAT_EQ(a->voices[0].notes[0].length, 0.5f) << "one beat at 120 bpm";
  EXPECT_EQ(a->voices[0].notes[1].frequency, 0) << "a rest";
  EXPECT_FLOAT_EQ(a->voices[0].notes[2].frequency, 440);
  EXPECT_FLOAT_EQ(a->voices[0].notes[2].toFrequency, 880);
  EXPECT_FLOAT_EQ(a->voices[0].notes[3].volume, 0.5f);
  // At 120 bpm a beat is 0.5 s, so the notes last 0.5, 0.25, 0.25 and 0.5 s. One pass is 1.5 s and
  // the repeat makes it 3 s.
  EXPECT_FLOAT_EQ(a->Duration(), 2 * (0.5f + 0.25f + 0.25f + 0.5f));
  ASSERT_NE(lib->Find("b"), nullptr);
  // The start offset counts towards the duration: 0.25 s of waiting plus notes of 0.1 and 0.2 s
  // give 0.55 s.
  EXPECT_FLOAT_EQ(lib->Find("b")->Duration(), 0.25f + 0.1f + 0.2f);
  EXPECT_EQ(lib->Find("c"), nullptr);
  EXPECT_EQ(lib->Names(), (std::vector<std::string>{"a", "b"}));
}

TEST(ClipLibrary, BadRecipesNameTheFileTheClipAndTheFault) {
  // A valid voices entry to splice into cases about the clip's own keys, so that the fault under
  // test is the one reported.
  const std::string ok = R"("voices": [{"wave": "sine", "notes": ["A4 0.1"]}])";
  struct Case {
    std::string text;
    // Part of the expected text, found anywhere in the message. Clips, voices and notes are
    // counted from 1 in it.
    std::string message;
  } cases[] = {
      {R"([])", "audio/clips.json: expected an object with a list \"clips\""},
      {R"({"clips": [{"voices": []}]})", "audio/clips.json: clip 1: needs a non-empty \"name\""},
      {R"({"clips": [{"name": "t", )" + ok + R"(}, {"name": "t", )" + ok + "}]}",
       "audio/clips.json: clip 't': the name is used twice"},
      {R"({"clips": [{"name": "t", "voices": []}]})",
       "clip 't': 'voices' should be a list of at least one voice"},
      {R"({"clips": [{"name": "t", "gian": 1, )" + ok + "}]}", "clip 't': unknown key 'gian'"},
      {R"({"clips": [{"name": "t", "gain": 2, )" + ok + "}]}", "clip 't': 'gain' is 2, outside 0..1"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sqare", "notes": ["A4 1"]}]}]})",
       "clip 't': voice 1: unknown wave 'sqare' (expected sine, square, triangle, saw or noise)"},
      {R"({"clips": [{"name": "t", "voices": [{"notes": ["A4 1"]}]}]})", "clip 't': voice 1: has no 'wave'"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["H4 1"]}]}]})",
       "clip 't': voice 1: note 1: unknown pitch 'H4'"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["A4 0.1", "A4"]}]}]})",
       "clip 't': voice 1: note 2: 'A4' should read \"<pitch> <length>\""},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["A4 0"]}]}]})",
       "clip 't': voice 1: note 1: length should be above 0 and at most 600 s"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["A4 x"]}]}]})",
       "clip 't': voice 1: note 1: length 'x' is not a number"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["x 1"]}]}]})",
       "clip 't': voice 1: note 1: 'x' (a hit) belongs to noise voices; give a pitch"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": ["->A4 1"]}]}]})",
       "clip 't': voice 1: note 1: a rest cannot sweep"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": [{"note": "A4", "beats": 1}]}]}]})",
       "clip 't': voice 1: note 1: 'beats' needs the clip's 'bpm'"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": [{"note": "A4", "freq": 1, "len": 1}]}]}]})",
       "clip 't': voice 1: note 1: give one of 'note' and 'freq'"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": []}]}]})",
       "clip 't': voice 1: 'notes' should be a list of at least one note"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "envelope": {"sustain": 1.5}, "notes": ["A4 1"]}]}]})",
       "clip 't': voice 1: envelope: 'sustain' is 1.5, outside 0..1"},
      {R"({"clips": [{"name": "t", "voices": [{"wave": "sine", "notes": [3]}]}]})",
       "clip 't': voice 1: note 1: a note should be a string or an object, not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseText(c.text);
      // Reached when the bad recipe parsed without an error; the failure is recorded and the loop
      // goes on to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      const std::string what = e.what();
      // Checked apart from the case's own text because most cases leave out the file name.
      EXPECT_TRUE(what.starts_with("audio/clips.json: ")) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

}  // namespace
