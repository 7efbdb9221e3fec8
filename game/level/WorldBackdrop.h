// The look behind the level: the camera's sky colour and a picture of vector shapes (the world's
// decoration, then its ground) that the level loader sets from the level's world. A level without a
// world (a catalogue that lists none) shows the look the scene was authored with.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/core/LevelData.h"

//   { "type": "WorldBackdrop", "camera": "#camera", "picture": "#backdrop" }
class WorldBackdrop : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;          // its background is the sky
  engine::Ref<engine::ShapeRenderer> picture;  // drawn behind the level, in world units

  // Shows `world`'s look, or the authored one for null.
  void Show(const WorldInfo* world);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  engine::Color _authoredSky;
  std::vector<engine::Shape> _authoredShapes;
};
