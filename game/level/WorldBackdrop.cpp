/*
 * Awake copies the scene's sky and shapes before Show overwrites them in place, so a Show that ran
 * first would leave the level's look, or blank defaults, as the fallback.
 */
#include "game/level/WorldBackdrop.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

void WorldBackdrop::Awake() {
  if (camera) _authoredSky = camera->backgroundColor;
  if (picture) _authoredShapes = picture->shapes;
}

void WorldBackdrop::Show(const WorldInfo* world) {
  if (camera) {
    camera->backgroundColor = world ? world->sky : _authoredSky;
    // The bars beside a screen of another shape are a shade of the sky they frame.
    engine::RenderSystem::Of(this->world()).barColor = camera->BarColor();
  }
  // Camera and picture are independent: without a picture the sky above still changes.
  if (!picture) return;
  if (!world) {
    picture->shapes = _authoredShapes;
    return;
  }
  // The loop appends, so without this clear the previous level's shapes would stay in the picture.
  picture->shapes.clear();
  for (const engine::SpriteRef* sprite : {&world->decoration, &world->ground})
    if (*sprite)
      picture->shapes.insert(picture->shapes.end(), (*sprite)->shapes.begin(), (*sprite)->shapes.end());
}

void WorldBackdrop::Register(engine::ComponentRegistry& registry) {
  registry.Add<WorldBackdrop>("WorldBackdrop")
      .Field("camera", &WorldBackdrop::camera)
      .Field("picture", &WorldBackdrop::picture);
}
