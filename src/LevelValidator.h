// The level validator: a solver bot that searches, for each catalogue level, a stroke that wins it
// when played through the real game (an Attempt per try), and checks that a stroke enclosing
// nothing loses by the empty-rope rule. Levels can run in parallel child processes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "src/GameSession.h"

namespace lasso {

struct ValidatorOptions {
  SessionOptions session;
  int maxAttempts = 64;  // simulated tries per level before it counts as unsolved
  double levelSeconds = 120;  // wall-clock seconds a level's process may take before it is given up on
};

struct LevelVerdict {
  int level = 0;      // catalogue index
  int countTime = 0;  // the level's time limit, seconds
  bool solved = false;
  std::string stroke;   // the winning stroke, "x,y;x,y;…" with 2 decimals (replays exactly)
  std::string how;      // which family of candidates won, e.g. "hull m=0.50 ccw slow"
  int attempts = 0;     // simulated tries, the empty-rope check not counted
  bool sturdy = false;  // the winning stroke also wins begun 1 frame later, and 2 or 3 frames later 0.03 aside
  int sturdinessPlays = 0;  // the replays that checked it (and the fragile wins before it)
  float decidedAt = 0;  // game seconds at which the winning try was decided
  double seconds = 0;   // wall-clock time spent on the level
  bool emptyRopeHeld = false;
  std::string emptyRopeEnd;     // how the empty stroke's attempt ended ("empty rope" when it held)
  std::string emptyRopeStroke;  // the stroke used for that check
  std::string why;              // when unsolved: how the tries ended ("none of the 64 tries won (…)")
  std::string error;            // data or process failure; the level then counts as unsolved
  // How much the level asks beyond the obvious: which of the simple strokes (a circle round the
  // targets' bounding box, the convex loop round targets and anchor; both ways round) win it.
  std::vector<std::pair<std::string, bool>> simpleStrokes;
  int simpleWins = 0;

  bool ok() const { return solved && emptyRopeHeld && error.empty(); }
  nlohmann::json ToJson() const;
  static LevelVerdict FromJson(const nlohmann::json& j);
};

class LevelValidator {
 public:
  explicit LevelValidator(ValidatorOptions options) : _options(std::move(options)) {}

  // Number of catalogue entries; throws on bad data.
  int LevelCount() const;
  // Searches a winning stroke for catalogue entry `level` and runs the empty-rope check.
  LevelVerdict Validate(int level) const;
  // Every level of `levels`, each in a child process of its own, at most `jobs` at a time; the
  // verdicts come back in the order of `levels`. A child that dies yields a verdict with an error.
  std::vector<LevelVerdict> ValidateAll(const std::vector<int>& levels, int jobs) const;

 private:
  ValidatorOptions _options;
};

// Points → "x,y;x,y;…" with 2 decimals, as `lasso simulate --stroke` reads them.
std::string FormatStroke(const std::vector<engine::Vec2>& points);

// The loop a careful player draws round the level placed last: the convex loop round its gems and
// its anchor, `margin` world units clear of every gem (cut off where the visible world ends), begun
// at the anchor and drawn one way round at a careful finger's pace. Empty when there is no room.
// Throws std::runtime_error when no level is placed.
std::vector<engine::Vec2> CarefulLoop(float margin, bool clockwise);

}  // namespace lasso
