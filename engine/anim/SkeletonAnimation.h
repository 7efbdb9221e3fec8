// A skeleton in the game world: loads its skeleton data file, dresses it in the initial skin,
// starts the initial animation on track 0 and advances it with the game clock every frame.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// In scene data:
//   { "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json", "initialSkin": "boy",
//     "animationName": "idle", "loop": true, "timeScale": 1, "sortingOrder": 5 }
class SkeletonAnimation : public Component {
 public:
  Asset<SkeletonData> skeletonData;
  std::string initialSkin;    // empty: the slots' own setup look
  std::string animationName;  // empty: nothing plays until code sets an animation
  bool loop = true;
  float timeScale = 1;        // the state's time scale at start
  int sortingOrder = 0;       // where the renderer draws it among sprites (higher: in front)

  // Null until the data is set and the component initialised.
  Skeleton* skeleton() const { return _skeleton.get(); }
  AnimationState* state() const { return _state.get(); }

  // (Re)builds the skeleton and state from the fields: done on Awake when the data is set already,
  // else on Start; call it after setting the fields from code. Unknown skin or animation names throw
  // std::invalid_argument, leaving the component without a skeleton.
  void Initialize();

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<Skeleton> _skeleton;
  std::unique_ptr<AnimationState> _state;
};

}  // namespace engine
