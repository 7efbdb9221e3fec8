#include "engine/anim/SkeletonPlayer.h"

#include <stdexcept>

namespace engine {

void SkeletonPlayer::Initialize() {
  _state.reset();
  _skeleton.reset();
  if (!skeletonData) throw std::invalid_argument(std::string(_kind) + " has no skeleton data");
  auto skeleton = std::make_unique<Skeleton>(skeletonData.ptr);
  auto state = std::make_unique<AnimationState>(skeletonData.ptr);
  if (!initialSkin.empty()) skeleton->SetSkin(initialSkin);
  state->timeScale = timeScale;
  if (!animationName.empty()) state->SetAnimation(0, animationName, loop);
  state->Apply(*skeleton);
  _skeleton = std::move(skeleton);
  _state = std::move(state);
}

void SkeletonPlayer::Advance(float deltaTime) {
  if (!_state) return;
  _state->Update(deltaTime);
  // A callback may have asked for a rebuild; pose only what is still there.
  if (_state && _skeleton) _state->Apply(*_skeleton);
}

}  // namespace engine
