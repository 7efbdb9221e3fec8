// A character on the UI canvas (the end screen's character and animated frame, the loading screen's
// and the shop's figures): the state vocabulary on a UI skeleton, and SetStateAndWait, which plays a
// state once and then fires the actions bound to that state's end.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/BoundAction.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "game/characters/AnimState.h"
#include "game/characters/SpineCharacter.h"

//   { "type": "BaseGraphicSpine", "skeletonGraphic": "#figure", "idleAnim": "idle", "runAnim": "run",
//     "animSpeedRun": 1.5, "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump",
//     "onRunEnd": [ { "target": "#panel", "call": "Show" } ] }
class BaseGraphicSpine : public SpineCharacter {
 public:
  // idleAnim … animSpeedJump: SpineCharacter
  std::vector<engine::BoundAction> onRunEnd, onWinEnd, onLoseEnd, onJumpEnd;

  engine::SkeletonGraphic* skeleton() const { return skeletonGraphic.get(); }
  // Multiplies the speed of every track of the skeleton (1: as authored).
  void ScaleSpeed(float scale);
  void SetSkinSkeletonGraphic(std::string skin);
  // Records `state` and plays its animation at its speed; without a skeleton nothing happens at all,
  // and a state the UI character has no animation for (Jump, None) is recorded and plays nothing.
  virtual void SetState(AnimState state, bool isLoop);
  // Plays the state's animation once at speed 1 and, when it completes, fires the end actions of the
  // state current then. Does nothing on an inactive object. If the animation leaves the track before
  // it completes (another state replaced it), the wait ends quietly and nothing fires.
  void SetStateAndWait(AnimState state);
  virtual void OnAnimationComplete();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::SkeletonPlayer* Player() const override { return skeletonGraphic.get(); }

  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

 private:
  engine::Routine SetStateRoutine(AnimState state);
};
