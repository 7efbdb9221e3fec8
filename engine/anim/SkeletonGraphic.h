// A skeleton on a UI canvas: the same skeleton data, skins and animation state as
// SkeletonAnimation, advanced with the game clock and drawn into its RectTransform: the skeleton's
// origin at the rect's pivot point, `scale` canvas units per skeleton unit.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// In scene data (on an object with a RectTransform):
//   { "type": "SkeletonGraphic", "skeletonData": "skeletons/boy.json", "initialSkin": "boy",
//     "animationName": "idle", "loop": true, "timeScale": 1, "scale": 100, "color": "#ffffff" }
// A negative x (or y) localScale on the element mirrors the skeleton (a character facing left).
class SkeletonGraphic : public Graphic, public SkeletonPlayer {
 public:
  SkeletonGraphic() : SkeletonPlayer("SkeletonGraphic") {}

  float scale = 100;  // canvas units per skeleton unit (a 1.6-unit character stands 160 units tall)

  // The skeleton's look in screen pixels for a rect on screen: origin at `pivotPoint`,
  // `pixelsPerUnit` pixels per skeleton unit (negative per axis: mirrored), colour × `alpha`.
  void BuildMesh(Mesh& out, Vec2 pivotPoint, Vec2 pixelsPerUnit, float alpha) const;
  void DrawUI(UIDrawContext& context) const override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  mutable Mesh _mesh;  // reused from frame to frame
};

}  // namespace engine
