// A proof job reads the child's JSON report once the child has ended; a child that gives none (a
// broken level file, a crash) leaves its last line of error output as the reason.
#include "src/LevelProof.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "src/ChildProgram.h"
#include "src/GameSession.h"
#include "src/LevelValidator.h"
#include "src/ScratchFolder.h"

namespace lasso {
namespace {

constexpr int kMaxCountTime = 3600;  // seconds, the longest time limit the catalogue holds

LevelProof Failed(std::string why) {
  LevelProof p;
  p.error = std::move(why);
  return p;
}

// The last line the child wrote on its standard error, without the program's "lasso: " in front.
std::string LastLine(const std::string& text) {
  const size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const size_t newline = text.rfind('\n', end);
  const size_t begin = newline == std::string::npos ? 0 : newline + 1;
  std::string line = text.substr(begin, end + 1 - begin);
  return line.starts_with("lasso: ") ? line.substr(7) : line;
}

LevelProof FromVerdict(const LevelVerdict& v) {
  LevelProof p;
  p.solved = v.solved;
  p.simpleWins = v.simpleWins;
  p.attempts = v.attempts;
  p.how = v.how;
  p.sturdy = v.sturdy;
  p.emptyRopeHeld = v.emptyRopeHeld;
  // A failure after the win (in the empty-rope check) is that check's outcome.
  p.emptyRopeEnd = v.solved && !v.error.empty() ? v.error : v.emptyRopeEnd;
  p.countTime = v.countTime;
  p.seconds = v.seconds;
  if (v.solved) {
    try {
      p.stroke = ParseStroke(v.stroke);
    } catch (const std::invalid_argument& e) {
      return Failed(std::string("the solver's stroke does not read: ") + e.what());
    }
  } else {
    p.error = !v.error.empty() ? v.error : !v.why.empty() ? v.why : "the solver found no winning stroke";
  }
  return p;
}

}  // namespace

std::optional<int> WholeCountTime(float seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  const long whole = std::lround(seconds);
  if (whole < 1 || whole > kMaxCountTime) return std::nullopt;
  return static_cast<int>(whole);
}

LevelProofJob::LevelProofJob(const std::filesystem::path& levelFile, float countTime, ProofOptions options) {
  const std::optional<int> seconds = WholeCountTime(countTime);
  if (!seconds) {
    _verdict = Failed("the time limit must be whole seconds from 1 to " + std::to_string(kMaxCountTime));
    return;
  }
  // The search is bounded by its number of tries; a wall-clock limit would fail a level on a busy
  // machine. Whoever stops waiting destroys the job.
  try {
    _scratch = std::make_unique<ScratchFolder>("lasso-proof");
    _child = std::make_unique<ChildProgram>(
        std::vector<std::string>{"validate-levels", "--file", std::filesystem::absolute(levelFile).string(),
                                 "--count-time", std::to_string(*seconds), "--json", "--jobs", "1",
                                 "--time-limit", "86400", "--seed", std::to_string(options.seed)},
        options.program, options.gameData, std::vector<std::string>{"TMPDIR=" + _scratch->path().string()});
  } catch (const std::exception& e) {
    _verdict = Failed(e.what());
  }
}

LevelProofJob::~LevelProofJob() = default;

pid_t LevelProofJob::pid() const { return _child ? _child->pid() : -1; }

std::optional<LevelProof> LevelProofJob::Poll() {
  if (!_verdict && _child->Poll()) Finish();
  return _verdict;
}

LevelProof LevelProofJob::Wait() {
  if (!_verdict) {
    _child->Wait();
    Finish();
  }
  return *_verdict;
}

void LevelProofJob::Finish() {
  const ChildProgram& c = *_child;
  nlohmann::json report = nlohmann::json::parse(c.out(), nullptr, false);
  if (report.is_object() && report.contains("levels") && report["levels"].is_array() &&
      !report["levels"].empty()) {
    try {
      _verdict = FromVerdict(LevelVerdict::FromJson(report["levels"][0]));
      return;
    } catch (const nlohmann::json::exception&) {
    }
  }
  std::string why = LastLine(c.err());
  if (why.empty())
    why = c.signal() ? "the solver died of signal " + std::to_string(c.signal())
                     : "the solver ended without a verdict (exit " + std::to_string(c.exitStatus()) + ")";
  _verdict = Failed(why);
}

}  // namespace lasso
