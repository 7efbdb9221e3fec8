#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip& sound, float volumeScale) {
  if (!sound || mute || !isActiveAndEnabled()) return;
  AudioSystem::Of(world()).backend().Play(
      {sound.name, gameObject()->name, true, volume * volumeScale, world().clock().timeAsDouble()});
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  _playing = true;
  if (mute) return;
  AudioSystem::Of(world()).backend().Play({clip.name, gameObject()->name, false, volume, world().clock().timeAsDouble()});
}

void AudioSource::Stop() {
  _playing = false;
  AudioSystem::Of(world()).backend().StopSource(gameObject()->name);
}

void AudioSource::Register(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch);
}

}  // namespace engine
