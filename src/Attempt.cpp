#include "src/Attempt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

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
constexpr int kStrokeRate = 60;  // points of a scripted stroke per game second

// Frames a game second at `fps` frames a real second, as the fraction num / den: a frame lives 1/fps
// of game time, or on a machine slower than its physics steps can keep up with, what those steps
// live (the game slows down there).
struct FrameRate {
  int64_t num, den;
};
FrameRate GameFrameRate(int fps) {
  const int64_t stepsPerSecond = std::llround(1.0 / engine::GameClock::kFixedDeltaTime);
  const int64_t maxSteps = engine::GameClock::kMaxFixedStepsPerFrame;
  if (fps * maxSteps >= stepsPerSecond) return {fps, 1};
  return {stepsPerSecond, maxSteps};
}

// A stroke of one point every 1/60 s of game time as the frames of a `rate` clock play it: `lead`
// frames with the finger up, then the finger's place at each frame, moving straight from point to
// point, until the stroke's time is over. At 60 fps the finger goes down in the frame after frame
// `framesRun`; at another rate in the first frame at or after that moment, and the stroke takes as
// long.
struct ScriptedStroke {
  int64_t lead = 0;
  std::vector<engine::Vec2> frames;
};
ScriptedStroke SampleStroke(const std::vector<engine::Vec2>& stroke, FrameRate rate, int64_t framesRun) {
  if (rate.num == kStrokeRate && rate.den == 1) return {0, stroke};
  ScriptedStroke out;
  const int64_t n = static_cast<int64_t>(stroke.size());
  int64_t down = framesRun + 1;  // frame of the `rate` clock where the finger goes down
  while (down * kStrokeRate * rate.den < (framesRun + 1) * rate.num) ++down;
  out.lead = down - (framesRun + 1);
  for (int64_t j = 0; j * kStrokeRate * rate.den < n * rate.num; ++j) {
    const int64_t at = j * kStrokeRate * rate.den;  // in stroke points, times rate.num
    const size_t i = static_cast<size_t>(at / rate.num);
    if (i + 1 >= stroke.size()) {
      out.frames.push_back(stroke.back());
      continue;
    }
    const float along = static_cast<float>(at % rate.num) / static_cast<float>(rate.num);
    out.frames.push_back(stroke[i] + (stroke[i + 1] - stroke[i]) * along);
  }
  return out;
}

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
    : _prefs(_store), _stroke(std::move(stroke)), _level(level), _fps(std::max(1, session.fps)) {
  _store.SetInt("Level", level);
  _session = std::make_unique<GameSession>(session);
  _verdict = _session->world().CreateGameObject("Verdict")->AddComponent<VerdictListener>();
  if (!MsgBus::_) throw std::runtime_error("the GamePlay scene has no MsgBus");
  MsgBus::_->OnGameEnd.Subscribe(_verdict, &VerdictListener::OnEnd);
  if (!DragRope::_) throw std::runtime_error("the GamePlay scene has no DragRope");
  if (!pressStart) {
    _stroke.clear();
    return;
  }
  if (!_session->PressStart()) throw std::runtime_error("the GamePlay scene has no StartButton");
  if (_stroke.empty()) return;
  const FrameRate rate = GameFrameRate(_fps);
  ScriptedStroke scripted = SampleStroke(_stroke, rate, _session->world().clock().frameCount());
  _session->world().Frames(static_cast<int>(scripted.lead));
  _lead = scripted.lead;
  _strokeAt =
      static_cast<float>(_session->world().clock().timeAsDouble() + static_cast<double>(rate.den) / rate.num);
  _session->ScriptStroke(scripted.frames);
}

// Members go in reverse order: the session first, while the log, preferences and store it uses
// still exist.
Attempt::~Attempt() = default;

void Attempt::Play(int after, bool stopWhenDecided) {
  const int64_t at60 = static_cast<int64_t>(_stroke.size()) + 2 + after;  // --frames may be INT_MAX
  const FrameRate rate = GameFrameRate(_fps);
  const int64_t frames =
      (at60 * rate.num + kStrokeRate * rate.den - 1) / (kStrokeRate * rate.den) - std::exchange(_lead, 0);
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
  r.strokeAt = _strokeAt;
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
