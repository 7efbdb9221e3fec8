// The audio mixer: a tree of named groups, each with a volume in decibels, some volumes exposed to
// code under parameter names. A source routed to a group plays at the product of the linear gains
// from its group up to the root. The game's layout: "Master", with "Music" and "Sound" under it,
// exposed as "MasterVolume", "MusicVolume" and "SoundVolume".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;  // at or below: no sound at all

  AudioMixer();  // the game's layout, every group at 0 dB

  // A group under `parent` (empty: a root). False when the name is taken or the parent unknown.
  bool AddGroup(const std::string& name, const std::string& parent);
  // Exposes `group`'s volume as `parameter`. False when the group is unknown or the name taken.
  bool Expose(const std::string& parameter, const std::string& group);

  // Sets an exposed volume in dB, as given (no clamping). False (and nothing set) when not exposed.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;

  bool HasGroup(std::string_view group) const { return IndexOf(group) >= 0; }
  // Linear gain of a group with all its ancestors; 1 for an unknown group.
  float GainOf(std::string_view group) const;

  // 10^(dB/20); 0 at or below kSilentDb.
  static float DbToGain(float db);

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float db = 0;
  };
  struct Parameter {
    std::string name;
    int group = -1;
  };
  int IndexOf(std::string_view group) const;
  const Parameter* Find(std::string_view parameter) const;

  std::vector<Group> _groups;
  std::vector<Parameter> _parameters;
};

}  // namespace engine
