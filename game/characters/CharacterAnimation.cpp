// Skeleton calls of the character controllers, guarded against names the skeleton data lacks.
#include "game/characters/CharacterAnimation.h"

#include <stdexcept>

#include "engine/log/Log.h"

namespace CharacterAnimation {

// Shields the character controllers from bad names in scene data: the std::invalid_argument a
// skeleton call throws becomes a warning, and other exceptions pass through. Callers of Play must
// therefore expect null.
engine::TrackEntry* Play(engine::AnimationState* state, int track, const std::string& name, bool loop,
                         const engine::GameObject& owner) {
  if (!state) return nullptr;
  try {
    return state->SetAnimation(track, name, loop);
  } catch (const std::invalid_argument& e) {
    engine::Log::Warning(owner.name + ": " + e.what());
    return nullptr;
  }
}

void SetSkin(engine::Skeleton& skeleton, const std::string& skin, const engine::GameObject& owner) {
  try {
    skeleton.SetSkin(skin);
    // Skipped when SetSkin throws, so a failed change does not disturb the slots.
    skeleton.SetSlotsToSetupPose();
  } catch (const std::invalid_argument& e) {
    engine::Log::Warning(owner.name + ": " + e.what());
  }
}

void Fire(const std::vector<engine::BoundAction>& actions) {
  const std::vector<engine::BoundAction> copy = actions;
  // The copy also outlives the component that owns the original list, should an action destroy it.
  for (const engine::BoundAction& action : copy) action.Invoke();
}

}  // namespace CharacterAnimation
