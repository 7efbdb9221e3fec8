// The tween vocabulary of game code, on the live World (World::Current()):
//   DOTween::To([&] { return bar->value; }, [&](float v) { bar->SetValue(v); }, 1.0f, 2.0f);
//   DOTween::Sequence().Append(...).SetLoops(-1, LoopType::Restart);
// Using it without a live World is a programming error and throws std::logic_error.
#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {

class DOTween {
 public:
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end,
                  float duration) {
    return Current().To(std::move(getter), std::move(setter), std::move(end), duration);
  }
  template <class Getter, class Setter, class Lerp>
  static Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end,
                  float duration, Lerp lerp) {
    return Current().To(std::move(getter), std::move(setter), std::move(end), duration, std::move(lerp));
  }
  static engine::Sequence Sequence() { return Current().CreateSequence(); }
  static int Kill(const Object* target, bool complete = false) { return Current().Kill(target, complete); }
  static int KillAll(bool complete = false) { return Current().KillAll(complete); }

 private:
  static Tweens& Current();
};

}  // namespace engine
