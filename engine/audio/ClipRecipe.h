// A clip as a recipe for our own synthesiser: a few voices, each an oscillator playing a row of notes
// under an envelope, mixed together. Recipes are written in data/audio/clips.json (see ClipLibrary.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Per note: rise to full over `attack`, fall to `sustain` over `decay`, hold, and fade to silence over
// the note's last `release` seconds, so every note ends at zero.
struct Envelope {
  float attack = 0.005f;  // seconds
  float decay = 0.05f;    // seconds
  float sustain = 0.7f;   // level 0..1
  float release = 0.03f;  // seconds
};

struct Note {
  float frequency = 0;    // Hz; 0 is a rest
  float toFrequency = 0;  // Hz reached at the note's end (an exponential sweep); 0: no sweep
  float length = 0;       // seconds
  float volume = 1;       // 0..1
};

struct Voice {
  Wave wave = Wave::Sine;
  float gain = 1;     // 0..1
  float start = 0;    // seconds into the clip
  float duty = 0.5f;  // share of a square wave's period spent high
  uint32_t seed = 1;  // a noise voice's generator seed
  Envelope envelope;
  std::vector<Note> notes;  // played back to back

  float Length() const;  // seconds, without the start offset
};

struct ClipRecipe {
  std::string name;
  float gain = 1;  // applied to the mix; the result is clipped to [-1, 1]
  std::vector<Voice> voices;

  float Duration() const;  // seconds: the end of the latest voice
};

}  // namespace engine
