// The journal of the silent back end and its bookkeeping of each source's own clip.
#include "engine/audio/SilentAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

double SilentAudio::Now() const { return _system.world().clock().realtimeSinceStartup(); }

// Copies the source's settings by value, so later changes to the source do not alter the journal
// entry.
PlayedSound SilentAudio::Record(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
  PlayedSound p;
  p.clip = clip.name;
  p.source = source.gameObject()->name;
  p.oneShot = oneShot;
  p.volume = source.volume * volumeScale;
  p.time = _system.world().clock().timeAsDouble();
  p.realTime = Now();
  p.pitch = source.pitch;
  // A one-shot is logged as not looping even when the source has loop set, since that flag governs
  // only its own clip.
  p.loop = !oneShot && source.loop;
  p.muted = source.mute;
  p.group = source.outputGroup;
  p.gain = _system.GainOf(source, volumeScale);
  return p;
}

void SilentAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  _system.Recipe(clip);  // warns about a name the recipes do not know
  played.push_back(Record(source, clip, true, volumeScale));
}

void SilentAudio::Play(AudioSource& source) {
  const ClipRecipe* recipe = _system.Recipe(source.clip);
  played.push_back(Record(source, source.clip, false, 1));
  OwnClip own;
  own.source = &source;
  own.start = Now();
  own.loop = source.loop;
  // With no recipes at all, length keeps its default of -1 and the clip counts as playing until
  // stopped. With recipes but an unknown name it becomes 0, so IsPlaying turns false at once.
  if (!_system.clips().empty()) {
    // A pitch of zero or below counts as 1, which keeps the division valid. A 3 second clip at
    // pitch 1.5 lasts 2 real seconds.
    const float pitch = source.pitch > 0 ? source.pitch : 1;
    own.length = recipe ? recipe->Duration() / pitch : 0;
  }
  // One entry per source: playing again overwrites the old start time and any pause.
  if (OwnClip* previous = Find(source)) {
    *previous = own;
  } else {
    _own.push_back(own);
  }
}

void SilentAudio::Stop(AudioSource& source) {
  std::erase_if(_own, [&](const OwnClip& o) { return !o.source || o.source.get() == &source; });
}

void SilentAudio::Pause(AudioSource& source) {
  // A repeated Pause must not move pausedAt, or UnPause would count part of the hold as playing
  // time. Started at 10, paused at 12 and resumed at 15, start becomes 13, so 2 seconds have been
  // played.
  if (OwnClip* o = Find(source); o && !o->paused) {
    o->paused = true;
    o->pausedAt = Now();
  }
}

void SilentAudio::UnPause(AudioSource& source) {
  if (OwnClip* o = Find(source); o && o->paused) {
    o->paused = false;
    o->start += Now() - o->pausedAt;  // the clip resumes where it was held
  }
}

bool SilentAudio::IsPlaying(const AudioSource& source) const {
  const OwnClip* o = Find(source);
  if (!o || o->paused) return false;
  return o->loop || o->length < 0 || Now() - o->start < o->length;
}

SilentAudio::OwnClip* SilentAudio::Find(const AudioSource& source) {
  for (OwnClip& o : _own)
    if (o.source.get() == &source) return &o;
  return nullptr;
}

const SilentAudio::OwnClip* SilentAudio::Find(const AudioSource& source) const {
  for (const OwnClip& o : _own)
    if (o.source.get() == &source) return &o;
  return nullptr;
}

}  // namespace engine
