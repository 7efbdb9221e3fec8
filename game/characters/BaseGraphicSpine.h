// A character on the UI canvas (the end screen's character and animated frame): the state
// vocabulary on a UI skeleton, and SetStateAndWait, which plays a state once and then fires the
// actions bound to that state's end.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "game/characters/AnimState.h"

class BaseGraphicSpine : public engine::Component {
 public:
  std::string idleAnim;
  float animSpeedIdle = 1;
  std::string runAnim;
  float animSpeedRun = 1;
  std::string winAnim;
  float animSpeedWin = 1;
  std::string loseAnim;
  float animSpeedLose = 1;
  std::string jumpAnim;
  float animSpeedJump = 1;
  std::vector<engine::BoundAction> onRunEnd, onWinEnd, onLoseEnd, onJumpEnd;

  engine::SkeletonGraphic* skeleton() const { return skeletonGraphic.get(); }
  void ScaleSpeed(float scale);
  void SetSkinSkeletonGraphic(std::string skin);
  void SetStateLoop(std::string state);
  virtual void SetState(AnimState state, bool isLoop);
  void SetStateAndWait(AnimState state);
  virtual void OnAnimationComplete();

  AnimState currentState() const { return _currentState; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  int animLayer = 0;
  AnimState _currentState = AnimState::None;

 private:
  engine::Routine SetStateRoutine(AnimState state);
};
