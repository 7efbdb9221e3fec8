// The timeline of a single value moving from a start to an end: the start is read when the tween
// starts (the first update once its delay is over), then each move writes the eased value.
#pragma once

#include <functional>

#include "engine/tween/TweenCore.h"

namespace engine {

class ValueTweenCore : public TweenCore {
 public:
  float duration = 0;                          // seconds of one loop
  std::function<void(bool relative)> startup;  // reads the start value (and makes a relative end)
  std::function<void(float eased)> apply;      // writes the value: 0 the start, 1 the end

  double LoopDuration() const override { return duration; }
  void Release() override;

 protected:
  void Startup() override;
  void Seek(double uFrom, double uTo, bool forward, TweenWalk& walk) override;
};

}  // namespace engine
