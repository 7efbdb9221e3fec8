/*
 * Puts the level's own point limit on the rope in Awake and the saved one back in OnDestroy.
 */
#include "game/level/LevelInk.h"

#include "game/rope/DragRope.h"

LevelInk* LevelInk::_holder = nullptr;
int LevelInk::_sceneAllowance = 0;

void LevelInk::Awake() {
  if (!DragRope::_) return;
  // While another level holds the ink, the current limit is that level's, so saving it would lose
  // the scene's.
  if (!_holder) _sceneAllowance = DragRope::_->maxPointCount;
  _holder = this;
  DragRope::_->maxPointCount = maxPointCount;
}

void LevelInk::OnDestroy() {
  if (_holder != this) return;
  _holder = nullptr;
  if (DragRope::_) DragRope::_->maxPointCount = _sceneAllowance;
}

void LevelInk::Register(engine::ComponentRegistry& registry) {
  registry.Add<LevelInk>("LevelInk").Field("maxPointCount", &LevelInk::maxPointCount);
}
