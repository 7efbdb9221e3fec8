// A hammer: its head swings sideways along world x and back, over and over, on a timeline that
// lives and dies with the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

class Hammer : public engine::Component {
 public:
  enum class Direction : int { Left = -1, Right = 1 };

  float Length = 5;                             // swing distance along world x, world units
  Direction direction = Direction::Right;       // side of the swing (data always gives one)
  engine::Ref<engine::GameObject> hammerHead;   // the part that moves
  float Duration = 1;                           // seconds of the outward swing
  float BackDuration = 2;                       // kept with the data; the return swing takes 1 s
  float FirstTimeDelayDuration = 0;             // pause at the start of every cycle, seconds
  float DelayDuration = 2;                      // pause at the end of every cycle, seconds
  engine::Ease ease = engine::Ease::OutBounce;  // of the outward swing

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
};

template <>
struct engine::FieldTraits<Hammer::Direction> {
  static FieldMaker<Hammer::Direction> Parse(const nlohmann::json& j, LoadContext&) {
    if (j == "Left" || j == -1) return Constant(Hammer::Direction::Left);
    if (j == "Right" || j == 1) return Constant(Hammer::Direction::Right);
    throw FieldError("expected \"Left\" or \"Right\", got " + JsonKind(j));
  }
};
