/*
 * Stands in for the device while it opens in the background: Play, Stop, Pause and UnPause only
 * edit a list of wanted sources, and IsPlaying answers from that list. Handover returns false
 * until the opening is done, then replays the list in order on the device and passes it out.
 */
#include "engine/audio/StartingAudio.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/time/RunStats.h"
#include "engine/util/Background.h"

namespace engine {

StartingAudio::StartingAudio(AudioSystem&, std::function<MixerAudio::Opened()> open)
    : _opening(RunInBackground(std::move(open))) {}

StartingAudio::~StartingAudio() {
  if (_opening.valid()) _opening.wait();  // the result's device closes as it goes
}

StartingAudio::Wanted* StartingAudio::Find(const AudioSource& source) {
  // The address alone is not enough: a new source may be allocated where a destroyed one was.
  for (Wanted& w : _wanted)
    if (w.key == &source && w.source.alive()) return &w;
  return nullptr;
}

void StartingAudio::Play(AudioSource& source) {
  // A source already listed is resumed, not added twice, so Handover starts it once.
  if (Wanted* w = Find(source)) {
    w->paused = false;
    return;
  }
  _wanted.push_back({&source, &source, false});
}

void StartingAudio::Stop(AudioSource& source) {
  std::erase_if(_wanted, [&](const Wanted& w) { return w.key == &source; });
}

void StartingAudio::Pause(AudioSource& source) {
  if (Wanted* w = Find(source)) w->paused = true;
}

void StartingAudio::UnPause(AudioSource& source) {
  if (Wanted* w = Find(source)) w->paused = false;
}

bool StartingAudio::IsPlaying(const AudioSource& source) const {
  return std::any_of(_wanted.begin(), _wanted.end(),
                     [&](const Wanted& w) { return w.key == &source && w.source.alive() && !w.paused; });
}

bool StartingAudio::Handover(std::unique_ptr<AudioBackend>& next) {
  // The get() below leaves the future invalid, so calls after a finished handover return false
  // here.
  if (!_opening.valid() || !BackgroundDone(_opening)) return false;
  MixerAudio::Opened opened = _opening.get();
  if (!opened.device) {
    Log::Warning(opened.warning);
    RunStats::Mark("audio (none)");
    next = nullptr;  // silent from now on
    return true;
  }
  opened.device->Adopt(std::move(opened.pcm));
  for (Wanted& w : _wanted) {
    AudioSource* source = w.source.get();
    if (!source) continue;
    opened.device->Play(*source);
    // Started first, then paused, so a later UnPause has a clip to resume.
    if (w.paused) opened.device->Pause(*source);
  }
  RunStats::Mark("audio");
  next = std::move(opened.device);
  return true;
}

}  // namespace engine
