// A character in the game world (the level's character that reacts to the drawing, walking hazards,
// the shop's preview): the idle / run / jump / win / lose vocabulary on a world skeleton, with
// per-state animation names and speeds from scene data, and the skeleton's completion and user-event
// notices turned into actions bound in scene data.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BoundAction.h"
#include "engine/core/ComponentRegistry.h"
#include "game/characters/AnimState.h"
#include "game/characters/SpineCharacter.h"

//   { "type": "BaseAnimSpine", "skeletonAnimation": "#boy", "idleAnim": "idle", "runAnim": "run",
//     "winAnim": "win", "animSpeedWin": 0.5, "jumpAnim": "jump", "onJumpEnd": [ … ],
//     "listAnimEventAction": [ { "animEvent": "step", "state": "Run",
//                                "action": [ { "target": "#dust", "call": "Play" } ] } ] }
class BaseAnimSpine : public SpineCharacter {
 public:
  struct AnimEventAction {
    std::string animEvent;  // the user-event name to react to
    std::vector<engine::BoundAction> action;
    AnimState state = AnimState::None;  // carried in data; matching uses the name alone
  };

  // idleAnim … animSpeedJump: SpineCharacter
  std::string jumpLxAnim;  // for Jump
  float animSpeedJumpLx = 1;
  std::vector<engine::BoundAction> onJumpEnd;  // fired on each completion while in JumpToilet
  std::vector<AnimEventAction> listAnimEventAction;

  engine::SkeletonAnimation* GetSkelektonAnim() const { return skeletonAnimation.get(); }
  void SetSkinSkeleton(std::string skin);
  // Records `state` and plays its animation at its speed; without a skeleton nothing happens at all.
  virtual void SetState(AnimState state, bool isLoop);
  // Fires, in list order, the actions of every entry named like the event.
  virtual void HandleSpineEvent(engine::TrackEntry& trackEntry, const engine::AnimationEvent& e);
  virtual void OnAnimationComplete(engine::TrackEntry& entry);
  // Where the skeleton draws among the world's renderers (higher: in front).
  virtual void SetSortingLayerView(int index);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  // Hooks the skeleton's completion and user-event notices, once.
  void Start() override;
  engine::SkeletonPlayer* Player() const override { return skeletonAnimation.get(); }

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
};

template <>
struct engine::FieldTraits<BaseAnimSpine::AnimEventAction> {
  static FieldMaker<BaseAnimSpine::AnimEventAction> Parse(const nlohmann::json& j, LoadContext& ctx);
};
