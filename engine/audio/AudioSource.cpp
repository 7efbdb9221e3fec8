// AudioSource: requests to the World's back end and the data fields of a source.
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Forwards playback requests to the back end of the World's AudioSystem and keeps at most one
// pending delayed start in _delayed. Starting a sound goes through AudioSystem::Of, while
// stopping, pausing and querying use FindSystem and do nothing, or report false, when it finds no
// system. Play, PlayDelayed and Stop cancel the pending start first, and disabling or destroying
// the source goes through Stop.
void AudioSource::PlayOneShot(const AudioClip& sound, float volumeScale) {
  if (!sound || mute || !isActiveAndEnabled()) return;
  AudioSystem::Of(world()).backend().PlayOneShot(*this, sound, volumeScale);
}

void AudioSource::Play() {
  _delayed.Stop();
  // Unlike a one-shot, the clip starts even when muted, because mute is followed while it plays.
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem::Of(world()).backend().Play(*this);
}

void AudioSource::PlayDelayed(float seconds) {
  _delayed.Stop();
  if (seconds <= 0) {
    Play();
    return;
  }
  // Tested before Halt, so a request without a clip cancels the pending start but leaves the
  // current sound playing.
  if (!clip || !isActiveAndEnabled()) return;
  Halt();  // a delayed start replaces what plays now, as Play would
  _delayed = StartCoroutine(DelayedPlay(seconds));
}

Routine AudioSource::DelayedPlay(float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  Play();
}

void AudioSource::Stop() {
  _delayed.Stop();
  Halt();
}

void AudioSource::Pause() {
  if (auto* audio = world().FindSystem<AudioSystem>()) audio->backend().Pause(*this);
}

void AudioSource::UnPause() {
  if (auto* audio = world().FindSystem<AudioSystem>()) audio->backend().UnPause(*this);
}

bool AudioSource::isPlaying() const {
  auto* audio = world().FindSystem<AudioSystem>();
  return audio && audio->backend().IsPlaying(*this);
}

void AudioSource::Halt() {
  if (auto* audio = world().FindSystem<AudioSystem>()) audio->backend().Stop(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Register(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("outputGroup", &AudioSource::outputGroup)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
