/*
 * Builds one endless timeline at start that moves the hammer's head sideways and back, with pauses
 * between; the engine's tweens do the rest, so there is no per-frame code here.
 */
#include "game/level/Hammer.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

void Hammer::Start() {
  if (!hammerHead) return;
  engine::Transform& head = hammerHead->transform;
  // The direction's numeric value is the sign: Length 3 with a value of -1 gives a swing of -3.
  const float swing = Length * static_cast<int>(direction);
  // Both moves are relative and cancel out (-3, then +3), so the head ends each loop where it
  // began and does not drift.
  engine::DOTween::Sequence()
      .AppendInterval(FirstTimeDelayDuration)
      .Append(engine::DOMoveX(head, swing, Duration).SetRelative().SetEase(ease))
      .Append(engine::DOMoveX(head, -swing, 1).SetRelative().SetEase(engine::Ease::Linear))
      .AppendInterval(DelayDuration)
      .SetLoops(-1)
      .SetTarget(gameObject());  // the timeline is killed with the hammer's level
}

void Hammer::Register(engine::ComponentRegistry& registry) {
  registry.Add<Hammer>("Hammer")
      .Field("Length", &Hammer::Length)
      .Field("direction", &Hammer::direction)
      .Field("hammerHead", &Hammer::hammerHead)
      .Field("Duration", &Hammer::Duration)
      .Field("BackDuration", &Hammer::BackDuration)
      .Field("FirstTimeDelayDuration", &Hammer::FirstTimeDelayDuration)
      .Field("DelayDuration", &Hammer::DelayDuration)
      .Field("ease", &Hammer::ease);
}
