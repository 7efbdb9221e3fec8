// The device back end while the device opens: opening it (SDL probes sound servers and cards, tens
// of milliseconds on a machine without one) and synthesising the clips run on a worker thread, so
// the window shows its first frame without waiting for sound. Meanwhile own clips that sources
// ask for are remembered and start on the device once it is ready; one-shots are not heard. Then
// the AudioSystem swaps in the device (or stays silent when there is none, with one log line).
// A build without threads (the browser's) opens the device in the frame loop instead, at the first
// frame's hand-over: on the main thread, where the browser's audio must be made.
#pragma once

#include <functional>
#include <future>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Object.h"

namespace engine {

class StartingAudio : public AudioBackend {
 public:
  // Runs `open` on a worker thread at once (without threads: at the first Handover).
  StartingAudio(AudioSystem& system, std::function<MixerAudio::Opened()> open);
  ~StartingAudio() override;  // waits for the worker; a device it opened is closed again

  void PlayOneShot(AudioSource&, const AudioClip&, float) override {}
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void Pause(AudioSource& source) override;
  void UnPause(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  bool Handover(std::unique_ptr<AudioBackend>& next) override;

 private:
  struct Wanted {
    Ref<AudioSource> source;
    const AudioSource* key = nullptr;
    bool paused = false;
  };
  Wanted* Find(const AudioSource& source);

  std::future<MixerAudio::Opened> _opening;
  std::vector<Wanted> _wanted;  // own clips asked for meanwhile, in order
};

}  // namespace engine
