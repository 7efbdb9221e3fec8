// The game's sound clips as synthesis recipes, read from one data file (audio/clips.json) and
// checked on load: a bad recipe throws DataError naming the file and the clip.
//
//   { "clips": [ { "name": "coin", "gain": 0.6, "bpm": 240,
//                  "voices": [ { "wave": "square", "duty": 0.25, "gain": 1, "start": 0, "repeat": 1,
//                                "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.6, "release":
//                                0.04 }, "notes": [ "B5 0.5", "E6 1.5", "- 0.5", "C5>C6 1",
//                                           { "note": "A4", "to": 880, "beats": 1, "vol": 0.8 } ] } ] } ] }
//
// A note string is "<pitch> <length>": the pitch a name (C4, F#5, Bb3; A4 = 440 Hz), a frequency in Hz,
// "-" for a rest or "x" for a hit of a noise voice, optionally swept to a second pitch ("C5>C6"); the
// length is in beats when the clip gives "bpm", in seconds otherwise. A note object says the same
// with "note" (or "freq"), "to", "len" (seconds) or "beats", and "vol". "repeat" plays the row again.
// Waves: sine, square, triangle, saw, noise.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipe.h"

namespace engine {

class Assets;

class ClipLibrary {
 public:
  static constexpr const char* kDefaultFile = "audio/clips.json";

  const ClipRecipe* Find(const std::string& name) const;  // null when absent
  std::vector<std::string> Names() const;
  bool empty() const { return _clips.empty(); }

  static std::shared_ptr<const ClipLibrary> FromJson(const nlohmann::json& j, const std::string& file,
                                                     Assets&);
  static std::shared_ptr<const ClipLibrary> Parse(const nlohmann::json& j, const std::string& file);
  // A pitch name or frequency text ("A4", "C#5", "Eb3", "440") in Hz; false when it is neither.
  static bool PitchOf(const std::string& text, float& hz);

 private:
  std::map<std::string, ClipRecipe> _clips;
};

}  // namespace engine
