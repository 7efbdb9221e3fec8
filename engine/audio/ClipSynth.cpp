// The oscillators, envelopes and mixing behind ClipSynth.
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// One period's value at phase p in [0, 1).
float Oscillator(Wave wave, double p, float duty) {
  // Square yields 1 for the first `duty` of the period and -1 for the rest. Triangle climbs from
  // -1 at p = 0 to 1 at p = 0.5 and falls back.
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Wave::Square: return p < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return static_cast<float>(2 * p - 1);
    case Wave::Noise: return 0;  // drawn from the generator instead
  }
  return 0;
}

// A small deterministic generator (xorshift32) for noise voices.
struct NoiseSource {
  // Must not be 0: shifts and xors would leave it there, and each draw would then be -1.
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Adds one voice into `out` on top of what is there. The phase and the generator run on from note
// to note, so repeated noise hits differ within a clip.
void AddVoice(const Voice& voice, int sampleRate, std::vector<float>& out) {
  NoiseSource noise{voice.seed ? voice.seed : 1};
  double noteStart = voice.start;
  double phase = 0;
  for (const Note& note : voice.notes) {
    // A note's end and the next one's start are rounded from the same running time, so neighbours
    // meet without a gap or an overlap.
    const size_t first = static_cast<size_t>(std::llround(noteStart * sampleRate));
    const size_t last =
        std::min(out.size(), static_cast<size_t>(std::llround((noteStart + note.length) * sampleRate)));
    noteStart += note.length;
    if (note.frequency <= 0) continue;  // a rest
    const double ratio = note.toFrequency > 0 ? note.toFrequency / note.frequency : 1.0;
    for (size_t i = first; i < last; ++i) {
      const float t = static_cast<float>(i - first) / sampleRate;
      const float level = ClipSynth::EnvelopeAt(voice.envelope, t, note.length) * note.volume * voice.gain;
      float value;
      if (voice.wave == Wave::Noise) {
        value = noise.Next();
      } else {
        value = Oscillator(voice.wave, phase, voice.duty);
        // Exponential sweep: the frequency moves by equal ratios in equal times, as a pitch glide sounds.
        const double hz = ratio == 1.0 ? note.frequency : note.frequency * std::pow(ratio, t / note.length);
        // Phase is summed per sample rather than computed from the time, so a changing frequency
        // bends the wave without a jump.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
      }
      out[i] += value * level;
    }
  }
}

}  // namespace

// With the default envelope and a 0.1 s note, t = 0.085 gives the sustain level 0.7, halved to
// 0.35 because 0.015 s of the 0.03 s release is left. An attack or decay of 0 skips its branch and
// so its division.
float ClipSynth::EnvelopeAt(const Envelope& e, float t, float length) {
  if (t < 0 || t >= length) return 0;
  float level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  const float left = length - t;
  if (e.release > 0 && left < e.release) level *= left / e.release;
  return level;
}

std::vector<float> ClipSynth::Render(const ClipRecipe& recipe, int sampleRate) {
  // A hundredth of a sample is float noise in the duration, not a sample more.
  const double samples = std::ceil(static_cast<double>(recipe.Duration()) * sampleRate - 0.01);
  std::vector<float> out(static_cast<size_t>(std::max(0.0, samples)), 0.0f);
  for (const Voice& v : recipe.voices) AddVoice(v, sampleRate, out);
  // Clipping waits until all voices are summed, so loud voices of opposite sign can still cancel.
  for (float& s : out) s = std::clamp(s * recipe.gain, -1.0f, 1.0f);
  return out;
}

std::vector<float> ClipSynth::Resample(const std::vector<float>& samples, float pitch) {
  if (!(pitch > 0) || samples.empty()) return samples;
  // Five samples at pitch 2 give floor(4 / 2) + 1 = 3, read at positions 0, 2 and 4.
  const size_t n = static_cast<size_t>(std::floor((samples.size() - 1) / static_cast<double>(pitch))) + 1;
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = i * static_cast<double>(pitch);
    const size_t k = static_cast<size_t>(x);
    const double f = x - k;
    const float a = samples[std::min(k, samples.size() - 1)];
    // At the last sample there is no right neighbour, so the sample itself is used.
    const float b = samples[std::min(k + 1, samples.size() - 1)];
    out[i] = static_cast<float>(a + (b - a) * f);
  }
  return out;
}

}  // namespace engine
