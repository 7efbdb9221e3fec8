// startUIAnim: run and stand for a UI character.
#include "game/characters/startUIAnim.h"

// Does nothing when no figure is set, so the action may stay bound in scenes without one.
void startUIAnim::StartAnim() {
  if (charactorAnim) charactorAnim->SetState(AnimState::Run, true);
}

// Needs no earlier StartAnim: it sets the idle state whatever the figure was doing.
void startUIAnim::EndAnim() {
  if (charactorAnim) charactorAnim->SetState(AnimState::Idle, true);
}

void startUIAnim::Register(engine::ComponentRegistry& registry) {
  registry.Add<startUIAnim>("startUIAnim")
      .Field("charactorAnim", &startUIAnim::charactorAnim)
      .Action("StartAnim", &startUIAnim::StartAnim)
      .Action("EndAnim", &startUIAnim::EndAnim);
}
