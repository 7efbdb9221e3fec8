// Renderers list themselves with their World's render system while enabled.
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::OnEnable() { RenderSystem::Of(world()).Add(this); }

void Renderer::OnDisable() {
  // During the World's teardown the system may already be listed for removal; never create one here.
  if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
