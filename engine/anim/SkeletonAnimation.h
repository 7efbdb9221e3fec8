// A skeleton in the game world: loads its skeleton data file, dresses it in the initial skin,
// starts the initial animation on track 0, advances it with the game clock every frame and draws
// it as a renderer in the object's transform (skeleton units are the object's local units).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

// In scene data:
//   { "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json", "initialSkin": "boy",
//     "animationName": "idle", "loop": true, "timeScale": 1, "sortingOrder": 5, "color": "#ffffff" }
class SkeletonAnimation : public Renderer {
 public:
  Asset<SkeletonData> skeletonData;
  std::string initialSkin;    // empty: the slots' own setup look
  std::string animationName;  // empty: nothing plays until code sets an animation
  bool loop = true;
  float timeScale = 1;           // the state's time scale at start
  Color color = Color::White();  // multiplies every slot's colour
  // (sortingOrder, from Renderer: where it draws among sprites and canvases; higher in front)

  // Null until the data is set and the component initialised.
  Skeleton* skeleton() const { return _skeleton.get(); }
  AnimationState* state() const { return _state.get(); }

  // (Re)builds the skeleton and state from the fields: done on Awake when the data is set already,
  // else on Start; call it after setting the fields from code. Unknown skin or animation names throw
  // std::invalid_argument, leaving the component without a skeleton.
  void Initialize();

  // The skeleton's current look in world units (what Draw submits); nothing without a skeleton.
  void BuildMesh(Mesh& out, float pixelsPerUnit) const;
  void Draw(RenderContext& context) const override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<Skeleton> _skeleton;
  std::unique_ptr<AnimationState> _state;
  mutable Mesh _mesh;  // reused from frame to frame
};

}  // namespace engine
