// A sound source on an object: plays clips one-shot over each other, or its own clip (looping or
// not) that Play restarts, through the World's audio back end. Volume, mute and mixer group are
// followed while sounds play; pitch is taken when a sound starts. Disabling or destroying the
// source stops what it plays. A one-shot on a muted source is not started at all.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;  // what Play plays
  bool loop = false;
  bool mute = false;
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed: 2 is an octave up and half as long
  std::string outputGroup;   // mixer group ("Master", "Music", "Sound"); empty: straight out, no mixer
  bool playOnAwake = false;  // plays `clip` each time the source becomes active

  void PlayOneShot(const AudioClip& sound, float volumeScale = 1);
  void Play();
  // Play after `seconds` of real time (sound runs on real time, whatever the game's time scale).
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine DelayedPlay(float seconds);
  void Halt();  // stops the back end's sounds of this source, if the World has audio at all

  RoutineHandle _delayed;
};

}  // namespace engine
