/*
 * Builds a game session over an in-memory store, hangs a listener on the message bus, and steps
 * the world frame by frame. Report then reads the rope, the listener and the captured log. The
 * constructor has to finish loading the scene before the bus and rope singletons it checks exist.
 */
#include "src/Attempt.h"

#include <stdexcept>

#include "engine/time/GameClock.h"
#include "game/core/MsgBus.h"
#include "game/level/ObjManager.h"
#include "game/rope/DragRope.h"

namespace lasso {

// Hears how the attempt was decided (the first end the bus lets through), and when.
class VerdictListener : public engine::Component {
 public:
  bool decided = false, won = false;
  float time = 0;  // game seconds
  void OnEnd(bool isWin, float) {
    // Later ends must not overwrite the first verdict or its time.
    if (decided) return;
    decided = true, won = isWin, time = engine::Time::time();
  }
};

namespace {
int CountNodes(const DragRope& rope, std::string_view name) {
  // A destroyed child can still be listed under its parent for a while, so nodes on their way out
  // are left out. No current line counts as 0.
  int n = 0;
  if (rope.currentLine)
    for (auto& child : rope.currentLine->children()) n += child->name == name && !child->IsDestroying();
  return n;
}
}  // namespace

nlohmann::json AttemptReport::ToJson() const {
  return {
      {"level", level},
      {"strokePoints", strokePoints},
      {"frames", frames},
      {"time", time},
      {"pointsInLine", pointsInLine},
      {"chainEntries", chainEntries},
      {"strokeNodes", strokeNodes},
      {"closingNodes", closingNodes},
      {"joints", joints},
      {"drawUp", drawUp},
      {"verdict", decided ? (won ? "win" : "lose") : "undecided"},
      {"endReason", endReason},
      {"loseReason", loseReason},
      {"decidedAt", decided ? nlohmann::json(decidedAt) : nlohmann::json()},
  };
}

Attempt::Attempt(const SessionOptions& session, int level, std::vector<engine::Vec2> stroke, bool pressStart)
    : _prefs(_store), _stroke(std::move(stroke)), _level(level) {
  // Stored before the session is built, so the scene it loads finds the chosen level.
  _store.SetInt("Level", level);
  _session = std::make_unique<GameSession>(session);
  _verdict = _session->world().CreateGameObject("Verdict")->AddComponent<VerdictListener>();
  if (!MsgBus::_) throw std::runtime_error("the GamePlay scene has no MsgBus");
  // Subscribed before the start is pressed, so no end can come unheard.
  MsgBus::_->OnGameEnd.Subscribe(_verdict, &VerdictListener::OnEnd);
  if (!DragRope::_) throw std::runtime_error("the GamePlay scene has no DragRope");
  if (!pressStart) {
    // Play derives its frame count from the stroke, so an unplayed one must not add frames.
    _stroke.clear();
    return;
  }
  if (!_session->PressStart()) throw std::runtime_error("the GamePlay scene has no StartButton");
  if (!_stroke.empty()) _session->ScriptStroke(_stroke);
}

// Members go in reverse order: the session first, while the log, preferences and store it uses
// still exist.
Attempt::~Attempt() = default;

void Attempt::Play(int after, bool stopWhenDecided) {
  // A stroke of 10 points with 120 frames after it runs 132 frames. The sum is made in 64 bits so
  // that it cannot overflow.
  const int64_t frames = static_cast<int64_t>(_stroke.size()) + 2 + after;  // --frames may be INT_MAX
  for (int64_t i = 0; i < frames; ++i) {
    _session->world().Frame();
    if (stopWhenDecided && _verdict->decided) break;
  }
}

AttemptReport Attempt::Report() const {
  AttemptReport r;
  const DragRope& rope = *DragRope::_;
  engine::World& world = _session->world();
  r.level = _level;
  r.strokePoints = static_cast<int>(_stroke.size());
  r.frames = world.clock().frameCount();
  r.time = world.clock().time();
  r.pointsInLine = static_cast<int>(rope.listPoint.size());
  r.chainEntries = static_cast<int>(rope.listTransform.size());
  r.strokeNodes = CountNodes(rope, "point");
  r.closingNodes = CountNodes(rope, "point-end");
  r.joints = static_cast<int>(rope.points.size());
  r.drawUp = _log.Count("<color=yellow>Draw UP</color>") > 0;
  r.decided = _verdict->decided;
  r.won = _verdict->won;
  r.decidedAt = _verdict->time;
  // The order of the tests matters: the empty-rope log line comes first, touched trash counts only
  // for a loss, and "time out" stays when nothing else matches.
  if (r.decided) {
    r.endReason = "time out";
    bool trash = false;
    if (ObjManager::_)
      for (auto& target : ObjManager::_->objs) trash = trash || (target && target->State == ObjState::TrashTouch);
    if (_log.Contains("LOSE due to <b><color=red>EMPTY ROPE</color></b>")) r.endReason = "empty rope";
    else if (!r.won && trash) r.endReason = "trash contact";
    else if (_log.Contains("END")) r.endReason = "final check";
    if (MsgBus::_) r.loseReason = LoseReasonText(MsgBus::_->loseReason());
  }
  return r;
}

}  // namespace lasso
