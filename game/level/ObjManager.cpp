#include "game/level/ObjManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/time/GameClock.h"
#include "game/core/GameController.h"
#include "game/core/MsgBus.h"
#include "game/level/LumoMaths.h"
#include "game/rope/DragRope.h"

engine::Ref<ObjManager> ObjManager::_;

void ObjManager::Awake() {
  // A replay tapped in a frame places the new level while the old one waits for the end of the
  // frame to go: an instance being destroyed counts as gone.
  if (!_.alive()) _ = this;
}

void ObjManager::Start() {
  objs.clear();
  isEnd = true;
  for (auto& child : gameObject()->children()) {
    testObj* target = child->GetComponent<testObj>();
    // The target may sit deeper inside the child. One target is taken per direct child, so two
    // under the same child would count as one.
    if (!target) target = child->GetComponentInChildren<testObj>(true);
    if (target) objs.emplace_back(target);
  }
  trashes.clear();
  if (trashContainer)
    for (auto& trash : trashContainer->children()) trashes.emplace_back(trash.get());
  MsgBus::_->OnGameEnd.Subscribe(this, &ObjManager::OnEnd);
  MsgBus::_->OnDrawUp.Subscribe(this, &ObjManager::OnDrawUp);
  MsgBus::_->OnGameStart.Subscribe(this, &ObjManager::Disarm);
  MsgBus::_->OnGameReplay.Subscribe(this, &ObjManager::Disarm);
  MsgBus::_->OnBackToHome.Subscribe(this, &ObjManager::Disarm);
}

void ObjManager::OnDrawUp() {
  engine::Log::Info("DrawUp ObjMng");
  isEnd = false;
  _earlyEndCheckTime = engine::Time::time() + GameController::_->DetectEmptyRopeTime;
  _trashInLoopAtDrawUp = TrashInside();
}

void ObjManager::Update() {
  if (isEnd) return;
  if (engine::Time::time() > _earlyEndCheckTime && NothingCaught()) {
    MsgBus::_->GameEnd(false, 0, LoseReason::EmptyRope);
    engine::Log::Info("LOSE due to <b><color=red>EMPTY ROPE</color></b>");
  }
  auto hitByTrash = [](const engine::Ref<testObj>& t) { return t && t->State == ObjState::TrashTouch; };
  if (std::any_of(objs.begin(), objs.end(), hitByTrash)) {
    // Trash the player's loop closed round and then dragged onto a gem: the mistake to name is the
    // trash in the loop, not the contact it led to.
    MsgBus::_->GameEnd(false, 0, _trashInLoopAtDrawUp ? LoseReason::TrashInLoop : LoseReason::TrashHitGem);
    isEnd = true;
  }
}

// A loop drawn with room round the gems tightens for a few seconds before the rope reaches them:
// a target inside the closed outline is caught as surely as one the rope touched.
bool ObjManager::NothingCaught() const {
  const std::vector<engine::Vec2>& outline = DragRope::_->listPoint;
  return std::all_of(objs.begin(), objs.end(), [&](const engine::Ref<testObj>& t) {
    return !t || (t->State == ObjState::Init &&
                  !Lumo::LumoMaths::IsPointInPolygon2D(outline, t->transform().position()));
  });
}

bool ObjManager::TrashInside() const {
  const std::vector<engine::Vec2>& outline = DragRope::_->listPoint;
  return std::any_of(trashes.begin(), trashes.end(), [&](const engine::Ref<engine::GameObject>& t) {
    return t && Lumo::LumoMaths::IsPointInPolygon2D(outline, t->transform.position());
  });
}

bool ObjManager::CheckFinalWin() const { return FinalLoseReason() == LoseReason::None; }

LoseReason ObjManager::FinalLoseReason() const {
  const std::vector<engine::Vec2>& outline = DragRope::_->listPoint;
  if (TrashInside()) return LoseReason::TrashInLoop;
  for (auto& target : objs)
    if (target && !Lumo::LumoMaths::IsPointInPolygon2D(outline, target->transform().position()))
      return NothingCaught() ? LoseReason::EmptyRope : LoseReason::GemGotAway;
  return LoseReason::None;
}

void ObjManager::Register(engine::ComponentRegistry& registry) {
  registry.Add<ObjManager>("ObjManager").Field("trashContainer", &ObjManager::trashContainer);
}
