// The timeline of a sequence: tweens and callbacks placed at points of its time. Moving the sequence
// moves every nested tween its time passes over (in order of their places, backwards when it runs
// backwards) and fires the callbacks it passes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // Places a tween at `at` seconds (its own delay added); false, with the reason in the log, when
  // either cannot take part any more.
  bool Add(double at, const std::shared_ptr<TweenCore>& tween, const char* operation);
  bool AddCallback(double at, std::function<void()> callback, const char* operation);
  bool Extend(double seconds, const char* operation);  // an empty stretch at the end
  double length = 0;                                   // seconds of one loop
  double lastTweenAt = 0;  // where the last added tween starts (Join puts the next one there)

  double LoopDuration() const override { return length; }
  bool TargetsAlive() const override;
  void Release() override;

 protected:
  void Seek(double uFrom, double uTo, bool forward, TweenWalk& walk) override;
  void OnFreshStart() override { _fresh = true; }
  double TimelineAt(int index, double local) const override;

 private:
  struct Item {
    double at;                         // seconds into the sequence
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  bool Open(const char* operation) const;
  void Place(Item item);

  std::vector<Item> _items;  // by place; equal places in the order they were added
  bool _fresh = true;        // a callback at the very point the timeline stands on is still due
};

}  // namespace engine
