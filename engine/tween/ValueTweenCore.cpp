// A single value's timeline: the start read once, the eased value written on every move.

#include "engine/tween/ValueTweenCore.h"

namespace engine {

void ValueTweenCore::Startup() {
  if (startup) startup(relative);
}

void ValueTweenCore::Seek(double, double uTo, bool forward, TweenWalk&) {
  // What it writes to may be gone already (deleted outside a frame); Tweens kills it on its next update.
  if ((hasLink && !link.get()) || (hasTarget && !target.get()) || !apply) return;
  const float share = duration > kTimeEpsilon ? static_cast<float>(uTo / duration) : (forward ? 1.0f : 0.0f);
  apply(EaseValue(ease, share));
}

void ValueTweenCore::Release() {
  TweenCore::Release();
  startup = nullptr;
  apply = nullptr;
}

}  // namespace engine
