// What both character controllers ask of their skeleton, with a bad name in the data reported as a
// warning naming the character instead of ending the game: play by name, change skin, fire actions.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/BoundAction.h"
#include "engine/core/GameObject.h"

namespace CharacterAnimation {

// Starts `name` on `track`; null (and a warning) when the state is missing or has no such animation.
engine::TrackEntry* Play(engine::AnimationState* state, int track, const std::string& name, bool loop,
                         const engine::GameObject& owner);
// Dresses the skeleton in `skin` and resets its slots to the setup pose; an unknown skin keeps the
// current look (and warns).
void SetSkin(engine::Skeleton& skeleton, const std::string& skin, const engine::GameObject& owner);
// Invokes every action in list order; the list is copied first, so an action may change it.
void Fire(const std::vector<engine::BoundAction>& actions);

}  // namespace CharacterAnimation
