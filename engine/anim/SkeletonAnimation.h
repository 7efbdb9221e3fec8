// A skeleton in the game world: loads its skeleton data file, dresses it in the initial skin,
// starts the initial animation on track 0, advances it with the game clock every frame and draws
// it as a renderer in the object's transform (skeleton units are the object's local units).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

// In scene data:
//   { "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json", "initialSkin": "boy",
//     "animationName": "idle", "loop": true, "timeScale": 1, "sortingOrder": 5, "color": "#ffffff" }
class SkeletonAnimation : public Renderer, public SkeletonPlayer {
 public:
  SkeletonAnimation() : SkeletonPlayer("SkeletonAnimation") {}

  Color color = Color::White();  // multiplies every slot's colour
  // (sortingOrder, from Renderer: where it draws among sprites and canvases; higher in front)

  // The skeleton's current look in world units (what Draw submits); nothing without a skeleton.
  void BuildMesh(Mesh& out, float pixelsPerUnit) const;
  void Draw(RenderContext& context) const override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  mutable Mesh _mesh;  // reused from frame to frame
};

}  // namespace engine
