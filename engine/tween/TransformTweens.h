// Tweens of a Transform: world or local position (both axes or one), scale and rotation. Each tween
// targets the transform's game object: it is killed when the object is destroyed, and
// Tweens::Kill(object) finds it. Start values are read when the tween starts.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOMove(Transform& transform, Vec2 end, float duration);  // world position
Tween DOMoveX(Transform& transform, float endX, float duration);
Tween DOMoveY(Transform& transform, float endY, float duration);
Tween DOLocalMove(Transform& transform, Vec2 end, float duration);
Tween DOLocalMoveX(Transform& transform, float endX, float duration);
Tween DOLocalMoveY(Transform& transform, float endY, float duration);
Tween DOScale(Transform& transform, Vec2 end, float duration);  // local scale
Tween DOScale(Transform& transform, float end, float duration);
// Degrees, counter-clockwise, turned through as numbers: from 350 to 10 turns back 340 degrees, and
// an end of 720 turns twice.
Tween DORotate(Transform& transform, float endDegrees, float duration);  // world rotation
Tween DOLocalRotate(Transform& transform, float endDegrees, float duration);

}  // namespace engine
