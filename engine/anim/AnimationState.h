// Plays animations of one SkeletonData on numbered tracks and poses a Skeleton from them. Higher
// tracks are applied after lower ones, so they win for what both key. Time advances only in
// Update; notices (events, completion) are delivered from there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/TrackEntry.h"

namespace engine {

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *_data; }

  float timeScale = 1;  // multiplies every track's time; 0 freezes the whole state

  // Starts `name` on `track` from its beginning, replacing what played there (its onEnd runs). The
  // entry stays valid until it leaves the track. Unknown names and negative tracks throw
  // std::invalid_argument and change nothing.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  TrackEntry* GetCurrent(int track) const;  // null when the track is empty
  void ClearTrack(int track);
  void ClearTracks();

  // Advances every track by `deltaTime` game seconds (scaled by timeScale and each entry's own) and
  // delivers the events crossed and completions reached, in time order. Playing backwards is not
  // supported: a negative scaled delta counts as 0.
  void Update(float deltaTime);
  // Poses the skeleton: bones from the setup pose plus every track's keys; slot colours and
  // attachments where keyed (elsewhere they keep their value). Then updates world transforms.
  void Apply(Skeleton& skeleton) const;

  // Called for every entry, after the entry's own callback.
  std::function<void(TrackEntry&)> onComplete;
  std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

 private:
  void UpdateEntry(TrackEntry& entry, float deltaTime);
  // False once the entry has left its track (a callback replaced or cleared it).
  bool Fire(TrackEntry& entry, const AnimationEvent& event);
  bool Complete(TrackEntry& entry);
  bool Current(const TrackEntry& entry) const;
  void Retire(int track);

  std::shared_ptr<const SkeletonData> _data;
  std::vector<std::unique_ptr<TrackEntry>> _tracks;
  // Entries replaced while Update runs are freed when it ends, so a callback may replace its own entry.
  std::vector<std::unique_ptr<TrackEntry>> _retired;
  int _updating = 0;
};

}  // namespace engine
