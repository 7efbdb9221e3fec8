// The level's referee: once the rope is live it ends the attempt as lost when the loop caught no
// target in time (empty rope) or trash hit a target; and it answers the final win test — every
// target inside the rope's outline and no trash inside it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/LoseReason.h"
#include "game/level/testObj.h"

class ObjManager : public engine::Component {
 public:
  static engine::Ref<ObjManager> _;

  bool isEnd = true;                                  // the checks are disarmed
  std::vector<engine::Ref<testObj>> objs;             // the level's targets
  std::vector<engine::Ref<engine::GameObject>> trashes;
  engine::Ref<engine::GameObject> trashContainer;     // parent of the trash objects (level data)

  bool CheckFinalWin() const;
  // What the final win test found wrong, in its order (trash first, then targets); None for a win.
  // A loop that left every target out and touched none caught nothing: EmptyRope, not GemGotAway.
  LoseReason FinalLoseReason() const;
  // No target was touched by the rope (or by another object) and none lies inside the rope's
  // outline. True for a level without targets.
  bool NothingCaught() const;
  // Some trash lies inside the rope's outline.
  bool TrashInside() const;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Disarm() { isEnd = true; }
  void OnEnd(bool, float) { isEnd = true; }
  void OnDrawUp();

  float _earlyEndCheckTime = 0;  // game time from which the empty-rope rule applies
  bool _trashInLoopAtDrawUp = false;  // the loop closed round trash
};
