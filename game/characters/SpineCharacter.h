// What the world character (BaseAnimSpine) and the UI character (BaseGraphicSpine) share: the
// per-state animation names and speeds from scene data, the track they play on, the last state
// asked for, and playing a state or a skin on whichever skeleton the subclass holds.
#pragma once

#include <string>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/characters/AnimState.h"

class SpineCharacter : public engine::Component {
 public:
  std::string idleAnim;
  float animSpeedIdle = 1;
  std::string runAnim;
  float animSpeedRun = 1;
  std::string winAnim;
  float animSpeedWin = 1;
  std::string loseAnim;
  float animSpeedLose = 1;
  std::string jumpAnim;  // for JumpToilet
  float animSpeedJump = 1;

  // Plays the animation named `state` on the character's track, looping, at its current speed.
  void SetStateLoop(std::string state);

  AnimState currentState() const { return _currentState; }

 protected:
  // An animation of one state: its name (null: the character has none) and its speed.
  struct StateAnimation {
    const std::string* name = nullptr;
    float speed = 1;
  };

  // The skeleton the subclass drives; null while the scene data sets none.
  virtual engine::SkeletonPlayer* Player() const = 0;

  // SetState of both characters: without a skeleton nothing happens at all; else the state is
  // recorded and its animation, if the character has one, plays at its speed. `jump` is the
  // animation of Jump, which only a world character has.
  void PlayState(AnimState state, bool isLoop, StateAnimation jump);
  // Dresses the skeleton in `skin` and resets its slots to the setup pose.
  void Dress(const std::string& skin);

  // The fields above and animLayer, for the subclass's Register.
  template <class T>
  static void RegisterStateFields(engine::ComponentTypeBuilder<T>& type) {
    type.Field("idleAnim", &SpineCharacter::idleAnim)
        .Field("animSpeedIdle", &SpineCharacter::animSpeedIdle)
        .Field("runAnim", &SpineCharacter::runAnim)
        .Field("animSpeedRun", &SpineCharacter::animSpeedRun)
        .Field("winAnim", &SpineCharacter::winAnim)
        .Field("animSpeedWin", &SpineCharacter::animSpeedWin)
        .Field("loseAnim", &SpineCharacter::loseAnim)
        .Field("animSpeedLose", &SpineCharacter::animSpeedLose)
        .Field("jumpAnim", &SpineCharacter::jumpAnim)
        .Field("animSpeedJump", &SpineCharacter::animSpeedJump)
        .Field("animLayer", &SpineCharacter::animLayer)
        .Action("SetStateLoop", &SpineCharacter::SetStateLoop);
  }

  int animLayer = 0;  // the track every animation plays on
  AnimState _currentState = AnimState::None;
};
