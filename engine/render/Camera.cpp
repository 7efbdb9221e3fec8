// The camera's viewport rule and its screen ↔ world mapping, and how a World finds its main camera.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Fits a fixed-aspect viewport into a screen of any size and converts between pixels and world
// units through it. The aspect shapes the pixel rectangle, the rectangle's height gives the scale,
// and both point conversions use its centre and that scale, so they undo each other while the
// scale is above zero. An enabled camera is listed in its World's RenderSystem, which is also
// where the static lookup finds it.
Camera* Camera::main() {
  World* world = World::Current();
  if (!world) return nullptr;
  auto* system = world->FindSystem<RenderSystem>();
  return system ? system->mainCamera() : nullptr;
}

// A reference size with a zero or negative side counts as 9:16, which keeps pixelRect from
// dividing by zero.
float Camera::aspect() const {
  return referenceResolution.x > 0 && referenceResolution.y > 0
             ? referenceResolution.x / referenceResolution.y
             : 9.0f / 16.0f;
}

Vec2 Camera::viewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

Rect Camera::pixelRect(Vec2 screen) const {
  float a = aspect();
  if (screen.x <= 0 || screen.y <= 0) return {};
  // With the default 1080 × 1920 reference, a 1920 × 1080 screen gives w = 607.5 and a left edge
  // at 656.25.
  if (screen.x / screen.y > a) {  // wider than designed: full height, bars at the sides
    float w = screen.y * a;
    return {(screen.x - w) * 0.5f, 0, w, screen.y};
  }
  float h = screen.x / a;  // taller (or exact): full width, bars above and below
  return {0, (screen.y - h) * 0.5f, screen.x, h};
}

float Camera::pixelsPerUnit(Vec2 screen) const {
  return orthographicSize > 0 ? pixelRect(screen).height / (2 * orthographicSize) : 0;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const {
  float ppu = pixelsPerUnit(screenSize);
  // An empty screen or a non-positive orthographicSize gives scale 0; dividing by it is avoided by
  // answering with the camera's own position.
  if (ppu <= 0) return transform().position();
  return transform().position() + (screen - pixelRect(screenSize).center()) / ppu;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world, Vec2 screenSize) const {
  return pixelRect(screenSize).center() + (world - transform().position()) * pixelsPerUnit(screenSize);
}

Vec2 Camera::ScreenSize() const { return RenderSystem::Of(world()).screenSize(); }

void Camera::OnEnable() { RenderSystem::Of(world()).Add(this); }

void Camera::OnDisable() {
  if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

void Camera::Register(ComponentRegistry& registry) {
  registry.Add<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("referenceResolution", &Camera::referenceResolution);
}

}  // namespace engine
