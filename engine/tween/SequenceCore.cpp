// A sequence's timeline: placing tweens and callbacks, and moving everything a stretch of its time
// passes over, in place order (reverse order when running backwards).

#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

// Gate of the building calls: logs the first reason that applies and returns false, before the
// caller has changed anything.
bool SequenceCore::Open(const char* operation) const {
  const char* why = killed    ? "the sequence was killed"
                    : started ? "the sequence has already started; build it before its first update"
                    : nested  ? "the sequence is nested in another; build it before nesting it"
                              : nullptr;
  if (why) Log::Error(std::string("Sequence.") + operation + ": " + why);
  return !why;
}

void SequenceCore::Place(Item item) {
  // upper_bound finds the spot after equal places, so items at the same time keep the order they
  // were added in. Seek relies on this sorting.
  auto after = std::upper_bound(_items.begin(), _items.end(), item.at,
                                [](double at, const Item& other) { return at < other.at; });
  _items.insert(after, std::move(item));
}

bool SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween, const char* operation) {
  if (!Open(operation)) return false;
  const char* why = !tween                ? "no tween given"
                    : tween.get() == this ? "a sequence can't hold itself"
                    : tween->killed       ? "the tween was killed"
                    : tween->nested       ? "the tween already belongs to a sequence"
                    : tween->started      ? "the tween has already started"
                                          : nullptr;
  if (why) {
    Log::Error(std::string("Sequence.") + operation + ": " + why);
    return false;
  }
  if (tween->loops < 0)
    Log::Warning(std::string("Sequence.") + operation +
                 ": a tween that loops forever plays once inside a sequence");
  tween->nested = true;  // from now on Tweens leaves it to this sequence
  at = std::max(at, 0.0);
  // The delay becomes part of the place. A tween added at 2 with delay 0.5 and full duration 1
  // starts at 2.5 and takes the length to at least 3.5, while lastTweenAt stays 2 for Join.
  const double start = at + std::max(tween->delay, 0.0f);
  Place({start, tween, {}});
  length = std::max(length, start + tween->FullDuration());
  lastTweenAt = at;
  return true;
}

bool SequenceCore::AddCallback(double at, std::function<void()> callback, const char* operation) {
  if (!Open(operation)) return false;
  at = std::max(at, 0.0);
  Place({at, nullptr, std::move(callback)});
  // A callback placed past the end stretches the sequence, so that the timeline gets as far as its
  // point.
  length = std::max(length, at);
  return true;
}

bool SequenceCore::Extend(double seconds, const char* operation) {
  if (!Open(operation)) return false;
  // Negative seconds add nothing. lastTweenAt is left alone, so a Join after an interval still
  // goes beside the previous tween.
  length += std::max(seconds, 0.0);
  return true;
}

void SequenceCore::Seek(double uFrom, double uTo, bool forward, TweenWalk& walk) {
  // Callbacks fire when the timeline passes their point: (uFrom, uTo] going forwards (uFrom too on a
  // fresh start), [uTo, uFrom) going backwards, so the point where a Yoyo turns fires once.
  if (uTo > uFrom || (uTo == uFrom && forward)) {
    // Taken and cleared in one step, so only the first forward move after a fresh start includes
    // its starting point. A move from 0 to 0.1 then fires a callback at 0, and the next move, from
    // 0.1, does not repeat one at 0.1.
    const bool fromStart = std::exchange(_fresh, false);
    for (size_t i = 0; i < _items.size(); ++i) {
      Item& item = _items[i];
      if (item.tween) {
        // Tweens are walked on every move, not just when passed, and get the time relative to
        // their own place: at uTo = 2.5 an item at 2 gets 0.5 and an item at 3 gets -0.5.
        item.tween->WalkTo(uTo - item.at, walk);
      } else if (!walk.silent && item.at <= uTo + kTimeEpsilon &&
                 (item.at > uFrom + kTimeEpsilon || (fromStart && item.at >= uFrom - kTimeEpsilon))) {
        Fire(item.callback, "sequence callback");
      }
      // Checked after each item, so an aborted walk leaves the remaining ones untouched.
      if (walk.Aborted()) return;
    }
  } else {
    // The index is unsigned, so it is tested before it is decremented; this visits size - 1 down
    // to 0 and skips an empty list.
    for (size_t i = _items.size(); i-- > 0;) {
      Item& item = _items[i];
      if (item.tween) {
        item.tween->WalkTo(uTo - item.at, walk);
      } else if (!walk.silent && item.at >= uTo - kTimeEpsilon && item.at < uFrom - kTimeEpsilon) {
        Fire(item.callback, "sequence callback");
      }
      if (walk.Aborted()) return;
    }
  }
}

double SequenceCore::TimelineAt(int index, double local) const {
  // The sequence's own ease bends the loop's time before the items see it: with length 4 and
  // InQuad, x = 2 becomes 4 * 0.25 = 1. A length near zero returns early, which avoids dividing by
  // it.
  const double x = TweenCore::TimelineAt(index, local);
  if (ease == Ease::Linear || length <= kTimeEpsilon) return x;
  return length * EaseValue(ease, static_cast<float>(x / length));
}

// Nested sequences answer for their own items in turn, so one lost target at any depth makes the
// whole sequence report false.
bool SequenceCore::TargetsAlive() const {
  if (!TweenCore::TargetsAlive()) return false;
  for (auto& item : _items)
    if (item.tween && !item.tween->TargetsAlive()) return false;
  return true;
}

// Clearing the items also destroys the callbacks and what they captured. A callback holding a
// handle to this very sequence would otherwise keep it alive through a cycle of shared pointers.
void SequenceCore::Release() {
  TweenCore::Release();
  for (auto& item : _items)
    if (item.tween) item.tween->Release();
  _items.clear();
}

}  // namespace engine
