// Mixer groups, exposed parameters and the decibel maths.
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

// Keeps groups and parameters in two vectors that are only appended to, so the indices linking
// them stay valid. SetFloat and GetFloat resolve a parameter to its group's level, and GainOf
// multiplies linear gains from a group up to its root. A parent must be added before its children,
// and a group before the parameter exposing it.
AudioMixer::AudioMixer() {
  AddGroup("Master", "");
  AddGroup("Music", "Master");
  AddGroup("Sound", "Master");
  Expose("MasterVolume", "Master");
  Expose("MusicVolume", "Music");
  Expose("SoundVolume", "Sound");
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  if (name.empty() || IndexOf(name) >= 0) return false;
  int p = -1;
  // The parent must already exist, so its index is lower than the child's and the walk in GainOf
  // cannot cycle.
  if (!parent.empty() && (p = IndexOf(parent)) < 0) return false;
  _groups.push_back({name, p, 0});
  return true;
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
  const int g = IndexOf(group);
  if (g < 0 || parameter.empty() || Find(parameter)) return false;
  _parameters.push_back({parameter, g});
  return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  const Parameter* p = Find(parameter);
  if (!p) return false;
  _groups[p->group].db = db;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  const Parameter* p = Find(parameter);
  if (!p) return false;
  db = _groups[p->group].db;
  return true;
}

float AudioMixer::GainOf(std::string_view group) const {
  float gain = 1;
  // Music and Master both at -20 dB give 0.1 * 0.1 = 0.01.
  for (int g = IndexOf(group); g >= 0; g = _groups[g].parent) gain *= DbToGain(_groups[g].db);
  return gain;
}

float AudioMixer::DbToGain(float db) {
  if (db <= kSilentDb) return 0;
  return std::pow(10.0f, db / 20.0f);
}

int AudioMixer::IndexOf(std::string_view group) const {
  for (size_t i = 0; i < _groups.size(); ++i)
    if (_groups[i].name == group) return static_cast<int>(i);
  return -1;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view parameter) const {
  for (const Parameter& p : _parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

}  // namespace engine
