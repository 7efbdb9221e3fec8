/*
 * Passes the registry to the Register of the camera, line, particle and shape components, so scene
 * data can create them by name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  Camera::Register(registry);
  LineRenderer::Register(registry);
  ParticleSystem::Register(registry);
  ShapeRenderer::Register(registry);
}

}  // namespace engine
