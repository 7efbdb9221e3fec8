// Turns a clip recipe into sound: mono samples in [-1, 1] at a given rate, the same every time
// (noise comes from a seeded generator). Also the resampling that plays a clip at another pitch.
#pragma once

#include <vector>

#include "engine/audio/ClipRecipe.h"

namespace engine {

class ClipSynth {
 public:
  // ceil(Duration() * sampleRate) samples.
  static std::vector<float> Render(const ClipRecipe& recipe, int sampleRate);
  // The envelope's level `t` seconds into a note `length` seconds long (0..1).
  static float EnvelopeAt(const Envelope& envelope, float t, float length);
  // The samples played `pitch` times faster (linear interpolation): about size / pitch samples.
  static std::vector<float> Resample(const std::vector<float>& samples, float pitch);
};

}  // namespace engine
