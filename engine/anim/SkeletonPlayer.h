// What the world skeleton (SkeletonAnimation) and the UI skeleton (SkeletonGraphic) share: the data
// file, the initial skin and animation, and the posed skeleton with its animation state, rebuilt from
// those fields and advanced once a frame.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Assets.h"

namespace engine {

class SkeletonPlayer {
 public:
  Asset<SkeletonData> skeletonData;
  std::string initialSkin;    // empty: the slots' own setup look
  std::string animationName;  // empty: nothing plays until code sets an animation
  bool loop = true;
  float timeScale = 1;        // the state's time scale at start

  // Null until the data is set and the skeleton initialised.
  Skeleton* skeleton() const { return _skeleton.get(); }
  AnimationState* state() const { return _state.get(); }

  // (Re)builds the skeleton and state from the fields: done on Awake when the data is set already,
  // else on Start; call it after setting the fields from code. Unknown skin or animation names throw
  // std::invalid_argument, leaving no skeleton.
  void Initialize();

 protected:
  explicit SkeletonPlayer(const char* kind) : _kind(kind) {}
  ~SkeletonPlayer() = default;

  void InitializeIfSet() {
    if (!_state && skeletonData) Initialize();
  }
  // Advances the animation by `deltaTime` game seconds and poses the skeleton.
  void Advance(float deltaTime);

  std::unique_ptr<Skeleton> _skeleton;
  std::unique_ptr<AnimationState> _state;

 private:
  const char* _kind;  // the component's name, for the error without data
};

}  // namespace engine
