// BaseGraphicSpine: per-state animations of a UI skeleton, the played-once wait and its end actions.
#include "game/characters/BaseGraphicSpine.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/characters/CharacterAnimation.h"

void BaseGraphicSpine::ScaleSpeed(float scale) {
  if (engine::AnimationState* state = skeletonGraphic ? skeletonGraphic->state() : nullptr)
    state->timeScale = scale;
}

void BaseGraphicSpine::SetSkinSkeletonGraphic(std::string skin) { Dress(skin); }

// A UI character has no Jump animation.
void BaseGraphicSpine::SetState(AnimState state, bool isLoop) { PlayState(state, isLoop, {}); }

void BaseGraphicSpine::SetStateAndWait(AnimState state) {
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(SetStateRoutine(state));
}

void BaseGraphicSpine::OnAnimationComplete() {
  const std::vector<engine::BoundAction>* actions = nullptr;
  switch (_currentState) {
    case AnimState::Run: actions = &onRunEnd; break;
    case AnimState::Win: actions = &onWinEnd; break;
    case AnimState::Lose: actions = &onLoseEnd; break;
    case AnimState::JumpToilet: actions = &onJumpEnd; break;
    default: return;
  }
  CharacterAnimation::Fire(*actions);
}

engine::Routine BaseGraphicSpine::SetStateRoutine(AnimState state) {
  // Without a skeleton there is nothing to wait for: like SetState, it leaves no trace.
  if (!skeletonGraphic) co_return;
  _currentState = state;
  const std::string* name = &idleAnim;  // the states without a one-shot animation of their own
  switch (state) {
    case AnimState::Run: name = &runAnim; break;
    case AnimState::Win: name = &winAnim; break;
    case AnimState::Lose: name = &loseAnim; break;
    case AnimState::JumpToilet: name = &jumpAnim; break;
    default: break;
  }
  // The entry keeps its own speed of 1: only ScaleSpeed (the whole state) changes how fast it plays.
  engine::TrackEntry* entry =
      CharacterAnimation::Play(skeletonGraphic->state(), animLayer, *name, false, *gameObject());
  if (!entry) co_return;

  // The entry is freed once it leaves its track (replaced, cleared, or the whole state rebuilt), so
  // the wait never reads it: its completion callback reports into `completed`, and `onTrack` lives
  // only inside that callback, so it expires exactly when the entry is freed.
  auto completed = std::make_shared<bool>(false);
  auto onTrack = std::make_shared<char>(0);
  std::weak_ptr<char> entryAlive = onTrack;
  entry->onComplete = [completed, onTrack](engine::TrackEntry&) { *completed = true; };
  onTrack.reset();
  entry = nullptr;

  engine::WaitUntil until{[completed, entryAlive] { return *completed || entryAlive.expired(); }};
  co_await until;
  if (*completed) OnAnimationComplete();
}

void BaseGraphicSpine::Register(engine::ComponentRegistry& registry) {
  auto type = registry.Add<BaseGraphicSpine>("BaseGraphicSpine");
  RegisterStateFields(type);
  type.Field("skeletonGraphic", &BaseGraphicSpine::skeletonGraphic)
      .Field("onRunEnd", &BaseGraphicSpine::onRunEnd)
      .Field("onWinEnd", &BaseGraphicSpine::onWinEnd)
      .Field("onLoseEnd", &BaseGraphicSpine::onLoseEnd)
      .Field("onJumpEnd", &BaseGraphicSpine::onJumpEnd)
      .Action("ScaleSpeed", &BaseGraphicSpine::ScaleSpeed)
      .Action("SetStateAndWait", &BaseGraphicSpine::SetStateAndWait)
      .Action("SetSkinSkeletonGraphic", &BaseGraphicSpine::SetSkinSkeletonGraphic);
}
