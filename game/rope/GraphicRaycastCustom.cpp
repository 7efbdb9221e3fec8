/*
 * Counts the raycast hits at a position, using the raycaster that Start takes from the same
 * object, and tells whether they exceed the caller's allowance.
 */
#include "game/rope/GraphicRaycastCustom.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

engine::Ref<GraphicRaycastCustom> GraphicRaycastCustom::Instance;

void GraphicRaycastCustom::Awake() {
  // A later instance does not replace one that is still set.
  if (!Instance) Instance = this;
}

void GraphicRaycastCustom::Start() { _raycaster = gameObject()->GetComponent<engine::GraphicRaycaster>(); }

bool GraphicRaycastCustom::CheckTouchUI(engine::Vec2 pos, int layerCount) {
  std::vector<engine::RaycastResult> hits;
  if (_raycaster) hits = _raycaster->Raycast(pos);
  for (const auto& hit : hits) engine::Log::Info("Hit " + hit.gameObject->name);
  engine::Log::Info("count:" + std::to_string(hits.size()));
  // Strictly more: with layerCount 1, one hit gives false and two give true; without a raycaster
  // the count is 0.
  return static_cast<int>(hits.size()) > layerCount;
}

void GraphicRaycastCustom::Register(engine::ComponentRegistry& registry) {
  registry.Add<GraphicRaycastCustom>("GraphicRaycastCustom").Field("m_EventSystem", &GraphicRaycastCustom::m_EventSystem);
}
