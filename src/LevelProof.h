// Proof that a level can be won: the solver bot run on one level file (a draft or a catalogue
// level being edited) in a child process, `lasso validate-levels --file PATH --json`, while the
// caller goes on drawing its frames. Its winning stroke can then be shown as a ghost loop, and its
// measured difficulty beside it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace lasso {

class ChildProgram;
class ScratchFolder;

struct LevelProof {
  bool solved = false;
  std::vector<engine::Vec2> stroke;  // the winning stroke in world units, empty when none
  int simpleWins = 0;                // of the four simple strokes (circle ccw/cw, hull ccw/cw)
  int attempts = 0;                  // candidates the bot tried until the win (or in all)
  std::string how;                   // which family of candidates won, as validate-levels reports
  std::string error;                 // why no winning stroke was found; "" when solved
  bool sturdy = false;         // the stroke also wins begun a frame or three later, a finger's breadth aside
  bool emptyRopeHeld = false;  // a stroke enclosing nothing loses by the empty-rope rule, as it must
  std::string emptyRopeEnd;    // how that stroke's attempt ended ("empty rope" when it held)
  int countTime = 0;           // the time limit the level was played with, seconds
  double seconds = 0;          // wall-clock time the search took
};

struct ProofOptions {
  std::filesystem::path gameData;  // the data folder the child plays on; empty: the one this run plays on
  std::filesystem::path program;   // the lasso program to run; empty: this very program
  uint32_t seed = 0;               // seed of the child's random source
};

// The solver bot on one level file that need not be in the catalogue, in a child process
// (`lasso validate-levels --file PATH --count-time S --json`), without blocking the caller's frames.
// A job that cannot run (the child cannot start, a time limit the catalogue cannot hold) has its
// verdict at once, with the reason in `error`.
class LevelProofJob {
 public:
  // Starts the child. `countTime`: the level's time limit in seconds, whole seconds from 1 to 3600
  // (as the catalogue holds them; a fraction is rounded).
  LevelProofJob(const std::filesystem::path& levelFile, float countTime, ProofOptions options = {});
  ~LevelProofJob();  // a child still running is killed and reaped
  LevelProofJob(const LevelProofJob&) = delete;
  LevelProofJob& operator=(const LevelProofJob&) = delete;

  std::optional<LevelProof> Poll();  // the verdict once the child is done; nullopt meanwhile
  LevelProof Wait();                 // blocks until the verdict (journeys use it)
  pid_t pid() const;                 // the child's process id; -1 when none was started

 private:
  void Finish();  // the verdict, from what the child wrote

  // The child's temporary folder, where it copies the data folder: the child removes its copy when it
  // ends, and this goes with the job, so a child killed half way leaves nothing behind either.
  std::unique_ptr<ScratchFolder> _scratch;
  std::unique_ptr<ChildProgram> _child;  // ends before its folder goes
  std::optional<LevelProof> _verdict;
};

// A time limit as the catalogue holds it: `seconds` rounded to whole seconds, from 1 to 3600; nullopt
// when it is outside that range (or not a number).
std::optional<int> WholeCountTime(float seconds);

}  // namespace lasso
