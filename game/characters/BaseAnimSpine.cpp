// BaseAnimSpine: per-state animations of a world skeleton and the actions bound to its notices.
#include "game/characters/BaseAnimSpine.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/characters/CharacterAnimation.h"

// Without a skeleton, or one whose state is not there yet, nothing is hooked, and later
// completions and user events do not reach this component through here.
void BaseAnimSpine::Start() {
  engine::AnimationState* state = skeletonAnimation ? skeletonAnimation->state() : nullptr;
  if (!state) return;
  // The skeleton may outlive this component, and others may listen too: chain what was there and
  // reach this component through a weak handle.
  engine::Ref<BaseAnimSpine> self(this);
  // The capture copies the old callback before the assignment replaces it, so earlier listeners
  // run first. `self` is tested after them because one of them may destroy this component.
  state->onComplete = [previous = state->onComplete, self](engine::TrackEntry& entry) {
    if (previous) previous(entry);
    if (self) self->OnAnimationComplete(entry);
  };
  state->onEvent = [previous = state->onEvent, self](engine::TrackEntry& entry,
                                                     const engine::AnimationEvent& e) {
    if (previous) previous(entry, e);
    if (self) self->HandleSpineEvent(entry, e);
  };
}

void BaseAnimSpine::SetSkinSkeleton(std::string skin) {
  engine::Log::Info("Set skin:<color=#e00b84>" + skin + "</color>");
  Dress(skin);
}

// The braces pair the Jump animation with its own speed for PlayState; the name goes by address,
// so it is read from the field as it is now.
void BaseAnimSpine::SetState(AnimState state, bool isLoop) {
  PlayState(state, isLoop, {&jumpLxAnim, animSpeedJumpLx});
}

// Names must match exactly, case included. Two entries named "step" both fire on one "step" event;
// a change an action makes to the list counts from the next event.
void BaseAnimSpine::HandleSpineEvent(engine::TrackEntry&, const engine::AnimationEvent& e) {
  // Over a copy: an action may change the list.
  const std::vector<AnimEventAction> entries = listAnimEventAction;
  for (const AnimEventAction& entry : entries)
    if (entry.animEvent == e.name) CharacterAnimation::Fire(entry.action);
}

// The finished entry is not looked at: what counts is the state current at that moment, so a
// completion on any track fires the actions during JumpToilet.
void BaseAnimSpine::OnAnimationComplete(engine::TrackEntry&) {
  if (skeletonAnimation && _currentState == AnimState::JumpToilet) CharacterAnimation::Fire(onJumpEnd);
}

// Without a skeleton the index is dropped, not kept for later.
void BaseAnimSpine::SetSortingLayerView(int index) {
  if (skeletonAnimation) skeletonAnimation->sortingOrder = index;
}

engine::FieldMaker<BaseAnimSpine::AnimEventAction> engine::FieldTraits<BaseAnimSpine::AnimEventAction>::Parse(
    const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object())
    throw FieldError("expected { \"animEvent\": …, \"action\": [ … ], \"state\": … }, got " + JsonKind(j));
  // Every key is optional: `{}` gives an empty name, no actions and None.
  FieldMaker<std::string> animEvent = Constant(std::string());
  FieldMaker<std::vector<BoundAction>> action = Constant(std::vector<BoundAction>());
  FieldMaker<AnimState> state = Constant(AnimState::None);
  for (auto& [key, value] : j.items()) {
    // A misspelt key stops the parse here instead of silently leaving its default.
    if (key != "animEvent" && key != "action" && key != "state")
      throw FieldError("unknown key '" + key + "' (animEvent, action, state)");
    try {
      if (key == "animEvent") animEvent = FieldTraits<std::string>::Parse(value, ctx);
      if (key == "action") action = FieldTraits<std::vector<BoundAction>>::Parse(value, ctx);
      if (key == "state") state = FieldTraits<AnimState>::Parse(value, ctx);
    } catch (const FieldError& e) {
      // The key goes in front, so a bad state reads "state: …" and points to its place in the
      // data.
      throw FieldError(key + ": " + e.what());
    }
  }
  // Parsing yields makers, not values; they are captured by copy because the returned function
  // outlives these locals, and each call builds a new entry from its own context.
  return [animEvent, action, state](const BuildContext& b) {
    return BaseAnimSpine::AnimEventAction{animEvent(b), action(b), state(b)};
  };
}

void BaseAnimSpine::Register(engine::ComponentRegistry& registry) {
  auto type = registry.Add<BaseAnimSpine>("BaseAnimSpine");
  RegisterStateFields(type);
  type.Field("skeletonAnimation", &BaseAnimSpine::skeletonAnimation)
      .Field("jumpLxAnim", &BaseAnimSpine::jumpLxAnim)
      .Field("animSpeedJumpLx", &BaseAnimSpine::animSpeedJumpLx)
      .Field("onJumpEnd", &BaseAnimSpine::onJumpEnd)
      .Field("listAnimEventAction", &BaseAnimSpine::listAnimEventAction)
      .Action("SetSkinSkeleton", &BaseAnimSpine::SetSkinSkeleton)
      .Action("SetSortingLayerView", &BaseAnimSpine::SetSortingLayerView);
}
