// SkeletonGraphic: set-up from its fields and the per-frame advance on game time.
#include "engine/anim/SkeletonGraphic.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

void SkeletonGraphic::Initialize() {
  _state.reset();
  _skeleton.reset();
  if (!skeletonData) throw std::invalid_argument("SkeletonGraphic has no skeleton data");
  auto skeleton = std::make_unique<Skeleton>(skeletonData.ptr);
  auto state = std::make_unique<AnimationState>(skeletonData.ptr);
  if (!initialSkin.empty()) skeleton->SetSkin(initialSkin);
  state->timeScale = timeScale;
  if (!animationName.empty()) state->SetAnimation(0, animationName, loop);
  state->Apply(*skeleton);
  _skeleton = std::move(skeleton);
  _state = std::move(state);
}

void SkeletonGraphic::Awake() {
  if (skeletonData) Initialize();
}

void SkeletonGraphic::Start() {
  if (!_state && skeletonData) Initialize();
}

void SkeletonGraphic::Update() {
  if (!_state) return;
  _state->Update(world().clock().deltaTime());
  if (_state && _skeleton) _state->Apply(*_skeleton);
}

void SkeletonGraphic::DrawUI(UIDrawContext&) const {}

void SkeletonGraphic::Register(ComponentRegistry& registry) {
  registry.Add<SkeletonGraphic>("SkeletonGraphic")
      .Field("skeletonData", &SkeletonGraphic::skeletonData)
      .Field("initialSkin", &SkeletonGraphic::initialSkin)
      .Field("animationName", &SkeletonGraphic::animationName)
      .Field("loop", &SkeletonGraphic::loop)
      .Field("timeScale", &SkeletonGraphic::timeScale)
      .Field("color", &SkeletonGraphic::color);
}

}  // namespace engine
