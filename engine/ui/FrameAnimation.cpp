// Frame animation: elapsed time to frame index, applied to the image's sprite or visibility.
#include "engine/ui/FrameAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

UIImage* FrameAnimation::target() const {
  if (UIImage* i = image.get()) return i;
  return gameObject()->GetComponent<UIImage>();
}

int FrameAnimation::frameIndex() const {
  if (!(framesPerSecond > 0)) return 0;
  // The small bias keeps a time that lands on a frame boundary from flooring one frame short.
  auto step = static_cast<long long>(std::floor(_elapsed * framesPerSecond + 1e-4f));
  int count = blinking() ? 2 : static_cast<int>(frames.size());
  return count > 0 ? static_cast<int>(step % count) : 0;
}

void FrameAnimation::Restart() {
  _elapsed = 0;
  Apply();
}

void FrameAnimation::OnDisable() {
  if (UIImage* i = target(); i && blinking()) i->SetEnabled(true);
}

void FrameAnimation::Update() {
  auto& clock = world().clock();
  _elapsed += ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
  Apply();
}

void FrameAnimation::Apply() {
  UIImage* i = target();
  if (!i) return;
  int k = frameIndex();
  if (blinking()) {
    if (!frames.empty() && !(i->sprite == frames[0])) i->sprite = frames[0];
    i->SetEnabled(k == 0);
  } else if (!frames.empty()) {
    i->sprite = frames[k];
  }
}

void FrameAnimation::Register(ComponentRegistry& registry) {
  registry.Add<FrameAnimation>("FrameAnimation")
      .Field("image", &FrameAnimation::image)
      .Field("frames", &FrameAnimation::frames)
      .Field("framesPerSecond", &FrameAnimation::framesPerSecond)
      .Field("ignoreTimeScale", &FrameAnimation::ignoreTimeScale)
      .Field("blink", &FrameAnimation::blink);
}

}  // namespace engine
