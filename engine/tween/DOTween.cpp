// The facade's way to the live World's tweens.

#include "engine/tween/DOTween.h"

#include <stdexcept>

namespace engine {

Tweens& DOTween::Current() {
  World* world = World::Current();
  if (!world) throw std::logic_error("DOTween: tweens need a live World");
  return Tweens::Of(*world);
}

}  // namespace engine
