// Track timing and notices. Times are kept in double so long-running loops stay exact enough to
// cross each key once.
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

float TrackEntry::AnimationTime() const {
  double d = _animation->duration;
  if (d <= 0) return 0;
  if (!loop) return static_cast<float>(std::min(trackTime, d));
  return static_cast<float>(std::fmod(trackTime, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
  if (!_data) throw std::invalid_argument("an animation state needs skeleton data");
}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0) throw std::invalid_argument("track index " + std::to_string(track) + " is negative");
  const Animation* animation = _data->FindAnimation(name);
  if (!animation) throw std::invalid_argument("the skeleton has no animation '" + name + "'");
  if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(track + 1);
  Retire(track);
  _tracks[track] = std::make_unique<TrackEntry>(*animation, track, loop);
  return _tracks[track].get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
  return _tracks[track].get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
  Retire(track);
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < _tracks.size(); ++i) Retire(static_cast<int>(i));
}

void AnimationState::Retire(int track) {
  std::unique_ptr<TrackEntry> old = std::move(_tracks[track]);
  if (!old) return;
  TrackEntry& entry = *old;
  _retired.push_back(std::move(old));  // kept alive through its onEnd and any running Update
  if (entry.onEnd) entry.onEnd(entry);
  if (_updating == 0) _retired.clear();
}

bool AnimationState::Current(const TrackEntry& entry) const {
  auto i = static_cast<size_t>(entry._trackIndex);
  return i < _tracks.size() && _tracks[i].get() == &entry;
}

bool AnimationState::Fire(TrackEntry& entry, const AnimationEvent& event) {
  // Both listeners hear of it even if the first replaces the entry (it lives until Update ends).
  if (entry.onEvent) entry.onEvent(entry, event);
  if (onEvent) onEvent(entry, event);
  return Current(entry);
}

bool AnimationState::Complete(TrackEntry& entry) {
  ++entry._completedLoops;
  if (entry.onComplete) entry.onComplete(entry);
  if (onComplete) onComplete(entry);
  return Current(entry);
}

void AnimationState::Update(float deltaTime) {
  ++_updating;
  try {
    // By index: a callback may add tracks, or replace the entry being updated.
    for (size_t i = 0; i < _tracks.size(); ++i)
      if (TrackEntry* entry = _tracks[i].get()) UpdateEntry(*entry, deltaTime);
  } catch (...) {
    if (--_updating == 0) _retired.clear();
    throw;
  }
  if (--_updating == 0) _retired.clear();
}

void AnimationState::UpdateEntry(TrackEntry& entry, float deltaTime) {
  double delta = static_cast<double>(deltaTime) * timeScale * entry.timeScale;
  if (!(delta > 0)) delta = 0;  // also NaN
  const bool first = !entry._updated;
  entry._updated = true;
  const double from = entry.trackTime, to = from + delta;
  entry.trackTime = to;
  const Animation& a = entry.animation();
  const double d = a.duration;

  // Events keyed in [start, end] (start excluded unless `withStart`), in time order.
  auto fireBetween = [&](double start, double end, bool withStart) {
    for (const AnimationEvent& e : a.events) {
      if (e.time > end) break;
      if (e.time < start || (e.time == start && !withStart)) continue;
      if (!Fire(entry, e)) return false;
    }
    return true;
  };

  if (d <= 0) {  // a pose without length: its events and its completion, once
    if (first && fireBetween(0, 0, true)) Complete(entry);
    return;
  }
  if (!entry.loop) {
    if (entry._completedLoops > 0) return;  // holds its last pose
    if (!fireBetween(from, std::min(to, d), first)) return;
    if (to >= d) Complete(entry);
    return;
  }
  // Looping: the rest of the current loop, then each loop begun during this delta. A loop is
  // counted from its start, so the events at time 0 belong to it.
  double loopIndex = std::floor(from / d);
  double local = from - loopIndex * d;
  bool withStart = first;
  // A tiny animation under a long delta would loop without end here; past this many loops in one
  // update the notices of the rest are skipped (the time itself is not lost).
  constexpr int kMaxLoopsPerUpdate = 1000;
  for (int n = 0; n < kMaxLoopsPerUpdate; ++n) {
    double loopEnd = (loopIndex + 1) * d;
    double end = std::min(to, loopEnd) - loopIndex * d;
    if (!fireBetween(local, end, withStart)) return;
    if (to < loopEnd) return;
    if (!Complete(entry)) return;
    loopIndex += 1;
    local = 0;
    withStart = true;
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  if (&skeleton.data() != _data.get())
    throw std::invalid_argument("the skeleton is not made from this state's data");
  skeleton.SetBonesToSetupPose();
  for (const auto& entry : _tracks) {
    if (!entry) continue;
    const Animation& a = entry->animation();
    float t = entry->AnimationTime();
    for (const BoneTimelines& tl : a.bones) {
      Bone& bone = skeleton.bones()[tl.bone];
      if (!tl.rotate.empty()) bone.rotation = bone.data->rotation + tl.rotate.Sample(t);
      if (!tl.translate.empty()) bone.position = bone.data->position + tl.translate.Sample(t);
      if (!tl.scale.empty()) {
        Vec2 s = tl.scale.Sample(t);
        bone.scale = {bone.data->scale.x * s.x, bone.data->scale.y * s.y};
      }
    }
    for (const SlotTimelines& tl : a.slots) {
      Slot& slot = skeleton.slots()[tl.slot];
      if (!tl.color.empty()) slot.color = tl.color.Sample(t);
      // The last key at or before t; before the first key the slot keeps what it shows.
      for (auto it = tl.attachment.rbegin(); it != tl.attachment.rend(); ++it)
        if (it->time <= t) {
          slot.attachment = it->name;
          break;
        }
    }
  }
  skeleton.UpdateWorldTransform();
}

}  // namespace engine
