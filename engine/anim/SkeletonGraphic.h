// A skeleton on a UI canvas: the same skeleton data, skins and animation state as
// SkeletonAnimation, drawn into its RectTransform instead of the world, advanced with the game clock.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// In scene data (on an object with a RectTransform):
//   { "type": "SkeletonGraphic", "skeletonData": "skeletons/boy.json", "initialSkin": "boy",
//     "animationName": "idle", "loop": true, "timeScale": 1 }
class SkeletonGraphic : public Graphic {
 public:
  Asset<SkeletonData> skeletonData;
  std::string initialSkin;
  std::string animationName;
  bool loop = true;
  float timeScale = 1;

  Skeleton* skeleton() const { return _skeleton.get(); }
  AnimationState* state() const { return _state.get(); }

  // As SkeletonAnimation::Initialize.
  void Initialize();

  void DrawUI(UIDrawContext& context) const override;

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
