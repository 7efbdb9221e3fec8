// SpineCharacter: a state's animation and a skin on the subclass's skeleton.
#include "game/characters/SpineCharacter.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterAnimation.h"

void SpineCharacter::SetStateLoop(std::string state) {
  // _currentState and the entry's timeScale are left alone, so currentState() still reports the
  // last state given to PlayState.
  if (engine::SkeletonPlayer* player = Player())
    CharacterAnimation::Play(player->state(), animLayer, state, true, *gameObject());
}

void SpineCharacter::PlayState(AnimState state, bool isLoop, StateAnimation jump) {
  engine::SkeletonPlayer* player = Player();
  if (!player) return;
  _currentState = state;
  StateAnimation a;
  switch (state) {
    case AnimState::Idle: a = {&idleAnim, animSpeedIdle}; break;
    case AnimState::Run: a = {&runAnim, animSpeedRun}; break;
    case AnimState::Jump: a = jump; break;
    case AnimState::Win: a = {&winAnim, animSpeedWin}; break;
    case AnimState::Lose: a = {&loseAnim, animSpeedLose}; break;
    case AnimState::JumpToilet: a = {&jumpAnim, animSpeedJump}; break;
    case AnimState::None: break;
  }
  // None, or a Jump passed without a name, ends here: the state is already recorded, and the track
  // keeps whatever it was playing.
  if (!a.name) return;
  // Play returns null when it could not start the name. The speed goes on the new entry alone, so
  // other tracks keep theirs.
  if (engine::TrackEntry* entry =
          CharacterAnimation::Play(player->state(), animLayer, *a.name, isLoop, *gameObject()))
    entry->timeScale = a.speed;
}

void SpineCharacter::Dress(const std::string& skin) {
  if (engine::Skeleton* s = Player() ? Player()->skeleton() : nullptr)
    CharacterAnimation::SetSkin(*s, skin, *gameObject());
}
