// The tween system of one World: makes tweens and sequences and advances every live one once a frame,
// after routines resume, by game time (or real time for tweens set to it). A tween gets no time from
// the frame it was made in: made during frame N at game time T, it shows its start in frame N and
// reaches its end on the frame the clock reaches T + duration. Tweens made, killed or completed by
// callbacks during the update are safe: new ones start in the same update, killed ones stop at once.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {

template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class Tweens : public WorldSystem {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;  // what is still live ends without callbacks; handles then read as inactive

  static Tweens& Of(World& world) { return world.System<Tweens>(); }

  // A tween of any value: `getter` gives the start (read when it starts), `setter` takes each value.
  // The value type needs a + (b - a) * t, or pass `lerp(a, b, t)` (t may leave 0..1 where an ease
  // overshoots). The end is reached exactly.
  template <class Getter, class Setter>
  Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end, float duration) {
    using T = TweenValueOf<Getter>;
    return To(std::move(getter), std::move(setter), std::move(end), duration,
              [](const T& a, const T& b, float t) -> T { return a + (b - a) * t; });
  }
  template <class Getter, class Setter, class Lerp>
  Tween To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end, float duration,
           Lerp lerp);

  engine::Sequence CreateSequence();

  // Kills the tweens whose target is `target` (completing them first when asked); returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  int ActiveCount() const;  // top-level tweens and sequences not killed yet

  void LateUpdate() override;

  // Hands a new timeline to the system (used by the tween factories).
  Tween Add(std::shared_ptr<TweenCore> core);

 private:
  template <class T>
  struct Ends {
    T start{}, end;
  };
  void Sweep();

  World& _world;
  std::vector<std::shared_ptr<TweenCore>> _live;  // top-level, in creation order
  double _lastGameTime = 0, _lastRealTime = 0;    // clock readings at the previous update, seconds
};

template <class Getter, class Setter, class Lerp>
Tween Tweens::To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end, float duration,
                 Lerp lerp) {
  using T = TweenValueOf<Getter>;
  auto ends = std::make_shared<Ends<T>>(Ends<T>{T{}, std::move(end)});
  auto core = std::make_shared<ValueTweenCore>();
  core->duration = duration > 0 ? duration : 0;
  core->startup = [ends, getter = std::move(getter)](bool relative) mutable {
    ends->start = getter();
    if (!relative) return;
    if constexpr (requires(const T& a, const T& b) { a + b; }) {
      ends->end = ends->start + ends->end;
    } else {
      Log::Error("Tween.SetRelative: this value type can't be added; the end is used as it is");
    }
  };
  core->apply = [ends, setter = std::move(setter), lerp = std::move(lerp)](float eased) mutable {
    setter(eased == 1 ? ends->end : eased == 0 ? ends->start : lerp(ends->start, ends->end, eased));
  };
  return Add(std::move(core));
}

}  // namespace engine
