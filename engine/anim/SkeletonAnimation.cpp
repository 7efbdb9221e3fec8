// SkeletonAnimation: set-up from its fields and the per-frame advance on game time.
#include "engine/anim/SkeletonAnimation.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

void SkeletonAnimation::Initialize() {
  _state.reset();
  _skeleton.reset();
  if (!skeletonData) throw std::invalid_argument("SkeletonAnimation has no skeleton data");
  auto skeleton = std::make_unique<Skeleton>(skeletonData.ptr);
  auto state = std::make_unique<AnimationState>(skeletonData.ptr);
  if (!initialSkin.empty()) skeleton->SetSkin(initialSkin);
  state->timeScale = timeScale;
  if (!animationName.empty()) state->SetAnimation(0, animationName, loop);
  state->Apply(*skeleton);
  _skeleton = std::move(skeleton);
  _state = std::move(state);
}

void SkeletonAnimation::Awake() {
  if (skeletonData) Initialize();
}

void SkeletonAnimation::Start() {
  if (!_state && skeletonData) Initialize();
}

void SkeletonAnimation::Update() {
  if (!_state) return;
  _state->Update(world().clock().deltaTime());
  // A callback may have asked for a rebuild; pose only what is still there.
  if (_state && _skeleton) _state->Apply(*_skeleton);
}

void SkeletonAnimation::Register(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation")
      .Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("initialSkin", &SkeletonAnimation::initialSkin)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("sortingOrder", &SkeletonAnimation::sortingOrder);
}

}  // namespace engine
