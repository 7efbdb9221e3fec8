// One scripted attempt at a level, as the tools play it: throwaway progress at the chosen level,
// the start pressed, a stroke (world coordinates, one point every 1/60 s, then the finger lifts) and
// some frames more; then a report of what the rope did and how the attempt was decided. At another
// frame rate (SessionOptions::fps) the finger moves along the same path in the same game time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "src/GameSession.h"

namespace lasso {

struct AttemptReport {
  int level = 0;
  int strokePoints = 0;
  int64_t frames = 0;
  float time = 0;  // game seconds when the report was made
  int pointsInLine = 0, chainEntries = 0, strokeNodes = 0, closingNodes = 0, joints = 0;
  bool drawUp = false;
  bool decided = false, won = false;
  std::string endReason;  // "empty rope", "trash contact", "time out", "final check"; "" while undecided
  std::string loseReason;  // the words the lose screen shows ("Trash in the loop!"); "" for a win
  float decidedAt = 0;    // game seconds
  float strokeAt = 0;     // game seconds of the frame the finger went down in (not in the JSON)

  nlohmann::json ToJson() const;
};

class VerdictListener;

class Attempt {
 public:
  // Throws std::runtime_error for a scene the tools cannot play (no start button, no camera).
  // `pressStart` false leaves the home screen up (no stroke is then played).
  Attempt(const SessionOptions& session, int level, std::vector<engine::Vec2> stroke, bool pressStart = true);
  ~Attempt();

  // Frames for the stroke, the release and the hand-over, then `after` more (counted at 60 fps: at
  // another rate as many as fill the same game time); stops early once the attempt is decided and
  // `stopWhenDecided` is set.
  void Play(int after, bool stopWhenDecided = false);
  AttemptReport Report() const;
  GameSession& session() { return *_session; }

 private:
  engine::MemoryStore _store;
  engine::ScopedPrefs _prefs;
  engine::LogCapture _log;
  std::unique_ptr<GameSession> _session;
  VerdictListener* _verdict = nullptr;
  std::vector<engine::Vec2> _stroke;
  int _level;
  int _fps;
  int64_t _lead = 0;  // frames already run before the stroke, to take off the first Play
  float _strokeAt = 0;  // game seconds
};

}  // namespace lasso
