// A character in the game world: puts the idle / run / jump / win / lose vocabulary on a world
// skeleton, with per-state animation names and speeds from scene data, and turns the skeleton's
// completion and user-event notices into actions bound in scene data.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/characters/AnimState.h"

class BaseAnimSpine : public engine::Component {
 public:
  struct AnimEventAction {
    std::string animEvent;                   // the user-event name to react to
    std::vector<engine::BoundAction> action;
    AnimState state = AnimState::None;       // carried in data; matching uses the name alone
  };

  std::string idleAnim;
  float animSpeedIdle = 1;
  std::string runAnim;
  float animSpeedRun = 1;
  std::string jumpLxAnim;
  float animSpeedJumpLx = 1;
  std::string winAnim;
  float animSpeedWin = 1;
  std::string loseAnim;
  float animSpeedLose = 1;
  std::string jumpAnim;
  float animSpeedJump = 1;
  std::vector<engine::BoundAction> onJumpEnd;
  std::vector<AnimEventAction> listAnimEventAction;

  engine::SkeletonAnimation* GetSkelektonAnim() const { return skeletonAnimation.get(); }
  void SetSkinSkeleton(std::string skin);
  void SetStateLoop(std::string state);
  virtual void SetState(AnimState state, bool isLoop);
  virtual void HandleSpineEvent(engine::TrackEntry& trackEntry, const engine::AnimationEvent& e);
  virtual void OnAnimationComplete(engine::TrackEntry& entry);
  virtual void SetSortingLayerView(int index);

  AnimState currentState() const { return _currentState; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  int animLayer = 0;
  AnimState _currentState = AnimState::None;
};
