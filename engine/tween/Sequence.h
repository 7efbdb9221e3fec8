// A handle to a sequence: a timeline of tweens, pauses and callbacks that plays, loops, rewinds and
// completes as one tween. Build it before its first update (that is, in the frame it was made in,
// or before any frame runs); tweens added to it are moved by it from then on:
//   DOTween::Sequence().AppendInterval(0.5f).Append(DOMoveX(head, 5, 1).SetRelative()).SetLoops(-1);
// A sequence runs its own timeline linearly unless given an ease; its tweens keep their own eases.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;

  // At the end of everything added so far.
  Sequence& Append(const TweenHandle& tween);
  // At the start of the tween added last (playing alongside it).
  Sequence& Join(const TweenHandle& tween);
  // At `atSeconds` from the sequence's start, whatever else plays then.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<SequenceCore> core);
  SequenceCore* core() const;
};

}  // namespace engine
