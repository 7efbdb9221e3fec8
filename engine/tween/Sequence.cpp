// The sequence handle: where Append, Join, Insert and the intervals and callbacks put things.

#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : TweenOptions(std::move(core)) {}

// The downcast holds because the constructor above accepts only a SequenceCore. For an empty
// handle this logs and returns null; the builders then do nothing but still return themselves, so
// a chain of calls goes on.
SequenceCore* Sequence::core() const {
  if (!_core) Log::Error("Sequence: an empty handle; make sequences with DOTween::Sequence()");
  return static_cast<SequenceCore*>(_core.get());
}

// The length already counts the delays of earlier tweens. If Add refuses the tween it logs why,
// and the chain continues without it.
Sequence& Sequence::Append(const TweenHandle& tween) {
  if (auto* s = core()) s->Add(s->length, CoreOf(tween), "Append");
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  // lastTweenAt is the place before the tween's own delay: after a tween appended at 2 with a
  // delay of 0.5, Join places at 2, not 2.5.
  if (auto* s = core()) s->Add(s->lastTweenAt, CoreOf(tween), "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  if (auto* s = core()) s->Add(atSeconds, CoreOf(tween), "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = core()) s->Extend(seconds, "AppendInterval");
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = core()) s->AddCallback(s->length, std::move(callback), "AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* s = core()) s->AddCallback(atSeconds, std::move(callback), "InsertCallback");
  return *this;
}

}  // namespace engine
