// The animation components known to scene data.
#include "engine/anim/AnimComponents.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  SkeletonAnimation::Register(registry);
  SkeletonGraphic::Register(registry);
}

}  // namespace engine
